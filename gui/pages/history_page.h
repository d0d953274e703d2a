#pragma once

#include "core/history_manager.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class HistoryTableModel;
class HistoryFilterModel;
class QComboBox;
class QFrame;
class QLineEdit;
class QTableView;

// The history page: every recorded download in a sortable table with a free-text search and a
// choice filter, Clear History and the CSV export. The rows come from the history store's list;
// an entry the downloads service records for an ended download is added as a row of its own,
// and the table follows the store when something else changes it.
class HistoryPage final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit HistoryPage(MainWindow &window);
    ~HistoryPage() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    // Builds the page, registers it under "history" and fills the table once.
    void create_history_page();
    // Reloads the table from the history store, sorted by the header's column, and filters it.
    void refresh_download_history_table();
    // Shows the rows that match the search text and the filter choice, hides the others.
    void filter_download_history();
    // Asks, then empties the history store and the table.
    void clear_download_history();
    // Writes every stored entry to a CSV file the user names.
    void export_download_history();
    // Restyles the page's card for the current theme; the table follows the window's style.
    void update_history_theme();

private:
    QWidget *buildCard(QWidget *page);
    void onHistoryChanged();
    // A download's entry that was just recorded: shown whatever the search and the filter until
    // one of them changes.
    void showRecordedEntry(const HistoryEntry &entry);

    std::unique_ptr<HistoryTableModel> m_model;
    std::unique_ptr<HistoryFilterModel> m_filter;
    QPointer<QFrame> m_card;
    QPointer<QTableView> m_table;
    QPointer<QLineEdit> m_searchInput;
    QPointer<QComboBox> m_filterCombo;
};
