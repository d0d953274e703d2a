// The history page as a user drives it: the table of stored entries and its sorting, the search,
// each filter choice, Clear History with its question, and the CSV export through the real save
// dialog, read back by Python's csv module.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/history_records.h"
#include "gui/main_window.h"
#include "gui/pages/history_page.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The values are stored as the strings given, with no check, so a test can pass "yesterday" as a
// date or leave a field blank. An empty size still leaves the key "size" in the object; an entry
// without the key has to have it removed afterwards.
HistoryEntry entry(const QString &date, const QString &title, const QString &size,
                   const QString &format, const QString &status, const QString &path)
{
    return HistoryEntry{{"date", date},     {"title", title},   {"size", size},
                        {"format", format}, {"status", status}, {"path", path}};
}

// Gives the date form the seeded entries use, for example 2 January 2026 becomes "2026-01-02
// 12:00". The time is appended as it is, so it must already read "HH:mm".
QString stamp(const QDate &day, const QString &time = "12:00")
{
    return day.toString("yyyy-MM-dd") + " " + time;
}

// Python's own CSV reader on a file, the rows as JSON lists of strings.
QJsonArray readWithPython(const QString &path, QString *error)
{
    // The caller must pass an empty error string: it is written only on failure, and the caller
    // takes an empty one to mean success.
    QProcess python;
    // newline='' leaves line breaks to the csv module. Without it Python would turn a "\r" or
    // "\r\n" inside a quoted field into "\n" and the comparison would fail. The path travels as
    // sys.argv[1], so it needs no quoting inside the script.
    python.start("python3", {"-c",
                             "import csv, json, sys\n"
                             "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                             "    rows = list(csv.reader(f))\n"
                             "sys.stdout.write(json.dumps(rows))\n",
                             path});
    // False comes back both when python3 could not be started and when it is still running after
    // 60 seconds; errorString() tells the two apart.
    if (!python.waitForFinished(60000)) {
        python.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while its
        // child still runs.
        python.waitForFinished();
        *error = "python3 did not finish: " + python.errorString();
        return {};
    }
    const QByteArray out = python.readAllStandardOutput();
    const QByteArray err = python.readAllStandardError();
    // The exit code means something only after a normal exit, so a crash is tested for first.
    // Python's traceback goes to standard error and becomes the message.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *error = "python3 failed: " + QString::fromUtf8(err);
        return {};
    }
    // Output that is not JSON gives an empty array and leaves the error empty. The caller's count
    // of rows then catches it.
    return QJsonDocument::fromJson(out).array();
}

} // namespace

// Each test makes its own window, seeds entries through the history manager and then acts on
// widgets looked up by object name. What the page shows is read from the table's model, what is
// stored from the history manager, so a test can tell a hidden row from a deleted one.
class TestGuiHistoryPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A window on the history page, with an empty history.
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = start_test_window({}, QStringLiteral("history"));
        // Cleared through the manager and not through the page's button, so no question appears.
        // The row counts in the tests rely on starting from zero.
        window->history_manager().clear_history();
        return window;
    }

    // Adds the entries one at a time in list order, which becomes the stored order that the export
    // is compared with. The page is already open by then, so the rows reach it as additions.
    static void seed(MainWindow &window, const HistoryList &entries)
    {
        for (const HistoryEntry &e : entries)
            window.history_manager().add_entry(e);
    }

    // The lookup is by object name through the whole widget tree, so renaming the widget in the
    // page breaks the tests that use it.
    static QTableView *table(MainWindow &window)
    {
        return window.findChild<QTableView *>("history_table");
    }
    static QLineEdit *search(MainWindow &window)
    {
        return window.findChild<QLineEdit *>("history_search_input");
    }
    static QComboBox *filter(MainWindow &window)
    {
        return window.findChild<QComboBox *>("history_filter_combo");
    }
    static QString message(MainWindow &window) { return status_text(window); }

    // The texts of one column, top to bottom, of the rows the table shows.
    static QStringList column(MainWindow &window, int col)
    {
        // Reads the model the view is attached to, so rows hidden by search or filter are missing
        // and row 0 is the top one under the current sorting. The default display role gives the
        // text as shown, in the form of the locale.
        QStringList texts;
        const QAbstractItemModel *model = table(window)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, col).data().toString();
        return texts;
    }
    // Column 1 is Title in the header order that page_controls pins down.
    static QStringList titles(MainWindow &window) { return column(window, 1); }

    // Gives -1 when no shown row has the title, and the topmost one when several do. The number
    // holds only until the next sort, search or filter, so callers ask for it afresh.
    static int rowOf(MainWindow &window, const QString &title)
    {
        return int(titles(window).indexOf(title));
    }

    static QPushButton *button(MainWindow &window, const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    // Qt Test calls this before each test function. Assigning the new folder deletes the old one
    // with its files, so the export tests begin with an empty folder.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void page_controls()
    {
        auto window = startWindow();
        QWidget *page = window->page_widget("history");
        QVERIFY(page);
        QCOMPARE(window->current_page(), page);
        QCOMPARE(page->findChild<QLabel *>("page_title")->text(), QString("Download History"));

        QPushButton *clear = button(*window, "clear_history_button");
        QPushButton *exportButton = button(*window, "export_history_button");
        QCOMPARE(clear->text(), QString("🗑️  Clear History"));
        QCOMPARE(exportButton->text(), QString("📤  Export"));
        // These are lower bounds, since the text and font may make a button wider; the search
        // field below has a fixed height and is compared exactly.
        QVERIFY(clear->width() >= 190 && clear->height() >= 56);
        QVERIFY(exportButton->width() >= 150 && exportButton->height() >= 56);
        QCOMPARE(search(*window)->placeholderText(), QString("🔍  Search download history..."));
        QCOMPARE(search(*window)->height(), 48);
        QVERIFY(filter(*window)->width() >= 180);
        QStringList choices;
        for (int i = 0; i < filter(*window)->count(); ++i)
            choices << filter(*window)->itemText(i);
        QCOMPARE(choices,
                 QStringList({"All Downloads", "Completed", "Failed", "This Week", "This Month"}));

        QTableView *view = table(*window);
        // The order matters beyond looks: the other tests address columns by number, 1 for the
        // title, 2 for the size, 4 for the status and 5 for the path.
        QStringList headers;
        for (int c = 0; c < view->model()->columnCount(); ++c)
            headers << view->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"Date", "Title", "Size", "Format", "Status", "Path"}));
        QVERIFY(view->alternatingRowColors());
        QVERIFY(!view->showGrid());
        QVERIFY(!view->verticalHeader()->isVisible());
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!view->horizontalHeader()->sectionsMovable());
        QVERIFY(view->isSortingEnabled());
        QHeaderView *header = view->horizontalHeader();
        // The title takes the width that is left, the path starts at 360 pixels and can be
        // dragged, and the four short columns fit their contents.
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::Stretch);
        QCOMPARE(header->sectionResizeMode(5), QHeaderView::Interactive);
        QCOMPARE(header->sectionSize(5), 360);
        for (int c : {0, 2, 3, 4})
            QCOMPARE(header->sectionResizeMode(c), QHeaderView::ResizeToContents);

        // The card takes the colours of the theme the page was built in.
        const bool dark = window->current_theme() == "dark_theme";
        const QString card = window->findChild<QFrame *>("history_card")->styleSheet();
        // The style sheet itself is the failure message, so a wrong colour can be read from the
        // log.
        QVERIFY2(card.contains(dark ? "#404040" : "#ffffff"), qPrintable(card));
        QVERIFY2(card.contains(dark ? "#555555" : "#e8e9ea"), qPrintable(card));
        QVERIFY(card.contains("border-radius: 18px"));

        // Every control is named for assistive tools and reached with Tab, in reading order.
        const QList<QWidget *> order{clear, exportButton, search(*window), filter(*window), view};
        for (QWidget *control : order) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        // A widget reports hasFocus() only while its window is the active one, so the Tab walk has
        // to wait for activation.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // Puts the focus on the first control, from which the walk below starts.
        clear->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(clear->hasFocus());
        // Starts at 1 because the first control already has the focus. Each Tab goes to the widget
        // that holds the focus at that moment, and the next expected one is checked before the
        // following Tab, so a wrong stop is reported where it happens.
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY2(order.at(i)->hasFocus(), qPrintable(order.at(i)->objectName()));
        }
        QVERIFY(window->close());
    }

    void entries_listed_and_sorted()
    {
        auto window = startWindow();
        // Read once and used for all the stamps, so the distances between the entries stay the
        // same if midnight passes during the test.
        const QDate today = QDate::currentDate();
        HistoryEntry noSize =
                entry(stamp(today.addDays(-2)), "Charlie", "", "MP3", "Failed", "/v/charlie");
        // Takes the key out altogether, which differs from the empty string that entry() stored.
        // The table must show a blank cell for it.
        noSize.remove("size");
        // Stored as three days ago, today, two days ago, yesterday. Neither the stored order nor
        // its reverse is newest first, so the check on the titles below passes only if the page
        // really sorts.
        seed(*window, {entry(stamp(today.addDays(-3)), "Bravo", "2.0 MB", "MP4", "Completed",
                             "/v/bravo.mp4"),
                       entry(stamp(today, "09:30"), "<b>Alpha</b> & co", "1.0 MB", "WEBM",
                             "completed", "/v/alpha.webm"),
                       noSize,
                       entry(stamp(today.addDays(-1)), "Delta", "3.0 MB", "MP4", "Cancelled",
                             "/v/delta.mp4")});
        QTableView *view = table(*window);
        QCOMPARE(view->model()->rowCount(), 4);
        // Newest first; the text is shown as it is, markup included.
        QCOMPARE(titles(*window), QStringList({"<b>Alpha</b> & co", "Delta", "Charlie", "Bravo"}));
        QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), 0);
        QCOMPARE(view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // Row 2 is Charlie in the newest-first order, and column 2 is the size.
        QCOMPARE(view->model()->index(2, 2).data().toString(), QString()); // missing size
        QCOMPARE(view->model()->index(3, 5).data().toString(), QString("/v/bravo.mp4"));

        // Status colours, whatever the case of the status.
        const auto colour = [&](const QString &title) {
            // Finds the row by title each time, so the lambda does not depend on the sorting. The
            // result stays a QVariant, because an invalid one is how the model says that a status
            // has no colour of its own.
            return view->model()->index(rowOf(*window, title), 4).data(Qt::ForegroundRole);
        };
        // Light theme: the deeper shades that read on white rows.
        QCOMPARE(colour("Bravo").value<QColor>(), QColor("#15803d"));
        // This status was stored as "completed" in lower case and must get the same green as
        // "Completed" above.
        QCOMPARE(colour("<b>Alpha</b> & co").value<QColor>(), QColor("#15803d"));
        QCOMPARE(colour("Charlie").value<QColor>(), QColor("#b91c1c"));
        // "Cancelled" is neither success nor failure and gets no colour from the model.
        QVERIFY(!colour("Delta").isValid());
        for (int row = 0; row < 4; ++row)
            QTRY_COMPARE(view->rowHeight(row), 42);
        // Saves a picture only when the variable names a folder. The result of the test does not
        // depend on it.
        if (const QString shots = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR"); !shots.isEmpty())
            window->grab().save(QDir(shots).filePath("history_page_entries.png"));

        // A click on the Title header sorts by title, a second click turns the order round.
        QHeaderView *header = view->horizontalHeader();
        // The middle of the Title section in the coordinates of the header's viewport, which is
        // the widget that receives the click. A point near the edge could start a column resize
        // instead.
        const QPoint titleHeader(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                                 header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QCOMPARE(header->sortIndicatorSection(), 1);
        // The direction after the first click is left open: the test reads the indicator and
        // expects the matching list. That the second click reverses it is checked separately.
        QStringList ascending{"<b>Alpha</b> & co", "Bravo", "Charlie", "Delta"};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QCOMPARE(titles(*window),
                 header->sortIndicatorOrder() == Qt::AscendingOrder ? ascending : descending);
        // Has to be remembered before the second click, which changes the indicator.
        const Qt::SortOrder first = header->sortIndicatorOrder();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, titleHeader);
        QVERIFY(header->sortIndicatorOrder() != first);
        QCOMPARE(titles(*window),
                 header->sortIndicatorOrder() == Qt::AscendingOrder ? ascending : descending);

        // An entry stored from elsewhere shows up sorted in.
        window->history_manager().add_entry(
                entry(stamp(today.addDays(-4)), "Echo", "1 KB", "MP4", "Completed", "/v/e.mp4"));
        QCOMPARE(view->model()->rowCount(), 5);
        // Sorted by title, Echo comes after Alpha, Bravo, Charlie and Delta, so it stands at index
        // 4 ascending and at 0 descending. Being appended last would pass in only one of the two
        // directions.
        QCOMPARE(titles(*window).indexOf("Echo"),
                 header->sortIndicatorOrder() == Qt::AscendingOrder ? 4 : 0);
        QVERIFY(window->close());
    }

    // In German the dates are shown the German way and still sort as dates, which their
    // shown texts would not ("30.11.26" after "18.12.25").
    void dates_sort_as_dates_in_german()
    {
        // A default-constructed QLocale is a copy of the current default, so this keeps the locale
        // to go back to.
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // The guard also runs when a failed QCOMPARE returns early; otherwise the tests that
        // follow would run in German. The window is declared after it and so is destroyed first,
        // while the German locale still holds.
        const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        auto window = startWindow();
        // Sorted as text, descending, "30.11.26", "18.12.25", "05.12.26" would give Middle, Older,
        // Newest. Only a comparison of the dates gives Newest, Middle, Older.
        seed(*window,
             {entry("2025-12-18 12:00", "Older", "1.50 KB", "MP4", "Completed", "/v/older.mp4"),
              entry("2026-12-05 10:00", "Newest", "2.0 MB", "MP4", "Completed", "/v/new.mp4"),
              entry("2026-11-30 12:00", "Middle", "3.0 MB", "MP4", "Completed", "/v/mid.mp4")});
        QCOMPARE(titles(*window), QStringList({"Newest", "Middle", "Older"}));
        QCOMPARE(column(*window, 0),
                 QStringList({"05.12.26 10:00", "30.11.26 12:00", "18.12.25 12:00"}));
        // The last row is Older. Its stored "1.50 KB" is shown with the decimal comma, while the
        // stored text keeps the point.
        QCOMPARE(column(*window, 2).last(), QString("1,50 KB"));
        QVERIFY(window->close());
    }

    void search_across_cells()
    {
        auto window = startWindow();
        // The three entries share one stamp, so their order among themselves is open. The checks
        // below therefore compare either a single title or a count.
        const QString day = stamp(QDate::currentDate());
        seed(*window, {entry(day, "Big Buck Bunny", "12.0 MB", "MP4", "Completed", "/v/bbb.mp4"),
                       entry(day, "Sintel", "8.0 MB", "MP3", "Completed", "/v/sintel.mp3"),
                       entry(day, "Tears of Steel", "Unknown", "MP4", "Failed", "/v/out")});
        QLineEdit *input = search(*window);
        // Typed key by key, so the search runs on partial input too. The capitals show that case
        // is ignored.
        QTest::keyClicks(input, "BUNNY");
        QCOMPARE(titles(*window), QStringList{"Big Buck Bunny"});
        input->clear();
        QCOMPARE(titles(*window).size(), 3);
        // Across neighbouring cells: the Format and the Status joined by a blank.
        QTest::keyClicks(input, "  mp4 completed ");
        QCOMPARE(titles(*window), QStringList{"Big Buck Bunny"});
        // The file name stands only in the Path column, so this shows that the search is not
        // limited to the title.
        input->setText("sintel.mp3");
        QCOMPARE(titles(*window), QStringList{"Sintel"});
        input->setText("nothing like this");
        QCOMPARE(titles(*window), QStringList());
        // The search hides rows and leaves the stored entries alone.
        QCOMPARE(window->history_manager().get_all_entries()->size(), 3);
        input->setText("");
        QCOMPARE(titles(*window).size(), 3);
        QVERIFY(window->close());
    }

    void filters()
    {
        auto window = startWindow();
        const QDate today = QDate::currentDate();
        // Seven days back is the nearest day that "This Week" must leave out, as the check on that
        // filter expects.
        const QDate weekAgo = today.addDays(-7);
        // The entries vary status and age separately. "ERROR" and "completed" test the matching of
        // status texts, and "yesterday" is a date that cannot be read: such an entry is found by
        // status but belongs to no period.
        seed(*window,
             {entry(stamp(today, "08:00"), "Today done", "1 MB", "MP4", "Completed", "/v/a"),
              entry(stamp(today, "08:01"), "Today failed", "Unknown", "MP4", "Failed", "/v"),
              entry(stamp(today, "08:02"), "Today error", "Unknown", "MP4", "ERROR", "/v"),
              entry(stamp(weekAgo), "Week ago", "1 MB", "MP3", "completed", "/v/b"),
              entry(stamp(today.addMonths(-1)), "Month ago", "1 MB", "MP3", "Completed", "/v/c"),
              entry(stamp(today.addYears(-1)), "Year ago", "1 MB", "MP3", "Cancelled", "/v/d"),
              entry("yesterday", "Unreadable date", "1 MB", "MP3", "Completed", "/v/e")});
        QComboBox *combo = filter(*window);
        // Sorted by title, because four of the entries have stamps that depend on today's date and
        // only the choice of rows matters here. The expected list goes through the same sort.
        const auto shown = [&] {
            QStringList t = titles(*window);
            t.sort();
            return t;
        };
        const auto expect = [](QStringList t) {
            t.sort();
            return t;
        };

        combo->setCurrentText("All Downloads");
        QCOMPARE(shown().size(), 7);
        combo->setCurrentText("Completed");
        // The lower-case "completed" of Week ago counts, and so does the entry with the unreadable
        // date, since this filter looks at the status alone.
        QCOMPARE(shown(), expect({"Today done", "Week ago", "Month ago", "Unreadable date"}));
        combo->setCurrentText("Failed");
        // "Failed" gathers both the status "Failed" and the status "ERROR".
        QCOMPARE(shown(), expect({"Today failed", "Today error"}));
        combo->setCurrentText("This Week");
        QCOMPARE(shown(), expect({"Today done", "Today failed", "Today error"}));
        combo->setCurrentText("This Month");
        QStringList thisMonth{"Today done", "Today failed", "Today error"};
        // Whether the entry of a week ago falls in this month depends on the day: on the 20th it
        // is the 13th and belongs, on the 5th it lies in the month before. Seven days cannot span
        // a year, so comparing the month numbers is enough.
        if (weekAgo.month() == today.month())
            thisMonth << "Week ago";
        QCOMPARE(shown(), expect(thisMonth));

        // Search and filter together.
        search(*window)->setText("error");
        QCOMPARE(shown(), QStringList{"Today error"});
        search(*window)->clear();

        // A download recorded now shows, taller, whatever the search and the filter...
        combo->setCurrentText("Completed");
        search(*window)->setText("today");
        // A download that fails at once (its engine knows nothing of the page): recorded as
        // failed, without a title.
        QTemporaryDir scripts;
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        write_script(scripts.filePath("info.txt"), "eprint ERROR: boom\nexit 1\n");
        // The fake engine takes its instructions from the file this variable names, so it must be
        // set before the download is added. encodeName gives the path in the bytes the file system
        // uses.
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(scripts.filePath("info.txt")));
        // True means only that the URL was accepted. The failure comes later, while the event loop
        // runs in the wait below.
        QVERIFY(window->download_service().add_url("https://vimeo.com/404"));
        // Seven seeded entries and the failed download make eight.
        QTRY_COMPARE_WITH_TIMEOUT(window->history_manager().get_all_entries()->size(), 8, 20000);
        // Taken away only after the failure has been recorded, as the download needs the engine
        // until then.
        unlink_engine(QStringLiteral("yt-dlp"));
        // "Unknown Video" stands in for the missing title. It is neither completed nor does it
        // contain "today", so it is here only because it has just been recorded.
        QCOMPARE(shown(), expect({"Today done", "Unknown Video"}));
        QTableView *view = table(*window);
        // New rows are 48 high and the others 42. Both are polled, so a height set on a later turn
        // of the event loop still passes.
        QTRY_COMPARE(view->rowHeight(rowOf(*window, "Unknown Video")), 48);
        QTRY_COMPARE(view->rowHeight(rowOf(*window, "Today done")), 42);
        // ...until the filter changes: then it is judged like the others, and the search for
        // "today" does not find it.
        combo->setCurrentText("Failed");
        QCOMPARE(shown(), expect({"Today failed", "Today error"}));
        // With the search gone, the new entry passes the Failed filter on its own merits.
        search(*window)->clear();
        QCOMPARE(shown(), expect({"Today failed", "Today error", "Unknown Video"}));
        combo->setCurrentText("Completed");
        QVERIFY(!titles(*window).contains("Unknown Video"));
        combo->setCurrentText("All Downloads");
        QCOMPARE(shown().size(), 8);
        // Being hidden by a filter and shown again does not cost the row its extra height; only
        // the refresh below does.
        QTRY_COMPARE(view->rowHeight(rowOf(*window, "Unknown Video")), 48);
        // A refresh loads every row at the usual height.
        window->history_page().refresh_download_history_table();
        QTRY_COMPARE(view->rowHeight(rowOf(*window, "Unknown Video")), 42);
        QVERIFY(window->close());
    }

    void clear_asks_first()
    {
        auto window = startWindow();
        const QString day = stamp(QDate::currentDate());
        seed(*window, {entry(day, "One", "1 MB", "MP4", "Completed", "/v/1"),
                       entry(day, "Two", "1 MB", "MP4", "Failed", "/v/2")});
        // A known text in the status bar, so that the check after No can tell that nothing was
        // said.
        window->show_message("before", "info");

        // What the question looked like, noted before it is answered.
        QString title;
        // The starting values differ from what is expected, so a question that never appears fails
        // the comparisons below. The callback fills them by reference while the click is still
        // being handled.
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool noIsDefault = false;
        QString style;
        // Registered before the click, because the question blocks inside click() until it is
        // answered. The box is gone afterwards, so what it looked like has to be copied here.
        on_next_modal<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            // Compares the buttons themselves, so a default that only carries the same label would
            // not pass.
            noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
            style = box->styleSheet();
            box->button(QMessageBox::No)->click();
        });
        button(*window, "clear_history_button")->click();
        QCOMPARE(title, QString("Clear History"));
        QCOMPARE(text, QString("Are you sure you want to clear the download history?"));
        QCOMPARE(icon, QMessageBox::Question);
        QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No);
        QVERIFY(noIsDefault);
        QCOMPARE(style, window->styleSheet());
        QCOMPARE(window->history_manager().get_all_entries()->size(), 2);
        QCOMPARE(table(*window)->model()->rowCount(), 2);
        QCOMPARE(message(*window), QString("before"));

        // Return on the question takes the default, No.
        on_next_modal<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
        button(*window, "clear_history_button")->click();
        QCOMPARE(window->history_manager().get_all_entries()->size(), 2);

        on_next_modal<QMessageBox>(
                [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
        button(*window, "clear_history_button")->click();
        QCOMPARE(window->history_manager().get_all_entries()->size(), 0);
        QCOMPARE(table(*window)->model()->rowCount(), 0);
        QCOMPARE(message(*window), QString("🗑️ Download history cleared"));
        // The save may still be under way when the click returns. Reading the file before it has
        // finished could find the old entries.
        QVERIFY(window->history_manager().wait_for_pending_saves());
        QFile file(window->history_manager().history_file());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A cleared history is written as an empty JSON list and not as a missing or empty file.
        QCOMPARE(file.readAll().trimmed(), QByteArray("[]"));
        QVERIFY(window->close());
    }

    void export_with_empty_history_opens_no_dialog()
    {
        auto window = startWindow();
        bool dialogShown = false;
        QTimer watch;
        // The timer also fires inside a dialog's own event loop. An unwanted dialog is therefore
        // noted and closed, and the test fails instead of hanging.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        // A dialog would block the click until the watch closed it.
        watch.start(5);
        button(*window, "export_history_button")->click();
        watch.stop();
        QVERIFY(!dialogShown);
        QCOMPARE(message(*window), QString("No download history to export"));
        QVERIFY(window->close());
    }

    // Titles with commas, quotes and line breaks survive the trip through the file: Python's csv
    // reader gives back every field of every entry, in stored order, whatever the table shows.
    void export_round_trips_through_python_csv()
    {
        auto window = startWindow();
        // Each title holds something CSV has to quote or keep: a comma, quotes, a bare line feed,
        // a carriage return with and without one, empty fields, blanks at both ends, and text
        // beyond ASCII in a path. The first two dates are out of order, so an export in the
        // table's sorting would be noticed.
        const HistoryList entries{
                entry("2026-01-02 03:04", "Hello, world", "1.5 MB", "MP4", "Completed",
                      "/v/a,b/c.mp4"),
                entry("2026-01-01 10:00", "Say \"hi\"", "Unknown", "MP3", "Failed", "/v"),
                entry("2026-01-03 11:00", "line one\nline two", "2 KB", "WEBM", "Completed",
                      "/v/x"),
                entry("2026-01-04 12:00", "carriage\rreturn and \r\n both", "3 KB", "MKV",
                      "Completed", "/v/y"),
                entry("2026-01-05 13:00", "all, \"of\"\nit", "", "M4A", "Error", ""),
                entry("2026-01-06 14:00", " blank around ", "4 KB", "MP4", "Completed",
                      "/v/Café 日本 😀.mp4"),
        };
        seed(*window, entries);
        // A search and a filter in force: the export still holds everything.
        search(*window)->setText("hello");
        filter(*window)->setCurrentText("Failed");
        // "hello" matches only the first entry, which is completed, so together with Failed
        // nothing is left to show.
        QCOMPARE(table(*window)->model()->rowCount(), 0);

        const QString path = m_dir->filePath("exported.csv");
        QString title;
        QStringList filters;
        QString proposed;
        // Starts as the opposite of the expected mode, so a callback that did not run cannot pass.
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        on_next_modal<QFileDialog>([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            // Read before the name is replaced below. value(0) gives an empty string if nothing is
            // selected, which fails the comparison instead of crashing.
            proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            mode = dialog->acceptMode();
            // "fileNameEdit" is the name of the line edit in Qt's own file dialog; a native dialog
            // has no such child, so the test depends on Qt's.
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
            // accept() is protected in QFileDialog and public in QDialog. The call through the
            // base class is virtual and still runs the file dialog's version.
            static_cast<QDialog *>(dialog)->accept(); // the Save button
        });
        button(*window, "export_history_button")->click();
        QCOMPARE(title, QString("Export History"));
        QCOMPARE(filters, QStringList({"CSV Files (*.csv)", "All Files (*)"}));
        QCOMPARE(proposed, QString("download_history.csv"));
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(message(*window), "📤 History exported to " + path);
        // No temporary file may remain beside the finished export.
        QVERIFY(!QFileInfo::exists(path + ".tmp"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("Date,Title,Size,Format,Status,Path\r\n")); // no byte-order mark
        // The file must be exactly what history_csv makes of the seeded list. The Python check
        // after it shows that those bytes mean the same to another reader.
        QCOMPARE(bytes, history_csv(entries));

        QString error;
        const QJsonArray rows = readWithPython(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // One row more than the entries, for the header. This also catches a line break that was
        // not quoted and split one entry into two rows.
        QCOMPARE(rows.size(), entries.size() + 1);
        QCOMPARE(rows.at(0).toArray(),
                 QJsonArray({"Date", "Title", "Size", "Format", "Status", "Path"}));
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Row 0 is the header, so entry i stands in row i + 1.
            const QJsonArray row = rows.at(i + 1).toArray();
            QCOMPARE(row.size(), 6);
            int column = 0;
            // The keys are listed in column order, and the counter walks the columns along with
            // them.
            for (const char *key : {"date", "title", "size", "format", "status", "path"}) {
                QCOMPARE(row.at(column).toString(),
                         entries.at(i).value(QLatin1String(key)).toString());
                ++column;
            }
        }
        QVERIFY(window->close());
    }

    void export_cancelled_or_unwritable()
    {
        auto window = startWindow();
        seed(*window, {entry("2026-01-02 03:04", "Clip", "1 MB", "MP4", "Completed", "/v/c")});
        window->show_message("before", "info");

        // Cancel: nothing is written and nothing said.
        on_next_modal<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
        button(*window, "export_history_button")->click();
        QCOMPARE(message(*window), QString("before"));
        // The folder is new for this test, so anything in it would have come from the cancelled
        // export.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());

        // A folder that cannot take the file, and a "folder" that is a file: the error, and no
        // file, whole or partial, left behind.
        QFile plain(m_dir->filePath("plain"));
        // An empty regular file, whose name is then used as a folder in the second path.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        for (const QString &path :
             {m_dir->filePath("missing/history.csv"), m_dir->filePath("plain/history.csv")}) {
            // The path is captured by value, so the callback owns its copy whatever happens to the
            // loop variable.
            on_next_modal<QFileDialog>([path](QFileDialog *dialog) {
                dialog->findChild<QLineEdit *>("fileNameEdit")->setText(path);
                static_cast<QDialog *>(dialog)->accept(); // the Save button
            });
            button(*window, "export_history_button")->click();
            QVERIFY2(message(*window).startsWith("Error exporting history: "),
                     qPrintable(message(*window)));
            QCOMPARE(window->app_status_bar().current_kind(), QString("error"));
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(!QFileInfo::exists(path + ".tmp"));
        }
        // The file made above is the only one left, so neither attempt created the missing folder
        // or wrote anything under another name.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"plain"});
        QVERIFY(window->close());
    }
};

// Supplies main() for the class. The class is declared in a source file, so the output of moc is
// included after it.
TOLBRIN_GUI_TEST_MAIN(TestGuiHistoryPage)
#include "tst_gui_history_page.moc"
