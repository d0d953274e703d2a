#include "gui/app_update.h"

#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/update/startup_check.h"
#include "core/worker_reaper.h"
#include "gui/dialogs.h"
#include "gui/engine_health_dialog.h"
#include "gui/main_window.h"
#include "gui/update_workers.h"

#include <QApplication>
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

const QStringList kEngineConfigKeys = {
        QStringLiteral("ytdlp_path"), QStringLiteral("ffmpeg_path"), QStringLiteral("ffprobe_path"),
        QStringLiteral("engine_bundle_version"), QStringLiteral("engine_versions")};

} // namespace

AppUpdate::AppUpdate(MainWindow &window)
    : FeatureModule(window)
    , m_checkDelay(new QTimer(this))
{
    m_checkDelay->setSingleShot(true);
    m_checkDelay->setInterval(kEngineCheckDelayMs);
    connect(m_checkDelay, &QTimer::timeout, this, &AppUpdate::startEngineCheck);
}

AppUpdate::~AppUpdate()
{
    // The window stops the workers before its modules go; this catches a module destroyed alone.
    stop_workers();
}

const UpdateSettings &AppUpdate::updateSettings()
{
    if (!m_settings)
        m_settings = load_update_settings();
    return *m_settings;
}

void AppUpdate::set_update_settings(const UpdateSettings &settings)
{
    m_settings = settings;
}

void AppUpdate::set_engine_update_options(const EngineUpdater::Options &options)
{
    m_engineOptions = options;
}

void AppUpdate::set_app_update_options(const AppUpdater::Options &options)
{
    m_appOptions = options;
}

bool AppUpdate::engine_update_running() const
{
    return !m_engineUpdateWorker.isNull();
}

bool AppUpdate::engine_check_running() const
{
    return m_checkDelay->isActive() || !m_checkWorker.isNull();
}

void AppUpdate::stop_workers()
{
    m_stopped = true;
    m_checkDelay->stop();
    WorkerReaper &reaper = window().worker_reaper();
    if (m_checkWorker)
        reaper.stop(m_checkWorker.data());
    const bool engineUpdateRunning = !m_engineUpdateWorker.isNull();
    if (m_engineUpdateWorker)
        reaper.stop(m_engineUpdateWorker.data());
    if (m_appUpdateWorker)
        reaper.stop(m_appUpdateWorker.data());
    m_checkWorker = nullptr;
    m_engineUpdateWorker = nullptr;
    m_appUpdateWorker = nullptr;
    for (const QPointer<QProgressDialog> &dialog : std::as_const(m_progressDialogs)) {
        if (dialog)
            dialog->deleteLater();
    }
    m_progressDialogs.clear();
    // Dropping the start-up check drops its result; its thread ends by itself.
    delete m_startupCheck;
    m_startupCheck = nullptr;
    if (engineUpdateRunning)
        emit engine_update_running_changed(false);
}

// ---------------------------------------------------------------------------------------------
// Engine check

void AppUpdate::check_engine_status(bool from_button)
{
    if (m_stopped)
        return;
    if (from_button)
        m_showEngineResultsDialogAfterCheck = true;
    // A check under way gives its result to this request too.
    if (engine_check_running())
        return;
    emit engine_status_changed(
            QStringLiteral("🔧 Checking installed engines..."),
            QStringLiteral("Please wait while Tolbrin checks yt-dlp, FFmpeg, FFprobe, and Deno..."),
            true);
    m_checkDelay->start();
}

void AppUpdate::startEngineCheck()
{
    if (m_stopped)
        return;
    // The configuration as it is now; the worker reads only its own copy.
    auto *worker = new EngineCheckWorker(window().settings().config());
    m_checkWorker = worker;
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
    emit engine_status_changed(report.summary, report.details, false);
    if (report.all_installed)
        qCInfo(lcAppUpdate) << "All Tolbrin engines are installed";
    else
        qCInfo(lcAppUpdate).noquote() << report.summary;
    if (m_showEngineResultsDialogAfterCheck) {
        m_showEngineResultsDialogAfterCheck = false;
        _show_engine_results_dialog(report.items, report.all_installed, report.error);
    }
}

QDialog *AppUpdate::_show_engine_results_dialog(const QList<EngineItem> &items, bool all_installed,
                                                const QString &error)
{
    MainWindow &w = window();
    const EngineHealthMetrics metrics =
            engine_health_metrics(QApplication::font().pointSizeF(), w.settings().font_size());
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
    w.app_dialogs()._apply_dark_title_bar_to_dialog(dialog);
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
    auto flags = std::make_shared<UpdateRunFlags>();
    EngineUpdater::Options options = m_engineOptions;
    options.cancel = &flags->stop;
    const UpdateSettings settings = updateSettings();
    // The worker has its own copy of the configuration; the keys it changes come back.
    auto job = [settings, options,
                start_config = window().settings().config()](UpdateReporter &reporter) {
        QJsonObject config = start_config;
        EngineUpdater updater(reporter, settings, options);
        QJsonObject changes;
        if (updater.update_engines(config)) {
            for (const QString &key : kEngineConfigKeys)
                changes.insert(key, config.value(key));
        }
        return changes;
    };
    auto *worker = new UpdateWorker(*this, flags, std::move(job));
    m_engineUpdateWorker = worker;
    connect(worker, &UpdateWorker::config_changed, this, &AppUpdate::applyConfigChanges);
    connect(worker, &QThread::finished, this,
            [this, guard = QPointer<UpdateWorker>(worker)] { finishUpdateWorker(guard); });
    emit engine_update_running_changed(true);
    worker->start();
}

void AppUpdate::applyConfigChanges(const QJsonObject &changes)
{
    if (m_stopped)
        return;
    // The worker saved these keys already; the window's own dictionary takes them too, so that
    // its next save keeps them.
    Settings &settings = window().settings();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        settings.set(it.key(), it.value());
    window()._save_config_change();
}

void AppUpdate::finishUpdateWorker(UpdateWorker *worker)
{
    // Null when it was stopped and the reaper has deleted it already.
    if (!worker)
        return;
    // A progress dialog the worker left open goes with it.
    if (QPointer<QProgressDialog> dialog = m_progressDialogs.take(worker->flags().get()))
        dialog->deleteLater();
    if (worker == m_engineUpdateWorker) {
        m_engineUpdateWorker = nullptr;
        emit engine_update_running_changed(false);
    } else if (worker == m_appUpdateWorker) {
        m_appUpdateWorker = nullptr;
    }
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
    auto *worker = new UpdateWorker(*this, flags, [settings, options](UpdateReporter &reporter) {
        AppUpdater updater(reporter, settings, options);
        updater.check_for_updates();
        return QJsonObject();
    });
    m_appUpdateWorker = worker;
    connect(worker, &QThread::finished, this,
            [this, guard = QPointer<UpdateWorker>(worker)] { finishUpdateWorker(guard); });
    worker->start();
}

void AppUpdate::start_startup_update_checks()
{
    if (m_stopped || m_startupCheck)
        return;
    m_startupCheck = new StartupUpdateCheck(updateSettings(), this);
    connect(m_startupCheck, &StartupUpdateCheck::result_ready, this,
            &AppUpdate::_handle_startup_update_result, Qt::QueuedConnection);
    m_startupCheck->start_startup_update_checks(window().settings().config());
}

void AppUpdate::_handle_startup_update_result(const QVariantMap &result)
{
    const StartupNotice notice = describe_startup_update_result(result);
    if (!notice.show || m_stopped)
        return;
    auto *box = new QMessageBox(QMessageBox::Information, notice.title, notice.text,
                                QMessageBox::Ok, &window());
    box->setObjectName(QStringLiteral("startup_update_notice"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    window().app_dialogs()._apply_dark_title_bar_to_dialog(box);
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
    if (m_stopped) {
        answer->give(false);
        return;
    }
    const QMessageBox::Icon icon = kind == BoxKind::Information ? QMessageBox::Information
                                   : kind == BoxKind::Warning   ? QMessageBox::Warning
                                                                : QMessageBox::Question;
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
    connect(box, &QObject::destroyed, this, [answer] { answer->give(false); });
    window().app_dialogs()._apply_dark_title_bar_to_dialog(box);
    box->open();
}

void AppUpdate::_progress_begin(const std::shared_ptr<UpdateRunFlags> &flags, const QString &title,
                                const QString &text)
{
    if (m_stopped)
        return;
    if (QPointer<QProgressDialog> old = m_progressDialogs.take(flags.get()))
        old->deleteLater();
    auto *dialog = new QProgressDialog(text, QStringLiteral("Cancel"), 0, 100, &window());
    dialog->setObjectName(QStringLiteral("update_progress_dialog"));
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    // The worker reads the flag after every downloaded block.
    connect(dialog, &QProgressDialog::canceled, this,
            [flags] { flags->cancel_pressed.store(true); });
    window().app_dialogs()._apply_dark_title_bar_to_dialog(dialog);
    m_progressDialogs.insert(flags.get(), dialog);
    dialog->show();
    if (auto *bar = dialog->findChild<QProgressBar *>())
        bar->setValue(0);
}

void AppUpdate::_progress_update(const UpdateRunFlags *flags, int percent, const QString &label)
{
    QProgressDialog *dialog = m_progressDialogs.value(flags);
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
    if (QPointer<QProgressDialog> dialog = m_progressDialogs.take(flags)) {
        dialog->hide();
        dialog->deleteLater();
    }
}

void AppUpdate::_open_folder(const QString &path)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        qCWarning(lcAppUpdate).noquote() << QStringLiteral("Could not open the folder ") + path;
}

void AppUpdate::_quit_application()
{
    window().close();
    QCoreApplication::quit();
}
