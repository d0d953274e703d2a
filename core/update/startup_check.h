#pragma once

#include "core/update/update_settings.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <memory>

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

// Carries a result from the worker thread; lives on, and is deleted on, the receiver's thread.
class StartupResultRelay final : public QObject
{
    Q_OBJECT
signals:
    void delivered(const QVariantMap &result);
};

// Runs the start-up check once on a background thread named "TolbrinStartupUpdateCheck" and hands
// the result back with result_ready, delivered queued on this object's thread. Destroying this
// object drops a result still under way (the thread ends by itself and is not waited for).
class StartupUpdateCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartupUpdateCheck)

public:
    explicit StartupUpdateCheck(UpdateSettings settings, QObject *parent = nullptr);
    ~StartupUpdateCheck() override;

    // Starts the check unless it ran already or both switches ("check_for_updates",
    // "auto_update_engines", true when missing) are off. True when a thread was started.
    bool start_startup_update_checks(const QJsonObject &config);
    bool started() const { return m_started; }

    // Version compared against (tests); empty: APP_VERSION.
    void set_current_version(const QString &version) { m_currentVersion = version; }

signals:
    void result_ready(const QVariantMap &result);

private:
    UpdateSettings m_settings;
    QString m_currentVersion;
    bool m_started{false};
    std::shared_ptr<std::atomic_bool> m_cancel;
};
