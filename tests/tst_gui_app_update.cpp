// The window's update module: the engine check with its Engine Health dialog, the engine update
// on its worker thread (progress, Cancel, the window closed meanwhile), the start-up notice and
// the manual application update check, against the HTTPS test server.
#include "core/download_service.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "core/utils/config_store.h"
#include "gui/app_update.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/release_host.h"
#include "support/test_archives.h"
#include "support/test_window.h"
#include "support/update_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using namespace update_test;

using Entry = TestArchiveEntry;
using Type = TestArchiveEntry::Type;

// The engines' file names as they lie in the engines folder. putOldEngines writes one script per
// name and verifyOldEngines reads them back; the sorted folder listing in verifyOldEngines spells
// the same four names out again, so a change here has to be made there too.
const QStringList kEngineFiles = {"yt-dlp", "ffmpeg", "ffprobe", "deno"};

// The four engines of the new bundle, in nested folders, and filler of the given size.
QList<Entry> bundleEntries(qsizetype filler)
{
    QList<Entry> entries{
            {"bundle/bin/ffmpeg",
             version_script("ffmpeg version 7.1-new Copyright"),
             Type::File,
             {},
             0755},
            {"bundle/bin/ffprobe",
             version_script("ffprobe version 7.1-new Copyright"),
             Type::File,
             {},
             0755},
            {"bundle/yt-dlp/yt-dlp", version_script("2026.08.01"), Type::File, {}, 0755},
            {"bundle/deno/deno",
             version_script("deno 2.2.0 (stable, release)"),
             Type::File,
             {},
             0755},
    };
    // The filler gives a download its length and is not an engine, so it must not show up in the
    // engines folder. With 0 it is left out, and the list then holds exactly the files an
    // installation should produce, which is how engineUpdateReplacesEveryEngine gets its expected
    // contents.
    if (filler > 0)
        entries.append({"bundle/share/data.bin", noise(filler), Type::File, {}, 0644});
    return entries;
}

// Finds the first visible top-level widget of type T, or null. Hidden dialogs that still wait for
// deletion count as gone. The cast also accepts subclasses, so a plain QDialog search would match
// a progress dialog or a message box; callers looking for one certain dialog pass its object name.
// The pointer stays owned by the window code and is good only while that dialog lives.
template<typename T>
T *topLevel(const QString &object_name = {})
{
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *found = qobject_cast<T *>(widget);
        if (found && found->isVisible() &&
            (object_name.isEmpty() || found->objectName() == object_name))
            return found;
    }
    return nullptr;
}

// Collects the texts of all labels below the parent, at any depth, that share one object name. The
// cards reuse names such as "engine_line_label" for several labels, so the result is a list, and
// callers compare its order as well as its contents.
QStringList labelTexts(QWidget *parent, const QString &object_name)
{
    QStringList texts;
    const QList<QLabel *> labels = parent->findChildren<QLabel *>(object_name);
    for (const QLabel *label : labels)
        texts << label->text();
    return texts;
}

// Measures how late a 10 ms repeating timer fires on the interface thread, and notes the
// progress dialogs it sees.
class StallMeter final : public QObject
{
public:
    // Each tick is compared with the one before it. A tick 35 ms after the last is 25 ms late; if
    // the thread waited 20 ms of that for a CPU, 5 ms are its own. Only the largest values are
    // kept, since one long block is what a user would notice.
    StallMeter()
    {
        m_timer.setInterval(10);
        // A coarse timer may shift its interval to save wake-ups, and the meter would count that
        // shift as lateness.
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // restart() returns the time since the last tick and begins the next span in one step,
            // so no time falls between two measurements. Qt does not queue missed timeouts: a
            // block of 300 ms appears as one tick 290 ms late, not as a burst of ticks.
            const qint64 elapsed = m_clock.restart();
            const qint64 queued = runQueueWaitNs();
            // The counter from runQueueWaitNs only grows, so the share of this tick is the
            // difference from the last reading. The division drops fractions of a millisecond,
            // which can make the thread's own lateness come out slightly too high, not too low.
            const qint64 queuedMs = (queued - m_lastQueuedNs) / 1000000;
            m_lastQueuedNs = queued;
            max_late_ms = std::max(max_late_ms, elapsed - 10);
            // Time the thread could have run but another process had the CPU is the machine's,
            // not the window's.
            max_own_late_ms = std::max(max_own_late_ms, elapsed - 10 - queuedMs);
            ++ticks;
            // The dialog is looked for on every tick because the update opens and closes it on its
            // own schedule. Titles go into a set, so repeated sightings collapse into one entry
            // and a second, differently named progress dialog would stand out.
            if (auto *dialog = topLevel<QProgressDialog>()) {
                progress_titles.insert(dialog->windowTitle());
                if (dialog->windowModality() == Qt::WindowModal)
                    saw_window_modal = true;
                max_percent = std::max(max_percent, dialog->value());
            }
        });
    }
    void start()
    {
        // The baseline has to be read before the first tick. Otherwise that tick would subtract
        // all the waiting the thread has done since it began and hide a real delay. The clock must
        // be started too, as restart() needs a running one.
        m_lastQueuedNs = runQueueWaitNs();
        m_clock.start();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }

    qint64 max_late_ms{0};
    qint64 max_own_late_ms{0}; // lateness less the time spent waiting for a CPU
    int ticks{0};
    // Stays at -1 until a progress dialog has been seen, so a value of 0 means a dialog that was
    // there but had not moved.
    int max_percent{-1};
    bool saw_window_modal{false};
    QSet<QString> progress_titles;

    void reset()
    {
        // Clears only the timing figures. The clock and timer keep running, so the next tick is
        // still measured from the last one, and whatever was noted about progress dialogs is kept.
        max_late_ms = 0;
        max_own_late_ms = 0;
        ticks = 0;
    }

private:
    // Nanoseconds this thread has spent runnable but waiting for a CPU.
    static qint64 runQueueWaitNs()
    {
        // The kernel keeps three numbers here for the calling thread: time on a CPU, time waiting
        // for one, and the number of time slices. For "5000 1200 7" the second field gives 1200.
        // It must therefore be read on the interface thread itself. Where the file cannot be
        // opened the result is 0, and all lateness then counts as the thread's own.
        QFile stat("/proc/thread-self/schedstat");
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        return stat.readAll().split(' ').value(1).trimmed().toLongLong();
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastQueuedNs{0};
};

} // namespace

// Drives a real main window against local servers. The servers, the yt-dlp zipapp and the engines
// folder are set up once for the run; init gives every test a fresh window, default configuration,
// an empty engines folder and a temporary folder of its own. A test publishes a manifest or
// releases, starts the work through AppUpdate or a button, waits for its signals, and then checks
// dialogs, status messages, files and the saved configuration. The waits run the event loop, which
// the window needs to receive results from its worker threads.
class TestGuiAppUpdate final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_https.start());
        QVERIFY(m_releases.start());
        // A yt-dlp released today, so that it is current whenever the test runs.
        m_todayVersion = QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd"));
        QString zipappError;
        // Built once because several tests need the same bytes: they are published as the release
        // and later compared with the installed file. An empty result means the build failed, and
        // the error text then becomes the test's message.
        m_zipapp = build_ytdlp_zipapp(m_todayVersion, m_zipappDir.path(), &zipappError);
        QVERIFY2(!m_zipapp.isEmpty(), qPrintable(zipappError));
        // No engines beside the test program: only what a test puts in place is found.
        QVERIFY(m_exeDir.isValid());
        PathManager::set_executable_dir_for_tests(m_exeDir.path());
        // init deletes this folder recursively before each test. The check for an empty path
        // matters for that reason: QDir takes an empty path as the working directory. A failure
        // here makes Qt Test skip all the test functions, so init never runs with it.
        m_engineDir = PathManager::user_engine_dir();
        QVERIFY(!m_engineDir.isEmpty());
        // Requests to open a file address now reach m_opener instead of the desktop, so no file
        // manager starts and manualCheckOpensTheUpdateFolder can read which folder was asked for.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    }
    void cleanupTestCase()
    {
        // The handler refers to m_opener, a member of this object, so it is removed while that
        // member still exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        PathManager::set_executable_dir_for_tests({});
    }

    void init()
    {
        // Replacing the pointer also deletes the previous test's folder. Since each test starts
        // with an empty one, an update can be shown to clean up simply by listing what is left in
        // it.
        m_temp = std::make_unique<QTemporaryDir>();
        // The engines folder is the same path for the whole run, so engines installed by one test
        // would be found by the next. removeRecursively takes the folder itself away as well,
        // hence the mkpath after it.
        QDir(m_engineDir).removeRecursively();
        QDir().mkpath(m_engineDir);
        // Saved before the window is created, so that engine paths, versions or check times
        // written by an earlier test are not on disk when this test's window starts.
        get_config_manager()->save_config(default_config());
        m_window = start_test_window();
        AppUpdate &update = m_window->app_update();
        UpdateSettings settings = m_https.settings();
        // Nothing here waits for a time-out: a generous one keeps a loaded or sanitized run from
        // taking a slow start of the 50 MB transfer for a dead server.
        settings.timeout_ms = 60000;
        // Points the updates at the HTTPS fixture. The two tests that work with yt-dlp's own
        // releases replace these settings with those of m_releases.
        update.set_update_settings(settings);
        EngineUpdater::Options engine;
        // Both folders are redirected: engines go into the folder the tests inspect, and downloads
        // go into m_temp, where the tests look for leftovers.
        engine.install_dir = m_engineDir;
        engine.temp_dir = m_temp->path();
        update.set_engine_update_options(engine);
        AppUpdater::Options app;
        app.temp_dir = m_temp->path();
        app.packaged = 0;
        update.set_app_update_options(app);
        // Created after the window has started, so it holds only messages shown from here on. It
        // belongs to this window's status bar and is replaced with every new window. In each
        // entry, argument 0 is the text and argument 1 the kind, as shown() reads them.
        m_messages = std::make_unique<QSignalSpy>(&m_window->app_status_bar(),
                                                  &AppStatusBar::message_shown);
    }
    void cleanup()
    {
        m_messages.reset();
        m_window.reset();
        // Hidden widgets count here as well, and the waiting lets deferred deletions run. A dialog
        // left over from one test could otherwise be found by topLevel() in the next.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Three engines through the configuration, none for Deno: the summary counts 3 of 4 and the
    // dialog, opened because the button started the check, shows Deno missing.
    void recheckWithThreeOfFourEngines()
    {
        // The test relies on the machine having these three programs at these paths. Deno gets no
        // path, and init has emptied the engines folder, so it is the one reported missing.
        Settings &settings = m_window->settings();
        settings.set("ytdlp_path", "/usr/bin/yt-dlp");
        settings.set("ffmpeg_path", "/usr/bin/ffmpeg");
        settings.set("ffprobe_path", "/usr/bin/ffprobe");
        AppUpdate &update = m_window->app_update();
        QSignalSpy status(&update, &AppUpdate::engine_status_changed);
        update.check_engine_status(true);
        // The first status is emitted inside the call itself: no event loop has run yet. A check
        // emits twice, at its start with the busy flag true and at its end with false, so entries
        // 0 and 1 belong to the first check and 2 and 3 to the one further down.
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.at(0),
                 (QVariantList{"🔧 Checking installed engines...",
                               "Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and "
                               "Deno...",
                               true}));
        // A second press while the check runs starts nothing new.
        update.check_engine_status(true);
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 2, 60000);
        // This also covers the second press: had it started a check, another "Checking" entry
        // would stand here instead of the result.
        QCOMPARE(status.at(1),
                 (QVariantList{"⚠️ 3 of 4 required engines are available",
                               "Click Recheck Engines for full details, or Update Engines to "
                               "install the complete package.",
                               false}));

        // The check emits its result and the dialog follows, possibly later, so it gets a wait of
        // its own. The test carries on while the dialog is open, which means the dialog must not
        // be run in a nested event loop: one started from inside this wait would hold the test
        // until somebody closed it.
        QTRY_VERIFY(topLevel<QDialog>("engine_health_dialog"));
        QDialog *dialog = topLevel<QDialog>("engine_health_dialog");
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Tolbrin Engine Health"));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        // At least the target size, at most 200 x 160 more, on a large screen.
        const int f = std::clamp(QApplication::font().pointSize(), 10, 22);
        // The target grows with the font: at 11 points or less g is 0 and the size 760 x 500, at
        // 16 points g is 5/11 and the size 846 x 566, at 22 points or more it is 950 x 645. A font
        // set in pixels reports a point size of -1, which the clamp above turns into 10.
        const double g = std::clamp((f - 11) / 11.0, 0.0, 1.0);
        const QSize target(int(std::lround(760 + 190 * g)), int(std::lround(500 + 145 * g)));
        qInfo("Engine Health dialog: %dx%d, target %dx%d", dialog->width(), dialog->height(),
              target.width(), target.height());
        QVERIFY(dialog->width() >= target.width() && dialog->height() >= target.height());
        // Some room above the target is allowed because the contents may need more space than the
        // formula gives. With an 11 point font this accepts widths from 760 to 960 and heights
        // from 500 to 660.
        QVERIFY(dialog->width() <= target.width() + 200 &&
                dialog->height() <= target.height() + 160);
        QCOMPARE(labelTexts(dialog, "engine_health_heading"),
                 QStringList{"🛠 Tolbrin Engine Health"});
        QCOMPARE(labelTexts(dialog, "engine_health_summary"),
                 QStringList{"⚠️ 3 of 4 required engines are available"});

        const QStringList names{"yt-dlp", "FFmpeg", "FFprobe", "Deno"};
        QList<QWidget *> cards;
        for (const QString &name : names) {
            auto *card = dialog->findChild<QWidget *>(QStringLiteral("engine_card_") + name);
            QVERIFY2(card, qPrintable(name));
            cards << card;
        }
        // Two columns, two rows, in the engines' order.
        QCOMPARE(cards[0]->y(), cards[1]->y());
        QVERIFY(cards[0]->x() < cards[1]->x());
        // yt-dlp is top left with FFmpeg to its right, FFprobe is below yt-dlp, and Deno is to the
        // right of FFprobe. Positions are compared only with each other, so spacing and margins
        // can change freely.
        QCOMPARE(cards[2]->x(), cards[0]->x());
        QVERIFY(cards[2]->y() > cards[0]->y());
        QCOMPARE(cards[3]->y(), cards[2]->y());

        const QStringList paths{"/usr/bin/yt-dlp", "/usr/bin/ffmpeg", "/usr/bin/ffprobe"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(labelTexts(cards[i], "engine_status"), QStringList{"✅ Installed"});
            QCOMPARE(labelTexts(cards[i], "engine_line_label"),
                     (QStringList{"Version:", "Location:"}));
            const QStringList values = labelTexts(cards[i], "engine_line_value");
            QCOMPARE(values.size(), 2);
            // The version depends on what the machine has installed, so only an empty text and the
            // two placeholder words are ruled out. The location is known exactly, as it was set
            // above.
            QVERIFY2(!values[0].isEmpty() && values[0] != "unknown" && values[0] != "missing",
                     qPrintable(values[0]));
            QCOMPARE(values[1], paths[i]);
        }
        // A missing engine's card has different lines: instead of a version and a location it
        // shows the state and the file name to look for, plus what the engine is used for.
        QCOMPARE(labelTexts(cards[3], "engine_status"), QStringList{"❌ Missing"});
        QCOMPARE(labelTexts(cards[3], "engine_line_label"),
                 (QStringList{"Status:", "Expected filename:"}));
        QCOMPARE(labelTexts(cards[3], "engine_line_value"), (QStringList{"Missing", "deno"}));
        QCOMPARE(labelTexts(cards[3], "engine_description"),
                 QStringList{"YouTube JavaScript challenge solving"});

        dialog->findChild<QPushButton *>("engine_health_close")->click();
        QTRY_VERIFY(!topLevel<QDialog>("engine_health_dialog"));

        // A check started elsewhere (after an installation) opens no dialog.
        update.check_engine_status();
        QTRY_COMPARE_WITH_TIMEOUT(status.size(), 4, 60000);
        QCOMPARE(status.at(3).at(0).toString(),
                 QStringLiteral("⚠️ 3 of 4 required engines are available"));
        // That a dialog stays away cannot be waited for directly. As the dialog may come after the
        // final status, a short pause gives a wrongly opened one time to appear.
        QTest::qWait(100);
        QVERIFY(!topLevel<QDialog>("engine_health_dialog"));
    }

    // Update Engines with a 50 MB bundle: the progress dialog, every engine replaced, the
    // configuration written, the check after it; meanwhile the interface thread keeps running.
    void engineUpdateReplacesEveryEngine()
    {
        putOldEngines();
        const QByteArray bundle = zipOf(bundleEntries(50 * 1024 * 1024));
        // Shows that the filler did not compress away: the transfer really is 50 MB, which is what
        // makes the timing figures below mean something.
        QVERIFY(bundle.size() > 50 * 1024 * 1024);
        serveBundle(bundle, 0);
        AppUpdate &update = m_window->app_update();
        QSignalSpy running(&update, &AppUpdate::engine_update_running_changed);
        QSignalSpy status(&update, &AppUpdate::engine_status_changed);

        StallMeter meter;
        // The window's own start-up work (its first layouts and timers) settles before the
        // measurement counts.
        meter.start();
        QTest::qWait(300);
        meter.reset();
        update.update_engines();
        // The call returns at once with the running state already announced; the work goes on in
        // the background. The second call below must not add an entry, so the spy ends with
        // exactly one true and one false.
        QCOMPARE(running.size(), 1);
        QCOMPARE(running.at(0).at(0).toBool(), true);
        update.update_engines(); // a second press starts nothing
        QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 120000);
        QCOMPARE(running.at(1).at(0).toBool(), false);
        // The end of the update is not the end of the work, because a check of the new engines
        // follows. The third status argument is the busy flag, so this waits until the latest
        // status is a result.
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty() && !status.last().at(2).toBool(), 60000);
        meter.stop();
        qInfo("Interface thread during the 50 MB engine update: %d ticks of 10 ms, latest %lld ms "
              "late, %lld ms of it not waiting for a CPU",
              meter.ticks, meter.max_late_ms, meter.max_own_late_ms);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
        // What the window itself held the thread for; a busy machine's share is left out.
        // Sanitizers slow every thread several times over: there the figure is only reported.
        QVERIFY2(meter.max_own_late_ms < 100, qPrintable(QString::number(meter.max_own_late_ms)));
#endif
        // Comparing the whole set proves two things at once: the dialog was seen, and no progress
        // dialog with another title turned up during the update.
        QCOMPARE(meter.progress_titles, QSet<QString>{"Tolbrin Engine Update"});
        QVERIFY(meter.saw_window_modal);
        QVERIFY(meter.max_percent > 0);

        const QList<Entry> expected = bundleEntries(0);
        for (const Entry &entry : expected) {
            const QString file = m_engineDir + u'/' + QFileInfo(entry.name).fileName();
            QCOMPARE(readAll(file), entry.data);
            // QFile's flags use one hexadecimal digit each for owner, current user, group and
            // others. 0x7755 therefore means read, write and execute for the owner, who is also
            // the user running the test, and read and execute for the rest: the 0755 from the
            // archive has survived unpacking.
            QCOMPARE(int(QFileInfo(file).permissions() & 0x7777), 0x7755);
        }
        // Listing hidden files too shows that neither the filler nor any backup or partly written
        // file has been left next to the engines.
        QCOMPARE(QDir(m_engineDir).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"deno", "ffmpeg", "ffprobe", "yt-dlp"}));
        const QJsonObject versions{{"yt_dlp", "2026.08.01"},
                                   {"ffmpeg", "7.1-new"},
                                   {"ffprobe", "7.1-new"},
                                   {"deno", "2.2.0"}};
        // Checked both in memory and as read back from disk: a value that was set but not saved
        // would be lost at the next start, while one only saved would leave the open window with
        // the old paths.
        for (const Config &config :
             {m_window->settings().config(), get_config_manager()->load_config()}) {
            QCOMPARE(config.value("ytdlp_path").toString(), m_engineDir + "/yt-dlp");
            QCOMPARE(config.value("ffmpeg_path").toString(), m_engineDir + "/ffmpeg");
            QCOMPARE(config.value("ffprobe_path").toString(), m_engineDir + "/ffprobe");
            QCOMPARE(config.value("engine_bundle_version").toString(), QStringLiteral("2026.08"));
            QCOMPARE(config.value("engine_versions").toObject(), versions);
        }
        QCOMPARE(status.last(), (QVariantList{"✅ All 4 Tolbrin engines are installed and ready",
                                              "yt-dlp • FFmpeg • FFprobe • Deno", false}));
        for (const char *info :
             {"🔄 Checking Tolbrin engine update manifest...",
              "⬇ Downloading Tolbrin engines 2026.08...", "🔐 Verifying engine package...",
              "📦 Installing Tolbrin engines..."})
            QVERIFY2(shown(QString::fromUtf8(info), "info"), info);
        QTRY_VERIFY(shown("✅ Tolbrin engines installed successfully!\n\nyt-dlp: " + m_engineDir +
                                  "/yt-dlp\nFFmpeg: " + m_engineDir + "/ffmpeg\nFFprobe: " +
                                  m_engineDir + "/ffprobe\nDeno: " + m_engineDir + "/deno",
                          "success"));
        QVERIFY(!topLevel<QProgressDialog>());
        QVERIFY(!topLevel<QDialog>("engine_health_dialog"));
        QCOMPARE(QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // A worker can still be winding down after its last signal has arrived. The test waits for
        // it so that the window is not taken down with work pending.
        QTRY_COMPARE(m_window->pending_worker_count(), 0);
        // Environment variables belong to the process and outlive the window, so these two are
        // cleared before the next test's window starts.
        qunsetenv("FFMPEG_BINARY");
        qunsetenv("FFPROBE_BINARY");
    }

    // Cancel of the progress dialog during a slow download: the old engines stay, nothing is
    // left in the temporary folder.
    void cancelDuringDownload()
    {
        putOldEngines();
        // The delay between chunks stretches a small download, leaving time to see the dialog with
        // some progress and to press Cancel before the transfer is complete.
        serveBundle(zipOf(bundleEntries(3 * 1024 * 1024)), 20);
        AppUpdate &update = m_window->app_update();
        QSignalSpy running(&update, &AppUpdate::engine_update_running_changed);
        update.update_engines();
        QTRY_VERIFY_WITH_TIMEOUT(
                topLevel<QProgressDialog>() && topLevel<QProgressDialog>()->value() > 0, 30000);
        // The pointer is fetched again after the wait, and inside the wait the search runs twice,
        // because the dialog may not exist yet or may disappear between two rounds of the event
        // loop.
        QProgressDialog *dialog = topLevel<QProgressDialog>();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Tolbrin Engine Update"));
        QVERIFY(dialog->labelText().startsWith("Downloading Tolbrin engines... "));
        QVERIFY(dialog->labelText().contains("\nDownloaded: "));
        auto *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 30000);
        // Cancelling goes down the same path as a failed download and gives the same error text,
        // so there is no separate message for it.
        QTRY_VERIFY(shown("❌ Engine update failed: Engine bundle download failed or timed out",
                          "error"));
        QTRY_VERIFY(!topLevel<QProgressDialog>());
        verifyOldEngines();
        // The bundle version must stay empty: recorded now, it would claim that a bundle is
        // installed which never arrived.
        QCOMPARE(get_config_manager()->load_config().value("engine_bundle_version").toString(),
                 QString());
        QCOMPARE(QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // The window closed while a bundle downloads: the close stops the update, the engines are
    // the old ones, and no update thread is left.
    void closeDuringUpdate()
    {
        putOldEngines();
        serveBundle(zipOf(bundleEntries(3 * 1024 * 1024)), 20);
        AppUpdate &update = m_window->app_update();
        update.update_engines();
        QTRY_VERIFY_WITH_TIMEOUT(
                topLevel<QProgressDialog>() && topLevel<QProgressDialog>()->value() > 0, 30000);
        QVERIFY(update.engine_update_running());
        // close() has to finish the job itself. The checks below run without any event loop in
        // between, so the worker must already have stopped when it returns. Only the progress
        // dialog gets a wait, since its removal may take another round of events.
        QVERIFY(m_window->close());
        QVERIFY(!update.engine_update_running());
        QCOMPARE(m_window->pending_worker_count(), 0);
        QVERIFY(!EngineUpdater::is_running());
        QTRY_VERIFY(!topLevel<QProgressDialog>());
        verifyOldEngines();
        QCOMPARE(QDir(m_temp->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        // Nothing starts once the window has closed.
        update.update_engines();
        QVERIFY(!update.engine_update_running());
    }

    // The start-up check announces a newer application and an engine bundle in one box.
    void startupNotice()
    {
        Settings &settings = m_window->settings();
        settings.set("ytdlp_path", "/usr/bin/yt-dlp");
        settings.set("ffmpeg_path", "/usr/bin/ffmpeg");
        settings.set("ffprobe_path", "/usr/bin/ffprobe");
        // The notice needs version numbers alone: the bundle entry has no download details here.
        // 2.0.1 is newer than the running 2.0.0 that the box text names, so raising the
        // application's version means raising these numbers too.
        serveManifest(QJsonObject{
                {"latest_version", "2.0.1"},
                {"packages",
                 QJsonObject{{"linux_x64", QJsonObject{{"url", m_https.url("/p.zip")}}}}},
                {"engines",
                 QJsonObject{{"engine_bundle", QJsonObject{{"latest_version", "2026.08"}}}}}});
        m_window->app_update().start_startup_update_checks();
        QTRY_VERIFY_WITH_TIMEOUT(topLevel<QMessageBox>("startup_update_notice"), 30000);
        QMessageBox *box = topLevel<QMessageBox>("startup_update_notice");
        QCOMPARE(box->windowTitle(), QStringLiteral("Tolbrin Updates Available"));
        QCOMPARE(box->text(),
                 QStringLiteral("Tolbrin found one or more available updates.\n\n"
                                "APPLICATION UPDATE\nCurrent: v2.0.0\nAvailable: v2.0.1\n\n"
                                "Open Settings → Tools and click 'Check for Updates'.\n\n"
                                "ENGINE UPDATE\nAvailable bundle: 2026.08\n\n"
                                "Open Settings → Engines and click 'Update Engines'.\n\n"
                                "Nothing has been downloaded or installed automatically."));
        box->button(QMessageBox::Ok)->click();
        QTRY_VERIFY(!topLevel<QMessageBox>("startup_update_notice"));
        // Once per process.
        m_window->app_update().start_startup_update_checks();
        // Leaves time for a second notice to be fetched and shown; checked straight after the
        // call, the box would be absent even if one was on its way.
        QTest::qWait(300);
        QVERIFY(!topLevel<QMessageBox>("startup_update_notice"));
    }

    // The manual check: the question crosses to the interface thread, Yes downloads and unpacks
    // the package, and on Linux the update folder is opened.
    void manualCheckOpensTheUpdateFolder()
    {
        const QByteArray package =
                zipOf({{"Tolbrin/tolbrin", noise(1100 * 1024), Type::File, {}, 0755}});
        TestHttpServer::Response response;
        response.body = package;
        m_https.server->route("/tolbrin-2.0.1.zip", response);
        // The checksum is taken from the very bytes being served, so the download passes
        // verification. The file name and version given here reappear in the update folder's name
        // and in the dialogs.
        serveManifest(QJsonObject{
                {"latest_version", "2.0.1"},
                {"changelog", "Faster."},
                {"packages",
                 QJsonObject{{"linux_x64", QJsonObject{{"url", m_https.url("/tolbrin-2.0.1.zip")},
                                                       {"filename", "tolbrin-2.0.1.zip"},
                                                       {"sha256", sha256Of(package)}}}}}});
        // m_opener lives for the whole run, so openings recorded earlier are dropped before
        // exactly one is expected.
        m_opener.opened.clear();
        // The Tools tab's button shows that a check runs, and a second press is not offered.
        m_window->show_page(QStringLiteral("settings"));
        QTRY_VERIFY(m_window->findChild<QPushButton *>(QStringLiteral("tools_check_updates_btn")));
        auto *check = m_window->findChild<QPushButton *>(QStringLiteral("tools_check_updates_btn"));
        check->click();
        // Text and state are compared right after the click, with no event loop run: the button
        // has to change before the check gets going, or a quick second press could slip in.
        QCOMPARE(check->text(), QStringLiteral("🔄 Checking..."));
        QVERIFY(!check->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(topLevel<QMessageBox>("update_message_box"), 30000);
        QMessageBox *question = topLevel<QMessageBox>("update_message_box");
        QCOMPARE(question->windowTitle(), QStringLiteral("Tolbrin Update Available"));
        QVERIFY(question->text().startsWith("🚀 A new Tolbrin version is available!\n\n"));
        QVERIFY(question->text().endsWith("Would you like to download the update now?"));
        question->button(QMessageBox::Yes)->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_opener.opened.size(), 1, 30000);
        const QString folder = m_opener.opened.first().toLocalFile();
        // The folder must lie directly in the test's temporary folder. Its name goes on after the
        // version with a part that is not fixed, so only the beginning is compared.
        QCOMPARE(QFileInfo(folder).path(), m_temp->path());
        QVERIFY(QFileInfo(folder).fileName().startsWith("tolbrin_update_2.0.1-"));
        QVERIFY(QFileInfo::exists(folder + "/Tolbrin/tolbrin"));
        QTRY_VERIFY(shown("📦 Update package downloaded successfully.\nAutomatic install "
                          "support for this platform will be added later.",
                          "info"));
        QTRY_COMPARE(m_window->pending_worker_count(), 0);
        // The button comes back only when the whole course is over, including the question and the
        // download, not as soon as the manifest has been read.
        QTRY_VERIFY(check->isEnabled());
        QCOMPARE(check->text(), QStringLiteral("🔄 Check for Updates"));
    }

    // The Engines tab's first show checks the engines: its summary never says "Checking" while
    // nothing checks.
    void enginesTabFirstShowRunsTheCheck()
    {
        // Only yt-dlp is put in place, which gives the count of 1 of 4 below. The old version date
        // makes it count as out of date whenever the test runs.
        QVERIFY(writeScript(m_engineDir + "/yt-dlp", version_script("2023.03.04")));
        m_window->show_page(QStringLiteral("settings"));
        QTRY_VERIFY(m_window->findChild<QTabWidget *>(QStringLiteral("settings_tabs")));
        auto *tabs = m_window->findChild<QTabWidget *>(QStringLiteral("settings_tabs"));
        auto *status = m_window->findChild<QLabel *>(QStringLiteral("engine_status_label"));
        QVERIFY(status);
        QCOMPARE(status->text(), QStringLiteral("🛠 Engines not checked yet"));
        QVERIFY(!m_window->app_update().engine_check_running());
        QSignalSpy reports(&m_window->app_update(), &AppUpdate::engine_report_changed);
        // The tab is found by its title, so the tabs can be reordered without touching the test.
        // Making it current is what starts the check, and the running state is already set when
        // the loop ends.
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("Engines"))
                tabs->setCurrentIndex(i);
        }
        QVERIFY(m_window->app_update().engine_check_running());
        QCOMPARE(status->text(), QStringLiteral("🔧 Checking installed engines..."));
        QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 60000);
        QCOMPARE(status->text(), QStringLiteral("⚠️ 1 of 4 required engines are available"));
        // yt-dlp's line: version, where it comes from, its age, and the update beside it.
        auto *line = m_window->findChild<QLabel *>(QStringLiteral("engine_line_yt_dlp"));
        QVERIFY(line);
        // The number of years grows as time passes, so only the text before and after it is fixed.
        // With an age of three years the line would end in "3 years old — out of date".
        QVERIFY2(line->text().startsWith(
                         QStringLiteral("⚠️ 2023.03.04 · Tolbrin's engines folder · ")) &&
                         line->text().endsWith(QStringLiteral(" years old — out of date")),
                 qPrintable(line->text()));
        // Part of this text is whatever version string the engine printed, so it must be shown
        // literally and not be read as markup.
        QCOMPARE(line->textFormat(), Qt::PlainText);
        auto *updateYtdlp = m_window->findChild<QPushButton *>(QStringLiteral("update_ytdlp_btn"));
        QVERIFY(updateYtdlp && updateYtdlp->isVisible());
        QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("engine_line_ffmpeg"))->text(),
                 QStringLiteral("❌ Missing"));
        // Shown again, the tab keeps the result: no second check.
        tabs->setCurrentIndex(0);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == QStringLiteral("Engines"))
                tabs->setCurrentIndex(i);
        }
        // The first showing set the running state at once, so finding it unset at once here means
        // that no second check was started.
        QVERIFY(!m_window->app_update().engine_check_running());
    }

    // Without a manifest, Update Engines takes yt-dlp and Deno from their own releases, checked
    // against the published sums, into the engines folder; Restore Previous Engine brings the
    // replaced yt-dlp back.
    void updateEnginesFromReleases()
    {
        QVERIFY(writeScript(m_engineDir + "/yt-dlp", version_script("2023.03.04")));
        // Both releases are offered by the local host. FFmpeg and FFprobe are not published, and
        // the final message and folder listing accordingly contain only yt-dlp and Deno.
        m_releases.publish_ytdlp(m_todayVersion, m_zipapp);
        m_releases.publish_deno(QStringLiteral("v2.6.1"), deno_release_zip("2.6.1"));
        Settings &settings = m_window->settings();
        // The host supplies the configuration keys that lead to its releases. They are copied into
        // the settings before anything is started, since the update reads them from there.
        const QJsonObject keys = m_releases.config();
        for (auto it = keys.begin(); it != keys.end(); ++it)
            settings.set(it.key(), it.value());
        settings.set("engine_source", "auto"); // and no manifest: the releases
        AppUpdate &update = m_window->app_update();
        // Replaces the settings init made for the manifest server. The release updater also has
        // options of its own, so its install folder must be set separately; the one given to the
        // bundle updater does not apply to it.
        update.set_update_settings(m_releases.settings());
        ReleaseEngineUpdater::Options options;
        options.install_dir = m_engineDir;
        update.set_release_update_options(options);
        QSignalSpy running(&update, &AppUpdate::engine_update_running_changed);
        QSignalSpy reports(&update, &AppUpdate::engine_report_changed);

        m_window->show_page(QStringLiteral("settings"));
        QTRY_VERIFY(m_window->findChild<QPushButton *>(QStringLiteral("update_engines_btn")));
        // Whatever the start-up ran is over before the button is pressed (a loaded machine
        // may still be running it).
        QTRY_VERIFY_WITH_TIMEOUT(!update.engine_update_running(), 60000);
        // From here on every run adds two entries, one at its start and one at its end. That is
        // why the button press is over at 2 and the repeated update further down at 4.
        running.clear();
        m_window->findChild<QPushButton *>(QStringLiteral("update_engines_btn"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(running.size(), 2, 120000);
        QCOMPARE(readAll(m_engineDir + "/yt-dlp"), m_zipapp);
        // The replaced yt-dlp is kept beside the new one under this name, and Restore Previous
        // Engine depends on it. Deno had no earlier file, so no "deno.previous" appears in the
        // listing below.
        QCOMPARE(readAll(m_engineDir + "/yt-dlp.previous"), version_script("2023.03.04"));
        QVERIFY(QFileInfo(m_engineDir + "/deno").isExecutable());
        QTRY_VERIFY(shown("✅ Tolbrin engines installed successfully!\n\nyt-dlp: " + m_todayVersion +
                                  " installed\nDeno: 2.6.1 installed",
                          "success"));
        for (const Config &config :
             {m_window->settings().config(), get_config_manager()->load_config()}) {
            QCOMPARE(config.value("ytdlp_path").toString(), m_engineDir + "/yt-dlp");
            QCOMPARE(config.value("engine_versions").toObject().value("yt_dlp").toString(),
                     m_todayVersion);
        }
        // The check after the installation shows the new engine, current.
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 60000);
        auto *line = m_window->findChild<QLabel *>(QStringLiteral("engine_line_yt_dlp"));
        // Reports from a start-up check may already be in the spy, so a filled spy does not prove
        // that the new engine was examined. The label is therefore waited for until it shows the
        // new version.
        QTRY_COMPARE(line->text(),
                     m_todayVersion + QStringLiteral(" · Tolbrin's engines folder · today"));
        QVERIFY(!m_window->findChild<QPushButton *>(QStringLiteral("update_ytdlp_btn"))
                         ->isVisible());
        // Nothing of the work is left beside the engines.
        QCOMPARE(
                QDir(m_engineDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                (QStringList{"deno", "yt-dlp", "yt-dlp.previous"}));

        // The same release again: only the sums are fetched, nothing is replaced.
        const int served = m_releases.served(ReleaseHost::Project::Ytdlp, "yt-dlp");
        update.update_engines();
        QTRY_COMPARE_WITH_TIMEOUT(running.size(), 4, 120000);
        QCOMPARE(m_releases.served(ReleaseHost::Project::Ytdlp, "yt-dlp"), served);
        // Had the same release been installed over itself, the new file would have become its own
        // backup and the old version would be lost. The unchanged backup shows that this did not
        // happen.
        QCOMPARE(readAll(m_engineDir + "/yt-dlp.previous"), version_script("2023.03.04"));

        reports.clear();
        m_window->findChild<QPushButton *>(QStringLiteral("restore_engine_btn"))->click();
        // The files are already exchanged when the click returns; only the version check that
        // follows runs in the background. The two engines trade places, so the newer one is kept
        // as the backup and nothing is lost.
        QCOMPARE(readAll(m_engineDir + "/yt-dlp"), version_script("2023.03.04"));
        QCOMPARE(readAll(m_engineDir + "/yt-dlp.previous"), m_zipapp);
        QVERIFY(shown("↩ Restored the previous yt-dlp; checking its version...", "success"));
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), 60000);
        QVERIFY2(line->text().startsWith(QStringLiteral("⚠️ 2023.03.04 · ")),
                 qPrintable(line->text()));
        QTRY_COMPARE(m_window->pending_worker_count(), 0);
    }

    // The daily look at yt-dlp's releases: at most once a day, told once per release; with
    // auto_update_engines on, the release is installed, but never under a running download.
    void dailyCheckTellsOnceOrInstalls()
    {
        m_releases.publish_ytdlp(m_todayVersion, m_zipapp);
        QVERIFY(writeScript(m_engineDir + "/yt-dlp", version_script("2023.03.04")));
        Settings &settings = m_window->settings();
        const QJsonObject keys = m_releases.config();
        for (auto it = keys.begin(); it != keys.end(); ++it)
            settings.set(it.key(), it.value());
        settings.set("auto_update_engines", false);
        AppUpdate &update = m_window->app_update();
        update.set_update_settings(m_releases.settings());
        ReleaseEngineUpdater::Options options;
        options.install_dir = m_engineDir;
        update.set_release_update_options(options);
        const QString notice = "🔄 A newer yt-dlp is available (" + m_todayVersion +
                               "). Open Settings → Engines and click 'Update Engines'.";
        // Counts how often yt-dlp's checksum list was fetched. Each look at the releases fetches
        // it once, so the count tells whether a look took place even when nothing is shown to the
        // user.
        const auto sums = [this] {
            return m_releases.served(ReleaseHost::Project::Ytdlp, "SHA2-256SUMS");
        };

        update.start_daily_engine_check();
        QTRY_VERIFY_WITH_TIMEOUT(shown(notice, "info"), 60000);
        const Config saved = get_config_manager()->load_config();
        // Two values are stored: the version the user was told about, which stops a repeated
        // notice, and the time of the look, which limits it to one a day. The engine itself stays
        // untouched, because automatic updates are off.
        QCOMPARE(saved.value("engine_release_notified").toString(), m_todayVersion);
        QVERIFY(saved.value("engine_release_last_check").toInteger() > 0);
        QCOMPARE(readAll(m_engineDir + "/yt-dlp"), version_script("2023.03.04"));
        // Within the day: nothing is fetched.
        const int fetched = sums();
        update.start_daily_engine_check();
        QTest::qWait(200);
        QCOMPARE(sums(), fetched);
        // A day later the same release is not told again.
        settings.set("engine_release_last_check", 0);
        // shown() searches everything collected so far, so the first notice has to be removed
        // before its absence can mean anything. The fetch count and the finished workers then
        // prove that the look really took place and ended without a notice.
        m_messages->clear();
        update.start_daily_engine_check();
        QTRY_COMPARE_WITH_TIMEOUT(sums(), fetched + 1, 60000);
        QTRY_COMPARE(m_window->pending_worker_count(), 0);
        QVERIFY(!shown(notice, "info"));

        // Automatic: a download runs an engine (the fake, hanging), so the install waits for it.
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
        // Variable and script have to be in place before the download starts, as the fake engine
        // finds its instructions through them. "hang" keeps it running until the test cancels it.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(m_temp->filePath("hang.txt")));
        QVERIFY(writeScript(m_temp->filePath("hang.txt"), "hang\n"));
        settings.set("auto_update_engines", true);
        settings.set("engine_release_last_check", 0);
        DownloadService *queue = &m_window->download_service();
        const std::optional<QString> id = m_window->queue_page().add_url_to_queue(
                "https://www.youtube.com/watch?v=Lk8wE2qT6mv", QVariantMap{{"title", "Running"}});
        QVERIFY(id);
        QTRY_COMPARE(queue->active_count(), 1);
        // -1 stands for "no installation has started". The handler replaces it with the number of
        // active downloads at the moment one begins, so the later 0 shows both that it ran and
        // that the queue was empty by then.
        int downloadsWhenInstalling = -1;
        connect(&update, &AppUpdate::engine_update_running_changed, this, [&](bool running) {
            if (running)
                downloadsWhenInstalling = queue->active_count();
        });
        update.start_daily_engine_check();
        // The check has reported (it notes when it ran) and the install waits.
        QTRY_VERIFY_WITH_TIMEOUT(settings.value("engine_release_last_check").toInteger() > 0,
                                 60000);
        QTest::qWait(500);
        QCOMPARE(queue->active_count(), 1);
        QCOMPARE(downloadsWhenInstalling, -1);
        // The engine is still the link made above, so the running download has not had its program
        // replaced underneath it.
        QCOMPARE(QFileInfo(m_engineDir + "/yt-dlp").symLinkTarget(), fake_engine_path());
        // Ending the only active download is what releases the waiting installation; the test
        // starts nothing else after it.
        queue->cancel(*id);
        QTRY_VERIFY_WITH_TIMEOUT(shown("✅ yt-dlp updated to " + m_todayVersion, "success"), 60000);
        QCOMPARE(downloadsWhenInstalling, 0);
        QCOMPARE(readAll(m_engineDir + "/yt-dlp"), m_zipapp);
        QTRY_COMPARE(get_config_manager()->load_config().value("ytdlp_path").toString(),
                     m_engineDir + "/yt-dlp");
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        QTRY_COMPARE(m_window->pending_worker_count(), 0);
    }

private:
    // True when one message collected since init, or since the spy was last cleared, has exactly
    // this text and kind. The position does not matter, so it says nothing about the order of
    // messages.
    bool shown(const QString &text, const QString &kind) const
    {
        for (const QList<QVariant> &message : std::as_const(*m_messages)) {
            if (message.at(0).toString() == text && message.at(1).toString() == kind)
                return true;
        }
        return false;
    }

    // Each script carries its own engine's name, for example "old deno", so verifyOldEngines
    // notices not only a replaced engine but also two that were mixed up. Call it after init has
    // created the folder.
    void putOldEngines()
    {
        for (const QString &name : kEngineFiles)
            QVERIFY(writeScript(m_engineDir + u'/' + name, version_script("old " + name)));
    }
    void verifyOldEngines()
    {
        QCOMPARE(QDir(m_engineDir).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"deno", "ffmpeg", "ffprobe", "yt-dlp"}));
        for (const QString &name : kEngineFiles)
            QCOMPARE(readAll(m_engineDir + u'/' + name), version_script("old " + name));
    }

    // The server runs for the whole test program and init does not touch its routes, so a test
    // that depends on the manifest has to publish its own before starting an update.
    void serveManifest(const QJsonObject &manifest)
    {
        TestHttpServer::Response response;
        response.body = QJsonDocument(manifest).toJson();
        response.content_type = "application/json";
        m_https.server->route("/tolbrin-updater/manifest.php", response);
    }

    // Publishes the archive together with a manifest that matches it. The checksum comes from the
    // same bytes, and the application version equals the running one, so only the engines are
    // offered. A delay above 0 slows the transfer for tests that have to act in the middle of it.
    void serveBundle(const QByteArray &bundle, int chunk_delay_ms)
    {
        TestHttpServer::Response response;
        response.body = bundle;
        response.chunk_delay_ms = chunk_delay_ms;
        m_https.server->route("/bundle.zip", response);
        const QJsonObject platform{{"url", m_https.url("/bundle.zip")},
                                   {"filename", "bundle.zip"},
                                   {"sha256", sha256Of(bundle)}};
        serveManifest(QJsonObject{
                {"latest_version", "2.0.0"},
                {"packages", QJsonObject{}},
                {"engines", QJsonObject{{"engine_bundle", QJsonObject{{"latest_version", "2026.08"},
                                                                      {"linux_x64", platform}}}}}});
    }

    HttpsFixture m_https;
    ReleaseHost m_releases;
    QTemporaryDir m_zipappDir;
    QByteArray m_zipapp;
    QString m_todayVersion;
    QTemporaryDir m_exeDir;
    QString m_engineDir;
    FileOpener m_opener;
    // Declared before the window, so at destruction the window goes first and does not lose its
    // temporary folder while it still exists.
    std::unique_ptr<QTemporaryDir> m_temp;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QSignalSpy> m_messages; // the status bar's messages
};

// Supplies the program's entry point for this class. The large screen matters to the Engine Health
// test, whose size limits only hold when the screen does not force the dialog to be smaller.
TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiAppUpdate)

#include "tst_gui_app_update.moc"
