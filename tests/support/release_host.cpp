/*
 * Runs three loopback servers that imitate a release site: a TLS release host that answers with
 * redirects, a TLS download host that sends the bodies, and a plain-HTTP twin of the latter.
 * start() makes the certificates and learns the ports; the publish functions then set a version
 * and store its files through set_file(), which also registers the routes. Route handlers run in
 * the server threads and share State, guarded by its mutex, with the calling thread. The free
 * functions at the end build what gets published.
 */
#include "support/release_host.h"

#include "core/process_runner.h"
#include "support/update_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QUrl>

namespace {

const QByteArray kYtdlpRepo = "/yt-dlp/yt-dlp";
const QByteArray kDenoRepo = "/denoland/deno";

// The server looks routes up by the path as the client sent it, still percent-encoded, so routes
// and redirects are both built from this form. A '+' becomes "%2B", while a version such as
// 2025.01.02 passes unchanged.
QByteArray encoded(const QString &segment)
{
    return QUrl::toPercentEncoding(segment);
}

TestHttpServer::Response redirect(const QString &location)
{
    TestHttpServer::Response response;
    response.status = 302;
    response.content_type = "text/html";
    response.headers.append({QByteArray("Location"), location.toUtf8()});
    return response;
}

TestHttpServer::Response missing()
{
    TestHttpServer::Response response;
    response.status = 404;
    response.content_type = "text/plain";
    response.body = "Not Found";
    return response;
}

} // namespace

// The host owns this through a shared_ptr while the route handlers keep weak_ptrs, so a request
// that arrives during teardown gets a 404 instead of reading freed data. The arrays are indexed by
// int(Project), 0 for yt-dlp and 1 for Deno, so repo must keep the order of the enum.
struct ReleaseHost::State
{
    struct Asset
    {
        int project{0};
        QString file;
        TestHttpServer::Response response;
        bool present{true};
    };

    mutable QMutex mutex;
    QByteArray repo[2]{kYtdlpRepo, kDenoRepo};
    QString version[2];
    // Overrides from redirect_latest(), by file name. A file without an entry follows the current
    // version.
    QHash<QString, QString> latestLocation[2];
    // By "/<owner>/<repo>/releases/download/<version>/<file>".
    QHash<QByteArray, Asset> assets;
    // By the asset storage's own path.
    QHash<QByteArray, QByteArray> storage;
    QHash<QString, int> served[2];
    bool assetStorage{false};
    QString releaseBase;
    QString downloadBase;
    QString plainBase;

    // Reads version without locking, so the caller must hold mutex. Version 2025.01.02 and file
    // yt-dlp give "/yt-dlp/yt-dlp/releases/download/2025.01.02/yt-dlp".
    QByteArray versionPath(int project, const QString &file) const
    {
        return repo[project] + "/releases/download/" + encoded(version[project]) + '/' +
               encoded(file);
    }
    // Takes 16 of the 40 hex digits of the path's SHA-1. The address stays the same for one
    // release file, changes with the version, and shows neither the version nor the file name.
    static QByteArray storagePath(const QByteArray &path)
    {
        return "/github-production-release-asset/" +
               QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16);
    }

    TestHttpServer::Response serve(const QByteArray &path)
    {
        QMutexLocker lock(&mutex);
        const auto it = assets.constFind(path);
        if (it == assets.cend() || !it->present)
            return missing();
        // Counts when the answer is made, before it is sent, so a transfer the client breaks off
        // still counts. An error status stored through set_file() does not.
        if (it->response.status >= 200 && it->response.status < 300)
            ++served[it->project][it->file];
        return it->response;
    }
};

ReleaseHost::ReleaseHost()
    : m_release(std::make_unique<TestHttpServer>())
    , m_download(std::make_unique<TestHttpServer>())
    , m_plain(std::make_unique<TestHttpServer>())
    , m_state(std::make_shared<State>())
{
}

ReleaseHost::~ReleaseHost() = default;

bool ReleaseHost::start()
{
    m_certs = make_test_certificates(m_certDir.path());
    if (!m_certs.ok)
        return false;
    // TLS has to be set before start(), because the listener chooses its server class from it. The
    // server's own certificate goes first in the chain, then the CA.
    m_release->use_tls({m_certs.server, m_certs.ca}, m_certs.server_key);
    m_download->use_tls({m_certs.server, m_certs.ca}, m_certs.server_key);
    if (!m_release->start() || !m_download->start() || !m_plain->start())
        return false;
    // The ports exist only once the servers listen. The addresses are copied into State because
    // the handlers reach nothing else of this object.
    QMutexLocker lock(&m_state->mutex);
    m_state->releaseBase = m_release->base_url();
    m_state->downloadBase = m_download->base_url();
    m_state->plainBase = m_plain->base_url();
    return true;
}

// Call after start() has succeeded: the CA that these settings trust is made there.
UpdateSettings ReleaseHost::settings() const
{
    UpdateSettings s;
    s.extra_ca_certificates = {m_certs.ca};
    s.timeout_ms = 5000;
    s.platform_key = QStringLiteral("linux_x64");
    return s;
}

// The address contains the port, so it is usable only after start().
QString ReleaseHost::release_url(Project project) const
{
    return m_release->base_url() +
           QString::fromLatin1(project == Project::Ytdlp ? kYtdlpRepo : kDenoRepo) +
           QStringLiteral("/releases/latest/download");
}

QJsonObject ReleaseHost::config() const
{
    return QJsonObject{{QStringLiteral("engine_source"), QStringLiteral("releases")},
                       {QStringLiteral("ytdlp_channel"), QStringLiteral("stable")},
                       {QStringLiteral("ytdlp_release_url"), release_url(Project::Ytdlp)},
                       {QStringLiteral("deno_release_url"), release_url(Project::Deno)}};
}

void ReleaseHost::publish_ytdlp(const QString &version, const QByteArray &zipapp)
{
    {
        // The version comes first because set_file() builds its paths from it. The lock has its
        // own scope because set_file() takes the same non-recursive mutex and would deadlock.
        // Files of an earlier version keep their entries and routes.
        QMutexLocker lock(&m_state->mutex);
        m_state->version[int(Project::Ytdlp)] = version;
    }
    // The other files of a yt-dlp release come first and include names that begin with
    // "yt-dlp", so that only an exact match of the name finds the zipapp's line.
    QByteArray sums;
    // These names are listed but not stored, so a request for one gets a 404 unless a test sets
    // it. Their digests are made from name plus version, so they differ from each other and
    // between releases. Two spaces separate digest and name, as sha256sum writes them.
    for (const char *other : {"yt-dlp.tar.gz", "yt-dlp_linux", "yt-dlp_linux.zip"})
        sums += update_test::sha256Of(QByteArray(other) + version.toUtf8()).toLatin1() + "  " +
                other + '\n';
    sums += update_test::sha256Of(zipapp).toLatin1() + "  yt-dlp\n";
    for (const char *other : {"yt-dlp.exe", "yt-dlp_macos"})
        sums += update_test::sha256Of(QByteArray(other) + version.toUtf8()).toLatin1() + "  " +
                other + '\n';
    set_file(Project::Ytdlp, QStringLiteral("yt-dlp"), zipapp);
    TestHttpServer::Response sumsFile;
    sumsFile.body = sums;
    sumsFile.content_type = "text/plain";
    set_file(Project::Ytdlp, QStringLiteral("SHA2-256SUMS"), sumsFile);
}

void ReleaseHost::publish_deno(const QString &version, const QByteArray &zip)
{
    {
        // Same order and scope as in publish_ytdlp(): version first, lock released before
        // set_file().
        QMutexLocker lock(&m_state->mutex);
        m_state->version[int(Project::Deno)] = version;
    }
    set_file(Project::Deno, kDenoLinuxZip, zip);
    TestHttpServer::Response sumsFile;
    sumsFile.body = update_test::sha256Of(zip).toLatin1() + "  " + kDenoLinuxZip.toLatin1() + '\n';
    sumsFile.content_type = "text/plain";
    set_file(Project::Deno, kDenoLinuxZip + QStringLiteral(".sha256sum"), sumsFile);
}

// Stores the response under the current version's path, drops any override for the file, then
// registers the routes. A second call for the same file replaces the response, and since handlers
// look it up per request, the change shows at once.
void ReleaseHost::set_file(Project project, const QString &file,
                           const TestHttpServer::Response &response)
{
    QByteArray path;
    {
        QMutexLocker lock(&m_state->mutex);
        path = m_state->versionPath(int(project), file);
        m_state->assets.insert(path, State::Asset{int(project), file, response, true});
        m_state->latestLocation[int(project)].remove(file);
    }
    serveDownloadPath(path);
    const QByteArray latest = (project == Project::Ytdlp ? kYtdlpRepo : kDenoRepo) +
                              "/releases/latest/download/" + encoded(file);
    std::weak_ptr<State> weak = m_state;
    const int index = int(project);
    // The version is read when a request comes, not when the route is made. After 2025.01.01 and
    // then 2025.02.01 are published, the yt-dlp route leads to ".../2025.02.01/yt-dlp". A file not
    // set for the newer version redirects to a path that ends in a 404.
    m_release->route(latest, [weak, index, file](const TestHttpServer::Request &) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return missing();
        QMutexLocker lock(&state->mutex);
        const QString moved = state->latestLocation[index].value(file);
        if (!moved.isEmpty())
            return redirect(moved);
        if (state->version[index].isEmpty())
            return missing();
        const QString path = QString::fromLatin1(state->versionPath(index, file));
        // With asset storage on, the next hop stays on the release host, whose route for this path
        // redirects once more. Otherwise it goes straight to the download host.
        return redirect((state->assetStorage ? state->releaseBase : state->downloadBase) + path);
    });
}

void ReleaseHost::set_file(Project project, const QString &file, const QByteArray &body)
{
    TestHttpServer::Response response;
    response.body = body;
    set_file(project, file, response);
}

void ReleaseHost::remove_file(Project project, const QString &file)
{
    // Going through set_file() makes sure the routes exist, so the latest address still redirects
    // and the 404 comes from the host behind it. The entry is kept and marked absent.
    TestHttpServer::Response gone;
    set_file(project, file, gone);
    QMutexLocker lock(&m_state->mutex);
    m_state->assets[m_state->versionPath(int(project), file)].present = false;
}

// Needs an earlier set_file() for the same file, since that makes the route which reads this
// entry; a later set_file() removes it again. An empty location counts as no override.
void ReleaseHost::redirect_latest(Project project, const QString &file, const QString &location)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->latestLocation[int(project)].insert(file, location);
}

QString ReleaseHost::plain_http_url(Project project, const QString &file) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->plainBase + QString::fromLatin1(m_state->versionPath(int(project), file));
}

void ReleaseHost::set_asset_storage(bool on)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->assetStorage = on;
}

QString ReleaseHost::latest_version(Project project) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->version[int(project)];
}

// The count is kept by file name alone, so it adds up over versions, and both the TLS and the
// plain host reach it through State::serve(). A file never sent gives 0.
int ReleaseHost::served(Project project, const QString &file) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->served[int(project)].value(file);
}

void ReleaseHost::serveDownloadPath(const QByteArray &path)
{
    std::weak_ptr<State> weak = m_state;
    // Captures the release path even where it answers for the storage address, so both addresses
    // share one asset and one count.
    const auto direct = [weak, path](const TestHttpServer::Request &) {
        const std::shared_ptr<State> state = weak.lock();
        return state ? state->serve(path) : missing();
    };
    m_download->route(path, direct);
    m_plain->route(path, direct);

    // GitHub's layout: the release address on the release host, the body in the storage.
    const QByteArray stored = State::storagePath(path);
    // Registered whatever set_asset_storage() says; that flag just decides whether the latest
    // redirect leads here.
    m_release->route(path, [weak, path, stored](const TestHttpServer::Request &) {
        const std::shared_ptr<State> state = weak.lock();
        if (!state)
            return missing();
        QMutexLocker lock(&state->mutex);
        const QString file = state->assets.value(path).file;
        // The server cuts the path at '?' before it looks up a route, so this query does not keep
        // the storage route from matching.
        return redirect(
                state->downloadBase + QString::fromLatin1(stored) +
                QStringLiteral("?response-content-disposition=attachment%3B%20filename%3D") +
                QString::fromLatin1(encoded(file)));
    });
    m_download->route(stored, direct);
}

// Copies the package to a work tree, rewrites its version line, packs the tree and runs the result
// once. error must point to a string; it is written on failure and left alone on success.
QByteArray build_ytdlp_zipapp(const QString &version, const QString &work_dir, QString *error)
{
    const QString package = QStringLiteral("/usr/lib/python3/dist-packages/yt_dlp");
    if (!QFileInfo(package + QStringLiteral("/version.py")).isFile()) {
        *error = QStringLiteral("the yt_dlp package of the system's Python is missing");
        return {};
    }
    const QString source = QDir(work_dir).filePath(QStringLiteral("zipapp-") + version);
    const QString tree = source + QStringLiteral("/yt_dlp");
    // A tree left by an earlier run has to go, because QFile::copy() refuses to overwrite an
    // existing file.
    QDir(source).removeRecursively();
    QDirIterator it(package, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString relative = QDir(package).relativeFilePath(from);
        if (relative.contains(QStringLiteral("__pycache__")))
            continue;
        const QString to = QDir(tree).filePath(relative);
        if (!QDir().mkpath(QFileInfo(to).absolutePath()) || !QFile::copy(from, to)) {
            *error = QStringLiteral("cannot copy ") + relative;
            return {};
        }
    }

    // The version the program prints, as a release build writes it.
    const QString versionFile = tree + QStringLiteral("/version.py");
    QString text = QString::fromUtf8(update_test::readAll(versionFile));
    // MultilineOption lets ^ and $ match at line ends, so the assignment is found in the middle of
    // the file. With version 2025.01.02 the whole line becomes __version__ = '2025.01.02'.
    static const QRegularExpression versionLine(QStringLiteral("^__version__ = .*$"),
                                                QRegularExpression::MultilineOption);
    if (!text.contains(versionLine)) {
        *error = QStringLiteral("version.py holds no __version__");
        return {};
    }
    text.replace(versionLine, QStringLiteral("__version__ = '%1'").arg(version));
    // QFile::copy() copies permissions too, so a read-only original gives a copy that cannot be
    // opened for writing. Removing it first lets a new file be created.
    QFile::remove(versionFile);
    QFile out(versionFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) {
        *error = QStringLiteral("cannot write version.py");
        return {};
    }
    out.close();

    const QString zipapp = QDir(work_dir).filePath(QStringLiteral("yt-dlp-") + version);
    ProcessRunOptions options;
    options.timeout_ms = 300000;
    // The error texts below quote std_out, so merging the channels brings in what Python writes to
    // stderr.
    options.merge_channels = true;
    // The second -m names the function the generated __main__.py calls. -p writes the #! line and
    // also makes the file executable, which the direct run below depends on; -c compresses the
    // contents.
    const ProcessResult built =
            run_process(QStringLiteral("python3"),
                        {QStringLiteral("-m"), QStringLiteral("zipapp"), source,
                         QStringLiteral("-m"), QStringLiteral("yt_dlp:main"), QStringLiteral("-p"),
                         QStringLiteral("/usr/bin/env python3"), QStringLiteral("-c"),
                         QStringLiteral("-o"), zipapp},
                        options);
    if (!built.ok()) {
        *error = QStringLiteral("python3 -m zipapp failed: ") + built.error_string + u' ' +
                 built.std_out;
        return {};
    }
    QDir(source).removeRecursively();

    options.timeout_ms = 120000;
    // Starts the file itself rather than passing it to python3, so the #! line is tested as well.
    // The output must equal version apart from surrounding white space; one extra warning line
    // fails the build.
    const ProcessResult ran = run_process(zipapp, {QStringLiteral("--version")}, options);
    if (!ran.ok() || ran.std_out.trimmed() != version) {
        *error = QStringLiteral("the zipapp printed \"") + ran.std_out.trimmed() +
                 QStringLiteral("\" for --version ") + ran.error_string;
        return {};
    }
    return update_test::readAll(zipapp);
}

// version is placed between single quotes in the script, so it must not contain one. printf
// repeats its format for each of the three arguments, which gives three lines. Other arguments end
// with a message on stderr and status 1.
QByteArray deno_program(const QString &version)
{
    return "#!/bin/sh\n"
           "if [ \"$1\" = --version ]; then\n"
           "    printf '%s\\n' 'deno " +
           version.toUtf8() +
           " (stable, release, x86_64-unknown-linux-gnu)' "
           "'v8 14.2.231.17-rusty' 'typescript 5.9.2'\n"
           "    exit 0\n"
           "fi\n"
           "echo 'deno: only --version here' >&2\n"
           "exit 1\n";
}

// Mode 0755 is recorded in the zip so that an extractor which honours modes yields a runnable
// program.
QByteArray deno_release_zip(const QString &version)
{
    return update_test::zipOf({{QStringLiteral("deno"),
                                deno_program(version),
                                TestArchiveEntry::Type::File,
                                {},
                                0755}});
}
