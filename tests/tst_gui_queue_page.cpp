// The queue page through its buttons, as a user drives it, with the fake engine: the whole-queue
// buttons and their confirmations, the card buttons, renumbering and the empty-queue label.
#include "core/config_manager.h"
#include "core/download_queue.h"
#include "core/download_service.h"
#include "core/downloader/download_worker.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "gui/app_update.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Answers the next modal question box with the given button once it shows.
void answerNextQuestion(QMessageBox::StandardButton answer)
{
    // The click that asks the question blocks until it is answered, so this must be called before
    // it. The timer then fires inside the box's own event loop. When no question box is up yet,
    // the function arms itself again for the next turn, so call it only just before a click that
    // does ask.
    QTimer::singleShot(0, qApp, [answer] {
        // Null both when nothing modal is open and when the modal widget is of another kind;
        // either way the wait goes on.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            box->button(answer)->click();
        else
            answerNextQuestion(answer);
    });
}

// Goes by the accessible name because the visible text is only a symbol. The name follows the
// state of the card, "Start Download" turning into "Pause Download", so a result of null also
// tells that the card is not in that state. Hidden buttons are found too, so visibility needs its
// own check.
QToolButton *cardButton(DownloadItemWidget *card, const QString &name)
{
    const QList<QToolButton *> buttons = card->findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        if (b->accessibleName() == name)
            return b;
    }
    return nullptr;
}

} // namespace

// Most tests follow one pattern: write a script for the fake engine, name it in
// TOLBRIN_FAKE_SCRIPT, open a window with a limit on parallel downloads, add URLs, then press
// buttons and compare the cards and the status bar. The script has to be named before the URL is
// added, since the engine may start at once.
class TestGuiQueuePage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString script(const QString &text)
    {
        // Static, so that each call gets a new file name. A script written for the next download
        // never overwrites one that a running engine may still be reading.
        static int n = 0;
        const QString path = m_dir->filePath(QStringLiteral("script%1.txt").arg(++n));
        write_script(path, text);
        return path;
    }

    // The temporary folder is where the downloads go, so files end up in a place that is emptied
    // between tests. The limit is set through the settings after the window is made and takes
    // effect without a restart.
    std::unique_ptr<MainWindow> startWindow(int limit)
    {
        auto window = start_test_window(m_dir->path(), QStringLiteral("queue"));
        window->settings().set(QStringLiteral("max_concurrent_downloads"), limit);
        return window;
    }

    // The URL doubles as the title, so an item is known by a title from the start. A refused URL
    // gives an empty string, which is why the tests check isEmpty() or look for an empty id in the
    // list.
    QString add(MainWindow &window, const QString &url)
    {
        const std::optional<QString> id = window.queue_page().add_url_to_queue(
                url, QVariantMap{{QStringLiteral("title"), url}});
        return id.value_or(QString());
    }

    static QString message(MainWindow &window) { return status_text(window); }

    // Takes the name without its "_button" ending. A missing button is reported under that name.
    // The macro then returns from this helper alone, so the calling test goes on to its next
    // check.
    static void click(MainWindow &window, const char *name)
    {
        auto *button =
                window.findChild<QPushButton *>(QLatin1String(name) + QStringLiteral("_button"));
        QVERIFY2(button, name);
        button->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        // A link to the system's ffmpeg, so these tests need it at that path.
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
    }

    void init()
    {
        // Linked anew before each test, because the test with the real download puts the real
        // engines in its place.
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        m_dir = std::make_unique<QTemporaryDir>();
        // A script left over from the test before would lie in the folder that has just been
        // deleted, so both variables are cleared.
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
    }

    void held_downloads_wait_for_their_own_start()
    {
        // The script reports its destination and a little progress and then ends without an error,
        // so the download completes by itself once started.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                                        "progress 3 0\n"))));
        // Two places for two downloads, so nothing here has to wait for a free place. What holds
        // them back is the setting alone.
        auto window = startWindow(2);
        QueuePage &page = window->queue_page();
        // The setting reaches the queue as soon as it changes.
        window->settings().set(QStringLiteral("auto_start_downloads"), false);
        QVERIFY(!window->download_service().auto_start());
        const QString first = add(*window, QStringLiteral("https://vimeo.com/7001"));
        const QString second = add(*window, QStringLiteral("https://vimeo.com/7002"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QCOMPARE(page.active_download_count(), 0);
        // A held download has the ordinary waiting status; held() is the separate mark that keeps
        // it from starting.
        QCOMPARE(page.card(first)->status(), int(DownloadStatus::WAITING));
        QVERIFY(page.card(first)->held());

        // The card's own button reads Start and starts that download alone.
        QToolButton *start = cardButton(page.card(first), QStringLiteral("Start Download"));
        QVERIFY(start);
        QCOMPARE(start->text(), QStringLiteral("▶"));
        start->click();
        // The mark goes as soon as the button is pressed, before the download has run.
        QVERIFY(!page.card(first)->held());
        QTRY_COMPARE_WITH_TIMEOUT(page.card(first)->status(), int(DownloadStatus::COMPLETED),
                                  20000);
        // A place has been free all along, and still the second one waits for its own start.
        QCOMPARE(page.card(second)->status(), int(DownloadStatus::WAITING));
        QVERIFY(cardButton(page.card(second), QStringLiteral("Start Download")));

        // Start All lets the rest go.
        click(*window, "start_all");
        QVERIFY(!page.card(second)->held());
        // Once released, the same place on the card offers Pause, so looking for the old name
        // would give null.
        QVERIFY(cardButton(page.card(second), QStringLiteral("Pause Download")));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(second)->status(), int(DownloadStatus::COMPLETED),
                                  20000);
        // Switching the setting back on must reach the service at once as well, just as switching
        // it off did.
        window->settings().set(QStringLiteral("auto_start_downloads"), true);
        QVERIFY(window->download_service().auto_start());
    }

    void whole_queue_buttons()
    {
        // A long run of progress, so that the download is still under way while the buttons are
        // pressed one after another.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                                        "progress 1000 50\n"))));
        // With one place the first download runs and the second waits, which is what the counts in
        // the messages below rest on.
        auto window = startWindow(1);
        QueuePage &page = window->queue_page();
        // Waits until the label exists before its pointer is taken. The same label is shown and
        // hidden later, so the pointer is kept for the rest of the test.
        QTRY_VERIFY(window->findChild<QLabel *>(QStringLiteral("queue_empty_label")));
        auto *empty = window->findChild<QLabel *>(QStringLiteral("queue_empty_label"));
        QTRY_VERIFY(empty->isVisible());
        click(*window, "start_all");
        QCOMPARE(message(*window), QStringLiteral("No downloads to start"));

        const QString first = add(*window, QStringLiteral("https://vimeo.com/1"));
        const QString second = add(*window, QStringLiteral("https://vimeo.com/2"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        QVERIFY(!empty->isVisible());
        // The next check needs the only place to be taken, so the worker must really be
        // downloading first.
        QTRY_COMPARE(page.download_worker(first)->current_status(), DownloadStatus::DOWNLOADING);
        click(*window, "start_all");
        // The second download stays in the queue: Start All does not go past the limit and says
        // why.
        QCOMPARE(message(*window), QStringLiteral("Already running maximum downloads (1/1)"));

        // The speed label shows what moves now.
        AppStatusBar &bar = window->app_status_bar();
        // Polled, since a speed is known only after the engine has reported progress.
        QTRY_VERIFY(bar.speed_text().endsWith(QStringLiteral("/s")));
        click(*window, "pause_all");
        // Only the running download is counted. The waiting one has nothing to pause, so the
        // number is 1 with two items in the queue.
        QCOMPARE(message(*window), QStringLiteral("⏸️ Paused 1 downloads"));
        QTRY_COMPARE(page.card(first)->status(), int(DownloadStatus::PAUSED));
        QTRY_COMPARE(bar.speed_text(), QStringLiteral("⚡ Idle"));
        QTest::qWait(200); // a late report of the paused download changes nothing
        QCOMPARE(bar.speed_text(), QStringLiteral("⚡ Idle"));
        click(*window, "resume_all");
        QCOMPARE(message(*window), QStringLiteral("⏯️ Resumed 1 downloads"));
        QTRY_COMPARE(page.card(first)->status(), int(DownloadStatus::DOWNLOADING));
        QTRY_VERIFY(bar.speed_text().endsWith(QStringLiteral("/s")));

        // No at the question changes nothing; Yes cancels everything and empties the page.
        answerNextQuestion(QMessageBox::No);
        // The answer is arranged first, because click() does not return until the question is
        // closed.
        click(*window, "cancel_all");
        QCOMPARE(page.item_count(), 2);
        answerNextQuestion(QMessageBox::Yes);
        click(*window, "cancel_all");
        QCOMPARE(message(*window), QStringLiteral("⏹️ All downloads cancelled"));
        // Compared at once and not polled: the page is already empty when the click returns,
        // although the engine may take longer to end.
        QCOMPARE(page.item_count(), 0);
        QCOMPARE(bar.speed_text(), QStringLiteral("⚡ Idle"));
        QVERIFY(empty->isVisible());
        // Added right after: a free slot starts it at once, the settling time notwithstanding.
        const QString third = add(*window, QStringLiteral("https://vimeo.com/3"));
        QVERIFY(!third.isEmpty());
        // The place of the cancelled download must be free again, or this one would wait and the
        // check would run into its time limit.
        QTRY_COMPARE(page.download_worker(third)->current_status(), DownloadStatus::DOWNLOADING);
        QTRY_VERIFY(bar.speed_text().endsWith(QStringLiteral("/s")));

        answerNextQuestion(QMessageBox::Yes);
        // Clear All is tried with a download running, so it has to stop the engine and remove the
        // card in one go.
        click(*window, "clear_all");
        QCOMPARE(message(*window), QStringLiteral("🗑️ Cleared all downloads from queue"));
        QCOMPARE(page.item_count(), 0);
        QCOMPARE(bar.speed_text(), QStringLiteral("⚡ Idle"));
        QVERIFY(window->close());
    }

    void cards_renumber_move_and_clear_completed()
    {
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                                        "touch ${OUT:mp4} 100\n"))));
        // Three places, so the first three downloads do not have to wait for one another.
        auto window = startWindow(3);
        QueuePage &page = window->queue_page();
        QStringList ids;
        for (int i = 0; i < 3; ++i)
            ids << add(*window, QStringLiteral("https://vimeo.com/5%1").arg(i));
        // They must be completed before the script is changed below; a download starting late
        // would get the script that hangs and never finish.
        for (const QString &id : std::as_const(ids))
            QTRY_COMPARE_WITH_TIMEOUT(page.card(id)->status(), int(DownloadStatus::COMPLETED),
                                      20000);
        // A fourth whose engine waits: it stays after Clear Completed and is renumbered.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral("hang\n"))));
        const QString waiting = add(*window, QStringLiteral("https://vimeo.com/59"));

        // The page is called directly for the two ends of the queue, because the card at an end
        // has that button disabled, as the check on Move Down shows. The page must still refuse by
        // itself.
        page.on_download_move_up(ids.first());
        QCOMPARE(message(*window), QStringLiteral("This item is already at the top"));
        page.on_download_move_down(waiting);
        QCOMPARE(message(*window), QStringLiteral("This item is already at the bottom"));
        QVERIFY(!cardButton(page.card(waiting), QStringLiteral("Move Down in Queue"))->isEnabled());
        // The second item changes places with the first, so the queue then begins with ids.at(1),
        // followed by ids.first().
        cardButton(page.card(ids.at(1)), QStringLiteral("Move Up in Queue"))->click();
        QCOMPARE(message(*window), QStringLiteral("⬆️ Moved item up"));
        QCOMPARE(page.item_ids().first(), ids.at(1));

        // Open Folder on a completed item opens its folder.
        FileOpener opener;
        // While this handler is set, Qt hands file URLs to the object instead of starting a file
        // manager. "open" is the name of the slot it calls.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        cardButton(page.card(ids.first()), QStringLiteral("Open Download Folder"))->click();
        // Taken back right after the click, so that the opener, a local object, is not called
        // after this test.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(message(*window), QStringLiteral("📁 Opened download folder"));
        // Exactly one URL, and it is the folder itself and not the file in it.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(m_dir->path())});

        click(*window, "clear_completed");
        QCOMPARE(message(*window), QStringLiteral("🗑️ Cleared 3 completed downloads"));
        // The three completed items go wherever they stood, and the unfinished one stays.
        QCOMPARE(page.item_ids(), QStringList{waiting});
        // The remaining card is now the first and the last. Its Move Up button worked before, so
        // this shows that the cards were renumbered.
        QVERIFY(!cardButton(page.card(waiting), QStringLiteral("Move Up in Queue"))->isEnabled());
        QVERIFY(window->close());
    }

    void failure_in_plain_words_on_the_card()
    {
        // Kept in a variable because it is used twice: as what the engine prints and as what the
        // tooltip must contain.
        const QString line = QStringLiteral(
                "ERROR: [youtube] Wm6tC3vB0zq: Video unavailable. The uploader has not made this "
                "video available in your country");
        // The fake prints the line on standard error and ends with code 1, the two things from
        // which the failure is told.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("eprint ") + line + "\nexit 1\n")));
        auto window = startWindow(2);
        QueuePage &page = window->queue_page();
        const QString blocked = add(*window, QStringLiteral("https://vimeo.com/81"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(blocked)->status(), int(DownloadStatus::ERROR), 20000);
        auto *status = page.card(blocked)->findChild<QLabel *>(QStringLiteral("card_status"));
        auto *bar = page.card(blocked)->findChild<QProgressBar *>();
        QVERIFY(status && bar);
        // The card splits the explanation: the label says what went wrong, and the text of the
        // progress bar says what can be done about it.
        QCOMPARE(status->text(),
                 QStringLiteral("⚠️ This video is not available in your country."));
        QCOMPARE(bar->format(),
                 QStringLiteral("The site blocks it where you are; only a connection "
                                "from an allowed country gets it."));
        // The engine's own words stay at hand.
        QVERIFY(status->toolTip().startsWith(
                QStringLiteral("yt-dlp download failed with exit code 1\n")));
        QVERIFY(status->toolTip().contains(line));
        // Both widgets carry the same tooltip, so the engine's words are found wherever the
        // pointer rests.
        QCOMPARE(bar->toolTip(), status->toolTip());
        // The status bar has room for one line, so it joins the two texts of the card behind
        // "Download error: ".
        QCOMPARE(message(*window),
                 QStringLiteral("Download error: This video is not available in your country. The "
                                "site blocks it where you are; only a connection from an allowed "
                                "country gets it."));
        // The history keeps the same words; its table shows them over the status.
        const HistoryEntry recorded = window->history_manager().get_all_entries()->last();
        // The status stays the plain word "Failed", which the filter of the history page relies
        // on; the explanation has a field of its own.
        QCOMPARE(recorded.value("status").toString(), QStringLiteral("Failed"));
        QVERIFY2(recorded.value("error").toString().startsWith(
                         QStringLiteral("This video is not available in your country.")),
                 qPrintable(recorded.value("error").toString()));
        // The history page may not exist yet when the queue page is in use, so the test waits for
        // it before switching to it.
        QTRY_VERIFY(window->page_widget(QStringLiteral("history")));
        window->show_page(QStringLiteral("history"));
        auto *history = window->page_widget(QStringLiteral("history"))->findChild<QTableView *>();
        QVERIFY(history);
        // Collects the tooltips of the whole status column, since the history may hold other
        // entries and the row is not known. Joined by a bar, they also make a readable message on
        // failure.
        QStringList tips;
        for (int r = 0; r < history->model()->rowCount(); ++r)
            tips << history->model()->index(r, 4).data(Qt::ToolTipRole).toString();
        QVERIFY2(tips.join(u'|').contains(QStringLiteral("not available in your country")),
                 qPrintable(tips.join(u'|')));

        // A failure the table does not know keeps its texts; the tooltip tells the engine's.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral(
                        "eprint ERROR: [generic] clip: Unable to extract title\nexit 1\n"))));
        const QString unknown = add(*window, QStringLiteral("https://vimeo.com/82"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(unknown)->status(), int(DownloadStatus::ERROR), 20000);
        // The pointer must be fetched again, because each card has its own label and the old one
        // still belongs to the first failure.
        status = page.card(unknown)->findChild<QLabel *>(QStringLiteral("card_status"));
        QCOMPARE(status->text(), QStringLiteral("⚠️ Error occurred"));
        QVERIFY(status->toolTip().contains(QStringLiteral("Unable to extract title")));
        // With no plain words for the failure, the message falls back to the exit code.
        QCOMPARE(message(*window),
                 QStringLiteral("Download error: yt-dlp download failed with exit code 1"));
        QVERIFY(window->close());
    }

    // A bot check while yt-dlp is out of date (the fake prints 2023.03.04): the card's advice is
    // to update yt-dlp, and it offers the update beside Retry.
    void old_engine_failure_offers_the_update()
    {
        auto window = startWindow(2);
        // Nowhere to update from: the offer is what is tested, not the download.
        window->settings().set(QStringLiteral("engine_source"), QStringLiteral("releases"));
        // An address on this machine where no server is expected, so the update fails without
        // reaching the network.
        window->settings().set(QStringLiteral("ytdlp_release_url"),
                               QStringLiteral("https://127.0.0.1:9/releases/latest/download"));
        AppUpdate &update = window->app_update();
        // The version check runs the engine and reports later. The answer about being out of date
        // can be relied on only once there is a report.
        update.ensure_engine_status();
        QTRY_VERIFY_WITH_TIMEOUT(update.last_engine_report().has_value(), 60000);
        QVERIFY(update.ytdlp_out_of_date());
        // Replays a recorded message of the real engine, so the wording that is recognised is the
        // one users meet.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("replay errors/sign-in.txt\nexit 1\n"))));
        QueuePage &page = window->queue_page();
        const QString id =
                add(*window, QStringLiteral("https://www.youtube.com/watch?v=Lk8wE2qT6mv"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(id)->status(), int(DownloadStatus::ERROR), 20000);
        auto *status = page.card(id)->findChild<QLabel *>(QStringLiteral("card_status"));
        auto *bar = page.card(id)->findChild<QProgressBar *>();
        QCOMPARE(status->text(), QStringLiteral("⚠️ This video needs a signed-in account."));
        // The number of years grows with the current date, so only the text before and after it is
        // compared.
        QVERIFY2(bar->format().startsWith(QStringLiteral("Tolbrin's yt-dlp is ")) &&
                         bar->format().endsWith(QStringLiteral(
                                 " years old and sites change often: update yt-dlp, then retry.")),
                 qPrintable(bar->format()));
        QToolButton *offer = nullptr;
        for (QToolButton *button : page.card(id)->findChildren<QToolButton *>()) {
            if (button->accessibleName() == QStringLiteral("Update yt-dlp"))
                offer = button;
        }
        // A button may be on the card but hidden, so finding it is not enough.
        QVERIFY(offer && offer->isVisible());
        // Set up before the click, because the first signal may come while the click is being
        // handled.
        QSignalSpy running(&update, &AppUpdate::engine_update_running_changed);
        offer->click();
        // The signal comes twice, once when the update begins and once when it ends. After the
        // second the result is in the status bar.
        QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 60000);
        QVERIFY2(message(*window).startsWith(QStringLiteral("❌ Engine update failed: ")),
                 qPrintable(message(*window)));

        // A failure of another kind offers nothing.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral(
                                               "replay errors/private-video.txt\nexit 1\n"))));
        const QString other =
                add(*window, QStringLiteral("https://www.youtube.com/watch?v=Pv7xQ2wE9rt"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(other)->status(), int(DownloadStatus::ERROR), 20000);
        // Either no such button was made for this card or it is hidden; both count as offering
        // nothing.
        for (QToolButton *button : page.card(other)->findChildren<QToolButton *>())
            QVERIFY(button->accessibleName() != QStringLiteral("Update yt-dlp") ||
                    !button->isVisible());
        QVERIFY(window->close());
    }

    // A bot check on the card: "Use cookies from Firefox" when a Firefox profile is there, else
    // "Use a cookies file…", which asks for the file. The click retries the download with its own
    // options and those cookies; a failure of the retry is not offered the same cookies, nor a
    // 404 any.
    void failure_mended_by_cookies_offers_them_data()
    {
        // "firefox" says whether a profile exists, "text" is what the button then reads, and
        // "started" is the message after the click. The test below runs once for each row.
        QTest::addColumn<bool>("firefox");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("started");
        QTest::newRow("Firefox profile") << true << "🍪 Use cookies from Firefox"
                                         << "🍪 Retrying with the cookies from Firefox";
        QTest::newRow("no browser") << false << "🍪 Use a cookies file…"
                                    << "🍪 Retrying with the cookies file";
    }
    void failure_mended_by_cookies_offers_them()
    {
        QFETCH(bool, firefox);
        QFETCH(QString, text);
        QFETCH(QString, started);
        const QString profile = QDir::home().filePath(QStringLiteral(".mozilla/firefox"));
        // The presence of this folder decides what the card offers, so it is made or removed
        // before the window exists. The second row cannot count on the first having tidied up and
        // removes it itself.
        QVERIFY(firefox ? QDir().mkpath(profile) : QDir(profile).removeRecursively());
        // The name is unusual on purpose of the last check on messages, which must not contain
        // this path.
        const QString cookiesFile = m_dir->filePath(QStringLiteral("exported-cookies-Wq4.txt"));
        QFile exported(cookiesFile);
        QVERIFY(exported.open(QIODevice::WriteOnly));
        QVERIFY(exported.write("# Netscape HTTP Cookie File\n") > 0);
        exported.close();
        const QString capture = captured_engine_error(QStringLiteral("sign-in"));
        QVERIFY(!capture.isEmpty());
        // A script command takes one line, so only the first line of the recorded message is used.
        const QString signIn = capture.section(u'\n', 0, 0).trimmed();
        const QString runs = m_dir->filePath(QStringLiteral("runs"));
        // args_append adds the arguments of each run to the file, which lets the test compare the
        // first run with the retry. Both values are filled in by one arg() call, so a percent sign
        // in the error text is not taken for a placeholder.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(
                        QStringLiteral("args_append %1\neprint %2\nexit 1\n").arg(runs, signIn))));
        auto window = startWindow(2);
        // Choices of its own, which the retry keeps.
        DownloadService::Choices choices = window->download_service().next_item_choices();
        // Values unlike each other in kind: a format, a quality, a list and a rate. If the retry
        // were built from defaults, at least one of them would be lost.
        choices.format = QStringLiteral("MKV");
        choices.quality = QStringLiteral("1080p");
        choices.options.subtitle_languages = {QStringLiteral("en")};
        choices.options.rate_limit = QStringLiteral("2M");
        // Must come before the URL is added, as the choices are those of the next item.
        window->download_service().set_next_item_choices(choices);
        QueuePage &page = window->queue_page();
        const QString id =
                add(*window, QStringLiteral("https://www.youtube.com/watch?v=Lk8wE2qT6mv"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(id)->status(), int(DownloadStatus::ERROR), 20000);
        // A copy and not a reference, because the click below removes this item and its
        // configuration, while the comparison comes after that.
        const DownloadConfiguration before = *window->download_service().config(id);
        QCOMPARE(before.format_option, QStringLiteral("MKV"));
        QCOMPARE(before.options.rate_limit, QStringLiteral("2M"));
        auto *bar = page.card(id)->findChild<QProgressBar *>();
        QCOMPARE(bar->format(), QStringLiteral("Retry with the cookies of a browser where you are "
                                               "signed in to the site."));
        auto *cookies = page.card(id)->findChild<QToolButton *>(QStringLiteral("card_use_cookies"));
        // isVisibleTo asks whether the button would show if its card did, so the result does not
        // depend on the window being on screen.
        QVERIFY(cookies && cookies->isVisibleTo(page.card(id)));
        QCOMPARE(cookies->text(), text);
        QVERIFY(cookies->accessibleName().startsWith(
                QStringLiteral("Retry this download with the cookies of your signed-in browser")));
        // The button's short text leaves out what will happen to the download, so the longer
        // sentence is given both to assistive tools and to the pointer.
        QCOMPARE(cookies->toolTip(), cookies->accessibleName());

        // Only the variant with a file asks anything. Arranging an answer in the other case would
        // leave a callback waiting for a dialog that does not come.
        if (!firefox) {
            on_next_modal<QFileDialog>([cookiesFile](QFileDialog *dialog) {
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                        ->setText(cookiesFile);
                static_cast<QDialog *>(dialog)->accept();
            });
        }
        cookies->click();
        QCOMPARE(message(*window), started);
        // A retry is a new item with a new id that takes the place of the old one, so the count
        // stays at one.
        QVERIFY(!page.has_item(id));
        QCOMPARE(page.item_count(), 1);
        const QString retried = page.item_ids().first();
        const DownloadConfiguration after = *window->download_service().config(retried);
        // Starts from the options of the failed download and changes only the cookie fields.
        // Equality with the new options then proves that the subtitles and the rate limit were
        // carried over and nothing else was touched.
        DownloadOptions expected = before.options;
        if (firefox) {
            expected.cookies = DownloadOptions::Cookies::Browser;
            expected.cookies_browser = QStringLiteral("firefox");
        } else {
            expected.cookies = DownloadOptions::Cookies::File;
            expected.cookies_file = cookiesFile;
        }
        QVERIFY(after.options == expected);
        QCOMPARE(after.video_url, before.video_url);
        QCOMPARE(after.output_path, before.output_path);
        QCOMPARE(after.format_option, before.format_option);
        QCOMPARE(after.quality_option, before.quality_option);

        // The retry fails the same way: its engine had the cookies, and the card offers them
        // no more.
        QTRY_COMPARE_WITH_TIMEOUT(page.card(retried)->status(), int(DownloadStatus::ERROR), 20000);
        // One list of arguments for each run, in the order they happened: the failed download
        // first, then the retry.
        const QList<QStringList> args = engine_runs(runs);
        QCOMPARE(args.size(), 2);
        const QStringList cookieArgs =
                firefox ? QStringList{QStringLiteral("--cookies-from-browser"),
                                      QStringLiteral("firefox")}
                        : QStringList{QStringLiteral("--cookies"), cookiesFile};
        // Without this the check on the retry would prove little, since the cookies might have
        // been passed from the beginning.
        QVERIFY(!args.first().contains(cookieArgs.first()));
        const qsizetype at = args.last().indexOf(cookieArgs.first());
        // The option and its value must stand next to each other in that order. The index is
        // tested first, so mid() is not asked to start at -1.
        QVERIFY2(at >= 0 && args.last().mid(at, 2) == cookieArgs,
                 qPrintable(args.last().join(u' ')));
        // The bar known so far belonged to the card that was removed, so the one of the new card
        // is fetched.
        bar = page.card(retried)->findChild<QProgressBar *>();
        // The advice changes with what was tried: these cookies were used and did not help, so it
        // speaks of the account behind them.
        QVERIFY2(bar->format().startsWith(firefox ? QStringLiteral("The account signed in to "
                                                                   "Firefox cannot watch it")
                                                  : QStringLiteral("The account of the cookies "
                                                                   "file cannot watch it")),
                 qPrintable(bar->format()));
        cookies = page.card(retried)->findChild<QToolButton *>(QStringLiteral("card_use_cookies"));
        // The button may be missing or merely hidden; both mean that the same cookies are not
        // offered again.
        QVERIFY(!cookies || !cookies->isVisibleTo(page.card(retried)));
        QVERIFY(!message(*window).contains(cookiesFile));

        // A page that is not there: no cookies get it.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral(
                        "eprint ERROR: [generic] Unable to download webpage: HTTP Error 404: Not "
                        "Found (caused by <HTTPError 404: Not Found>)\nexit 1\n"))));
        const QString missing = add(*window, QStringLiteral("https://vimeo.com/404"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(missing)->status(), int(DownloadStatus::ERROR), 20000);
        QCOMPARE(page.card(missing)->findChild<QLabel *>(QStringLiteral("card_status"))->text(),
                 QStringLiteral("⚠️ The page was not found."));
        cookies = page.card(missing)->findChild<QToolButton *>(QStringLiteral("card_use_cookies"));
        // Signing in does not bring back a page that does not exist, so the offer depends on the
        // kind of failure and not on failure as such.
        QVERIFY(!cookies || !cookies->isVisibleTo(page.card(missing)));
        QVERIFY(window->close());
        // The folder lies in the home directory and not in the temporary one, so it has to be
        // removed by hand or it would change what later cards offer.
        QVERIFY(QDir(profile).removeRecursively());
    }

    void retry_of_a_failed_and_of_a_cancelled_item()
    {
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral(
                                               "eprint ERROR: Unsupported URL\nexit 1\n"))));
        auto window = startWindow(2);
        QueuePage &page = window->queue_page();
        const QString failed = add(*window, QStringLiteral("https://vimeo.com/71"));
        QTRY_COMPARE_WITH_TIMEOUT(page.card(failed)->status(), int(DownloadStatus::ERROR), 20000);
        QVERIFY(message(*window).startsWith(QStringLiteral("Download error: ")));

        // The second download must last until it is cancelled, so its engine is told to hang. The
        // retries below start under this script too and therefore stay in the queue.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral("hang\n"))));
        const QString cancelled = add(*window, QStringLiteral("https://vimeo.com/72"));
        // Waits for the engine to run, so that the cancel hits a download in progress and not a
        // waiting one.
        QTRY_COMPARE(page.download_worker(cancelled)->current_status(),
                     DownloadStatus::DOWNLOADING);
        cardButton(page.card(cancelled), QStringLiteral("Cancel Download"))->click();
        QTRY_COMPARE(page.card(cancelled)->status(), int(DownloadStatus::CANCELLED));

        for (const QString &id : {failed, cancelled}) {
            QToolButton *retry = cardButton(page.card(id), QStringLiteral("Retry Download"));
            QVERIFY(retry && retry->isVisibleTo(page.card(id)));
            retry->click();
            QCOMPARE(message(*window), QStringLiteral("🔄 Retrying download..."));
            // The old id is gone when the click returns, replaced by the one of the retry.
            QVERIFY(!page.has_item(id));
        }
        QCOMPARE(page.item_count(), 2);
        // The id of a retry can be told by this part, which sets it apart from an item added by
        // hand.
        for (const QString &id : page.item_ids())
            QVERIFY(id.contains(QStringLiteral("_retry_")));
        QVERIFY(window->close());
    }

    // Five URLs at limit 2: they start in the order they were added and never more than two
    // engines are alive at once, counted from /proc while the downloads run.
    void five_urls_at_limit_two()
    {
        // Each run lasts for several reports of progress, long enough for the sampler below to see
        // the engines side by side.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                                        "progress 6 100\n"
                                                        "touch ${OUT:mp4} 100\n"))));
        auto window = startWindow(2);
        QueuePage &page = window->queue_page();
        QStringList started; // in the order the sampler saw their workers start
        QStringList ids;
        for (int i = 0; i < 5; ++i)
            ids << add(*window, QStringLiteral("https://vimeo.com/8%1").arg(i));
        int most = 0;
        // Declared after the window and the lists its callback uses, so it is destroyed before
        // them if a check returns early.
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] {
            // Keeps the highest number seen. Counting the processes themselves shows what really
            // runs, whatever the page believes.
            most = std::max(most, int(child_engines(QStringLiteral("yt-dlp")).size()));
            // Starts seen in the same sample count in queue order.
            for (const QString &id : std::as_const(ids)) {
                const DownloadWorker *worker = page.download_worker(id);
                // A missing worker counts as begun, so a download whose worker is gone by the time
                // of a sample is not overlooked.
                const bool began = !worker || worker->isRunning() || worker->isFinished();
                // Each id is noted once, at the first sample that sees it begun, which makes the
                // list an order of starts.
                if (began && !started.contains(id))
                    started << id;
            }
        });
        sampler.start(10);
        // Goes by the cards, so the wait ends only when the page itself shows the five as
        // completed.
        const auto allDone = [&] {
            return std::all_of(ids.cbegin(), ids.cend(), [&](const QString &id) {
                return page.card(id)->status() == int(DownloadStatus::COMPLETED);
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allDone(), 60000);
        // Stopped before the results are read, so they cannot change between the checks.
        sampler.stop();
        QVERIFY2(most <= 2, qPrintable(QString::number(most)));
        QCOMPARE(most, 2); // the sampler did see the two slots in use
        // Compares the order and the number at once: a download that was never seen to start would
        // make the lists differ in length.
        QCOMPARE(started, ids);
        QVERIFY(window->close());
    }

    // The page refuses the 201st URL and says why; a freed place takes the next one. A second
    // form of a queued video is refused as a repeat.
    void queue_limit_and_repeats()
    {
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral("hang\n"))));
        // With one place only a single engine runs, while the other items just fill the queue.
        auto window = startWindow(1);
        QueuePage &page = window->queue_page();
        QStringList ids{add(*window, QStringLiteral("https://youtu.be/dQw4w9WgXcQ"))};
        // The short link and the watch page carry the same video id. The extra parameter shows
        // that the two are matched as videos and not as equal texts.
        QVERIFY(!page.add_url_to_queue(
                QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ&si=share")));
        QVERIFY2(message(*window).startsWith(QStringLiteral("⚠️ This video is already in the")),
                 qPrintable(message(*window)));
        // One item is in the queue already, so 199 more make exactly 200. They run from 1001 to
        // 1199 and do not repeat one another.
        for (int i = 1; i < 200; ++i)
            ids << add(*window, QStringLiteral("https://vimeo.com/%1").arg(1000 + i));
        // add() gives an empty string for a refused URL, so this one check covers all 200.
        QVERIFY(!ids.contains(QString()));
        QCOMPARE(page.item_count(), 200);
        // A URL that is not in the queue, so the refusal can only come from the limit.
        QVERIFY(!page.add_url_to_queue(QStringLiteral("https://vimeo.com/2000")));
        QCOMPARE(message(*window),
                 QStringLiteral(
                         "⚠️ Queue limit reached (200 items). Please finish or clear some "
                         "downloads before adding more."));
        QCOMPARE(page.item_count(), 200);

        // A waiting card shows no Remove button (it is made when a status first shows it).
        page.on_download_remove(ids.last());
        QCOMPARE(page.item_count(), 199);
        // The URL refused a moment ago is taken now, so the refusal left no trace that would make
        // it count as a repeat.
        QVERIFY(!add(*window, QStringLiteral("https://vimeo.com/2000")).isEmpty());
        QCOMPARE(page.item_count(), 200);
        QVERIFY(window->close());
    }

    // The real yt-dlp and ffmpeg on an HLS clip served from loopback, added as a user adds a URL:
    // the file arrives and the history records it as completed with its real path and size.
    void real_download_through_the_page_is_recorded()
    {
        // Replaces the fake engine for this test; init() links the fake again before the next one.
        QVERIFY(link_real_engines());
        // Declared before the window and so destroyed after it: the server is there as long as a
        // download could still be reading from it.
        MediaServer media;
        QVERIFY2(media.start(), qPrintable(media.error()));
        auto window = startWindow(2);
        HistoryManager &history = window->history_manager();
        // The history may already hold entries, so the test counts from here instead of expecting
        // one.
        const qsizetype before = history.get_all_entries()->size();
        // No title is passed, unlike in add(), so the page has to find out about the video by
        // itself.
        const std::optional<QString> id = window->queue_page().add_url_to_queue(media.hls_url());
        QVERIFY(id);
        // Real engines fetch and join the clip, hence the long limit. The entry is written when
        // the download is over, so its arrival marks the end.
        QTRY_COMPARE_WITH_TIMEOUT(history.get_all_entries()->size(), before + 1, 120000);
        const QJsonObject entry = history.get_all_entries()->last();
        QCOMPARE(entry.value(QStringLiteral("status")).toString(), QStringLiteral("Completed"));
        // Checks the path that was recorded and not one the test works out, so a history pointing
        // to a wrong or temporary file fails.
        const QFileInfo file(entry.value(QStringLiteral("path")).toString());
        QVERIFY2(file.isFile(), qPrintable(file.filePath()));
        QCOMPARE(file.absolutePath(), QFileInfo(m_dir->path()).absoluteFilePath());
        QCOMPARE(file.suffix(), QStringLiteral("mp4"));
        // "Unknown" is what an entry has when no size could be told, as for a failed download.
        QVERIFY(entry.value(QStringLiteral("size")).toString() != QStringLiteral("Unknown"));
        // Polled, because the card may turn to completed a moment after the history has its entry.
        QTRY_COMPARE(window->queue_page().card(*id)->status(), int(DownloadStatus::COMPLETED));
        QVERIFY(window->close());
    }

    // List entries beyond the queue's places: the page tells how many wait and cancels them as a
    // whole after asking; the queued items stay.
    void waiting_list_entries_are_shown_and_cancelled()
    {
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script(QStringLiteral("hang\n"))));
        auto window = startWindow(1);
        // With nothing started, no item finishes and no place frees up, so the number of waiting
        // entries stands still while it is checked.
        window->settings().set(QStringLiteral("auto_start_downloads"), false);
        QueuePage &page = window->queue_page();
        QVERIFY(!page.waiting_label()->isVisibleTo(window.get()));
        QList<PlaylistEntry> entries;
        // Five more than the queue can hold. The limit is taken from the queue itself, so the
        // count of waiting entries stays 5 if it changes.
        for (int n = 1; n <= DownloadQueue::queue_limit + 5; ++n) {
            PlaylistEntry entry;
            entry.index = n;
            entry.url = QStringLiteral("https://vimeo.com/%1").arg(5000 + n);
            entries << entry;
        }
        window->download_service().add_list_entries(entries,
                                                    {QStringLiteral("List"), 0, false, false});
        // A card or so a turn: slow in the sanitizer builds.
        QTRY_COMPARE_WITH_TIMEOUT(page.item_count(), DownloadQueue::queue_limit, 120000);
        QVERIFY(page.waiting_label()->isVisibleTo(window.get()));
        QCOMPARE(page.waiting_label()->text(),
                 QStringLiteral("📃 5 more list entries wait to be queued: they follow in list "
                                "order as places in the queue free up."));
        QVERIFY(!page.waiting_cancel_button()->accessibleName().isEmpty());

        answerNextQuestion(QMessageBox::No);
        page.waiting_cancel_button()->click();
        // No leaves the five waiting, and the service is asked directly, not only the label.
        QCOMPARE(window->download_service().to_be_queued_count(), 5);
        answerNextQuestion(QMessageBox::Yes);
        page.waiting_cancel_button()->click();
        QCOMPARE(window->download_service().to_be_queued_count(), 0);
        QVERIFY(!page.waiting_label()->isVisibleTo(window.get()));
        QCOMPARE(message(*window), QStringLiteral("⏹️ 5 list entries will not be queued"));
        // Cancelling the waiting entries must not reach those that already have a place in the
        // queue.
        QCOMPARE(page.item_count(), DownloadQueue::queue_limit);
        // Empties the full queue first, so that the window closes with no downloads left.
        window->download_service().clear_all();
        QVERIFY(window->close());
    }
};

// Supplies main() for this class, and the moc output follows because the class is declared in this
// source file.
TOLBRIN_GUI_TEST_MAIN(TestGuiQueuePage)
#include "tst_gui_queue_page.moc"
