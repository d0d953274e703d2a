#pragma once

#include "core/update/update_settings.h"
#include "support/test_http_server.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// GitHub's release downloads of yt-dlp and Deno, on 127.0.0.1 over HTTPS with a throw-away CA.
// The release host answers "/<owner>/<repo>/releases/latest/download/<file>" with a redirect to
// "/<owner>/<repo>/releases/download/<version>/<file>" on the download host, which serves the
// files of the release. With asset storage on, that address is on the release host too and
// redirects once more to an address on the download host that names no version, as GitHub's own
// asset storage does. A plain-HTTP copy of the download host serves the same files, for
// redirects away from https.
class ReleaseHost final
{
public:
    enum class Project { Ytdlp, Deno };

    ReleaseHost();
    ~ReleaseHost();
    ReleaseHost(const ReleaseHost &) = delete;
    ReleaseHost &operator=(const ReleaseHost &) = delete;

    bool start();

    // Update settings that trust the hosts' CA.
    UpdateSettings settings() const;
    // ".../<owner>/<repo>/releases/latest/download", for "ytdlp_release_url" and
    // "deno_release_url".
    QString release_url(Project project) const;
    // Configuration keys that take the engines from this host's releases.
    QJsonObject config() const;

    // Makes version the latest release of yt-dlp: the file "yt-dlp" and a "SHA2-256SUMS" holding
    // its line among the lines of the other release files, as yt-dlp publishes it.
    void publish_ytdlp(const QString &version, const QByteArray &zipapp);
    // Makes version ("v2.6.1") the latest release of Deno: the zip and its ".sha256sum".
    void publish_deno(const QString &version, const QByteArray &zip);

    // What the latest release serves as file (a changed file, a cut, a missing one).
    void set_file(Project project, const QString &file, const TestHttpServer::Response &response);
    void set_file(Project project, const QString &file, const QByteArray &body);
    void remove_file(Project project, const QString &file);
    // "latest/download/<file>" redirects to location instead of the release.
    void redirect_latest(Project project, const QString &file, const QString &location);
    // The file of the latest release on the plain-HTTP copy of the download host.
    QString plain_http_url(Project project, const QString &file) const;
    void set_asset_storage(bool on);

    QString latest_version(Project project) const;
    // Bodies of file sent so far (over either scheme, any release).
    int served(Project project, const QString &file) const;

    TestHttpServer &release_server() { return *m_release; }
    TestHttpServer &download_server() { return *m_download; }

private:
    struct State;
    void serveDownloadPath(const QByteArray &path);

    QTemporaryDir m_certDir;
    TestCertificates m_certs;
    std::unique_ptr<TestHttpServer> m_release;
    std::unique_ptr<TestHttpServer> m_download;
    std::unique_ptr<TestHttpServer> m_plain;
    std::shared_ptr<State> m_state;
};

// Deno's release file for linux_x64.
inline const QString kDenoLinuxZip = QStringLiteral("deno-x86_64-unknown-linux-gnu.zip");

// yt-dlp as its project ships it for any system with Python (a zipapp with a "python3" #! line),
// made from the yt_dlp package of the system's Python with its version set to version. Checks
// that the file runs and prints version. Empty and *error on failure.
QByteArray build_ytdlp_zipapp(const QString &version, const QString &work_dir, QString *error);

// Stands in for Deno, which cannot run here: a script that answers --version with
// "deno <version> (stable, release, x86_64-unknown-linux-gnu)" and two more lines, as Deno does.
QByteArray deno_program(const QString &version);
// A Deno release zip holding, as the real one, the single program "deno".
QByteArray deno_release_zip(const QString &version);
