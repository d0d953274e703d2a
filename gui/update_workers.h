#pragma once

#include "core/update/engine_releases.h"
#include "core/update/engine_updater.h"
#include "core/update/update_reporter.h"

#include <QJsonObject>
#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class AppUpdate;

// What one running update shares with the window: the reasons to stop.
struct UpdateRunFlags
{
    std::atomic_bool stop{false};           // the window closes: stop at the next safe point
    std::atomic_bool cancel_pressed{false}; // Cancel of the progress dialog
};

// The answer to a message box shown for a worker. The worker waits for it; the interface thread
// gives it once, when the box is answered or destroyed.
class PendingAnswer final
{
public:
    void give(bool yes);
    // Blocks until the answer is given; false as soon as stop is raised instead.
    bool wait(const std::atomic_bool &stop);

private:
    QSemaphore m_ready;
    std::atomic_bool m_given{false};
    std::atomic_bool m_yes{false};
};

// The update machinery's reporter for a worker thread: everything it shows is handed to the
// interface thread by queued calls, questions wait there for the user's answer, and Cancel is
// read from the run's flags. Used on the worker thread only; touches no widget.
class GuiUpdateReporter final : public UpdateReporter
{
public:
    // Made on the interface thread, before the worker starts.
    GuiUpdateReporter(AppUpdate &module, std::shared_ptr<UpdateRunFlags> flags);

    void show_message(const QString &message, const QString &kind) override;
    void show_information(const QString &title, const QString &text) override;
    bool ask_yes_no(const QString &title, const QString &text, QuestionIcon icon) override;
    void progress_begin(const QString &title, const QString &text) override;
    void progress_update(int percent, const QString &label) override;
    bool progress_cancelled() override;
    void progress_end() override;
    void open_folder(const QString &path) override;
    void refresh_engine_status() override;
    void quit_application() override;

private:
    // Runs call on the interface thread, unless the module is gone by then.
    void post(std::function<void(AppUpdate &)> call) const;

    QPointer<AppUpdate> m_module;
    std::shared_ptr<UpdateRunFlags> m_flags;
};

// The engine check's path lookups and version reads (up to four child processes) off the
// interface thread. Reports once, by check_finished.
class EngineCheckWorker final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EngineCheckWorker)

public:
    explicit EngineCheckWorker(QJsonObject config, QObject *parent = nullptr);
    ~EngineCheckWorker() override;

    // Cuts the version reads short; their child processes are ended.
    void cancel() { m_cancel.store(true); }

signals:
    void check_finished(const EngineStatusReport &report);

protected:
    void run() override;

private:
    const QJsonObject m_config;
    std::atomic_bool m_cancel{false};
};

// The daily look at yt-dlp's releases (a checksum file and a version read) off the interface
// thread. Reports once, by check_finished.
class ReleaseCheckWorker final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReleaseCheckWorker)

public:
    ReleaseCheckWorker(QJsonObject config, UpdateSettings settings, QString install_dir,
                       QObject *parent = nullptr);
    ~ReleaseCheckWorker() override;

    void cancel() { m_cancel.store(true); }

signals:
    void check_finished(const YtdlpReleaseCheck &check);

protected:
    void run() override;

private:
    const QJsonObject m_config;
    const UpdateSettings m_settings;
    const QString m_installDir;
    std::atomic_bool m_cancel{false};
};

// One update operation (engine update, application update check) on a thread of its own, talking
// to the user through a GuiUpdateReporter. The job returns the configuration keys it changed
// (empty when none), delivered by config_changed.
class UpdateWorker final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateWorker)

public:
    using Job = std::function<QJsonObject(UpdateReporter &reporter)>;

    UpdateWorker(AppUpdate &module, std::shared_ptr<UpdateRunFlags> flags, Job job,
                 QObject *parent = nullptr);
    ~UpdateWorker() override;

    const std::shared_ptr<UpdateRunFlags> &flags() const { return m_flags; }
    // Stops at the next safe point; a question waiting for its answer is answered "No".
    void cancel() { m_flags->stop.store(true); }

signals:
    void config_changed(const QJsonObject &changes);

protected:
    void run() override;

private:
    std::shared_ptr<UpdateRunFlags> m_flags;
    GuiUpdateReporter m_reporter;
    Job m_job;
};
