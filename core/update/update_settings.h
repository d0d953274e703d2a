#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QString>

// Network time-out of every manifest request and package download, for connecting and for each
// read.
inline constexpr int UPDATE_TIMEOUT_SECONDS = 15;

// Where the updater looks and how it talks to the update server. The manifest address and its
// access token are settings of the installation, never of the user's configuration: they come
// from "tolbrin_update.ini" beside the program or from the environment variables of the same
// names, and they are never logged, shown or written by Tolbrin.
struct UpdateSettings
{
    QString manifest_url;   // UPDATE_MANIFEST_URL; must be https
    QString manifest_token; // UPDATE_MANIFEST_TOKEN; sent to the manifest endpoint only
    int timeout_ms{UPDATE_TIMEOUT_SECONDS * 1000};
    // Trusted in addition to the system's roots (tests hand in their throw-away CA here).
    QList<QSslCertificate> extra_ca_certificates;
    // Platform key to use instead of this machine's (empty: get_platform_key()).
    QString platform_key;

    QString effective_platform_key() const;
};

// The settings file beside the program.
inline const QString UPDATE_SETTINGS_FILE_NAME = QStringLiteral("tolbrin_update.ini");

// Reads "KEY=VALUE" lines of the settings file (blank lines and lines starting with "#" or ";"
// are skipped); a non-empty environment variable of the same name wins over the file.
UpdateSettings load_update_settings_from(const QString &settings_file,
                                         const QProcessEnvironment &environment);
// The settings of this installation: the file beside the executable and the process environment.
UpdateSettings load_update_settings();
