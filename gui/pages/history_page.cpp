#include "gui/pages/history_page.h"

#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/history_records.h"
#include "core/logging.h"
#include "core/shown_values.h"
#include "core/theme_manager.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QSize>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumnCount = 6;
constexpr int kDateColumn = 0;
constexpr int kSizeColumn = 2;
constexpr int kStatusColumn = 4;
constexpr int kPathColumn = 5;
constexpr int kAddedRowHeight = 48;
constexpr int kLoadedRowHeight = 42;
constexpr int kPathColumnWidth = 360;

// The height a row is drawn with, from the table model.
constexpr int kRowHeightRole = Qt::UserRole + 1;
// What a column sorts by: the stored text, whose dates ("2026-12-18 15:10") sort as dates in
// any language, where a shown one ("18.12.26 15:10") would not.
constexpr int kSortRole = Qt::UserRole + 2;

// A column title or filter choice of core/history_records, which marks them for translation.
QString shownWord(const QString &word)
{
    return QCoreApplication::translate("HistoryPage", word.toUtf8().constData());
}

} // namespace

// The rows of the history table: one per stored entry, in stored order. A row added by a
// recorded download is taller and stays visible whatever the filter until the filter is applied
// again.
class HistoryTableModel final : public QAbstractTableModel
{
public:
    // The cells are made once, when the row is built, so drawing, sorting and filtering read ready
    // text and do not go back to the entry.
    struct Row
    {
        QStringList cells;
        QString error;      // why a failed download failed, as the user was told
        bool added{false};  // recorded while the page was showing; drawn taller
        bool pinned{false}; // shown whatever the search and filter
    };

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : kColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size())
            return {};
        const Row &row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            // The stored forms, in the window's language where it writes numbers and dates its
            // own way; the search, the filter and the export keep the stored texts.
            if (index.column() == kDateColumn)
                return shown::date_text(row.cells.value(kDateColumn));
            if (index.column() == kSizeColumn)
                return shown::size_text(row.cells.value(kSizeColumn));
            return row.cells.value(index.column());
        case kSortRole:
            return row.cells.value(index.column());
        case Qt::ForegroundRole:
            if (index.column() == kStatusColumn) {
                const QString colour =
                        history_status_colour(row.cells.value(kStatusColumn), m_dark);
                if (!colour.isEmpty())
                    return QColor(colour);
            }
            return {};
        case Qt::ToolTipRole:
            // As plain text: a tooltip that looks like markup would be drawn as rich text.
            if (index.column() == kStatusColumn && !row.error.isEmpty())
                return Qt::convertFromPlainText(row.error, Qt::WhiteSpaceNormal);
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        case kRowHeightRole:
            return row.added ? kAddedRowHeight : kLoadedRowHeight;
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
            if (role == Qt::DisplayRole)
                return shownWord(history_columns().value(section));
            return {};
        }
        // The row numbers are hidden; their header only carries the row heights.
        if (role == Qt::SizeHintRole && section >= 0 && section < m_rows.size())
            return QSize(1, m_rows.at(section).added ? kAddedRowHeight : kLoadedRowHeight);
        return {};
    }

    const Row &row(int index) const { return m_rows.at(index); }

    // Replaces the rows in a full reset, which also ends the added and pinned marks: a row drawn
    // 48 high comes back at 42 and is subject to the filter again.
    void reload(const HistoryList &entries)
    {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(entries.size());
        for (const HistoryEntry &entry : entries)
            m_rows.append(Row{history_row_cells(entry), errorOf(entry), false, false});
        endResetModel();
    }

    // The row must be pinned before endInsertRows, as the proxy filters new rows on that signal;
    // marked later, an entry that does not match the search would stay hidden.
    void append(const HistoryEntry &entry)
    {
        const int at = int(m_rows.size());
        beginInsertRows({}, at, at);
        m_rows.append(Row{history_row_cells(entry), errorOf(entry), true, true});
        endInsertRows();
    }

    // Stored order has the oldest first, so rows go from the front. The caller passes a plain
    // difference, so zero or less means nothing to do, and a count beyond the rows is cut: 5 on a
    // table of 3 removes rows 0 to 2.
    void removeOldest(int count)
    {
        count = std::min(count, int(m_rows.size()));
        if (count <= 0)
            return;
        beginRemoveRows({}, 0, count - 1);
        m_rows.remove(0, count);
        endRemoveRows();
    }

    // The status colours follow the theme's table rows.
    void setDark(bool dark)
    {
        if (dark == m_dark)
            return;
        m_dark = dark;
        // Without rows the last index would be row -1, so there is nothing to announce. Otherwise
        // just the status column is reported as changed.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, kStatusColumn), index(int(m_rows.size()) - 1, kStatusColumn),
                             {Qt::ForegroundRole});
    }

    // Changes the marks without a signal, so the filter has to be run afterwards, as
    // filter_download_history does; until then the rows stay in sight.
    void unpinAll()
    {
        for (Row &row : m_rows)
            row.pinned = false;
    }

private:
    static QString errorOf(const HistoryEntry &entry)
    {
        return entry.value(QStringLiteral("error")).toString();
    }

    QList<Row> m_rows;
    bool m_dark{false};
};

// Search and filter choice over the table model; every column sorts as its stored text.
class HistoryFilterModel final : public QSortFilterProxyModel
{
public:
    // Filters again even if both values are the same, since pins may have been dropped in the
    // model meanwhile. The day is read here once, so rows are judged against one date until the
    // next call.
    void setCriteria(const QString &search, const QString &choice)
    {
        m_search = search;
        m_choice = choice;
        m_today = QDate::currentDate();
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex &source_parent) const override
    {
        if (source_parent.isValid())
            return false;
        // The cast is unchecked: the source has to be a HistoryTableModel, as the page's
        // constructor sets it.
        const auto *model = static_cast<const HistoryTableModel *>(sourceModel());
        if (!model || source_row >= model->rowCount())
            return false;
        const HistoryTableModel::Row &row = model->row(source_row);
        return row.pinned || history_row_matches(row.cells, m_search, m_choice, m_today);
    }

private:
    QString m_search;
    QString m_choice{QStringLiteral("All Downloads")};
    QDate m_today{QDate::currentDate()};
};

namespace {

// A table whose row heights come from the model, so that they follow the rows when sorting or
// filtering moves them.
class HistoryTableView final : public QTableView
{
public:
    using QTableView::QTableView;

    // The row is a proxy row, so asking through the proxy's index finds the height of the entry
    // now shown there. Rows outside the model are left to the base class.
    int sizeHintForRow(int row) const override
    {
        const QAbstractItemModel *m = model();
        if (!m || row < 0 || row >= m->rowCount())
            return QTableView::sizeHintForRow(row);
        return m->index(row, 0).data(kRowHeightRole).toInt();
    }

protected:
    // The Path column starts at its usual width but gives way while the table is narrow, so
    // that the stretched Title column keeps room to be read. A width the user dragged stays.
    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        QHeaderView *columns = horizontalHeader();
        // A width other than the last one set here means the user dragged the column, and it is
        // left alone from then on. The count check covers a table without a model, whose header
        // has no such section.
        if (columns->count() <= kPathColumn || columns->sectionSize(kPathColumn) != m_pathWidth)
            return;
        int others = 0;
        for (int column = 0; column < columns->count(); ++column)
            if (column != 1 && column != kPathColumn)
                others += columns->sectionSize(column);
        // What remains after the other columns and the title's 200 is kept between 160 and 360.
        // With 400 taken by the others, a viewport of 900 gives 300, one of 1100 gives 360 and one
        // of 700 gives 160, at the title's expense.
        const int fitted = std::clamp(viewport()->width() - others - kTitleRoom, kPathColumnMinimum,
                                      kPathColumnWidth);
        if (fitted != m_pathWidth) {
            m_pathWidth = fitted;
            columns->resizeSection(kPathColumn, fitted);
        }
    }

private:
    static constexpr int kTitleRoom = 200;
    static constexpr int kPathColumnMinimum = 160;
    // Has to start at the width buildCard gives the column; otherwise the first resize would take
    // it for a dragged one and not fit it.
    int m_pathWidth{kPathColumnWidth};
};

} // namespace

HistoryPage::HistoryPage(MainWindow &window)
    : FeatureModule(window)
    , m_model(std::make_unique<HistoryTableModel>())
    , m_filter(std::make_unique<HistoryFilterModel>())
{
    m_filter->setSourceModel(m_model.get());
    m_filter->setDynamicSortFilter(true);
    m_filter->setSortRole(kSortRole);
    connect(&window.history_manager(), &HistoryManager::history_changed, this,
            &HistoryPage::onHistoryChanged);
    connect(&window.download_service(), &DownloadService::history_recorded, this,
            [this](const QString &, const HistoryEntry &entry) { showRecordedEntry(entry); });
}

HistoryPage::~HistoryPage()
{
    // The table goes first when the window is destroyed; a table that outlives the page module
    // must not keep the models.
    if (m_table)
        m_table->setModel(nullptr);
}

QString HistoryPage::page_key() const
{
    return QStringLiteral("history");
}

void HistoryPage::build()
{
    create_history_page();
}

void HistoryPage::relayout(const ResponsiveProfile &)
{
    // The table and its card take their sizes from the window's style sheet.
}

void HistoryPage::restyle(const ThemePalette &)
{
    update_history_theme();
}

void HistoryPage::create_history_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(20);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *title = new QLabel(tr("Download History"), page);
    title->setObjectName(QStringLiteral("page_title"));
    title->setProperty("class", QStringLiteral("page-title"));
    header->addWidget(title, 1);

    auto *clear = new QPushButton(tr("🗑️  Clear History"), page);
    clear->setObjectName(QStringLiteral("clear_history_button"));
    clear->setProperty("class", QStringLiteral("modern-secondary"));
    clear->setMinimumSize(190, 56);
    clear->setToolTip(tr("Remove every entry from the download history"));
    clear->setAccessibleName(tr("Clear History"));
    clear->setFocusPolicy(Qt::StrongFocus);
    clear->setCursor(Qt::PointingHandCursor);
    connect(clear, &QPushButton::clicked, this, [this] { clear_download_history(); });
    header->addWidget(clear);

    //: Saves the download history as a CSV file.
    auto *exportButton = new QPushButton(tr("📤  Export"), page);
    exportButton->setObjectName(QStringLiteral("export_history_button"));
    exportButton->setProperty("class", QStringLiteral("modern-primary"));
    exportButton->setMinimumSize(150, 56);
    exportButton->setToolTip(tr("Save the download history as a CSV file"));
    exportButton->setAccessibleName(tr("Export History"));
    exportButton->setFocusPolicy(Qt::StrongFocus);
    exportButton->setCursor(Qt::PointingHandCursor);
    connect(exportButton, &QPushButton::clicked, this, [this] { export_download_history(); });
    header->addWidget(exportButton);
    layout->addLayout(header);

    layout->addWidget(buildCard(page), 1);

    QWidget::setTabOrder(clear, exportButton);
    QWidget::setTabOrder(exportButton, m_searchInput);
    QWidget::setTabOrder(m_searchInput, m_filterCombo);
    QWidget::setTabOrder(m_filterCombo, m_table);

    w.register_page(QStringLiteral("history"), page);
    refresh_download_history_table();
}

void HistoryPage::update_history_theme()
{
    const ThemePalette &palette = theme_palette(is_dark_theme_name(window().current_theme()));
    // Done even without a card, so that the status colours already fit the theme when the table is
    // built.
    m_model->setDark(palette.dark);
    if (!m_card)
        return;
    const QString style = QStringLiteral("QFrame#history_card { background-color: %1; border: 1px "
                                         "solid %2; border-radius: 18px; }")
                                  .arg(palette.card_background, palette.card_border);
    // Setting a style sheet makes Qt work out the widget's style again, so an unchanged one is
    // skipped.
    if (m_card->styleSheet() != style)
        m_card->setStyleSheet(style);
}

QWidget *HistoryPage::buildCard(QWidget *page)
{
    auto *card = new QFrame(page);
    m_card = card;
    card->setObjectName(QStringLiteral("history_card"));
    update_history_theme();
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(20, 20, 20, 20);
    cardLayout->setSpacing(14);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(12);
    m_searchInput = new QLineEdit(card);
    m_searchInput->setObjectName(QStringLiteral("history_search_input"));
    m_searchInput->setProperty("class", QStringLiteral("modern-input"));
    m_searchInput->setPlaceholderText(tr("🔍  Search download history..."));
    m_searchInput->setAccessibleName(tr("Search download history"));
    m_searchInput->setFixedHeight(48);
    m_searchInput->setClearButtonEnabled(true);
    connect(m_searchInput, &QLineEdit::textChanged, this, [this] { filter_download_history(); });
    searchRow->addWidget(m_searchInput, 1);

    m_filterCombo = new QComboBox(card);
    m_filterCombo->setObjectName(QStringLiteral("history_filter_combo"));
    m_filterCombo->setProperty("class", QStringLiteral("modern-combo"));
    // The English choice is the item's data: the filter compares it, whatever the language.
    for (const QString &choice : history_filter_choices())
        m_filterCombo->addItem(shownWord(choice), choice);
    m_filterCombo->setAccessibleName(tr("Filter downloads"));
    m_filterCombo->setMinimumWidth(180);
    m_filterCombo->setMinimumHeight(48);
    connect(m_filterCombo, &QComboBox::currentIndexChanged, this,
            [this] { filter_download_history(); });
    searchRow->addWidget(m_filterCombo);
    cardLayout->addLayout(searchRow);

    auto *table = new HistoryTableView(card);
    m_table = table;
    table->setObjectName(QStringLiteral("history_table"));
    table->setAccessibleName(tr("Download history"));
    table->setModel(m_filter.get());
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->setTextElideMode(Qt::ElideMiddle);
    table->setStyleSheet(QStringLiteral("QTableView#history_table::item { padding: 0px 12px; }"));

    QHeaderView *rows = table->verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::ResizeToContents);

    QHeaderView *columns = table->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setSectionsClickable(true);
    columns->setStretchLastSection(false);
    for (int column = 0; column < kColumnCount; ++column)
        columns->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(1, QHeaderView::Stretch);
    columns->setSectionResizeMode(kPathColumn, QHeaderView::Interactive);
    columns->resizeSection(kPathColumn, kPathColumnWidth);
    // Newest first until the user picks another column.
    columns->setSortIndicator(0, Qt::DescendingOrder);
    table->setSortingEnabled(true);
    cardLayout->addWidget(table, 1);
    return card;
}

// Skipping the reload while recording matters: if 10 rows were first reloaded to 11,
// showRecordedEntry would compute 11 + 1 - 11 = 1, drop the oldest row and list the new entry
// twice.
void HistoryPage::onHistoryChanged()
{
    // An ended download's entry is placed by showRecordedEntry.
    if (!window().download_service().recording_history() && m_table)
        refresh_download_history_table();
}

// Reads the whole store again. Does nothing before the page is built, as create_history_page calls
// it at its end.
void HistoryPage::refresh_download_history_table()
{
    if (!m_table)
        return;
    m_table->setUpdatesEnabled(false);
    m_model->reload(*window().history_manager().get_all_entries());
    m_table->setUpdatesEnabled(true);
    // Applies the current search and choice to the new rows and brings the filter's date up to
    // today.
    filter_download_history();
}

void HistoryPage::filter_download_history()
{
    m_model->unpinAll();
    m_filter->setCriteria(m_searchInput ? m_searchInput->text() : QString(),
                          m_filterCombo ? m_filterCombo->currentData().toString()
                                        : QStringLiteral("All Downloads"));
}

// Adds one row instead of reloading, so earlier added rows keep their height and pin. Without a
// table nothing is lost, since building the page loads the store.
void HistoryPage::showRecordedEntry(const HistoryEntry &entry)
{
    const HistoryManager &store = window().history_manager();
    if (m_table) {
        // The store keeps only the newest entries; the oldest rows go with them.
        m_model->removeOldest(m_model->rowCount() + 1 - int(store.get_all_entries()->size()));
        // With the removal above, the table ends at the store's size, given that the store already
        // holds the entry. At 500 rows and a store still at 500, one row goes and one comes; at 10
        // rows and a store of 11, none goes.
        m_model->append(entry);
        // The new row is last in the source but can be anywhere in the sorted view, so its
        // position is asked of the proxy before scrolling to it.
        const QModelIndex added =
                m_filter->mapFromSource(m_model->index(m_model->rowCount() - 1, 0));
        if (added.isValid())
            m_table->scrollTo(added);
    }
}

void HistoryPage::clear_download_history()
{
    MainWindow &w = window();
    QMessageBox box(QMessageBox::Question, tr("Clear History"),
                    tr("Are you sure you want to clear the download history?"),
                    QMessageBox::Yes | QMessageBox::No, &w);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setStyleSheet(w.styleSheet());
    w.app_dialogs().prepare_dialog(&box);
    if (box.exec() != QMessageBox::Yes)
        return;
    // The store empties its list in place and saves it in the background; the table follows.
    w.history_manager().clear_history();
    refresh_download_history_table();
    qCInfo(lcHistoryPage) << "Download history cleared";
    w.show_message(tr("🗑️ Download history cleared"), QStringLiteral("info"));
}

void HistoryPage::export_download_history()
{
    MainWindow &w = window();
    // A copy: the store may change while the dialog is open.
    const HistoryList entries = *w.history_manager().get_all_entries();
    if (entries.isEmpty()) {
        w.show_message(tr("No download history to export"), QStringLiteral("info"));
        return;
    }
    const QString path = QFileDialog::getSaveFileName(&w, tr("Export History"),
                                                      QStringLiteral("download_history.csv"),
                                                      tr("CSV Files (*.csv);;All Files (*)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!write_history_csv(path, entries, &error)) {
        qCWarning(lcHistoryPage).noquote() << QStringLiteral("Error exporting history: ") + error;
        w.show_message(tr("Error exporting history: %1").arg(error), QStringLiteral("error"));
        return;
    }
    qCInfo(lcHistoryPage).noquote() << QStringLiteral("History exported to ") + path;
    w.show_message(tr("📤 History exported to %1").arg(path), QStringLiteral("success"));
}
