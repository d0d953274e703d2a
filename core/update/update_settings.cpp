/*
 * Collects the manifest address and token from a KEY=value file and then from the process
 * environment, which takes precedence. A missing or unreadable file is no error: the defaults stay
 * and the environment is still consulted.
 */
#include "core/update/update_settings.h"

#include "core/path_manager.h"
#include "core/update/manifest.h"

#include <QDir>
#include <QFile>

QString UpdateSettings::effective_platform_key() const
{
    return platform_key.isEmpty() ? get_platform_key() : platform_key;
}

UpdateSettings load_update_settings_from(const QString &settings_file,
                                         const QProcessEnvironment &environment)
{
    UpdateSettings settings;
    QFile file(settings_file);
    if (!settings_file.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &raw : lines) {
            const QByteArray line = raw.trimmed();
            if (line.isEmpty() || line.startsWith('#') || line.startsWith(';'))
                continue;
            // Only the first "=" separates, so a value may contain more of them: "KEY=a=b" gives
            // "a=b". Lines without one, or with nothing before it, are ignored.
            const int equals = line.indexOf('=');
            if (equals <= 0)
                continue;
            const QByteArray key = line.left(equals).trimmed();
            QString value = QString::fromUtf8(line.mid(equals + 1).trimmed());
            // The length check keeps a lone quote character from counting as both the opening and
            // the closing one.
            if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
                value = value.mid(1, value.size() - 2);
            if (key == "UPDATE_MANIFEST_URL")
                settings.manifest_url = value;
            else if (key == "UPDATE_MANIFEST_TOKEN")
                settings.manifest_token = value;
        }
    }
    // A blank variable counts as unset, so it cannot clear a value from the file.
    const QString url = environment.value(QStringLiteral("UPDATE_MANIFEST_URL")).trimmed();
    if (!url.isEmpty())
        settings.manifest_url = url;
    const QString token = environment.value(QStringLiteral("UPDATE_MANIFEST_TOKEN")).trimmed();
    if (!token.isEmpty())
        settings.manifest_token = token;
    return settings;
}

UpdateSettings load_update_settings()
{
    return load_update_settings_from(
            QDir(PathManager::app_root()).filePath(UPDATE_SETTINGS_FILE_NAME),
            QProcessEnvironment::systemEnvironment());
}
