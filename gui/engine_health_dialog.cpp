/*
 * Turns a base font size and a list of engine results into a finished modal dialog that the caller
 * still has to show. The caller runs engine_health_metrics() first and hands its result to
 * create_engine_health_dialog(), which reads every font, badge and button size from it. That
 * function builds the banner and one card per engine, then calls engine_health_size() itself,
 * because the final size depends on the contents as well as on the space on offer. Nothing is kept
 * between calls: the data travels in the metrics, placement and size structs, and the widgets
 * belong to the dialog.
 */
#include "gui/engine_health_dialog.h"

#include "core/theme_manager.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole number, halves away from zero, so 172.7 gives 173 and 10.5 gives 11.
// It serves for point sizes as well as pixels.
int px(double value)
{
    return int(std::lround(value));
}

struct Badge
{
    QString glyph;
    QString colour;
};

// Badge of an engine by its display name, in the engines' fixed order.
Badge badgeFor(const QString &name)
{
    // The match is exact and case-sensitive: a display name written "ffmpeg" would miss this chain
    // and take the last badge.
    if (name == QLatin1String("yt-dlp"))
        return {QStringLiteral("⬇"), accent::blue};
    if (name == QLatin1String("FFmpeg"))
        return {QStringLiteral("🎬"), accent::green};
    if (name == QLatin1String("FFprobe"))
        return {QStringLiteral("🔍"), accent::amber};
    // Every other name ends here, so a card always has a glyph and a colour.
    return {QStringLiteral("⚡"), accent::purple};
}

// Fixing the format to plain text matters because QLabel otherwise guesses: a path, version or
// error that looks like markup would be rendered instead of shown as written. The object name is
// what the style sheets' # selectors match; left empty, none is set.
QLabel *plainLabel(const QString &text, QWidget *parent, const QString &object_name = {})
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (!object_name.isEmpty())
        label->setObjectName(object_name);
    return label;
}

// Ends with a semicolon and has no selector, so it can be a label's whole sheet or follow a
// "color: ...;" declaration.
QString fontRule(int point_size, int weight = 400)
{
    return QStringLiteral("font-size: %1pt; font-weight: %2;").arg(point_size).arg(weight);
}

// Builds one card: the coloured bar at the left, then badge and titles, description and two detail
// rows stacked beside it. Everything is parented to the card, so deleting the card frees it all.
QFrame *engineCard(const EngineItem &item, const ThemePalette &c, const EngineHealthMetrics &m,
                   QWidget *parent)
{
    const Badge badge = badgeFor(item.name);
    auto *card = new QFrame(parent);
    // The name becomes part of a style sheet selector below, so it must be usable as an id:
    // "yt-dlp" is, but a name with a space or a dot would stop the rule from matching.
    card->setObjectName(QStringLiteral("engine_card_") + item.name);
    // The id limits the border and background to the card itself. QLabel derives from QFrame, so a
    // bare QFrame rule would also draw a box round each label.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                       "border-radius: 12px; }\n"
                                       "QFrame#%1 QLabel { background: transparent; border: none; "
                                       "color: %4; }")
                                .arg(card->objectName(), c.card_background, c.card_border, c.text));
    auto *row = new QHBoxLayout(card);
    // No left margin, so the accent bar touches the card's edge; the content layout brings its own
    // top margin instead.
    row->setContentsMargins(0, 0, 14, 12);
    row->setSpacing(12);

    auto *accentBar = new QFrame(card);
    accentBar->setObjectName(QStringLiteral("engine_accent"));
    accentBar->setFixedWidth(5);
    accentBar->setStyleSheet(
            QStringLiteral("QFrame#engine_accent { background: %1; border: none; "
                           "border-top-left-radius: 12px; border-bottom-left-radius: 12px; }")
                    .arg(badge.colour));
    row->addWidget(accentBar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 12, 0, 0);
    content->setSpacing(6);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *badgeLabel = plainLabel(badge.glyph, card, QStringLiteral("engine_badge"));
    badgeLabel->setAlignment(Qt::AlignCenter);
    badgeLabel->setFixedSize(m.badge_px, m.badge_px);
    // The two strings fill %1 and %2 together, then the numbers take %3 and %4 in turn. The radius
    // is a quarter of the badge in whole pixels: 46 gives 11.
    badgeLabel->setStyleSheet(QStringLiteral("QLabel#engine_badge { background: %1; color: %2; "
                                             "border: 1px solid %2; border-radius: %3px; "
                                             "font-size: %4px; }")
                                      .arg(accent_tint(badge.colour), badge.colour)
                                      .arg(m.badge_px / 4)
                                      .arg(m.badge_glyph_px));
    header->addWidget(badgeLabel);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *name = plainLabel(item.name, card, QStringLiteral("engine_name"));
    name->setStyleSheet(fontRule(m.card_title_pt, 800));
    titles->addWidget(name);
    auto *status = plainLabel(
            item.installed ? QCoreApplication::translate("EngineHealthDialog", "✅ Installed")
                           : QCoreApplication::translate("EngineHealthDialog", "❌ Missing"),
            card, QStringLiteral("engine_status"));
    // A widget's own sheet wins over one inherited from its parent, so this colour replaces the
    // text colour set by the card's QLabel rule.
    status->setStyleSheet(
            QStringLiteral("color: %1; %2")
                    .arg(item.installed ? accent::green : accent::red, fontRule(m.small_pt, 700)));
    titles->addWidget(status);
    header->addLayout(titles, 1);
    content->addLayout(header);

    auto *description = plainLabel(item.description, card, QStringLiteral("engine_description"));
    description->setWordWrap(true);
    description->setStyleSheet(
            QStringLiteral("color: %1; %2").arg(c.secondary_text, fontRule(m.body_pt)));
    content->addWidget(description);

    // Both cases give two rows, so the loop below needs no case of its own. Version and path are
    // read only for an installed engine, the expected file name only for a missing one.
    const QList<QPair<QString, QString>> lines =
            item.installed
                    ? QList<QPair<QString, QString>>{{QCoreApplication::translate(
                                                              "EngineHealthDialog", "Version:"),
                                                      item.version},
                                                     {QCoreApplication::translate(
                                                              "EngineHealthDialog", "Location:"),
                                                      item.path}}
                    : QList<QPair<QString, QString>>{
                              {QCoreApplication::translate("EngineHealthDialog", "Status:"),
                               //: An engine's status: its program file was not found
                               QCoreApplication::translate("EngineHealthDialog", "Missing")},
                              {QCoreApplication::translate("EngineHealthDialog",
                                                           "Expected filename:"),
                               item.expected_name}};
    auto *details = new QGridLayout;
    details->setHorizontalSpacing(8);
    details->setVerticalSpacing(4);
    for (int i = 0; i < lines.size(); ++i) {
        auto *key = plainLabel(lines.at(i).first, card, QStringLiteral("engine_line_label"));
        key->setStyleSheet(fontRule(m.small_pt, 700));
        auto *value = plainLabel(lines.at(i).second, card, QStringLiteral("engine_line_value"));
        value->setStyleSheet(fontRule(m.small_pt));
        value->setWordWrap(true);
        // Lets the user copy a path or file name out of the dialog.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Keeps the key beside the first line of a value that wraps.
        details->addWidget(key, i, 0, Qt::AlignTop);
        details->addWidget(value, i, 1);
    }
    details->setColumnStretch(1, 1);
    content->addLayout(details);
    // Cards in one grid row share the taller one's height; the stretch takes the surplus so the
    // text stays at the top.
    content->addStretch(1);
    row->addLayout(content, 1);
    return card;
}

} // namespace

// Derives all sizes from one clamped number, so the result is in range for any input. A size of
// zero or less, such as Qt reports for a font set in pixels, makes the configured size count.
EngineHealthMetrics engine_health_metrics(double application_point_size, int configured_font_size)
{
    EngineHealthMetrics m;
    const double base =
            application_point_size > 0 ? application_point_size : double(configured_font_size);
    m.f = std::clamp(px(base), 10, 22);
    const int f = m.f;
    // 13 gives 2/11, about 0.18; 22 gives 1. The clamp matters for 10, which would otherwise go
    // below zero and shrink the badge and button under their base sizes.
    m.g = std::clamp((f - 11) / 11.0, 0.0, 1.0);
    m.large_font = f >= 20;
    m.card_title_pt = f;
    // From 20 up, the text grows less than the font so that the cards still fit: body text is 19
    // at f = 19 but 18 at f = 20. The Close button has one fixed size here.
    if (m.large_font) {
        m.heading_pt = f + 3;
        m.secondary_pt = f - 1;
        m.body_pt = f - 2;
        m.button_pt = f - 2;
        m.small_pt = std::max(10, f - 4);
        m.badge_glyph_px = f + 1;
        m.close_button = QSize(205, 54);
    } else {
        m.heading_pt = f + 4;
        m.secondary_pt = f;
        m.body_pt = f;
        m.button_pt = f;
        // The floor takes effect at f = 10, where f - 1 would be 9.
        m.small_pt = std::max(10, f - 1);
        m.badge_glyph_px = f + 2;
        // At f = 13 this is 172.7 by 44.5, rounded to 173 by 45.
        m.close_button = QSize(px(160 + 70 * m.g), px(40 + 25 * m.g));
    }
    // Follows g in both branches: 44 at f = 11, 46 at f = 13, 56 at f = 22.
    m.badge_px = px(44 + 12 * m.g);
    return m;
}

// Works out the preferred size and the upper limit without looking at the contents. Limits are
// applied in order, window or page first and screen second, and each has a floor of 620 by 420,
// which wins even where the space is smaller.
EngineHealthSize engine_health_size(const EngineHealthMetrics &m,
                                    const EngineHealthPlacement &placement)
{
    EngineHealthSize size;
    // 760 by 500 at g = 0, rising to 950 by 645 at g = 1.
    size.target = QSize(px(760 + 190 * m.g), px(500 + 145 * m.g));
    size.maximum = size.target + QSize(200, 160);
    // Large text takes the page's width, less a margin, as both target and maximum. With f = 22
    // and a page of 1000 by 700, the target is 966 by 645 and the maximum 966 by 646. An empty
    // page area falls through to the window's limit.
    if (m.large_font && !placement.page_area.isEmpty()) {
        const int width = std::max(620, placement.page_area.width() - 34);
        const int maxHeight = std::max(420, placement.page_area.height() - 54);
        size.target = QSize(width, std::min(size.target.height(), maxHeight));
        size.maximum = QSize(width, maxHeight);
        size.centre_on_page = true;
    } else if (placement.window_size.isValid()) {
        // At g = 0 a window of 900 by 600 lowers the maximum from 960 by 660 to 846 by 540.
        size.maximum = size.maximum.boundedTo(
                QSize(std::max(620, px(placement.window_size.width() * 0.94)),
                      std::max(420, px(placement.window_size.height() * 0.90))));
    }
    if (placement.screen_available.isValid())
        size.maximum = size.maximum.boundedTo(
                QSize(std::max(620, placement.screen_available.width() - 80),
                      std::max(420, placement.screen_available.height() - 80)));
    // Has to come last, since the limits above lower only the maximum: on a screen 800 wide the
    // maximum is 720, and a target of 760 must follow it.
    size.target = size.target.boundedTo(size.maximum);
    return size;
}

// The dialog belongs to parent; with a null parent the caller must delete it. Colours and sizes
// are written into the style sheets here, so a later change of theme or font needs a new dialog.
QDialog *create_engine_health_dialog(QWidget *parent, const QList<EngineItem> &items,
                                     bool all_installed, const QString &error, bool dark,
                                     const EngineHealthMetrics &m,
                                     const EngineHealthPlacement &placement)
{
    const ThemePalette &c = theme_palette(dark);
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("engine_health_dialog"));
    dialog->setWindowTitle(
            QCoreApplication::translate("EngineHealthDialog", "Tolbrin Engine Health"));
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("QDialog#engine_health_dialog { background: %1; }\n"
                                         "QDialog#engine_health_dialog QLabel { color: %2; "
                                         "background: transparent; }")
                                  .arg(c.page_background, c.text));

    auto *root = new QVBoxLayout(dialog);
    root->setContentsMargins(24, 22, 24, 20);
    root->setSpacing(14);

    auto *heading = plainLabel(
            QCoreApplication::translate("EngineHealthDialog", "🛠 Tolbrin Engine Health"), dialog,
            QStringLiteral("engine_health_heading"));
    heading->setStyleSheet(fontRule(m.heading_pt, 800));
    root->addWidget(heading);
    auto *secondary = plainLabel(
            QCoreApplication::translate("EngineHealthDialog",
                                        "Detailed status for the four external engines used by "
                                        "Tolbrin."),
            dialog, QStringLiteral("engine_health_subtitle"));
    secondary->setWordWrap(true);
    secondary->setStyleSheet(
            QStringLiteral("color: %1; %2").arg(c.secondary_text, fontRule(m.secondary_pt)));
    root->addWidget(secondary);

    // The banner: the failure, all ready, or how many are there.
    int installed = 0;
    // The count is used only by the last banner text; whether all are ready comes from
    // all_installed.
    for (const EngineItem &item : items)
        installed += item.installed ? 1 : 0;
    QString bannerText;
    QString bannerColour;
    double tint = 0.14;
    // Tested first, so a failed check shows the error banner even if all_installed is true.
    if (!error.isEmpty()) {
        bannerText = QCoreApplication::translate("EngineHealthDialog",
                                                 "❌ The engine check could not be completed");
        bannerColour = accent::red;
        tint = dark ? 0.14 : 0.10;
    } else if (all_installed) {
        bannerText = QCoreApplication::translate(
                "EngineHealthDialog", "✅ All four Tolbrin engines are installed and ready");
        bannerColour = accent::green;
        tint = dark ? 0.14 : 0.10;
    } else {
        // The count replaces %n and also picks the plural form in a translation; three installed
        // reads "3 of 4".
        bannerText = QCoreApplication::translate("EngineHealthDialog",
                                                 "⚠️ %n of 4 required engines are available",
                                                 nullptr, installed);
        bannerColour = accent::amber;
        tint = dark ? 0.14 : 0.12;
    }
    auto *banner = new QFrame(dialog);
    banner->setObjectName(QStringLiteral("engine_health_banner"));
    banner->setStyleSheet(QStringLiteral("QFrame#engine_health_banner { background: %1; border: "
                                         "1px solid %2; border-radius: 10px; }")
                                  .arg(accent_tint(bannerColour, tint), bannerColour));
    auto *bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(14, 10, 14, 10);
    auto *bannerLabel = plainLabel(bannerText, banner, QStringLiteral("engine_health_summary"));
    bannerLabel->setWordWrap(true);
    bannerLabel->setStyleSheet(fontRule(m.body_pt, 700));
    bannerLayout->addWidget(bannerLabel);
    // The reason goes under the summary inside the same banner, selectable so it can be copied.
    if (!error.isEmpty()) {
        auto *errorLabel = plainLabel(error, banner, QStringLiteral("engine_health_error"));
        errorLabel->setWordWrap(true);
        errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        errorLabel->setStyleSheet(fontRule(m.small_pt));
        bannerLayout->addWidget(errorLabel);
    }
    root->addWidget(banner);

    auto *grid = new QGridLayout;
    grid->setSpacing(14);
    // Fills row by row: index 3 lands in row 1, column 1. Items past the fourth get no card, and a
    // shorter list leaves cells empty.
    for (int i = 0; i < items.size() && i < 4; ++i)
        grid->addWidget(engineCard(items.at(i), c, m, dialog), i / 2, i % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    root->addLayout(grid, 1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    //: Closes the Engine Health dialog
    auto *close =
            new QPushButton(QCoreApplication::translate("EngineHealthDialog", "Close"), dialog);
    close->setObjectName(QStringLiteral("engine_health_close"));
    close->setFixedSize(m.close_button);
    // A template filled twice below, for the normal and the hover background. Its own %1 to %3 are
    // replaced before the result enters the button's sheet, so they cannot clash with that sheet's
    // numbers.
    const QString diagonal = QStringLiteral(
            "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:0.45 %2, stop:1 %3)");
    // The point size takes %1 first; the five strings then fill %2 to %6 in order, which is why
    // the text colour, %6, is the last argument though it appears first in the sheet.
    close->setStyleSheet(
            QStringLiteral("QPushButton#engine_health_close { color: %6; font-weight: 800; "
                           "font-size: %1pt; border-radius: 10px; background: %2; border: 1px "
                           "solid %3; }\n"
                           "QPushButton#engine_health_close:hover { background: %4; border-color: "
                           "%5; }")
                    .arg(m.button_pt)
                    .arg(diagonal.arg(c.button_stops[0], c.button_stops[1], c.button_stops[2]),
                         c.button_border,
                         diagonal.arg(c.button_hover_stops[0], c.button_hover_stops[1],
                                      c.button_hover_stops[2]),
                         c.hover_border, fixed_colour::on_colour));
    // Accepting hides the dialog and ends exec(), but does not delete it, as no delete-on-close
    // attribute is set here.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    footer->addWidget(close);
    root->addLayout(footer);

    // Laid out first, then fixed: the larger of the target and what the contents need, capped.
    const EngineHealthSize size = engine_health_size(m, placement);
    // Applies the pending layout so that sizeHint() below counts all the widgets just added.
    root->activate();
    // With a target of 760 by 500, a hint of 700 by 560 and a maximum of 960 by 660, the result is
    // 760 by 560. The maximum is applied last, so it wins over contents that need more.
    const QSize wanted = size.target.expandedTo(dialog->sizeHint()).boundedTo(size.maximum);
    dialog->setFixedSize(wanted);
    // The page area is in global coordinates, as move() expects for a top-level window. In the
    // other cases the position is left to Qt.
    if (size.centre_on_page)
        dialog->move(placement.page_area.center() -
                     QPoint(wanted.width() / 2, wanted.height() / 2));
    return dialog;
}
