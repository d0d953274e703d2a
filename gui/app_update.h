#pragma once

#include "core/update/app_updater.h"
#include "core/update/engine_releases.h"
#include "core/update/engine_updater.h"
#include "core/update/update_settings.h"
#include "gui/feature_module.h"

#include <QHash>
#include <QPointer>
#include <QThread>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class EngineCheckWorker;
class GuiUpdateReporter;
class PendingAnswer;
class QDialog;
class QProgressDialog;
class QTimer;
class ReleaseCheckWorker;
class StartupUpdateCheck;
class UpdateWorker;
struct UpdateRunFlags;

// Update checks, engine and application updates. The checks, downloads and installations run on
// worker threads; this module shows what they report (status messages, message boxes, the
// window-modal progress dialog) and hands the user's answers back to them.
class AppUpdate final : public FeatureModule
{
    Q_OBJECT

public:
    explicit AppUpdate(MainWindow &window);
    ~AppUpdate() override;

    // Recheck Engines: the "Checking" texts at once, the check 500 ms later (so that they are
    // painted), the result through engine_status_changed; from_button opens the Engine Health
    // dialog at the end.
    void check_engine_status(bool from_button = false);
    // Update Engines: yt-dlp and Deno from their releases, or the manifest's engine bundle (as
    // engine_source says), downloaded, verified and installed.
    void update_engines();
    // Restore Previous Engine: the yt-dlp (and Deno) that the last update replaced come back.
    void restore_previous_engine();
    // A check of the installed engines unless one has reported or runs already (start-up, the
    // Engines tab's first show).
    void ensure_engine_status();
    // The daily look at yt-dlp's releases: at most once a day, in the background; tells once
    // about a newer release, or installs it with auto_update_engines when no download runs.
    void start_daily_engine_check();
    // The last engine check's report; none before the first check ends.
    const std::optional<EngineStatusReport> &last_engine_report() const { return m_lastReport; }
    bool ytdlp_out_of_date() const;
    QString ytdlp_age() const;
    // The manual application update check of the Tools tab.
    void check_for_updates();
    // The background check armed 2 s after start-up; once per process.
    void start_startup_update_checks();

    bool engine_update_running() const;
    bool app_update_check_running() const;
    bool engine_check_running() const;
    // Asks every update worker to stop and hands it to the window's reaper (window close).
    void stop_workers();

    // Where updates come from and go. By default the installation's settings file and the real
    // engine and temporary folders; tests point them elsewhere.
    void set_update_settings(const UpdateSettings &settings);
    void set_engine_update_options(const EngineUpdater::Options &options);
    void set_app_update_options(const AppUpdater::Options &options);
    void set_release_update_options(const ReleaseEngineUpdater::Options &options);

    // The modal Engine Health dialog, shown; it deletes itself when closed.
    QDialog *_show_engine_results_dialog(const QList<EngineItem> &items, bool all_installed,
                                         const QString &error);
    // The start-up notice for a start-up check's result.
    void _handle_startup_update_result(const QVariantMap &result);

signals:
    // checking: true while a check runs, false with its result.
    void engine_status_changed(const QString &summary, const QString &details, bool checking);
    void engine_update_running_changed(bool running);
    // The manual application update check started (true) or ended (false).
    void app_update_check_running_changed(bool running);
    // Every finished engine check, with each engine's version, source and age.
    void engine_report_changed(const EngineStatusReport &report);

private:
    friend class GuiUpdateReporter;
    enum class BoxKind { Information, Question, Warning };

    const UpdateSettings &updateSettings();
    void startEngineCheck();
    void onEngineCheckFinished(EngineCheckWorker *worker, const EngineStatusReport &report);
    void applyConfigChanges(const QJsonObject &changes);
    void finishUpdateWorker(UpdateWorker *worker);
    // An engine installation on its worker thread (Update Engines, the automatic yt-dlp update).
    void startEngineUpdateWorker(const std::shared_ptr<UpdateRunFlags> &flags,
                                 std::function<QJsonObject(UpdateReporter &)> job,
                                 QThread::Priority priority);
    void onDailyCheckFinished(const YtdlpReleaseCheck &check);
    void installReleaseInBackground();
    bool downloadsRunning() const;

    // Called on the interface thread for a worker's reporter.
    void _show_update_message(const QString &message, const QString &kind);
    void _show_update_box(BoxKind kind, const QString &title, const QString &text,
                          const std::shared_ptr<PendingAnswer> &answer);
    void _progress_begin(const std::shared_ptr<UpdateRunFlags> &flags, const QString &title,
                         const QString &text);
    void _progress_update(const UpdateRunFlags *flags, int percent, const QString &label);
    void _progress_end(const UpdateRunFlags *flags);
    void _open_folder(const QString &path);
    void _quit_application();

    std::optional<UpdateSettings> m_settings;
    EngineUpdater::Options m_engineOptions;
    AppUpdater::Options m_appOptions;
    ReleaseEngineUpdater::Options m_releaseOptions;
    std::optional<EngineStatusReport> m_lastReport;
    QPointer<ReleaseCheckWorker> m_dailyCheckWorker;
    // A newer yt-dlp waiting for the downloads to end looks again on each tick.
    QTimer *m_autoInstallWait{nullptr};

    QTimer *m_checkDelay{nullptr};
    QPointer<EngineCheckWorker> m_checkWorker;
    bool m_showEngineResultsDialogAfterCheck{false};
    QPointer<UpdateWorker> m_engineUpdateWorker;
    QPointer<UpdateWorker> m_appUpdateWorker;
    QHash<const UpdateRunFlags *, QPointer<QProgressDialog>> m_progressDialogs;
    // Once per process; deleted by the window's reaper once its thread has ended.
    QPointer<StartupUpdateCheck> m_startupCheck;
    bool m_startupCheckRequested{false};
    bool m_stopped{false};
};
