#include "gui/dialogs.h"

#include "core/app_info.h"
#include "core/logging.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/title_bar.h"
#include "core/window_layout.h"
#include "gui/main_window.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

struct AboutColours
{
    QString window, card, border, text, muted, divider, badge, badge_border, link;
    QString button[3], button_hover[3], button_border, button_hover_border;
};

AboutColours aboutColours(bool dark)
{
    AboutColours c;
    c.window = dark ? QStringLiteral("#2d2d2d") : QStringLiteral("#f5f6fa");
    c.card = dark ? QStringLiteral("#404040") : QStringLiteral("#ffffff");
    c.border = dark ? QStringLiteral("#555555") : QStringLiteral("#e8e9ea");
    c.text = dark ? QStringLiteral("#ffffff") : QStringLiteral("#2c3e50");
    c.muted = dark ? QStringLiteral("#d1d5db") : QStringLiteral("#5b6575");
    c.divider = QStringLiteral("rgba(148, 163, 184, 0.38)");
    c.badge = dark ? QStringLiteral("rgba(37, 99, 235, 0.22)")
                   : QStringLiteral("rgba(37, 99, 235, 0.12)");
    c.badge_border = dark ? QStringLiteral("#60a5fa") : QStringLiteral("#2563eb");
    c.link = dark ? QStringLiteral("#93c5fd") : QStringLiteral("#2563eb");
    const ThemePalette &p = theme_palette(dark);
    for (int i = 0; i < 3; ++i) {
        c.button[i] = p.button_stops[i];
        c.button_hover[i] = p.button_hover_stops[i];
    }
    c.button_border = p.button_border;
    c.button_hover_border = dark ? QStringLiteral("#7dd3fc") : QStringLiteral("#60a5fa");
    return c;
}

QLabel *textLabel(const QString &text, QWidget *parent, const QString &colour, int size, int weight,
                  bool wrap = true)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; "
                                        "background: transparent; border: none; }")
                                 .arg(colour)
                                 .arg(size)
                                 .arg(weight));
    return label;
}

// A card with its accent bar on top; returns the card and its content layout.
QFrame *makeCard(QWidget *parent, const AboutColours &c, const QString &accentColour,
                 QVBoxLayout **content)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("about_card"));
    card->setStyleSheet(QStringLiteral("QFrame#about_card { background-color: %1; border: 1px "
                                       "solid %2; border-radius: 14px; }")
                                .arg(c.card, c.border));
    auto *outer = new QVBoxLayout(card);
    // The bar keeps clear of the card's rounded corners: inset by the corner radius, just inside
    // the 1 px border, with rounded ends of its own.
    outer->setContentsMargins(14, 1, 14, 0);
    outer->setSpacing(0);
    auto *bar = new QFrame(card);
    bar->setObjectName(QStringLiteral("about_accent_bar"));
    bar->setFixedHeight(5);
    bar->setStyleSheet(QStringLiteral("QFrame#about_accent_bar { background-color: %1; border: "
                                      "none; border-radius: 2px; }")
                               .arg(accentColour));
    outer->addWidget(bar);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 12, 0, 12);
    inner->setSpacing(9);
    outer->addLayout(inner);
    *content = inner;
    return card;
}

QLabel *makeBadge(QWidget *parent, const QString &glyph, const QString &accentColour,
                  const AboutMetrics &m)
{
    auto *badge = new QLabel(glyph, parent);
    badge->setObjectName(QStringLiteral("about_badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(m.badge, m.badge);
    badge->setStyleSheet(QStringLiteral("QLabel#about_badge { background-color: %1; border: 1px "
                                        "solid %2; border-radius: 15px; font-size: %3px; }")
                                 .arg(accent_tint(accentColour), accentColour)
                                 .arg(m.badge_icon));
    return badge;
}

QHBoxLayout *cardHeader(QWidget *parent, const QString &glyph, const QString &accentColour,
                        const QString &title, const AboutColours &c, const AboutMetrics &m)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeBadge(parent, glyph, accentColour, m));
    row->addWidget(textLabel(title, parent, c.text, m.card_title, 800), 1);
    return row;
}

} // namespace

std::unique_ptr<QDialog> AppDialogs::create_about_dialog()
{
    MainWindow &w = window();
    const bool dark = is_dark_theme_name(w.current_theme());
    const AboutColours c = aboutColours(dark);
    QScreen *screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    std::optional<QSize> available;
    if (screen)
        available = screen->availableGeometry().size();
    const AboutMetrics m = about_metrics(w.settings().font_size(), available);

    auto dialog = std::make_unique<QDialog>(&w);
    dialog->setObjectName(QStringLiteral("about_dialog"));
    dialog->setWindowTitle(QStringLiteral("About Tolbrin"));
    dialog->setModal(true);
    dialog->resize(m.size);
    dialog->setMinimumSize(m.minimum);
    dialog->setStyleSheet(
            QStringLiteral("QDialog#about_dialog { background-color: %1; }").arg(c.window));

    auto *root = new QVBoxLayout(dialog.get());
    root->setContentsMargins(20, 18, 20, 18);
    root->setSpacing(12);

    // Hero card.
    QVBoxLayout *heroContent = nullptr;
    QFrame *hero = makeCard(dialog.get(), c, QStringLiteral("#2563eb"), &heroContent);
    auto *heroRow = new QHBoxLayout;
    heroRow->setSpacing(14);
    heroRow->addWidget(makeBadge(hero, QStringLiteral("⛵"), QStringLiteral("#2563eb"), m), 0,
                       Qt::AlignTop);
    auto *heroText = new QVBoxLayout;
    heroText->setSpacing(4);
    heroText->addWidget(textLabel(QStringLiteral("Tolbrin Media Downloader & Converter"), hero,
                                  c.text, m.hero_title, 900));
    heroText->addWidget(textLabel(QStringLiteral("Fast, reliable media downloading and conversion "
                                                 "for videos, audio, playlists, shorts, reels, "
                                                 "and more."),
                                  hero, c.muted, m.hero_subtitle, 500));
    heroRow->addLayout(heroText, 1);
    auto *version = new QLabel(QStringLiteral("Version ") + app_info::APP_VERSION, hero);
    version->setObjectName(QStringLiteral("about_version_badge"));
    version->setStyleSheet(QStringLiteral("QLabel#about_version_badge { background-color: %1; "
                                          "border: 1px solid %2; border-radius: 10px; color: %3; "
                                          "font-size: %4px; font-weight: 800; padding: 6px 12px; "
                                          "}")
                                   .arg(c.badge, c.badge_border, c.text)
                                   .arg(m.small));
    heroRow->addWidget(version, 0, Qt::AlignTop);
    heroContent->addLayout(heroRow);
    root->addWidget(hero);

    // About and technology cards side by side, 3 : 2.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(12);
    QVBoxLayout *aboutContent = nullptr;
    QFrame *about = makeCard(dialog.get(), c, QStringLiteral("#22c55e"), &aboutContent);
    aboutContent->addLayout(cardHeader(about, QStringLiteral("🚀"), QStringLiteral("#22c55e"),
                                       QStringLiteral("About Tolbrin"), c, m));
    aboutContent->addWidget(textLabel(
            QStringLiteral("Tolbrin combines powerful download engines, media conversion tools, "
                           "queue management, history, statistics, clipboard detection, and "
                           "import/export features inside one professional desktop application."),
            about, c.muted, m.body, 500));
    aboutContent->addStretch(1);
    middle->addWidget(about, 3);
    QVBoxLayout *techContent = nullptr;
    QFrame *tech = makeCard(dialog.get(), c, QStringLiteral("#f59e0b"), &techContent);
    techContent->addLayout(cardHeader(tech, QStringLiteral("🛠"), QStringLiteral("#f59e0b"),
                                      QStringLiteral("Core Technology"), c, m));
    for (const char *line :
         {"• yt-dlp — downloads and metadata", "• FFmpeg — conversion and processing",
          "• FFprobe — media analysis", "• Deno — JavaScript challenge runtime",
          "• Qt — cross-platform user interface"}) {
        techContent->addWidget(textLabel(QString::fromUtf8(line), tech, c.muted, m.body, 500));
    }
    techContent->addStretch(1);
    middle->addWidget(tech, 2);
    root->addLayout(middle);

    // Highlights: three columns divided by thin lines.
    QVBoxLayout *highlightsContent = nullptr;
    QFrame *highlights = makeCard(dialog.get(), c, QStringLiteral("#8b5cf6"), &highlightsContent);
    highlightsContent->addLayout(cardHeader(highlights, QStringLiteral("✨"),
                                            QStringLiteral("#8b5cf6"),
                                            QStringLiteral("Tolbrin Highlights"), c, m));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(14);
    const struct
    {
        const char *title;
        const char *lines[3];
    } kColumns[] = {
            {"📥 Download",
             {"Videos and playlists", "Shorts and reels", "Batch and clipboard URLs"}},
            {"🎬 Convert",
             {"Video and audio formats", "Quality presets", "High-speed FFmpeg processing"}},
            {"📊 Manage",
             {"Queue and download history", "Statistics and import/export",
              "Application and engine updates"}},
    };
    bool first = true;
    for (const auto &column : kColumns) {
        if (!first) {
            auto *divider = new QFrame(highlights);
            divider->setObjectName(QStringLiteral("about_divider"));
            divider->setFixedWidth(1);
            divider->setStyleSheet(QStringLiteral("QFrame#about_divider { background-color: %1; "
                                                  "border: none; }")
                                           .arg(c.divider));
            columns->addWidget(divider);
        }
        first = false;
        auto *col = new QVBoxLayout;
        col->setSpacing(4);
        col->addWidget(textLabel(QString::fromUtf8(column.title), highlights, c.text, m.body, 800));
        for (const char *line : column.lines)
            col->addWidget(textLabel(QString::fromUtf8(line), highlights, c.muted, m.small, 500));
        col->addStretch(1);
        columns->addLayout(col, 1);
    }
    highlightsContent->addLayout(columns);
    root->addWidget(highlights);
    // Room the cards do not need goes below them, not into them.
    root->addStretch(1);

    // Footer: publisher and the Close button.
    auto *footer = new QHBoxLayout;
    auto *publisher = new QLabel(dialog.get());
    publisher->setObjectName(QStringLiteral("about_publisher"));
    publisher->setTextFormat(Qt::RichText);
    publisher->setOpenExternalLinks(true);
    publisher->setText(QStringLiteral("Developed and published by <b>%1</b> · <a href=\"%2\" "
                                      "style=\"color: %3; text-decoration: none;\">%2</a>")
                               .arg(app_info::PUBLISHER.toHtmlEscaped(),
                                    app_info::WEBSITE.toHtmlEscaped(), c.link));
    publisher->setStyleSheet(QStringLiteral("QLabel#about_publisher { color: %1; font-size: %2px; "
                                            "background: transparent; }")
                                     .arg(c.muted)
                                     .arg(m.small));
    footer->addWidget(publisher, 1);
    auto *close = new QPushButton(QStringLiteral("Close"), dialog.get());
    close->setObjectName(QStringLiteral("about_close_button"));
    close->setFixedSize(m.close_button);
    const QString gradient = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                                            "stop:0.45 %2, stop:1 %3)");
    close->setStyleSheet(
            QStringLiteral("QPushButton#about_close_button { color: #ffffff; font-weight: 900; "
                           "font-size: %1px; border-radius: 10px; padding: 8px 20px; background: "
                           "%2; border: 1px solid %3; }\n"
                           "QPushButton#about_close_button:hover { background: %4; border-color: "
                           "%5; }\n"
                           "QPushButton#about_close_button:pressed { padding-top: 9px; "
                           "padding-bottom: 7px; }")
                    .arg(m.button)
                    .arg(gradient.arg(c.button[0], c.button[1], c.button[2]), c.button_border,
                         gradient.arg(c.button_hover[0], c.button_hover[1], c.button_hover[2]),
                         c.button_hover_border));
    QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    footer->addWidget(close);
    root->addLayout(footer);

    // As tall as the content needs, within the sizes the font size asks for.
    const int contentHeight = root->totalHeightForWidth(m.size.width());
    if (contentHeight > 0 && contentHeight < m.size.height()) {
        dialog->setMinimumHeight(std::min(m.minimum.height(), contentHeight));
        dialog->resize(m.size.width(), contentHeight);
    }

    _apply_dark_title_bar_to_dialog(dialog.get());
    return dialog;
}

void AppDialogs::show_about()
{
    create_about_dialog()->exec();
}

void AppDialogs::_apply_dark_title_bar_to_dialog(QWidget *dialog)
{
    if (!dialog)
        return;
    const auto request =
            dark_title_bar_request(platform::current_system(), window().current_theme());
    if (!request)
        return;
    // winId() makes the native window, which must exist before it can be styled; the dialog is
    // not shown here.
    if (!apply_title_bar_request(quintptr(dialog->winId()), *request))
        qCDebug(lcDialogs) << "Dark title bar not applied";
}
