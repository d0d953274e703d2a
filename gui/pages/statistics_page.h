#pragma once

#include "core/statistics_figures.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QFrame;
class QHBoxLayout;
class QLabel;
class QTableWidget;

// The widgets of the statistics page: three metric cards, each with its value inside a coloured
// ring, and the table of recent activity. It shows what it is given and computes nothing; every
// setter leaves widgets alone whose look or text would not change, so that a refresh on every
// progress report stays cheap.
class StatisticsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticsPage)

public:
    // A metric card and the labels it keeps.
    struct DonutCard
    {
        QFrame *card{nullptr};
        QLabel *icon_label{nullptr};
        QLabel *title_label{nullptr};
        QWidget *chart_container{nullptr};
        QLabel *progress_label{nullptr}; // the value, drawn as a ring
        QLabel *stats_label{nullptr};    // the detail lines
        QString chart_color;
        int value_font_size{28};
    };
    enum class Card { Downloads, Storage, Speed };

    explicit StatisticsPage(QWidget *parent = nullptr);

    // A card's centre text and detail lines.
    void _update_donut_card(Card which, const QString &center_text, const QString &details);
    // The rows of the activity table, newest first; the status words take the colours that read
    // on the theme's rows.
    void _update_activity_table(const QList<statistics::ActivityRow> &rows, bool dark);
    // Every cell whose text names an outcome ("completed", "failed (error 403)", "queued" ...)
    // in its theme colour, bold; other cells keep theirs.
    void colour_status_cells(bool dark);
    // Sizes and colours; nothing is restyled when both are the ones already applied.
    void apply_layout(const statistics::StatisticsLayout &layout,
                      const statistics::StatisticsColours &colours, const QString &card_background,
                      const QString &card_border);

    const DonutCard &card(Card which) const { return m_cards[int(which)]; }
    QTableWidget *activity_table() const { return m_activityTable; }
    int statistics_row_height() const { return m_statisticsRowHeight; }

private:
    DonutCard create_donut_stats_card(const QString &object_name, const QString &title,
                                      const QString &icon, const QString &color);
    void create_stats_cards(QHBoxLayout *parent_layout);
    // The ring's look for the text it shows now.
    void styleValueLabel(DonutCard &card);
    void fitRows();

    DonutCard m_cards[3];
    QLabel *m_title{nullptr};
    QFrame *m_activityCard{nullptr};
    QLabel *m_activityTitle{nullptr};
    QTableWidget *m_activityTable{nullptr};
    int m_statisticsRowHeight{40};
    struct Applied
    {
        statistics::StatisticsLayout layout;
        statistics::StatisticsColours colours;
        QString card_background;
        QString card_border;
        bool operator==(const Applied &) const = default;
    };
    std::optional<Applied> m_applied;
};
