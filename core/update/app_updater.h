#pragma once

#include "core/update/package_utils.h"
#include "core/update/update_settings.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

class UpdateReporter;

// Smallest application package accepted.
inline constexpr qint64 kMinAppPackageBytes = 1048576;

// What the Windows hand-over found in the update folder.
struct UpdatePayload
{
    QString msi;        // the installer package, or empty
    QString executable; // a "tolbrin.exe", or empty
};
// Searches the folder tree: the first ".msi", replaced by a later one whose name holds "tolbrin";
// a file named "tolbrin.exe" (any letter case) is the new executable.
UpdatePayload find_update_payload(const QString &update_dir);

// "update_tolbrin.bat": waits, ends the running program, moves the new executable over it and
// starts it (lines joined by CRLF). Empty with *error when a path holds a character the script
// cannot carry safely (double quote, percent sign, line break).
QString build_windows_update_script(const QString &current_executable,
                                    const QString &new_executable, QString *error = nullptr);

// The manual "Check for Updates" action and the download, verification, unpacking and hand-over
// behind it. Runs on the calling thread (the interface thread); one check at a time.
class AppUpdater final
{
public:
    struct Options
    {
        QString current_version;    // empty: APP_VERSION
        QString temp_dir;           // empty: the system's temporary folder
        QString current_executable; // empty: this program's file
        int packaged{-1};           // 1/0: packaged application or not; -1: ask PathManager
        // Starts a program on its own (msiexec.exe, cmd.exe); default QProcess::startDetached.
        std::function<bool(const QString &program, const QStringList &arguments)> start_detached;
        // Where the package download stops when the manifest gives no "size".
        qint64 max_package_bytes{kMaxPackageBytes};
    };

    AppUpdater(UpdateReporter &reporter, UpdateSettings settings);
    AppUpdater(UpdateReporter &reporter, UpdateSettings settings, Options options);

    // The manual check: manifest, package lookup, version comparison, question, install.
    void check_for_updates();
    // Download, size floor, digest, a new private update folder "tolbrin_update_<version>-XXXXXX",
    // unpack or copy, hand-over. True when the hand-over ran without error.
    bool download_and_install_update(const QString &new_version, const QJsonObject &package_info);
    // Hand-over by platform: the installer, the update script, or the folder to open.
    bool perform_update_installation(const QString &update_dir);

    static bool is_check_running();
    // Name pattern of the update folders of a version under the given temporary folder (the
    // X's are replaced by a fresh random part).
    static QString update_dir_template(const QString &temp_dir, const QString &version);

private:
    QString currentVersion() const;
    QString tempRoot() const;
    bool startDetached(const QString &program, const QStringList &arguments);

    UpdateReporter &m_reporter;
    UpdateSettings m_settings;
    Options m_options;
};
