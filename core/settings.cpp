/*
 * Keeps the configuration dictionary in memory beside a fixed copy of the defaults, and answers
 * typed reads from the first with the second as fallback. replace() and set() alter only the copy
 * in memory and then emit changed(); save() is the separate step that hands the whole dictionary
 * to the store.
 */
#include "core/settings.h"

#include "core/config_manager.h"
#include "core/logging.h"

#include <algorithm>

namespace key {
const QString max_concurrent_downloads = QStringLiteral("max_concurrent_downloads");
const QString monitor_clipboard = QStringLiteral("monitor_clipboard");
const QString auto_add_clipboard = QStringLiteral("auto_add_clipboard");
const QString output_folder = QStringLiteral("default_output_dir");
const QString theme = QStringLiteral("theme");
const QString font_size = QStringLiteral("font_size");
} // namespace key

Settings::Settings(QObject *parent)
    : QObject(parent)
    , m_config(default_config())
    , m_defaults(default_config())
{
}

void Settings::replace(const Config &config)
{
    QStringList differing;
    for (auto it = config.begin(); it != config.end(); ++it) {
        if (m_config.value(it.key()) != it.value())
            differing << it.key();
    }
    // A key that the new dictionary drops is reported too, since typed reads of it now fall back
    // to the default.
    for (auto it = m_config.begin(); it != m_config.end(); ++it) {
        if (!config.contains(it.key()))
            differing << it.key();
    }
    // The new dictionary is in place before the first signal, so a slot that reads any other
    // setting already gets its new value.
    m_config = config;
    for (const QString &changedKey : std::as_const(differing))
        emit changed(changedKey);
}

bool Settings::flag(const QString &key) const
{
    return config_flag(m_config.value(key), m_defaults.value(key).toBool());
}

int Settings::whole_number(const QString &key) const
{
    return config_whole_number(m_config.value(key), m_defaults.value(key).toInt());
}

QString Settings::text(const QString &key) const
{
    const QJsonValue value = m_config.value(key);
    return value.isString() ? value.toString() : m_defaults.value(key).toString();
}

bool Settings::set(const QString &key, const QJsonValue &value)
{
    // An absent key counts as different whatever the value, so storing a value equal to the
    // default still inserts it and emits changed().
    if (m_config.contains(key) && m_config.value(key) == value)
        return false;
    m_config.insert(key, value);
    emit changed(key);
    return true;
}

bool Settings::save(QString *error)
{
    // Held as the English source text, so that the log can use it as it is and tr() can translate
    // it for the caller.
    const char *const unreachable =
            QT_TRANSLATE_NOOP("Settings", "the configuration store cannot be reached");
    QString reason;
    ConfigManager *store = get_config_manager();
    if (!store)
        reason = QString::fromUtf8(unreachable);
    else if (store->save_config(m_config, &reason))
        return true;
    qCWarning(lcSettings).noquote() << QStringLiteral("Error saving configuration: ") + reason;
    // Logged in English, told in the user's language (the store's reasons as it gives them).
    if (error)
        *error = store ? reason : tr(unreachable);
    return false;
}

int Settings::max_concurrent_downloads() const
{
    // Only the read is limited: a stored 0 gives 1 and a stored 12 gives 5, while the dictionary
    // keeps what was set.
    return std::clamp(whole_number(key::max_concurrent_downloads), 1, 5);
}

bool Settings::monitor_clipboard() const
{
    return flag(key::monitor_clipboard);
}

bool Settings::auto_add_clipboard() const
{
    return flag(key::auto_add_clipboard);
}

QString Settings::output_folder() const
{
    return text(key::output_folder);
}

QString Settings::theme() const
{
    return text(key::theme);
}

int Settings::font_size() const
{
    return whole_number(key::font_size);
}
