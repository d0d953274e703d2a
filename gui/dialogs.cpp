/*
 * Builds the modal About dialog in code, with no form file, and gives a window's dialogs a native
 * title bar that matches the theme. The helpers in the unnamed namespace make styled labels,
 * cards, badges and card headers; create_about_dialog() stacks them into one vertical layout,
 * using a palette and a set of sizes that it reads once at the start. It then fits the height to
 * the content and styles the title bar, so both steps have to follow the filling of the layout.
 * show_about() builds a new dialog for each call, which is how a changed theme or font size
 * reaches it.
 */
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

// Makes a label owned by parent whose whole look comes from its own style sheet. The transparent
// background and missing border let the card behind it show through whatever the surrounding
// styles say.
QLabel *textLabel(const QString &text, QWidget *parent, const QString &colour, int size, int weight,
                  bool wrap = true)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(wrap);
    // Each arg() call fills the lowest marker still left, so the order of the calls has to follow
    // %1, %2, %3: a size of 13 and a weight of 500 give "font-size: 13px; font-weight: 500".
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; "
                                        "background: transparent; border: none; }")
                                 .arg(colour)
                                 .arg(size)
                                 .arg(weight));
    return label;
}

// A card with its accent bar on top; returns the card and its content layout.
QFrame *makeCard(QWidget *parent, const ThemePalette &c, const QString &accentColour,
                 QVBoxLayout **content)
{
    // The caller passes the address of a layout pointer in content, which is written without a
    // null check. The card belongs to parent, and the layout handed back belongs to the card.
    auto *card = new QFrame(parent);
    // The object name keeps the style to the card itself. QLabel derives from QFrame, so a plain
    // "QFrame" selector would draw the border and background around the labels inside the card
    // too.
    card->setObjectName(QStringLiteral("about_card"));
    card->setStyleSheet(QStringLiteral("QFrame#about_card { background-color: %1; border: 1px "
                                       "solid %2; border-radius: 14px; }")
                                .arg(c.card_background, c.card_border));
    auto *outer = new QVBoxLayout(card);
    // The bar keeps clear of the card's rounded corners: inset by the corner radius, just inside
    // the 1 px border, with rounded ends of its own.
    outer->setContentsMargins(14, 1, 14, 0);
    // With no spacing here, the gap between the bar and the content is just the 12 px top margin
    // of the inner layout.
    outer->setSpacing(0);
    auto *bar = new QFrame(card);
    bar->setObjectName(QStringLiteral("about_accent_bar"));
    bar->setFixedHeight(5);
    bar->setStyleSheet(QStringLiteral("QFrame#about_accent_bar { background-color: %1; border: "
                                      "none; border-radius: 2px; }")
                               .arg(accentColour));
    outer->addWidget(bar);
    // The inner layout has no side margins because the outer one already insets everything by 14
    // px. It gets its owner when it is added to the outer layout.
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 12, 0, 12);
    inner->setSpacing(9);
    outer->addLayout(inner);
    *content = inner;
    return card;
}

// Makes a fixed square with a centred glyph. The fill is a tint derived from the accent colour and
// the border is the accent colour itself, so one colour argument sets both.
QLabel *makeBadge(QWidget *parent, const QString &glyph, const QString &accentColour,
                  const AboutMetrics &m)
{
    auto *badge = new QLabel(glyph, parent);
    badge->setObjectName(QStringLiteral("about_badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(m.badge, m.badge);
    // The two strings are filled in together as %1 and %2, and the number that follows takes %3.
    badge->setStyleSheet(QStringLiteral("QLabel#about_badge { background-color: %1; border: 1px "
                                        "solid %2; border-radius: 15px; font-size: %3px; }")
                                 .arg(accent_tint(accentColour), accentColour)
                                 .arg(m.badge_icon));
    return badge;
}

// Returns a row that has no owner yet: the caller has to add it to a layout. The badge and the
// title are already children of parent, which should be the card that will hold the row.
QHBoxLayout *cardHeader(QWidget *parent, const QString &glyph, const QString &accentColour,
                        const QString &title, const ThemePalette &c, const AboutMetrics &m)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(makeBadge(parent, glyph, accentColour, m));
    // The stretch of 1 gives the title the width left beside the fixed badge, so that it wraps
    // only when that runs out.
    row->addWidget(textLabel(title, parent, c.text, m.card_title, 800), 1);
    return row;
}

} // namespace

// The dialog is a Qt child of the main window and is also held by the returned pointer. The
// pointer has to be destroyed before the window: the dialog then removes itself from its parent,
// while the other order would delete it twice.
std::unique_ptr<QDialog> AppDialogs::create_about_dialog()
{
    MainWindow &w = window();
    const ThemePalette &c = theme_palette(is_dark_theme_name(w.current_theme()));
    QScreen *screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
    // Stays empty when neither the window nor the application has a screen, so about_metrics() has
    // to work without a screen size.
    std::optional<QSize> available;
    if (screen)
        available = screen->availableGeometry().size();
    const AboutMetrics m = about_metrics(w.settings().font_size(), available);

    auto dialog = std::make_unique<QDialog>(&w);
    dialog->setObjectName(QStringLiteral("about_dialog"));
    dialog->setWindowTitle(tr("About Tolbrin"));
    dialog->setModal(true);
    dialog->resize(m.size);
    dialog->setMinimumSize(m.minimum);
    dialog->setStyleSheet(QStringLiteral("QDialog#about_dialog { background-color: %1; }")
                                  .arg(c.page_background));

    auto *root = new QVBoxLayout(dialog.get());
    root->setContentsMargins(20, 18, 20, 18);
    root->setSpacing(12);

    // Hero card.
    QVBoxLayout *heroContent = nullptr;
    // Hands back the frame to place in the dialog and, through heroContent, the layout to fill.
    // The other cards are made the same way.
    QFrame *hero = makeCard(dialog.get(), c, accent::blue, &heroContent);
    auto *heroRow = new QHBoxLayout;
    heroRow->setSpacing(14);
    // The badge and the version label are aligned to the top, or they would be centred against the
    // taller block of text between them.
    heroRow->addWidget(makeBadge(hero, QStringLiteral("⛵"), accent::blue, m), 0, Qt::AlignTop);
    auto *heroText = new QVBoxLayout;
    heroText->setSpacing(4);
    heroText->addWidget(
            textLabel(tr("Tolbrin Media Downloader & Converter"), hero, c.text, m.hero_title, 900));
    heroText->addWidget(textLabel(tr("Fast, reliable media downloading and conversion "
                                     "for videos, audio, playlists, shorts, reels, "
                                     "and more."),
                                  hero, c.secondary_text, m.hero_subtitle, 500));
    heroRow->addLayout(heroText, 1);
    auto *version = new QLabel(tr("Version %1").arg(app_info::APP_VERSION), hero);
    version->setObjectName(QStringLiteral("about_version_badge"));
    // The three colours fill %1 to %3 in one call and the font size then takes %4.
    version->setStyleSheet(QStringLiteral("QLabel#about_version_badge { background-color: %1; "
                                          "border: 1px solid %2; border-radius: 10px; color: %3; "
                                          "font-size: %4px; font-weight: 800; padding: 6px 12px; "
                                          "}")
                                   .arg(c.badge_background, c.badge_border, c.text)
                                   .arg(m.small));
    heroRow->addWidget(version, 0, Qt::AlignTop);
    heroContent->addLayout(heroRow);
    root->addWidget(hero);

    // About and technology cards side by side, 3 : 2.
    auto *middle = new QHBoxLayout;
    middle->setSpacing(12);
    QVBoxLayout *aboutContent = nullptr;
    QFrame *about = makeCard(dialog.get(), c, accent::green, &aboutContent);
    aboutContent->addLayout(
            cardHeader(about, QStringLiteral("🚀"), accent::green, tr("About Tolbrin"), c, m));
    aboutContent->addWidget(
            textLabel(tr("Tolbrin combines powerful download engines, media conversion tools, "
                         "queue management, history, statistics, clipboard detection, and "
                         "import/export features inside one professional desktop application."),
                      about, c.secondary_text, m.body, 500));
    // The two cards of this row share the height of the taller one. The stretch takes the surplus,
    // so that the text stays under its header instead of spreading out.
    aboutContent->addStretch(1);
    middle->addWidget(about, 3);
    QVBoxLayout *techContent = nullptr;
    QFrame *tech = makeCard(dialog.get(), c, accent::amber, &techContent);
    techContent->addLayout(
            cardHeader(tech, QStringLiteral("🛠"), accent::amber, tr("Core Technology"), c, m));
    // The macro only marks the strings for the translation tools, which cannot follow the variable
    // in tr(line). Its context has to be the class name that tr() uses for the lookup, or a
    // translation would not be found.
    for (const char *line :
         {QT_TRANSLATE_NOOP("AppDialogs", "• yt-dlp — downloads and metadata"),
          QT_TRANSLATE_NOOP("AppDialogs", "• FFmpeg — conversion and processing"),
          QT_TRANSLATE_NOOP("AppDialogs", "• FFprobe — media analysis"),
          QT_TRANSLATE_NOOP("AppDialogs", "• Deno — JavaScript challenge runtime"),
          QT_TRANSLATE_NOOP("AppDialogs", "• Qt — cross-platform user interface")}) {
        techContent->addWidget(textLabel(tr(line), tech, c.secondary_text, m.body, 500));
    }
    techContent->addStretch(1);
    middle->addWidget(tech, 2);
    root->addLayout(middle);

    // Highlights: three columns divided by thin lines.
    QVBoxLayout *highlightsContent = nullptr;
    QFrame *highlights = makeCard(dialog.get(), c, accent::purple, &highlightsContent);
    highlightsContent->addLayout(cardHeader(highlights, QStringLiteral("✨"), accent::purple,
                                            tr("Tolbrin Highlights"), c, m));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(14);
    // Holds untranslated source strings, which tr() translates as the labels are made. The inner
    // array is sized for three lines, so a fourth one needs a larger bound.
    const struct
    {
        const char *title;
        const char *lines[3];
    } kColumns[] = {
            {QT_TRANSLATE_NOOP("AppDialogs", "📥 Download"),
             {QT_TRANSLATE_NOOP("AppDialogs", "Videos and playlists"),
              QT_TRANSLATE_NOOP("AppDialogs", "Shorts and reels"),
              QT_TRANSLATE_NOOP("AppDialogs", "Batch and clipboard URLs")}},
            {QT_TRANSLATE_NOOP("AppDialogs", "🎬 Convert"),
             {QT_TRANSLATE_NOOP("AppDialogs", "Video and audio formats"),
              QT_TRANSLATE_NOOP("AppDialogs", "Quality presets"),
              QT_TRANSLATE_NOOP("AppDialogs", "High-speed FFmpeg processing")}},
            {QT_TRANSLATE_NOOP("AppDialogs", "📊 Manage"),
             {QT_TRANSLATE_NOOP("AppDialogs", "Queue and download history"),
              QT_TRANSLATE_NOOP("AppDialogs", "Statistics and import/export"),
              QT_TRANSLATE_NOOP("AppDialogs", "Application and engine updates")}},
    };
    // Dividers go before every column but the first, so three columns get two dividers and none
    // stands at an outer edge.
    bool first = true;
    for (const auto &column : kColumns) {
        if (!first) {
            auto *divider = new QFrame(highlights);
            divider->setObjectName(QStringLiteral("about_divider"));
            divider->setFixedWidth(1);
            divider->setStyleSheet(QStringLiteral("QFrame#about_divider { background-color: %1; "
                                                  "border: none; }")
                                           .arg(fixed_colour::divider));
            columns->addWidget(divider);
        }
        first = false;
        auto *col = new QVBoxLayout;
        col->setSpacing(4);
        col->addWidget(textLabel(tr(column.title), highlights, c.text, m.body, 800));
        for (const char *line : column.lines)
            col->addWidget(textLabel(tr(line), highlights, c.secondary_text, m.small, 500));
        col->addStretch(1);
        // Equal stretch shares the width evenly between the columns, while the dividers keep their
        // fixed 1 px.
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
    // The label opens a clicked link in the system's browser by itself, so no handler for
    // linkActivated is needed.
    publisher->setOpenExternalLinks(true);
    // The markup stays out of the translated sentence, which is shown as plain text in it.
    const QString website = app_info::WEBSITE.toHtmlEscaped();
    // Escaping comes before the markup is put in, as the reverse order would show the tags as
    // text. The name and the address are escaped on their own, and the address is used twice, as
    // the link's target and as its text.
    publisher->setText(
            //: %1 is the publisher's name, %2 its web address
            tr("Developed and published by %1 · %2")
                    .toHtmlEscaped()
                    .arg(QStringLiteral("<b>%1</b>").arg(app_info::PUBLISHER.toHtmlEscaped()),
                         QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: "
                                        "none;\">%1</a>")
                                 .arg(website, c.link)));
    publisher->setStyleSheet(QStringLiteral("QLabel#about_publisher { color: %1; font-size: %2px; "
                                            "background: transparent; }")
                                     .arg(c.secondary_text)
                                     .arg(m.small));
    footer->addWidget(publisher, 1);
    //: Closes the About dialog
    auto *close = new QPushButton(tr("Close"), dialog.get());
    close->setObjectName(QStringLiteral("about_close_button"));
    close->setFixedSize(m.close_button);
    // A template used for both the normal and the hover state. The coordinates run from 0 to 1
    // across the button, so the gradient goes from the top left to the bottom right corner at
    // whatever size the button has.
    const QString gradient = QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                                            "stop:0.45 %2, stop:1 %3)");
    // The font size takes %1, then the five strings fill %2 to %6 in order: normal gradient,
    // border, hover gradient, hover border and text colour. When pressed, the vertical padding is
    // 9 + 7 instead of 8 + 8, so the text drops by a pixel while the total stays 16.
    close->setStyleSheet(
            QStringLiteral("QPushButton#about_close_button { color: %6; font-weight: 900; "
                           "font-size: %1px; border-radius: 10px; padding: 8px 20px; background: "
                           "%2; border: 1px solid %3; }\n"
                           "QPushButton#about_close_button:hover { background: %4; border-color: "
                           "%5; }\n"
                           "QPushButton#about_close_button:pressed { padding-top: 9px; "
                           "padding-bottom: 7px; }")
                    .arg(m.button)
                    .arg(gradient.arg(c.button_stops[0], c.button_stops[1], c.button_stops[2]),
                         c.button_border,
                         gradient.arg(c.button_hover_stops[0], c.button_hover_stops[1],
                                      c.button_hover_stops[2]),
                         c.hover_border, fixed_colour::on_colour));
    QObject::connect(close, &QPushButton::clicked, dialog.get(), &QDialog::accept);
    footer->addWidget(close);
    root->addLayout(footer);

    // As tall as the content needs, within the sizes the font size asks for.
    const int contentHeight = root->totalHeightForWidth(m.size.width());
    // Wrapped labels make the height depend on the width, and a layout without such a dependency
    // answers -1, which the first test rules out. With a planned size of 900 x 700, a minimum
    // height of 600 and content of 560, the minimum drops to 560 and the dialog opens at 900 x
    // 560; content of 800 leaves it at 700.
    if (contentHeight > 0 && contentHeight < m.size.height()) {
        // The minimum is lowered first, because a resize cannot go below the minimum height in
        // force.
        dialog->setMinimumHeight(std::min(m.minimum.height(), contentHeight));
        dialog->resize(m.size.width(), contentHeight);
    }

    _apply_dark_title_bar_to_dialog(dialog.get());
    return dialog;
}

void AppDialogs::show_about()
{
    // The temporary pointer lives until the end of the statement, so the dialog exists while
    // exec() runs its event loop and is deleted once it returns.
    create_about_dialog()->exec();
}

// Does nothing for a null dialog or when the platform and theme call for no change. A request that
// fails is only logged, as the dialog works the same with an unstyled title bar.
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
