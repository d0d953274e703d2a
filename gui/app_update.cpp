/*
 * Runs the engine check, the engine update, the daily yt-dlp release check and the application
 * update for the main window on worker threads, and turns their results into signals, messages and
 * dialogs. Each update job works on copies of the settings taken when it starts; an engine job
 * hands back only certain configuration keys, which are then merged into the window's live
 * settings. The pointers to the current workers double as the running state, so a check result
 * from a worker that is no longer current is dropped. Threads that end go to the window's
 * WorkerReaper for deletion. After stop_workers() no new work starts, because nothing here resets
 * m_stopped.
 */
#include "gui/app_update.h"

#include "core/download_service.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/update/startup_check.h"
#include "core/utils/config_store.h"
#include "core/worker_reaper.h"
#include "gui/dialogs.h"
#include "gui/engine_health_dialog.h"
#include "gui/main_window.h"
#include "gui/update_workers.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

// The "Checking" texts are painted before the check starts.
constexpr int kEngineCheckDelayMs = 500;
// The daily release check runs at most this often.
constexpr qint64 kDailyCheckSeconds = 24 * 60 * 60;
// An automatic install waiting for the downloads to end looks again after this long.
constexpr int kAutoInstallWaitMs = 2000;

// What a successful EngineUpdater run hands back from its own copy of the configuration. A key
// that the updater changes but that is not listed here would not reach the window's settings.
const QStringList kEngineConfigKeys = {
        QStringLiteral("ytdlp_path"), QStringLiteral("ffmpeg_path"), QStringLiteral("ffprobe_path"),
        QStringLiteral("engine_bundle_version"), QStringLiteral("engine_versions")};

} // namespace

AppUpdate::AppUpdate(MainWindow &window)
    : FeatureModule(window)
    , m_checkDelay(new QTimer(this))
{
    // Single shot, so one request gives one check. While this timer is active
    // engine_check_running() is already true, which keeps a second request from starting another
    // check during the delay.
    m_checkDelay->setSingleShot(true);
    m_checkDelay->setInterval(kEngineCheckDelayMs);
    connect(m_checkDelay, &QTimer::timeout, this, &AppUpdate::startEngineCheck);
    // Single shot too: installReleaseInBackground() starts it again itself for as long as
    // downloads are active, so the waiting ends by itself once the install begins.
    m_autoInstallWait = new QTimer(this);
    m_autoInstallWait->setSingleShot(true);
    m_autoInstallWait->setInterval(kAutoInstallWaitMs);
    connect(m_autoInstallWait, &QTimer::timeout, this, &AppUpdate::installReleaseInBackground);
}

AppUpdate::~AppUpdate()
{
    // The window stops the workers before its modules go; this catches a module destroyed alone.
    stop_workers();
}

// Loaded on first use and then kept until set_update_settings() replaces it. The reference points
// into this object, so an update job captures a copy instead.
const UpdateSettings &AppUpdate::updateSettings()
{
    if (!m_settings)
        m_settings = load_update_settings();
    return *m_settings;
}

// A job already running keeps the copy it started with; the new settings count from the next
// start.
void AppUpdate::set_update_settings(const UpdateSettings &settings)
{
    m_settings = settings;
}

// Used as a template: each run copies the options and points cancel at its own stop flag, so a
// cancel pointer set here has no effect.
void AppUpdate::set_engine_update_options(const EngineUpdater::Options &options)
{
    m_engineOptions = options;
}

void AppUpdate::set_app_update_options(const AppUpdater::Options &options)
{
    m_appOptions = options;
}

// Shared by the manual update, the background install, the daily check and the restore; the last
// two use only install_dir. The two updates replace cancel in their copies.
void AppUpdate::set_release_update_options(const ReleaseEngineUpdater::Options &options)
{
    m_releaseOptions = options;
}

// Covers only the worker this module started. Code that is about to start an update or a restore
// also asks EngineUpdater::is_running().
bool AppUpdate::engine_update_running() const
{
    return !m_engineUpdateWorker.isNull();
}

bool AppUpdate::app_update_check_running() const
{
    return !m_appUpdateWorker.isNull();
}

// Counts the short delay before the worker exists as well, so there is no gap in which a second
// check could slip in.
bool AppUpdate::engine_check_running() const
{
    return m_checkDelay->isActive() || !m_checkWorker.isNull();
}

void AppUpdate::stop_workers()
{
    // Set first, so that results already queued for this thread, and slots called by the signals
    // below, cannot start anything new.
    m_stopped = true;
    m_checkDelay->stop();
    m_autoInstallWait->stop();
    WorkerReaper &reaper = window().worker_reaper();
    if (m_checkWorker)
        reaper.stop(m_checkWorker.data());
    if (m_dailyCheckWorker)
        reaper.stop(m_dailyCheckWorker.data());
    m_dailyCheckWorker = nullptr;
    // Remembered before the pointers are cleared, because the signals at the end depend on it. A
    // second call finds null pointers and therefore emits nothing again.
    const bool engineUpdateRunning = !m_engineUpdateWorker.isNull();
    const bool appCheckRunning = !m_appUpdateWorker.isNull();
    if (m_engineUpdateWorker)
        reaper.stop(m_engineUpdateWorker.data());
    if (m_appUpdateWorker)
        reaper.stop(m_appUpdateWorker.data());
    // With the pointer null, a check result still in the event queue no longer matches in
    // onEngineCheckFinished() and is dropped.
    m_checkWorker = nullptr;
    m_engineUpdateWorker = nullptr;
    m_appUpdateWorker = nullptr;
    for (const QPointer<QProgressDialog> &dialog : std::as_const(m_progressDialogs)) {
        if (dialog)
            dialog->deleteLater();
    }
    // Progress reports that arrive later look up their dialog by flags, find none and do nothing.
    m_progressDialogs.clear();
    // A result still under way is dropped.
    if (m_startupCheck)
        reaper.stop(m_startupCheck.data());
    m_startupCheck = nullptr;
    // Emitted after the pointers are null, so a slot that asks engine_update_running() already
    // gets false.
    if (engineUpdateRunning)
        emit engine_update_running_changed(false);
    if (appCheckRunning)
        emit app_update_check_running_changed(false);
}

// ---------------------------------------------------------------------------------------------
// Engine check

void AppUpdate::check_engine_status(bool from_button)
{
    if (m_stopped)
        return;
    // Set before the test for a running check: a button press during an automatic check still
    // opens the dialog when that check ends. An automatic request leaves the flag alone, so it
    // cannot cancel the wish of an earlier press.
    if (from_button)
        m_showEngineResultsDialogAfterCheck = true;
    // A check under way gives its result to this request too.
    if (engine_check_running())
        return;
    // The last argument marks a check under way; onEngineCheckFinished() emits the signal again
    // with false.
    emit engine_status_changed(
            tr("🔧 Checking installed engines..."),
            tr("Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno..."), true);
    m_checkDelay->start();
}

void AppUpdate::startEngineCheck()
{
    if (m_stopped)
        return;
    // The configuration as it is now; the worker reads only its own copy.
    auto *worker = new EngineCheckWorker(window().settings().config());
    // Set before start(), so that even a very quick result finds its worker registered as the
    // current one.
    m_checkWorker = worker;
    // The result crosses from the worker's thread to this one through the event queue. The
    // captured pointer is only compared there, not dereferenced, so it does no harm if the worker
    // has been deleted by then.
    connect(worker, &EngineCheckWorker::check_finished, this,
            [this, worker](const EngineStatusReport &report) {
                onEngineCheckFinished(worker, report);
            });
    // A worker stopped meanwhile may be gone already: the reaper deletes it when it ends.
    connect(worker, &QThread::finished, this, [this, guard = QPointer<EngineCheckWorker>(worker)] {
        if (guard)
            window().worker_reaper().retire(guard.data());
    });
    worker->start(QThread::LowPriority);
}

void AppUpdate::onEngineCheckFinished(EngineCheckWorker *worker, const EngineStatusReport &report)
{
    if (worker != m_checkWorker)
        return;              // stopped meanwhile
    m_checkWorker = nullptr; // its thread ends by itself and is retired then
    // Stored before the signals, so their slots can already read the new report through
    // ytdlp_out_of_date() and ytdlp_age(). From now on ensure_engine_status() starts no check of
    // its own.
    m_lastReport = report;
    emit engine_status_changed(report.summary, report.details, false);
    emit engine_report_changed(report);
    // The summary is in the window's language; the log says the same in English.
    if (report.all_installed)
        qCInfo(lcAppUpdate) << "All Tolbrin engines are installed";
    else
        qCInfo(lcAppUpdate) << report.installed_count << "of" << report.items.size()
                            << "Tolbrin engines are installed";
    // Reset before the dialog opens: several presses during one check give one dialog, and the
    // next automatic check gives none.
    if (m_showEngineResultsDialogAfterCheck) {
        m_showEngineResultsDialogAfterCheck = false;
        _show_engine_results_dialog(report.items, report.all_installed, report.error);
    }
}

// The dialog is opened with show(), which returns at once, and it deletes itself when closed. A
// caller must not use the returned pointer after that without guarding it.
QDialog *AppUpdate::_show_engine_results_dialog(const QList<EngineItem> &items, bool all_installed,
                                                const QString &error)
{
    MainWindow &w = window();
    const EngineHealthMetrics metrics =
            engine_health_metrics(QApplication::font().pointSizeF(), w.settings().font_size());
    // The page area is in global screen coordinates and stays at its default when there is no
    // visible page with a size; the window's size is filled in either way.
    EngineHealthPlacement placement;
    if (QWidget *page = w.current_page(); page && page->isVisible() && !page->size().isEmpty())
        placement.page_area = QRect(page->mapToGlobal(QPoint(0, 0)), page->size());
    placement.window_size = w.size();
    if (QScreen *screen = w.screen())
        placement.screen_available = screen->availableGeometry().size();
    const bool dark = is_dark_theme_name(w.current_theme());
    QDialog *dialog =
            create_engine_health_dialog(&w, items, all_installed, error, dark, metrics, placement);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    w.app_dialogs().prepare_dialog(dialog);
    dialog->show();
    return dialog;
}

// ---------------------------------------------------------------------------------------------
// Engine update

void AppUpdate::update_engines()
{
    if (m_stopped)
        return;
    if (m_engineUpdateWorker || EngineUpdater::is_running()) {
        qCInfo(lcAppUpdate) << "Engine update already running.";
        return;
    }
    // The job gets only a plain pointer into these flags, through options.cancel, and does not
    // capture them itself. They must therefore live as long as the job runs, which is why the
    // worker receives the shared pointer.
    auto flags = std::make_shared<UpdateRunFlags>();
    const UpdateSettings settings = updateSettings();
    const QJsonObject startConfig = window().settings().config();
    const EngineReleaseSettings release = engine_release_settings(startConfig);
    UpdateWorker::Job job;
    // Two sources of engines: single releases or the bundle of EngineUpdater. Both branches build
    // a job of the same form, so the worker and its end are handled alike.
    if (engine_update_uses_releases(release, settings)) {
        ReleaseEngineUpdater::Options options = m_releaseOptions;
        options.cancel = &flags->stop;
        // Only the keys the releases change come back: the rest may have changed meanwhile.
        job = [settings, release, options, startConfig](UpdateReporter &reporter) {
            // A private copy the updater may change freely; startConfig stays untouched as the
            // base for the comparison below.
            QJsonObject config = startConfig;
            ReleaseEngineUpdater updater(reporter, settings, release, options);
            updater.update_engines(config);
            QJsonObject changes;
            // The comparison, not the updater's return value, decides what comes back. If the path
            // stayed the same and only engine_versions differs, the result holds that one key;
            // without a difference it is empty.
            for (const QString &key :
                 {QStringLiteral("ytdlp_path"), QStringLiteral("engine_versions")}) {
                if (config.value(key) != startConfig.value(key))
                    changes.insert(key, config.value(key));
            }
            return changes;
        };
    } else {
        EngineUpdater::Options options = m_engineOptions;
        options.cancel = &flags->stop;
        // The worker has its own copy of the configuration; the keys it changes come back.
        job = [settings, options, startConfig](UpdateReporter &reporter) {
            QJsonObject config = startConfig;
            EngineUpdater updater(reporter, settings, options);
            QJsonObject changes;
            // On success the listed keys come back even when their values are unchanged; on
            // failure the result is empty. A key absent from config reads as undefined, and
            // inserting an undefined value leaves it out of a QJsonObject.
            if (updater.update_engines(config)) {
                for (const QString &key : kEngineConfigKeys)
                    changes.insert(key, config.value(key));
            }
            return changes;
        };
    }
    startEngineUpdateWorker(flags, std::move(job), QThread::InheritPriority);
}

// Shared by the manual update and the background install, so both occupy m_engineUpdateWorker and
// exclude each other. The caller must have checked that no update is running, since the pointer is
// overwritten here without a test.
void AppUpdate::startEngineUpdateWorker(const std::shared_ptr<UpdateRunFlags> &flags,
                                        std::function<QJsonObject(UpdateReporter &)> job,
                                        QThread::Priority priority)
{
    auto *worker = new UpdateWorker(*this, flags, std::move(job));
    m_engineUpdateWorker = worker;
    connect(worker, &UpdateWorker::config_changed, this, &AppUpdate::applyConfigChanges);
    // finished arrives through the event queue, by which time a stopped worker may have been
    // deleted. The guard then passes null, which finishUpdateWorker() accepts.
    connect(worker, &QThread::finished, this,
            [this, guard = QPointer<UpdateWorker>(worker)] { finishUpdateWorker(guard); });
    emit engine_update_running_changed(true);
    worker->start(priority);
}

void AppUpdate::restore_previous_engine()
{
    if (m_stopped)
        return;
    // The restore runs right here, without a worker, and changes engine files in the install
    // folder. It must not overlap an update that is replacing them.
    if (m_engineUpdateWorker || EngineUpdater::is_running()) {
        window().show_message(tr("⚠️ Wait for the engine update to finish first."),
                              QStringLiteral("warning"));
        return;
    }
    QString error;
    const QStringList restored =
            restore_previous_release_engines(m_releaseOptions.install_dir, &error);
    // An error does not return early, so the check at the end still shows which engine is in place
    // now. Only the case with nothing to restore leaves before it, as no file has changed.
    if (!error.isEmpty()) {
        window().show_message(tr("❌ Could not restore the previous engine: %1").arg(error),
                              QStringLiteral("error"));
    } else if (restored.isEmpty()) {
        window().show_message(tr("ℹ️ There is no previous engine to restore."),
                              QStringLiteral("info"));
        return;
    } else {
        // The engines' names (yt-dlp, and Deno when it was replaced too) in one sentence.
        QString names = restored.first();
        // One restored engine skips the loop and gives "yt-dlp"; a second one gives "yt-dlp and
        // Deno".
        for (qsizetype i = 1; i < restored.size(); ++i)
            //: Joins two engine names: "yt-dlp and Deno"
            names = tr("%1 and %2").arg(names, restored.at(i));
        window().show_message(tr("↩ Restored the previous %1; checking its version...").arg(names),
                              QStringLiteral("success"));
    }
    // The engine file changed under the configured path: the check shows which one runs now.
    check_engine_status(false);
}

void AppUpdate::ensure_engine_status()
{
    // Any earlier report is enough, however old. A fresh one comes only from
    // check_engine_status().
    if (m_stopped || m_lastReport || engine_check_running())
        return;
    check_engine_status(false);
}

// Before the first report this is false, which then means unknown rather than up to date.
bool AppUpdate::ytdlp_out_of_date() const
{
    return m_lastReport && m_lastReport->ytdlp_out_of_date;
}

// Empty before the first report, and also when the report has no item named exactly "yt-dlp".
QString AppUpdate::ytdlp_age() const
{
    if (!m_lastReport)
        return {};
    for (const EngineItem &item : m_lastReport->items) {
        if (item.name == QLatin1String("yt-dlp"))
            return item.age;
    }
    return {};
}

bool AppUpdate::downloadsRunning() const
{
    return window().download_service().active_count() > 0;
}

void AppUpdate::start_daily_engine_check()
{
    if (m_stopped || m_dailyCheckWorker)
        return;
    const QJsonObject config = window().settings().config();
    if (!engine_update_uses_releases(engine_release_settings(config), updateSettings()))
        return; // the manifest's start-up check tells about the engine bundle
    // Skipped only when both settings are off. With notices off and automatic updates on, the
    // check still runs, because the install depends on its result.
    if (!config_flag(config.value(QStringLiteral("check_for_updates")), true) &&
        !config_flag(config.value(QStringLiteral("auto_update_engines")), true))
        return;
    // Seconds since 1970: more than the configuration's whole-number reader takes.
    const qint64 last = config.value(QStringLiteral("engine_release_last_check")).toInteger();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // With a last check 86399 seconds ago nothing happens; at 86400 the check runs. A missing time
    // reads as 0, and a time in the future means the clock was set back: both lead to a check at
    // once, so a wrong clock cannot block it for long.
    if (last > 0 && last <= now && now - last < kDailyCheckSeconds)
        return;
    auto *worker = new ReleaseCheckWorker(config, updateSettings(), m_releaseOptions.install_dir);
    m_dailyCheckWorker = worker;
    connect(worker, &ReleaseCheckWorker::check_finished, this,
            [this, worker](const YtdlpReleaseCheck &check) {
                if (worker != m_dailyCheckWorker)
                    return;
                // Cleared when the result arrives, although the thread may still be ending. The
                // finished handler below therefore retires the worker through its own guard and
                // not through this member.
                m_dailyCheckWorker = nullptr;
                onDailyCheckFinished(check);
            });
    connect(worker, &QThread::finished, this, [this, guard = QPointer<ReleaseCheckWorker>(worker)] {
        if (guard)
            window().worker_reaper().retire(guard.data());
    });
    worker->start(QThread::LowPriority);
}

void AppUpdate::onDailyCheckFinished(const YtdlpReleaseCheck &check)
{
    if (m_stopped)
        return;
    if (!check.ok) {
        // Offline or the host is down: tried again at the next start.
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("yt-dlp release check unavailable: ") + check.error;
        return;
    }
    Settings &settings = window().settings();
    // Written only after a check that got an answer, so a failed attempt does not use up the day.
    settings.set(QStringLiteral("engine_release_last_check"), QDateTime::currentSecsSinceEpoch());
    window().settings().save();
    if (!check.newer_available) {
        qCInfo(lcAppUpdate).noquote() << QStringLiteral("yt-dlp is current");
        return;
    }
    const QJsonObject config = settings.config();
    // Without python3 the automatic install is passed over, and the code goes on to the notice
    // instead.
    if (config_flag(config.value(QStringLiteral("auto_update_engines")), true) &&
        python3_available()) {
        installReleaseInBackground();
        return;
    }
    // Told once for each release.
    const QString release =
            check.latest_version.isEmpty() ? check.latest_sha256 : check.latest_version;
    // The hash identifies a release that carries no version. The mark is saved before the message
    // is shown, so the same release stays quiet at later checks while another one is announced
    // again.
    if (settings.text(QStringLiteral("engine_release_notified")) == release)
        return;
    settings.set(QStringLiteral("engine_release_notified"), release);
    window().settings().save();
    const QString notice =
            check.latest_version.isEmpty()
                    ? tr("🔄 A newer yt-dlp is available. Open Settings → Engines and click "
                         "'Update Engines'.")
                    : tr("🔄 A newer yt-dlp is available (%1). Open Settings → Engines and click "
                         "'Update Engines'.")
                              .arg(check.latest_version);
    window().show_message(notice, QStringLiteral("info"), 12000);
}

void AppUpdate::installReleaseInBackground()
{
    // Tested anew on each call, since the wait timer also leads here: by then the module may have
    // been stopped or a manual update started.
    if (m_stopped || m_engineUpdateWorker || EngineUpdater::is_running())
        return;
    // Never under a running download: it may be running the engine that would be replaced.
    if (downloadsRunning()) {
        if (!m_autoInstallWait->isActive())
            qCDebug(lcAppUpdate) << "The yt-dlp update waits for the running downloads";
        // Starting an active timer only restarts its interval, so repeated calls still leave a
        // single wait.
        m_autoInstallWait->start();
        return;
    }
    auto flags = std::make_shared<UpdateRunFlags>();
    const UpdateSettings settings = updateSettings();
    const QJsonObject startConfig = window().settings().config();
    const EngineReleaseSettings release = engine_release_settings(startConfig);
    ReleaseEngineUpdater::Options options = m_releaseOptions;
    options.cancel = &flags->stop;
    // No progress dialog for an install nobody asked for at that moment; the outcome is told in a
    // message.
    options.show_progress = false;
    // Runs on the worker's thread, so it captures only copies and reaches the window through the
    // reporter alone.
    auto job = [settings, release, options, startConfig](UpdateReporter &reporter) {
        ReleaseEngineUpdater updater(reporter, settings, release, options);
        const ReleaseEngineUpdater::Outcome outcome = updater.install_ytdlp();
        QJsonObject changes;
        // A failure is reported and returns no changes, so the configuration keeps pointing at the
        // engine it had.
        if (!outcome.ok) {
            reporter.show_message(tr("⚠️ yt-dlp could not be updated: %1").arg(outcome.error),
                                  update_message_kind::warning);
            return changes;
        }
        // An outcome that is ok but installed nothing passes by silently: no message and no
        // changed keys.
        if (outcome.installed) {
            // The whole engine_versions object is replaced when the changes are applied. Starting
            // from the existing one keeps the entries of the other engines; only yt_dlp gets a new
            // value.
            QJsonObject versions = startConfig.value(QStringLiteral("engine_versions")).toObject();
            versions.insert(QStringLiteral("yt_dlp"), outcome.version);
            changes.insert(QStringLiteral("ytdlp_path"), outcome.path);
            changes.insert(QStringLiteral("engine_versions"), versions);
            reporter.show_message(tr("✅ yt-dlp updated to %1").arg(outcome.version),
                                  update_message_kind::success);
            reporter.refresh_engine_status();
        }
        return changes;
    };
    startEngineUpdateWorker(flags, std::move(job), QThread::LowPriority);
}

void AppUpdate::applyConfigChanges(const QJsonObject &changes)
{
    if (m_stopped)
        return;
    // The worker saved these keys already; the window's own dictionary takes them too, so that
    // its next save keeps them.
    Settings &settings = window().settings();
    // Set key by key rather than by replacing the configuration, so settings the person changed
    // while the job ran are kept.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        settings.set(it.key(), it.value());
    window().settings().save();
}

void AppUpdate::finishUpdateWorker(UpdateWorker *worker)
{
    // Null when it was stopped and the reaper has deleted it already.
    if (!worker)
        return;
    // A progress dialog the worker left open goes with it.
    if (QPointer<QProgressDialog> dialog = m_progressDialogs.take(worker->flags().get()))
        dialog->deleteLater();
    // A worker that stop_workers() let go matches neither pointer, so the signal it already sent
    // there is not repeated.
    if (worker == m_engineUpdateWorker) {
        m_engineUpdateWorker = nullptr;
        emit engine_update_running_changed(false);
    } else if (worker == m_appUpdateWorker) {
        m_appUpdateWorker = nullptr;
        emit app_update_check_running_changed(false);
    }
    // Must stay last: retire() deletes the worker at once when its thread has already ended. A
    // worker handed over earlier is recognised there and left as it is.
    window().worker_reaper().retire(worker);
}

// ---------------------------------------------------------------------------------------------
// Application update

void AppUpdate::check_for_updates()
{
    if (m_stopped)
        return;
    if (m_appUpdateWorker || AppUpdater::is_check_running()) {
        qCInfo(lcAppUpdate) << "Update check already running.";
        return;
    }
    auto flags = std::make_shared<UpdateRunFlags>();
    const UpdateSettings settings = updateSettings();
    const AppUpdater::Options options = m_appOptions;
    // The application check changes no configuration keys, so its job returns an empty object and
    // config_changed is not connected.
    auto *worker = new UpdateWorker(*this, flags, [settings, options](UpdateReporter &reporter) {
        AppUpdater updater(reporter, settings, options);
        updater.check_for_updates();
        return QJsonObject();
    });
    m_appUpdateWorker = worker;
    connect(worker, &QThread::finished, this,
            [this, guard = QPointer<UpdateWorker>(worker)] { finishUpdateWorker(guard); });
    emit app_update_check_running_changed(true);
    worker->start();
}

void AppUpdate::start_startup_update_checks()
{
    if (m_stopped || m_startupCheckRequested)
        return;
    // Set before anything starts and not reset, so the start-up checks are requested once in the
    // life of this module, even when the check below declines to start.
    m_startupCheckRequested = true;
    auto *check = new StartupUpdateCheck(updateSettings(), this);
    // Queued explicitly, so the notice is handled from the event loop and never inside the call
    // that emits the result.
    connect(check, &StartupUpdateCheck::result_ready, this,
            &AppUpdate::_handle_startup_update_result, Qt::QueuedConnection);
    if (check->start_startup_update_checks(window().settings().config())) {
        m_startupCheck = check;
        // After stop_workers() the member is null and the reaper already holds the check. The
        // captured pointer is then only compared and not used.
        connect(check, &QThread::finished, this, [this, check] {
            if (m_startupCheck == check)
                window().worker_reaper().retire(check);
        });
    } else {
        delete check; // never started
    }
    // The engines' health is known from the start (and the Engines tab never waits for a check
    // that nothing runs); the daily release check follows it.
    ensure_engine_status();
    start_daily_engine_check();
}

void AppUpdate::_handle_startup_update_result(const QVariantMap &result)
{
    const StartupNotice notice = describe_startup_update_result(result);
    // The result was queued and may arrive after the stop; no box is opened on a closing window
    // then.
    if (!notice.show || m_stopped)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, notice.title, notice.text,
                                QMessageBox::Ok, &window());
    box->setObjectName(QStringLiteral("startup_update_notice"));
    // Any markup in the text appears as written instead of being interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    window().app_dialogs().prepare_dialog(box);
    box->open();
}

// ---------------------------------------------------------------------------------------------
// What the workers' reporter shows

void AppUpdate::_show_update_message(const QString &message, const QString &kind)
{
    window().show_message(message, kind);
}

void AppUpdate::_show_update_box(BoxKind kind, const QString &title, const QString &text,
                                 const std::shared_ptr<PendingAnswer> &answer)
{
    // The worker is waiting, so even a box that is not shown must answer; otherwise the thread
    // could not end.
    if (m_stopped) {
        answer->give(false);
        return;
    }
    const QMessageBox::Icon icon = kind == BoxKind::Information ? QMessageBox::Information
                                   : kind == BoxKind::Warning   ? QMessageBox::Warning
                                                                : QMessageBox::Question;
    // An information box has no Yes button, so pressing OK in it answers false. The other kinds
    // ask a question, with Yes as the default.
    const QMessageBox::StandardButtons buttons =
            kind == BoxKind::Information ? QMessageBox::StandardButtons(QMessageBox::Ok)
                                         : (QMessageBox::Yes | QMessageBox::No);
    auto *box = new QMessageBox(icon, title, text, buttons, &window());
    box->setObjectName(QStringLiteral("update_message_box"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (kind != BoxKind::Information)
        box->setDefaultButton(QMessageBox::Yes);
    // Shown without a nested event loop; the worker waits for the answer, which a box closed
    // any other way (or destroyed with the window) gives as "No".
    connect(box, &QMessageBox::finished, box, [box, answer](int) {
        answer->give(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    // The box is also destroyed after an ordinary close, so this "No" follows an answer given by
    // finished. The code relies on PendingAnswer keeping the first one.
    connect(box, &QObject::destroyed, this, [answer] { answer->give(false); });
    window().app_dialogs().prepare_dialog(box);
    box->open();
}

void AppUpdate::_progress_begin(const std::shared_ptr<UpdateRunFlags> &flags, const QString &title,
                                const QString &text)
{
    if (m_stopped)
        return;
    // One dialog for each run: a later stage of the same run replaces the dialog of the stage
    // before.
    if (QPointer<QProgressDialog> old = m_progressDialogs.take(flags.get()))
        old->deleteLater();
    //: Stops the update under way
    auto *dialog = new QProgressDialog(text, tr("Cancel"), 0, 100, &window());
    dialog->setObjectName(QStringLiteral("update_progress_dialog"));
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    // Reaching 100 must neither close nor reset the dialog; _progress_end() or the end of the
    // worker decides when it goes.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    // Without this the dialog would hold back for its default waiting time before it appears.
    dialog->setMinimumDuration(0);
    // The worker reads the flag after every downloaded block.
    connect(dialog, &QProgressDialog::canceled, this,
            [flags] { flags->cancel_pressed.store(true); });
    window().app_dialogs().prepare_dialog(dialog);
    // The key is the plain address of the flags. The canceled connection above holds a shared
    // reference, so that address cannot pass to another run while this dialog exists.
    m_progressDialogs.insert(flags.get(), dialog);
    dialog->show();
    if (auto *bar = dialog->findChild<QProgressBar *>())
        bar->setValue(0);
}

void AppUpdate::_progress_update(const UpdateRunFlags *flags, int percent, const QString &label)
{
    QProgressDialog *dialog = m_progressDialogs.value(flags);
    // Reports for a run without a dialog are ignored, and so are those still arriving between the
    // press on Cancel and the moment the worker notices the flag.
    if (!dialog || dialog->wasCanceled())
        return;
    dialog->setLabelText(label);
    // The bar itself, not setValue(): a window-modal dialog's setValue() processes events, and
    // this runs inside an event.
    if (auto *bar = dialog->findChild<QProgressBar *>())
        bar->setValue(std::clamp(percent, 0, 100));
}

void AppUpdate::_progress_end(const UpdateRunFlags *flags)
{
    // Taken out of the map first, so a second call or a late progress report finds nothing. The
    // dialog is hidden at once because deleteLater() waits for the event loop.
    if (QPointer<QProgressDialog> dialog = m_progressDialogs.take(flags)) {
        dialog->hide();
        dialog->deleteLater();
    }
}

void AppUpdate::_open_folder(const QString &path)
{
    // fromLocalFile() treats the text as a path, so characters such as # or % in a folder name are
    // not read as parts of a URL.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcAppUpdate).noquote() << QStringLiteral("Could not open the folder ") + path;
}

void AppUpdate::_quit_application()
{
    // The window closes first, so that its own close handling runs before the event loop is asked
    // to end.
    window().close();
    QCoreApplication::quit();
}
