/*
 * Runs update work on threads of its own and carries its messages and questions to the interface
 * thread. UpdateWorker hands its job a GuiUpdateReporter, whose methods queue calls on AppUpdate
 * through post(). A question blocks the worker on a PendingAnswer until the interface gives an
 * answer or the run's stop flag is set. The flags are shared by worker, reporter and queued calls.
 * The two check workers are simpler: each makes one check and emits the result, with a caught
 * exception turned into its error text.
 */
#include "gui/update_workers.h"

#include "core/logging.h"
#include "gui/app_update.h"

#include <QCoreApplication>

#include <exception>

namespace {

// Logged as it is, shown translated.
const char *const kUnexpectedFailure = QT_TRANSLATE_NOOP("EngineCheckWorker", "unexpected failure");

} // namespace

void PendingAnswer::give(bool yes)
{
    // Only the first answer counts, and the semaphore is released once: after give(true), a later
    // give(false) changes nothing.
    if (m_given.exchange(true))
        return;
    // Stored before the release, so a worker that gets past the semaphore reads the answer and not
    // the initial value.
    m_yes.store(yes);
    m_ready.release();
}

bool PendingAnswer::wait(const std::atomic_bool &stop)
{
    // The window may close while the box is up: the answer is then never given, and the worker
    // must still end, so the stop flag is looked at between short waits.
    while (!m_ready.tryAcquire(1, 50)) {
        // Reached only after a 50 ms try has failed, so an answer already given wins over a stop.
        // A stop counts as no.
        if (stop.load())
            return false;
    }
    return m_yes.load();
}

GuiUpdateReporter::GuiUpdateReporter(AppUpdate &module, std::shared_ptr<UpdateRunFlags> flags)
    : m_module(&module)
    , m_flags(std::move(flags))
{
}

void GuiUpdateReporter::post(std::function<void(AppUpdate &)> call) const
{
    // Queued through the application object, which outlives every window: the call is dropped
    // on the interface thread when the module has gone meanwhile.
    QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [module = m_module, call = std::move(call)] {
                if (module)
                    call(*module);
            },
            Qt::QueuedConnection);
}

void GuiUpdateReporter::show_message(const QString &message, const QString &kind)
{
    post([message, kind](AppUpdate &module) { module._show_update_message(message, kind); });
}

void GuiUpdateReporter::show_information(const QString &title, const QString &text)
{
    // Shared because either side may finish last: after a stop the worker returns while the box
    // can still be up and give its answer later.
    auto answer = std::make_shared<PendingAnswer>();
    post([title, text, answer](AppUpdate &module) {
        module._show_update_box(AppUpdate::BoxKind::Information, title, text, answer);
    });
    // The result does not matter here; the wait holds the worker until the box is answered or the
    // run is stopped.
    answer->wait(m_flags->stop);
}

bool GuiUpdateReporter::ask_yes_no(const QString &title, const QString &text, QuestionIcon icon)
{
    auto answer = std::make_shared<PendingAnswer>();
    const AppUpdate::BoxKind kind = icon == QuestionIcon::Warning ? AppUpdate::BoxKind::Warning
                                                                  : AppUpdate::BoxKind::Question;
    post([kind, title, text, answer](AppUpdate &module) {
        module._show_update_box(kind, title, text, answer);
    });
    return answer->wait(m_flags->stop);
}

void GuiUpdateReporter::progress_begin(const QString &title, const QString &text)
{
    // Cleared on the worker's side, before the call is queued. Cleared in the queued call, a press
    // left from an earlier progress could still be seen by the job's next progress_cancelled().
    m_flags->cancel_pressed.store(false);
    post([title, text, flags = m_flags](AppUpdate &module) {
        module._progress_begin(flags, title, text);
    });
}

void GuiUpdateReporter::progress_update(int percent, const QString &label)
{
    post([percent, label, flags = m_flags](AppUpdate &module) {
        // The module gets a plain pointer that tells it which run is reporting; the captured
        // shared pointer keeps the flags alive during the call.
        module._progress_update(flags.get(), percent, label);
    });
}

bool GuiUpdateReporter::progress_cancelled()
{
    // Polled by the job: stopping the whole run counts as a cancel, just like the button.
    return m_flags->stop.load() || m_flags->cancel_pressed.load();
}

void GuiUpdateReporter::progress_end()
{
    post([flags = m_flags](AppUpdate &module) { module._progress_end(flags.get()); });
}

void GuiUpdateReporter::open_folder(const QString &path)
{
    post([path](AppUpdate &module) { module._open_folder(path); });
}

void GuiUpdateReporter::refresh_engine_status()
{
    post([](AppUpdate &module) { module.check_engine_status(false); });
}

void GuiUpdateReporter::quit_application()
{
    post([](AppUpdate &module) { module._quit_application(); });
}

// ---------------------------------------------------------------------------------------------

EngineCheckWorker::EngineCheckWorker(QJsonObject config, QObject *parent)
    : QThread(parent)
    , m_config(std::move(config))
{
    setObjectName(QStringLiteral("TolbrinEngineCheck"));
}

EngineCheckWorker::~EngineCheckWorker() = default;

void EngineCheckWorker::run()
{
    EngineStatusReport report;
    bool unexpected = false;
    try {
        report = check_engine_status(m_config, &m_cancel);
    } catch (const std::exception &error) {
        report = {};
        report.error = QString::fromLocal8Bit(error.what());
    } catch (...) {
        report = {};
        // Kept in English for the log line below; the translated text replaces it only after
        // logging.
        report.error = QString::fromUtf8(kUnexpectedFailure);
        unexpected = true;
    }
    // Covers errors the check returned itself as well as caught exceptions. Both get the same
    // summary and details, while report.error keeps the cause.
    if (!report.error.isEmpty()) {
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("Error checking engines: ") + report.error;
        if (unexpected)
            report.error = tr(kUnexpectedFailure);
        report.summary = tr("❌ Error checking engines");
        report.details = tr("The engine check could not be completed.");
    }
    // Sent after success and failure alike, so a receiver tells them apart by report.error.
    emit check_finished(report);
}

ReleaseCheckWorker::ReleaseCheckWorker(QJsonObject config, UpdateSettings settings,
                                       QString install_dir, QObject *parent)
    : QThread(parent)
    , m_config(std::move(config))
    , m_settings(std::move(settings))
    , m_installDir(std::move(install_dir))
{
    setObjectName(QStringLiteral("TolbrinReleaseCheck"));
}

ReleaseCheckWorker::~ReleaseCheckWorker() = default;

void ReleaseCheckWorker::run()
{
    YtdlpReleaseCheck check;
    try {
        check = check_ytdlp_release(m_config, m_settings, m_installDir, &m_cancel);
    } catch (const std::exception &error) {
        // The receiver gets an empty check carrying only the error text.
        check = {};
        check.error = QString::fromLocal8Bit(error.what());
    }
    emit check_finished(check);
}

// m_flags copies the shared pointer and m_reporter then takes it by move. Members are initialised
// in the order of their declaration, not of this list, so m_flags has to be declared ahead of
// m_reporter.
UpdateWorker::UpdateWorker(AppUpdate &module, std::shared_ptr<UpdateRunFlags> flags, Job job,
                           QObject *parent)
    : QThread(parent)
    , m_flags(flags)
    , m_reporter(module, std::move(flags))
    , m_job(std::move(job))
{
    setObjectName(QStringLiteral("TolbrinUpdate"));
}

UpdateWorker::~UpdateWorker() = default;

void UpdateWorker::run()
{
    // Stays empty when the job throws, so a failed update emits no config_changed. The worker does
    // not apply the changes itself but hands them on by signal.
    QJsonObject changes;
    try {
        changes = m_job(m_reporter);
    } catch (const std::exception &error) {
        const QString why = QString::fromLocal8Bit(error.what());
        qCCritical(lcAppUpdate).noquote() << QStringLiteral("Error in the update: ") + why;
        // Goes through the reporter because this is still the worker's thread; the message is
        // queued to the interface.
        m_reporter.show_message(tr("❌ Update failed: %1").arg(why), update_message_kind::error);
    }
    if (!changes.isEmpty())
        emit config_changed(changes);
}
