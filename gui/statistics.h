#pragma once

#include "core/statistics_figures.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"
#include "gui/pages/statistics_page.h"

#include <QList>
#include <QPointer>

#include <optional>

// The statistics page: the download and storage figures of the history and the live speed of the
// running downloads, with the newest history entries below them. The history's figures are
// summed once per change of the history; a refresh then only reads the live speeds, so it stays
// cheap enough to run on every progress report while the page is shown.
class AppStatistics final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit AppStatistics(MainWindow &window);

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void create_statistics_page();
    // Recomputes and shows every figure. Runs when the page is shown, when the history changes
    // and on every progress report while the page is the current one.
    void update_statistics_display();
    // Sizes and colours for the window's width, the configured font size and the theme.
    void update_statistics_responsive_layout();
    // A theme change restyles without recomputing.
    void update_statistics_theme();

    // The page's widgets, once built.
    StatisticsPage *statistics_page() const { return m_page; }

private:
    void onHistoryChanged();
    bool pageShown() const;

    QPointer<StatisticsPage> m_page;
    // The history's figures and newest rows, dropped when the history changes.
    std::optional<statistics::HistoryFigures> m_figures;
    std::optional<QList<statistics::ActivityRow>> m_rows;
};
