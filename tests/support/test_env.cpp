/*
 * Redirects the process environment to a temporary home and answers where the program's folders
 * and the test's inputs are. The paths are read from environment variables on each call, so they
 * follow later changes, except those of a TestHome, which stay with its own folder.
 */
#include "support/test_env.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

TestHome::TestHome()
    : m_dir(QDir::tempPath() + QStringLiteral("/tolbrin-test-XXXXXX"))
{
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/.cache")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + QStringLiteral("/runtime")));
    QDir().mkpath(m_dir.path() + QStringLiteral("/runtime"));
    // The XDG rules require the runtime folder to be accessible to its owner alone, and Qt checks
    // this when it looks the folder up.
    QFile::setPermissions(m_dir.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // No test reaches the desktop session of the person running it (its notifications): the
    // session bus is one where nothing listens unless a test starts a bus of its own there.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            "unix:path=" + QFile::encodeName(m_dir.path() + QStringLiteral("/runtime/bus")));
}

namespace {
const QString kDataFolder =
        QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter");
} // namespace

QString TestHome::data_dir() const
{
    return m_dir.path() + kDataFolder;
}

// Follows HOME as it is now, so it differs from TestHome::data_dir() once a test points HOME
// elsewhere.
QString home_data_dir()
{
    return qEnvironmentVariable("HOME") + kDataFolder;
}

// This and the next three functions return an empty string when their variable is unset.
QString build_dir()
{
    return qEnvironmentVariable("TOLBRIN_BUILD_DIR");
}
QString source_dir()
{
    return qEnvironmentVariable("TOLBRIN_SOURCE_DIR");
}
QString fixtures_dir()
{
    return qEnvironmentVariable("TOLBRIN_FIXTURES");
}
QString fake_engine_path()
{
    return qEnvironmentVariable("TOLBRIN_FAKE_ENGINE");
}

bool set_file_age(const QString &path, qint64 age_seconds)
{
    const qint64 when = QDateTime::currentSecsSinceEpoch() - age_seconds;
    // The first element is the access time, the second the modification time. At second 1700003600
    // an age of 3600 sets both to 1700000000; a negative age gives a time in the future.
    const struct timespec times[2] = {{time_t(when), 0}, {time_t(when), 0}};
    // Flags of 0 follow a symbolic link, so its target's times change. A missing file gives false.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}
