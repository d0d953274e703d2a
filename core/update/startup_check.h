#pragma once

#include "core/update/update_settings.h"

#include <QJsonObject>
#include <QThread>
#include <QVariantMap>

#include <atomic>

// The result dictionary of the start-up check:
//   "app_update" (bool), "engine_update" (bool), "current_app_version", "latest_app_version",
//   "latest_engine_bundle", "error" (text; when set nothing is shown).
QVariantMap initial_startup_update_result(const QString &current_version);

// The check itself, synchronous: silent manifest fetch, application and engine parts as the two
// switches ask. Safe on any thread; touches no widget. cancel, when set, stops it early.
QVariantMap run_startup_update_check(const QJsonObject &config, const UpdateSettings &settings,
                                     const QString &current_version,
                                     const std::atomic_bool *cancel = nullptr);

// What the start-up notice shows for a result.
struct StartupNotice
{
    bool show{false};
    QString title; // "Tolbrin Updates Available"
    QString text;
};
// Logs the outcome (warning on error, "No startup updates are available") and builds the box.
StartupNotice describe_startup_update_result(const QVariantMap &result);

// Runs the start-up check once on a thread of its own named "TolbrinStartupUpdateCheck" and
// reports the result with result_ready (emitted on that thread: receivers connect queued). Ended
// like every worker: cancel(), then kept by the owner's reaper until its thread has ended.
class StartupUpdateCheck final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartupUpdateCheck)

public:
    explicit StartupUpdateCheck(UpdateSettings settings, QObject *parent = nullptr);

    // Starts the check unless it ran already or both switches ("check_for_updates",
    // "auto_update_engines", true when missing) are off. True when the thread was started.
    bool start_startup_update_checks(const QJsonObject &config);
    bool started() const { return m_started; }

    // Version compared against (tests); empty: APP_VERSION.
    void set_current_version(const QString &version) { m_currentVersion = version; }

    // Returns at once: the check stops at its next step, and no result is reported after it.
    void cancel() { m_cancel.store(true); }

signals:
    void result_ready(const QVariantMap &result);

protected:
    void run() override;

private:
    const UpdateSettings m_settings;
    QString m_currentVersion;
    QJsonObject m_config; // written before the thread starts
    bool m_started{false};
    std::atomic_bool m_cancel{false};
};
