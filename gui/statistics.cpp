/*
 * Keeps the statistics page current from cached history figures and live download speeds. A change
 * of the history empties the cache; update_statistics_display() refills it when needed and reads
 * the speeds anew on each run. Sizes and colours go through update_statistics_responsive_layout(),
 * which display refreshes, restyling and font changes share. Before the page is built these
 * updates return without effect.
 */
#include "gui/statistics.h"

#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/pages/statistics_page.h"

AppStatistics::AppStatistics(MainWindow &window)
    : FeatureModule(window)
{
    connect(&window.history_manager(), &HistoryManager::history_changed, this,
            &AppStatistics::onHistoryChanged);
    // A theme change reaches the page through the theme module's refresh.
    connect(&window.settings(), &Settings::changed, this, [this](const QString &key) {
        if (key == u"font_size")
            update_statistics_responsive_layout();
    });
}

QString AppStatistics::page_key() const
{
    return QStringLiteral("statistics");
}

void AppStatistics::build()
{
    create_statistics_page();
}

void AppStatistics::relayout(const ResponsiveProfile &)
{
    update_statistics_responsive_layout();
}

// The palette passed in decides the colours of the status cells only. The layout step looks up the
// window's current theme itself, so that has to be switched before this runs.
void AppStatistics::restyle(const ThemePalette &palette)
{
    if (!m_page)
        return;
    update_statistics_responsive_layout();
    // A theme change colours every cell that names an outcome, also those a refresh leaves
    // alone because their text is more than the outcome's word.
    m_page->colour_status_cells(palette.dark);
}

// Qt calls directly connected slots in the order of their connection. The queue page must
// therefore have connected its handler first, or the speed card would show the previous report's
// value.
void AppStatistics::create_statistics_page()
{
    MainWindow &w = window();
    m_page = new StatisticsPage(&w);
    w.register_page(QStringLiteral("statistics"), m_page);
    // Queued after the queue page's own handler, which updates the card's speed first.
    connect(&w.download_service(), &DownloadService::item_progress, this, [this] {
        if (pageShown())
            update_statistics_display();
    });
    update_statistics_responsive_layout();
}

bool AppStatistics::pageShown() const
{
    return m_page && window().current_page() == m_page;
}

void AppStatistics::onHistoryChanged()
{
    // Dropped for a hidden page too, so that its next update finds them empty and sums the new
    // history.
    m_figures.reset();
    m_rows.reset();
    // A hidden page is recomputed when it is shown next.
    if (pageShown())
        update_statistics_display();
}

void AppStatistics::update_statistics_display()
{
    if (!m_page)
        return;
    MainWindow &w = window();
    update_statistics_responsive_layout();

    // Both caches are filled together. The table is rewritten only here, so a progress report that
    // finds them filled leaves the rows alone.
    if (!m_figures || !m_rows) {
        const HistoryList &entries = *w.history_manager().get_all_entries();
        m_figures = statistics::summarize_history(entries);
        m_rows = statistics::recent_activity(entries);
        m_page->_update_activity_table(*m_rows, is_dark_theme_name(w.current_theme()));
    }
    const statistics::CardTexts downloads = statistics::downloads_texts(*m_figures);
    m_page->_update_donut_card(StatisticsPage::Card::Downloads, downloads.value, downloads.details);
    const statistics::CardTexts storage = statistics::storage_texts(*m_figures);
    m_page->_update_donut_card(StatisticsPage::Card::Storage, storage.value, storage.details);

    // Never cached, since speeds change while the history stays the same.
    const statistics::CardTexts speed = statistics::speed_texts(
            w.queue_page().card_speeds(), w.download_service().worker_speeds());
    m_page->_update_donut_card(StatisticsPage::Card::Speed, speed.value, speed.details);
}

void AppStatistics::update_statistics_theme()
{
    restyle(theme_palette(is_dark_theme_name(window().current_theme())));
}

void AppStatistics::update_statistics_responsive_layout()
{
    if (!m_page)
        return;
    MainWindow &w = window();
    const bool dark = is_dark_theme_name(w.current_theme());
    const ThemePalette &palette = theme_palette(dark);
    m_page->apply_layout(
            statistics::statistics_layout(
                    w.last_known_width(),
                    configured_font_size(w.settings().value(QStringLiteral("font_size")))),
            statistics::statistics_colours(dark), palette.card_background, palette.card_border);
}
