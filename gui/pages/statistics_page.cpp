/*
 * Builds a page with a row of three ring-shaped value cards above a table of recent activity, then
 * fills and styles it on request. The constructor creates the widgets once; after that, new
 * figures and new styling arrive by separate paths. Updates write texts and rows, while
 * apply_layout stores sizes and colours that later updates reuse: the ring's size and font limits
 * and the minimum row height. Both paths end in the same helpers, styleValueLabel for the rings
 * and fitRows for the table, so text and layout may change in either order. Status colours live on
 * the table items and are not part of apply_layout.
 */
#include "gui/pages/statistics_page.h"

#include "core/statistics_figures.h"
#include "core/theme_manager.h"
#include "gui/widget_updates.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// These positions must match the header labels set in the constructor and the order of the cells
// array in _update_activity_table. Moving a column means changing all three together.
constexpr int kTimeColumn = 0;
constexpr int kVideoColumn = 1;
constexpr int kStatusColumn = 2;
constexpr int kSizeColumn = 3;

// Plain text format makes the label show markup characters literally instead of letting Qt detect
// rich text. The parent owns the label, so callers never delete it.
QLabel *plainLabel(const QString &text, const QString &object_name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(object_name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Sets up structure and starting values; the final fonts, colours and heights come from
// apply_layout. Every widget hangs below this page in the parent chain and is destroyed with it.
StatisticsPage::StatisticsPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statistics_page"));
    // A QWidget subclass paints the window's page background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(22, 18, 22, 16);
    layout->setSpacing(12);

    m_title = plainLabel(tr("Statistics & Analytics"), QStringLiteral("page_title"), this);
    m_title->setProperty("class", QStringLiteral("page-title"));
    layout->addWidget(m_title);

    auto *cardRow = new QHBoxLayout;
    cardRow->setSpacing(12);
    create_stats_cards(cardRow);
    layout->addLayout(cardRow);

    m_activityCard = new QFrame(this);
    m_activityCard->setObjectName(QStringLiteral("activity_card"));
    auto *activityLayout = new QVBoxLayout(m_activityCard);
    activityLayout->setContentsMargins(0, 0, 0, 0);
    activityLayout->setSpacing(4);
    m_activityTitle =
            plainLabel(tr("📊 Recent Activity"), QStringLiteral("activity_title"), m_activityCard);
    activityLayout->addWidget(m_activityTitle);

    // Starts with no rows and four columns; _update_activity_table sets the row count.
    m_activityTable = new QTableWidget(0, 4, m_activityCard);
    m_activityTable->setObjectName(QStringLiteral("activity_table"));
    m_activityTable->setAccessibleName(tr("Recent activity"));
    //: The columns of the recent activity table: when, which video, how it ended, how large.
    m_activityTable->setHorizontalHeaderLabels({tr("Time"), tr("Video"), tr("Status"), tr("Size")});
    m_activityTable->setAlternatingRowColors(true);
    m_activityTable->setShowGrid(false);
    m_activityTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_activityTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_activityTable->verticalHeader()->setVisible(false);
    QHeaderView *header = m_activityTable->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    // Time, status and size take the width of their contents, and the video column absorbs what is
    // left, so the table fills its width as the page is resized.
    for (int column : {kTimeColumn, kStatusColumn, kSizeColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kVideoColumn, QHeaderView::Stretch);
    activityLayout->addWidget(m_activityTable, 1);
    // The stretch factor gives spare vertical space to the activity card, while the stat cards
    // above keep their fixed height policy.
    layout->addWidget(m_activityCard, 1);
}

// Builds one card from top to bottom: icon and title, the ring, then the detail text. The returned
// struct holds pointers to widgets owned through their Qt parents, so copying it into m_cards
// copies no widget. The card is not placed in a layout here; create_stats_cards does that.
StatisticsPage::DonutCard StatisticsPage::create_donut_stats_card(const QString &object_name,
                                                                  const QString &title,
                                                                  const QString &icon,
                                                                  const QString &color)
{
    DonutCard c;
    c.chart_color = color;
    c.card = new QFrame(this);
    c.card->setObjectName(object_name);
    c.card->setMinimumWidth(260);
    c.card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(c.card);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(2);

    auto *headerRow = new QHBoxLayout;
    headerRow->setSpacing(10);
    c.icon_label = plainLabel(icon, QStringLiteral("stats_icon_label"), c.card);
    c.icon_label->setAlignment(Qt::AlignCenter);
    c.title_label = plainLabel(title, QStringLiteral("stats_title_label"), c.card);
    headerRow->addWidget(c.icon_label);
    headerRow->addWidget(c.title_label, 1);
    layout->addLayout(headerRow);

    c.chart_container = new QWidget(c.card);
    c.chart_container->setObjectName(QStringLiteral("stats_chart_container"));
    // The window gives every plain widget the page background; the ring sits on the card.
    c.chart_container->setStyleSheet(
            QStringLiteral("QWidget#stats_chart_container { background: transparent; }"));
    auto *chartLayout = new QHBoxLayout(c.chart_container);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    c.progress_label = plainLabel(QStringLiteral("0%"), QStringLiteral("stats_value_label"),
                                  c.chart_container);
    c.progress_label->setAlignment(Qt::AlignCenter);
    c.progress_label->setProperty("chart_color", color);
    // styleValueLabel reads the ring's geometry back from these dynamic properties, so they must
    // be set before it runs. The values here serve until apply_layout replaces them.
    c.progress_label->setProperty("donut_size", 120);
    c.progress_label->setProperty("donut_border", 8);
    chartLayout->addWidget(c.progress_label, 0, Qt::AlignCenter);
    layout->addWidget(c.chart_container);

    c.stats_label = plainLabel(tr("No data yet"), QStringLiteral("stats_details_label"), c.card);
    c.stats_label->setWordWrap(true);
    c.stats_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(c.stats_label);
    // Needs the ring label, its properties and chart_color, all of which are set by now.
    styleValueLabel(c);
    return c;
}

// Each card is stored at the index of its Card value, which is how _update_donut_card finds it
// again. Every slot has to be filled here, because the loop below and apply_layout dereference the
// card pointers without checking them. The equal stretch factors share the row's width evenly.
void StatisticsPage::create_stats_cards(QHBoxLayout *parent_layout)
{
    m_cards[int(Card::Downloads)] =
            create_donut_stats_card(QStringLiteral("downloads_stats_card"), tr("Downloads"),
                                    QStringLiteral("📥"), fixed_colour::chart_downloads);
    m_cards[int(Card::Storage)] =
            create_donut_stats_card(QStringLiteral("storage_stats_card"), tr("Storage Usage"),
                                    QStringLiteral("💾"), fixed_colour::chart_storage);
    m_cards[int(Card::Speed)] =
            create_donut_stats_card(QStringLiteral("speed_stats_card"), tr("Average Speed"),
                                    QStringLiteral("⚡"), fixed_colour::chart_speed);
    for (const DonutCard &c : m_cards)
        parent_layout->addWidget(c.card, 1);
}

// Draws the ring as a label with a coloured border and a corner radius of half its side, and picks
// a font size that fits the current text. The result depends on the text, the donut properties and
// value_font_size, so it must run again after any of them changes.
void StatisticsPage::styleValueLabel(DonutCard &card)
{
    QLabel *ring = card.progress_label;
    const int side = ring->property("donut_size").toInt();
    const int border = ring->property("donut_border").toInt();
    int font = statistics::value_font_px(card.value_font_size, ring->text());
    // A long value ("12.3 GB") steps down until it clears the ring on both sides.
    QFont probe = ring->font();
    // The weight and the pixel sizes match the style sheet below; measuring with a lighter font
    // would underestimate the width.
    probe.setWeight(QFont::Black);
    // The usable width is the side less both borders and 16 px of clearance. With a side of 120
    // and a border of 8 that is 120 - 16 - 16 = 88 px.
    const int room = side - 2 * border - 16;
    // Tries sizes downwards one pixel at a time and stops at the first that fits. Size 10 is the
    // floor and is accepted without being measured, so an extremely long text may still exceed the
    // room.
    for (; font > 10; --font) {
        probe.setPixelSize(font);
        if (QFontMetrics(probe).horizontalAdvance(ring->text()) <= room)
            break;
    }
    // The label must be exactly square for the radius of side / 2 to give a circle: a side of 120
    // gets a radius of 60.
    if (ring->width() != side || ring->height() != side)
        ring->setFixedSize(side, side);
    set_style_sheet_if_changed(
            ring, QStringLiteral("QLabel { color: %1; background: transparent; font-size: %2px; "
                                 "font-weight: 900; border: %3px solid %1; border-radius: %4px; }")
                          .arg(card.chart_color)
                          .arg(font)
                          .arg(border)
                          .arg(side / 2));
}

// The text goes in before the styling, because styleValueLabel measures the label's current text
// to choose the font size.
void StatisticsPage::_update_donut_card(Card which, const QString &center_text,
                                        const QString &details)
{
    DonutCard &c = m_cards[int(which)];
    set_text_if_changed(c.progress_label, center_text);
    set_text_if_changed(c.stats_label, details);
    styleValueLabel(c);
}

// Replaces the whole table content with the given rows, in the order given; an empty list leaves
// an empty table. The dark flag affects just the status colours, which are stored on the items and
// so stay as they are until this method or colour_status_cells runs again.
void StatisticsPage::_update_activity_table(const QList<statistics::ActivityRow> &rows, bool dark)
{
    // Dropping to zero rows first deletes the old items, so no earlier text, colour or bold font
    // carries over.
    m_activityTable->setRowCount(0);
    m_activityTable->setRowCount(int(rows.size()));
    QFont bold;
    bold.setBold(true);
    for (int r = 0; r < rows.size(); ++r) {
        const statistics::ActivityRow &row = rows.at(r);
        const QString cells[] = {row.time, row.video, row.status, row.size};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // Leaving out the editable flag keeps the cell read-only, while it can still be
            // selected.
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (column == kStatusColumn) {
                const QString colour = statistics::activity_status_colour(row.status, dark);
                // An empty colour means the status has none of its own, and the cell keeps the
                // table's normal text colour and weight.
                if (!colour.isEmpty()) {
                    item->setForeground(QColor(colour));
                    item->setFont(bold);
                }
            }
            // The table takes ownership of the item here.
            m_activityTable->setItem(r, column, item);
        }
    }
    fitRows();
}

// Recolours the existing items in place, for instance after a switch between dark and light,
// without needing the row data again. It looks at the text of every cell, not just the status
// column, and leaves a cell untouched when its text maps to no colour.
void StatisticsPage::colour_status_cells(bool dark)
{
    for (int row = 0; row < m_activityTable->rowCount(); ++row) {
        for (int column = 0; column < m_activityTable->columnCount(); ++column) {
            QTableWidgetItem *item = m_activityTable->item(row, column);
            if (!item)
                continue;
            const QString colour = table_status_colour(item->text(), dark);
            if (colour.isEmpty())
                continue;
            // Writing only on a difference avoids needless item changes when the colours are
            // already right.
            if (item->foreground().color() != QColor(colour))
                item->setForeground(QColor(colour));
            if (!item->font().bold()) {
                // Starts from the item's own font so that its other attributes survive.
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
        }
    }
}

// Sizes rows to their contents, then raises those below the stored minimum. With a minimum of 40,
// a row that needs 32 becomes 40 and one that needs 55 stays at 55. It has to run after anything
// that changes the rows, fonts or padding.
void StatisticsPage::fitRows()
{
    m_activityTable->resizeRowsToContents();
    for (int r = 0; r < m_activityTable->rowCount(); ++r) {
        if (m_activityTable->rowHeight(r) < m_statisticsRowHeight)
            m_activityTable->setRowHeight(r, m_statisticsRowHeight);
    }
}

// Applies one complete set of sizes and colours to the page. A call with the same values as the
// last one returns at once, so it is cheap to repeat, but it also won't restore a style changed
// elsewhere in the meantime.
void StatisticsPage::apply_layout(const statistics::StatisticsLayout &layout,
                                  const statistics::StatisticsColours &colours,
                                  const QString &card_background, const QString &card_border)
{
    const Applied wanted{layout, colours, card_background, card_border};
    if (m_applied == wanted)
        return;
    m_applied = wanted;
    const statistics::StatisticsLayout &l = layout;
    const statistics::StatisticsColours &c = colours;

    set_style_sheet_if_changed(
            m_title, QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: 900; "
                                    "background: transparent; }")
                             .arg(c.title)
                             .arg(l.page_title_font));
    set_style_sheet_if_changed(
            m_activityTitle,
            QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: 900; padding: 12px; "
                           "margin-bottom: 2px; background: transparent; }")
                    .arg(c.title)
                    .arg(l.activity_title_font));
    // The object name in the selector keeps the border and background on the card itself. QLabel
    // derives from QFrame, so a bare QFrame rule would also match the labels inside.
    const QString frame = QStringLiteral("QFrame#%1 { background-color: %2; border: 1px solid %3; "
                                         "border-radius: 16px; }");
    set_style_sheet_if_changed(
            m_activityCard, frame.arg(m_activityCard->objectName(), card_background, card_border));

    for (DonutCard &card : m_cards) {
        set_style_sheet_if_changed(
                card.card, frame.arg(card.card->objectName(), card_background, card_border));
        card.card->setFixedHeight(l.card_height);
        // This and the donut properties below must be stored before styleValueLabel is called,
        // since it reads them.
        card.value_font_size = l.value_font;
        card.icon_label->setFixedSize(l.icon_box, l.icon_box);
        set_style_sheet_if_changed(
                card.icon_label,
                QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: 800; "
                               "background-color: rgba(44, 90, 160, 0.18); border: none; "
                               "border-radius: %3px; }")
                        .arg(card.chart_color)
                        .arg(l.icon_glyph)
                        .arg(std::max(10, l.icon_box / 3)));
        set_style_sheet_if_changed(card.title_label,
                                   QStringLiteral("QLabel { color: %1; font-size: %2px; "
                                                  "font-weight: 900; background: transparent; "
                                                  "border: none; }")
                                           .arg(c.title)
                                           .arg(l.card_title_font));
        // The extra 20 px leave 10 above and 10 below the centred ring.
        card.chart_container->setFixedHeight(l.donut_size + 20);
        card.progress_label->setProperty("donut_size", l.donut_size);
        card.progress_label->setProperty("donut_border", l.donut_border);
        styleValueLabel(card);
        card.stats_label->setFixedHeight(l.detail_height);
        set_style_sheet_if_changed(card.stats_label,
                                   QStringLiteral("QLabel { color: %1; font-size: %2px; "
                                                  "font-weight: 800; background: transparent; "
                                                  "border: none; }")
                                           .arg(c.details)
                                           .arg(l.detail_font));
    }

    m_activityTable->setMinimumHeight(l.table_min_height);
    m_activityTable->setMaximumHeight(QWIDGETSIZE_MAX);
    m_activityTable->horizontalHeader()->setFixedHeight(l.header_height);
    // fitRows uses this member as its lower limit, also for rows added by later updates; the two
    // header settings give the view the same minimum and default.
    m_statisticsRowHeight = l.row_height;
    m_activityTable->verticalHeader()->setMinimumSectionSize(l.row_height);
    m_activityTable->verticalHeader()->setDefaultSectionSize(l.row_height);
    // Each arg call fills the lowest-numbered markers still left, so the order of the calls must
    // follow the numbering: the first call fills %1 to %4, the next %5, and so on up to %12. A new
    // marker in the middle means renumbering those after it.
    set_style_sheet_if_changed(
            m_activityTable,
            QStringLiteral("QTableWidget { background-color: %1; alternate-background-color: %2; "
                           "color: %3; border: 1px solid %4; border-radius: 14px; "
                           "gridline-color: transparent; font-size: %5px; font-weight: 700; "
                           "selection-background-color: %6; selection-color: %3; }\n"
                           "QTableWidget::item { padding: %7px %8px; border: none; "
                           "border-bottom: 1px solid %4; }\n"
                           "QHeaderView::section { background-color: %9; color: %3; "
                           "font-size: %10px; font-weight: 900; padding: %11px %12px; "
                           "border: none; border-right: 1px solid %4; "
                           "border-bottom: 2px solid %4; }")
                    .arg(c.table_background, c.alternate_rows, c.table_text, c.lines)
                    .arg(l.table_font)
                    .arg(c.selection)
                    .arg(l.cell_padding_v)
                    .arg(l.cell_padding_h)
                    .arg(c.header)
                    .arg(l.header_font)
                    .arg(l.header_padding_v)
                    .arg(l.header_padding_h));
    // Comes last because the new font and cell padding change the height that each row needs.
    fitRows();
}
