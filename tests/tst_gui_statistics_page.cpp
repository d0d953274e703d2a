// The statistics page in the real window: the three cards and the activity table from a stored
// history, a refresh whenever the history changes while the page shows, the look in both themes,
// and the live speeds of downloads run by the fake engine.
#include "core/download_service.h"
#include "core/downloader/download_worker.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/statistics.h"
#include "gui/theme.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Builds a history entry with a fixed format and path. The size is text, as the storage card has
// to parse it, which lets the tests pass units and words such as "Unknown".
HistoryEntry entry(const QString &date, const QString &title, const QString &size,
                   const QString &status)
{
    return HistoryEntry{{"date", date},    {"title", title},   {"size", size},
                        {"format", "MP4"}, {"status", status}, {"path", "/tmp"}};
}

QFrame *card(MainWindow &window, const char *name)
{
    return window.findChild<QFrame *>(QLatin1String(name));
}

// The three cards use the same object names for their labels, so the search starts at the card and
// not at the window. The card must exist, as the result of card() is used unchecked.
QString value(MainWindow &window, const char *name)
{
    return card(window, name)->findChild<QLabel *>("stats_value_label")->text();
}

QString details(MainWindow &window, const char *name)
{
    return card(window, name)->findChild<QLabel *>("stats_details_label")->text();
}

QTableWidget *table(MainWindow &window)
{
    return window.findChild<QTableWidget *>("activity_table");
}

// The table's texts, row by row, cells joined with " | ".
QStringList rows(MainWindow &window)
{
    // Needs an item in every cell. The texts come in the table's column order: date, title,
    // status, size.
    QStringList out;
    QTableWidget *t = table(window);
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columnCount(); ++c)
            cells << t->item(r, c)->text();
        out << cells.join(" | ");
    }
    return out;
}

} // namespace

// Every test builds its own window over the directory in m_dir. The window is a local of the test,
// so it is gone before init() replaces the directory beneath it.
class TestGuiStatisticsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A window showing the statistics page, with an empty history.
    std::unique_ptr<MainWindow> startWindow()
    {
        // Opens directly on the statistics page, so the tests can check it without navigating
        // first.
        auto window = start_test_window(m_dir->path(), "statistics");
        window->history_manager().clear_history();
        return window;
    }

    // Writes a script for the fake engine into the test's directory and returns its path, ready
    // for TOLBRIN_FAKE_SCRIPT.
    QString script(const QString &name, const QString &text)
    {
        const QString path = m_dir->filePath(name);
        write_script(path, text);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine("yt-dlp"));
        QVERIFY(link_engine("ffmpeg", "/usr/bin/ffmpeg"));
    }

    void init()
    {
        // Runs before each test. Assigning a new directory deletes the previous one, and unsetting
        // the variables keeps the script of one test from steering the downloads of the next.
        m_dir = std::make_unique<QTemporaryDir>();
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
    }

    void cards_and_table_from_the_history()
    {
        auto window = startWindow();
        QWidget *page = window->page_widget("statistics");
        QVERIFY(page);
        QCOMPARE(window->current_page(), page);
        QCOMPARE(page->findChild<QLabel *>("page_title")->text(),
                 QString("Statistics & Analytics"));
        QCOMPARE(page->findChild<QLabel *>("activity_title")->text(), QString("📊 Recent Activity"));

        // The three cards in one row, in order, each with its title and icon.
        const char *names[] = {"downloads_stats_card", "storage_stats_card", "speed_stats_card"};
        const char *titles[] = {"Downloads", "Storage Usage", "Average Speed"};
        const char *icons[] = {"📥", "💾", "⚡"};
        const char *colours[] = {"#2c5aa0", "#27ae60", "#f39c12"};
        // The arrays run in parallel: index i picks the name, title, icon and colour of one card,
        // from left to right.
        for (int i = 0; i < 3; ++i) {
            QFrame *c = card(*window, names[i]);
            QVERIFY2(c && c->isVisible(), names[i]);
            QCOMPARE(c->findChild<QLabel *>("stats_title_label")->text(), QString(titles[i]));
            QCOMPARE(c->findChild<QLabel *>("stats_icon_label")->text(), QString(icons[i]));
            QLabel *ring = c->findChild<QLabel *>("stats_value_label");
            QCOMPARE(ring->textFormat(), Qt::PlainText);
            QCOMPARE(ring->property("chart_color").toString(), QString(colours[i]));
            // A square label whose border radius is half its width is drawn as a circle, so these
            // checks together prove the ring shape at whatever size the font gives.
            QCOMPARE(ring->width(), ring->height());
            QVERIFY2(ring->styleSheet().contains(QString("solid %1").arg(colours[i])),
                     qPrintable(ring->styleSheet()));
            QVERIFY(ring->styleSheet().contains(
                    QString("border-radius: %1px").arg(ring->width() / 2)));
            QVERIFY(c->width() >= 260);
            // Same y and a start beyond the left neighbour's right edge: one row, no overlap.
            if (i > 0) {
                QFrame *left = card(*window, names[i - 1]);
                QCOMPARE(c->y(), left->y());
                QVERIFY(c->x() > left->x() + left->width());
            }
        }

        // Empty history.
        QCOMPARE(value(*window, "downloads_stats_card"), QString("0%"));
        // With a total of zero the percentage is 0.
        QCOMPARE(details(*window, "downloads_stats_card"),
                 QString("Completed: 0\nFailed: 0\nTotal: 0"));
        QCOMPARE(value(*window, "storage_stats_card"), QString("0 GB"));
        QCOMPARE(details(*window, "storage_stats_card"), QString("Downloaded: 0.00 GB\nFiles: 0"));
        QCOMPARE(value(*window, "speed_stats_card"), QString("0 MB/s"));
        QCOMPARE(details(*window, "speed_stats_card"), QString("Current: 0 MB/s\nActive: 0"));
        QCOMPARE(table(*window)->rowCount(), 0);

        // Entries added while the page shows refresh it: no navigation in between.
        HistoryManager &store = window->history_manager();
        // Compared without waiting, so the refresh has to happen within add_entry() itself and not
        // in a later turn of the event loop.
        store.add_entry(entry("2025-03-01 10:00", "First video", "1.5 GB", "Completed"));
        QCOMPARE(value(*window, "downloads_stats_card"), QString("100%"));
        store.add_entry(entry("2025-03-01 10:05", "Second video", "500 MB", "Completed"));
        store.add_entry(entry("2025-03-01 10:10", "Broken video", "Unknown", "Failed"));
        store.add_entry(entry("2025-03-01 10:15", "Small <b>clip</b>", "2 KB", "Completed"));
        // Two special cases in one entry: the lower-case status counts as neither completed nor
        // failed, and PB is a unit the storage sum leaves out.
        store.add_entry(entry("2025-03-01 10:20", "Lower case", "1.00 PB", "completed"));

        // 3 completed of 5 entries is 60%. The total includes the lower-case entry, so completed
        // and failed add up to 4 only.
        QCOMPARE(value(*window, "downloads_stats_card"), QString("60%"));
        QCOMPARE(details(*window, "downloads_stats_card"),
                 QString("Completed: 3\nFailed: 1\nTotal: 5"));
        // 1.5 GB + 500 MB / 1024 + 2 KB is about 1.988 GB: 2.0 with one decimal on the ring, 1.99
        // with two in the details. "Unknown" and the PB size add nothing to the sum, yet both
        // entries count as files.
        QCOMPARE(value(*window, "storage_stats_card"), QString("2.0 GB"));
        QCOMPARE(details(*window, "storage_stats_card"), QString("Downloaded: 1.99 GB\nFiles: 5"));
        // Newest first, the reverse of the order they were added in. The title with markup must
        // come through literally.
        QCOMPARE(rows(*window),
                 QStringList({"2025-03-01 10:20 | Lower case | completed | 1.00 PB",
                              "2025-03-01 10:15 | Small <b>clip</b> | Completed | 2 KB",
                              "2025-03-01 10:10 | Broken video | Failed | Unknown",
                              "2025-03-01 10:05 | Second video | Completed | 500 MB",
                              "2025-03-01 10:00 | First video | Completed | 1.5 GB"}));

        // Status cells: green or red and bold (the light theme's deeper shades); the lower-case
        // one is coloured though not counted.
        QTableWidget *t = table(*window);
        QCOMPARE(t->item(0, 2)->foreground().color(), QColor("#15803d"));
        QCOMPARE(t->item(2, 2)->foreground().color(), QColor("#b91c1c"));
        QVERIFY(t->item(2, 2)->font().bold());
        // A title cell has no brush of its own, so its colour is left to the style sheet and
        // follows the theme.
        QVERIFY(t->item(0, 1)->foreground().style() == Qt::NoBrush);
        for (int r = 0; r < t->rowCount(); ++r)
            QVERIFY(t->rowHeight(r) >= 40);

        // The table: four columns, the video stretching, no row numbers, no grid.
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
        QVERIFY(!t->verticalHeader()->isVisible());
        QVERIFY(!t->showGrid());
        QVERIFY(t->alternatingRowColors());
        QCOMPARE(t->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!t->horizontalHeader()->sectionsMovable());

        // Clearing the history refreshes it as well.
        store.clear_history();
        QCOMPARE(value(*window, "downloads_stats_card"), QString("0%"));
        QCOMPARE(t->rowCount(), 0);
        QVERIFY(window->close());
    }

    void ten_newest_of_many_and_a_hidden_page()
    {
        auto window = startWindow();
        HistoryManager &store = window->history_manager();
        // Leaves the statistics page, so the entries below arrive while it is hidden; showing it
        // again must bring the figures up to date.
        window->show_page("queue");
        // Zero-padded to three digits, so the dates also sort as text in the order of adding. Each
        // fourth entry, starting with 0, is a failed one.
        for (int i = 0; i < 600; ++i)
            store.add_entry(entry(QString("2025-03-01 %1").arg(i, 3, 10, QChar('0')),
                                  QString("video %1").arg(i), "1 MB",
                                  i % 4 == 0 ? "Failed" : "Completed"));
        window->show_page("statistics");
        // The history keeps the newest 500 of the 600, numbers 100 to 599. Of these, 100, 104 and
        // so on up to 596 failed: 125, which leaves 375 completed, or 75%.
        QCOMPARE(details(*window, "downloads_stats_card"),
                 QString("Completed: 375\nFailed: 125\nTotal: 500"));
        QCOMPARE(value(*window, "downloads_stats_card"), QString("75%"));
        // 500 entries of 1 MB are 500 / 1024 = 0.488 GB, shown as 0.49.
        QCOMPARE(details(*window, "storage_stats_card"),
                 QString("Downloaded: 0.49 GB\nFiles: 500"));
        QTableWidget *t = table(*window);
        QCOMPARE(t->rowCount(), 10);
        // The table shows ten rows at most: 599 at the top down to 590.
        QCOMPARE(t->item(0, 1)->text(), QString("video 599"));
        QCOMPARE(t->item(9, 1)->text(), QString("video 590"));

        // A refresh without a history change (as on every progress report) keeps the rows and
        // the look as they are; a change rebuilds the rows.
        QTableWidgetItem *const first = t->item(0, 0);
        const QString sheet = t->styleSheet();
        window->app_statistics().update_statistics_display();
        QCOMPARE(t->item(0, 0), first);
        QCOMPARE(t->styleSheet(), sheet);
        store.add_entry(entry("2025-03-02 10:00", "video 600", "1 MB", "Completed"));
        QCOMPARE(t->item(0, 1)->text(), QString("video 600"));
        QCOMPARE(t->rowCount(), 10);
        QVERIFY(window->close());
    }

    void both_themes()
    {
        auto window = startWindow();
        window->history_manager().add_entry(
                entry("2025-03-01 10:00", "A video", "10 MB", "Completed"));
        // These pointers are fetched once and used across both theme changes, so a theme has to
        // restyle the existing widgets and not replace them.
        QTableWidget *t = table(*window);
        QLabel *title = window->page_widget("statistics")->findChild<QLabel *>("page_title");
        // From here on the name details means this label and hides the helper function in this
        // test.
        QLabel *details =
                card(*window, "storage_stats_card")->findChild<QLabel *>("stats_details_label");

        window->app_theme().apply_enhanced_theme("dark_theme");
        QCOMPARE(window->current_theme(), QString("dark_theme"));
        QVERIFY2(t->styleSheet().contains("background-color: #23272f"),
                 qPrintable(t->styleSheet()));
        QVERIFY(t->styleSheet().contains("alternate-background-color: #2b313b"));
        QVERIFY(t->styleSheet().contains("color: #f8fafc"));
        QVERIFY(title->styleSheet().contains("color: #ffffff"));
        QVERIFY(details->styleSheet().contains("color: #d1d5db"));
        QVERIFY(card(*window, "speed_stats_card")->styleSheet().contains("#404040"));
        // Restyling leaves the figures and rows alone.
        QCOMPARE(t->rowCount(), 1);
        // Still the helper function value(); the local label of that name is declared further
        // down.
        QCOMPARE(value(*window, "downloads_stats_card"), QString("100%"));

        window->app_theme().apply_enhanced_theme("light_theme");
        QVERIFY(t->styleSheet().contains("background-color: #ffffff"));
        QVERIFY(t->styleSheet().contains("alternate-background-color: #f8fbff"));
        QVERIFY(t->styleSheet().contains("color: #102a43"));
        QVERIFY(title->styleSheet().contains("color: #2c5aa0"));
        QVERIFY(details->styleSheet().contains("color: #475569"));
        // The light theme's rows take the deeper shades.
        QCOMPARE(t->item(0, 2)->foreground().color(), QColor("#15803d"));

        // A larger font size grows the rings and the rows.
        const int ring = card(*window, "downloads_stats_card")
                                 ->findChild<QLabel *>("stats_value_label")
                                 ->width();
        window->settings().set("font_size", 22);
        QLabel *value =
                card(*window, "downloads_stats_card")->findChild<QLabel *>("stats_value_label");
        QCOMPARE(value->width(), ring + 25);
        // At the default font size the first test asks for 40 px or more, so 50 shows that the
        // rows grew as well.
        QVERIFY(t->rowHeight(0) >= 50);
        QVERIFY(window->close());
    }

    // Two downloads report 2 MiB/s and 1 MiB/s and then hang: the shown page follows their
    // progress reports by itself.
    void live_speeds_of_running_downloads()
    {
        auto window = startWindow();
        // Both downloads must run at once: the first one hangs, so with a limit of 1 the second
        // would never start.
        window->settings().set("max_concurrent_downloads", 2);
        QueuePage &queue = window->queue_page();
        // A script for the fake engine, with %1 as the speed. The other percent sign has no digit
        // after it, so arg() leaves it alone. The final hang keeps the download active, so its
        // last reported speed stays current.
        const QString progress = "print [download] Destination: ${OUT:mp4}\n"
                                 "print [download]  10.0% of  100.00MiB at    %1MiB/s ETA 00:45\n"
                                 "hang\n";

        // Set before the download is added, because the engine's process takes its environment
        // when it starts.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script("fast.txt", progress.arg("2.00"))));
        // An empty optional means that the queue did not take the URL.
        const std::optional<QString> fast =
                queue.add_url_to_queue("https://vimeo.com/101", QVariantMap{{"title", "fast"}});
        QVERIFY(fast);
        // The timeout is long because a process has to start and report first. The 2.00 MiB/s of
        // the script show as 2.0 MB/s, so the page counts 1048576 bytes to the MB.
        QTRY_COMPARE_WITH_TIMEOUT(value(*window, "speed_stats_card"), QString("2.0 MB/s"), 20000);
        QCOMPARE(details(*window, "speed_stats_card"), QString("Current: 2.0 MB/s\nActive: 1"));
        // Adding to the queue must not switch pages, or the check would no longer be about a page
        // that refreshes while it shows.
        QCOMPARE(window->current_page(), window->page_widget("statistics"));

        // Changed only after the first download has reported its speed, so that one already runs
        // on its own script and keeps it.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script("slow.txt", progress.arg("1.00"))));
        const std::optional<QString> slow =
                queue.add_url_to_queue("https://vimeo.com/102", QVariantMap{{"title", "slow"}});
        QVERIFY(slow);
        // The mean of the active downloads and not their sum: (2.0 + 1.0) / 2 = 1.5. The "Current"
        // line shows the same mean, next to the number of active downloads.
        QTRY_COMPARE_WITH_TIMEOUT(value(*window, "speed_stats_card"), QString("1.5 MB/s"), 20000);
        QCOMPARE(details(*window, "speed_stats_card"), QString("Current: 1.5 MB/s\nActive: 2"));
        // Bytes per second, one value for each worker, in the order the downloads were started.
        // Both products are whole numbers that a double holds exactly, so comparing for equality
        // works.
        QCOMPARE(window->download_service().worker_speeds(),
                 QList<double>({2.0 * 1048576, 1.0 * 1048576}));

        // Once cancelled, neither counts any more.
        window->download_service().cancel_all();
        window->show_page("statistics");
        QCOMPARE(value(*window, "speed_stats_card"), QString("0 MB/s"));
        QVERIFY(window->close());
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiStatisticsPage)

#include "tst_gui_statistics_page.moc"
