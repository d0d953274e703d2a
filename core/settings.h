#pragma once

#include "core/utils/config_store.h"

#include <QObject>
#include <QString>

// The application's settings as the window and its features use them: one typed facade over the
// configuration dictionary, whose keys, kinds and defaults come from the one key table of the
// configuration store. Each setting has this one owner; features read it here and hear of
// changes through changed(). GUI thread only; worker threads read the store itself.
class Settings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Settings)

public:
    // Starts with the key table's defaults.
    explicit Settings(QObject *parent = nullptr);

    // The whole dictionary, as saved.
    const Config &config() const { return m_config; }
    // Takes over a whole dictionary (the start-up hand-over, a reload); changed() for every key
    // whose value differs.
    void replace(const Config &config);

    QJsonValue value(const QString &key) const { return m_config.value(key); }
    // Typed reads; a missing value or one of the wrong kind gives the key table's default.
    bool flag(const QString &key) const;
    int whole_number(const QString &key) const;
    QString text(const QString &key) const;

    // Changes one value in memory; changed() when it differs. True when it differed.
    bool set(const QString &key, const QJsonValue &value);
    // Writes the whole dictionary to the configuration file. False (and logged, with the reason
    // in *error) when the file could not be written.
    bool save(QString *error = nullptr);

    // The settings several features share.
    int max_concurrent_downloads() const; // 1..5
    bool monitor_clipboard() const;
    bool auto_add_clipboard() const;
    QString output_folder() const;
    QString theme() const;
    int font_size() const; // as configured, not clamped

signals:
    void changed(const QString &key);

private:
    Config m_config;
    const Config m_defaults;
};
