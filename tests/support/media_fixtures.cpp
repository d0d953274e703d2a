/*
 * Builds a two-second test clip with ffmpeg, repackages it as HLS and DASH in a temporary folder,
 * and serves both from a loopback HTTP server. MediaServer::start() has to succeed first: it makes
 * the folders and files that the stream addresses and write_feed() rely on. The free functions
 * prepare the other side of a test: they point engine names in the user's engine folder at fake or
 * real programs, and read back the runs recorded in a file. fetch_video_info() turns the threaded
 * information worker into a blocking call.
 */
#include "support/media_fixtures.h"

#include "core/downloader/video_info_worker.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// File names in the arguments are relative to folder, which becomes the working directory. error
// must not be null; it is written only on failure.
bool runFfmpeg(const QStringList &arguments, const QString &folder, QString *error)
{
    ProcessRunOptions options;
    // The limit holds for one run, so the three runs of start() can take up to three minutes
    // together.
    options.timeout_ms = 60000;
    options.working_directory = folder;
    // "-v error" keeps standard error down to what belongs in the failure message, and "-y"
    // overwrites an existing file where ffmpeg would otherwise ask.
    const ProcessResult result = run_process(
            QStringLiteral("ffmpeg"),
            QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                    arguments,
            options);
    if (!result.ok()) {
        *error = QStringLiteral("ffmpeg %1 failed: %2 %3")
                         .arg(arguments.join(u' '), result.error_string, result.std_err);
        return false;
    }
    return true;
}

} // namespace

MediaServer::MediaServer()
    : m_dir(QDir::tempPath() + QStringLiteral("/tolbrin-media-XXXXXX"))
    , m_server(std::make_unique<TestHttpServer>())
{
}

// Encodes once and copies twice: clip.mp4 is the input of both the HLS and the DASH run, so it
// must come first. The first step that fails ends the start and leaves its reason in m_error.
bool MediaServer::start()
{
    const QString root = m_dir.path();
    QDir(root).mkpath(QStringLiteral("hls"));
    QDir(root).mkpath(QStringLiteral("dash"));
    // At 10 frames a second, "-g 10" puts at most one second between keyframes. The later runs
    // copy the streams without encoding again, so they can cut segments only at keyframes that
    // exist here.
    const QStringList clip{
            QStringLiteral("-f"),        QStringLiteral("lavfi"),
            QStringLiteral("-i"),        QStringLiteral("testsrc=size=320x240:rate=10:duration=2"),
            QStringLiteral("-f"),        QStringLiteral("lavfi"),
            QStringLiteral("-i"),        QStringLiteral("sine=frequency=440:duration=2"),
            QStringLiteral("-c:v"),      QStringLiteral("libx264"),
            QStringLiteral("-preset"),   QStringLiteral("ultrafast"),
            QStringLiteral("-pix_fmt"),  QStringLiteral("yuv420p"),
            QStringLiteral("-g"),        QStringLiteral("10"),
            QStringLiteral("-c:a"),      QStringLiteral("aac"),
            QStringLiteral("-b:a"),      QStringLiteral("64k"),
            QStringLiteral("-shortest"), QStringLiteral("clip.mp4")};
    if (!runFfmpeg(clip, root, &m_error))
        return false;
    const QStringList hls{QStringLiteral("-i"),
                          QStringLiteral("clip.mp4"),
                          QStringLiteral("-c"),
                          QStringLiteral("copy"),
                          QStringLiteral("-f"),
                          QStringLiteral("hls"),
                          QStringLiteral("-hls_time"),
                          QStringLiteral("2"),
                          QStringLiteral("-hls_playlist_type"),
                          QStringLiteral("vod"),
                          QStringLiteral("-hls_segment_filename"),
                          QStringLiteral("hls/seg%d.ts"),
                          QStringLiteral("hls/media.m3u8")};
    if (!runFfmpeg(hls, root, &m_error))
        return false;
    // The run above wrote only the media playlist. This master names it by a relative address, so
    // both must stay in the same folder, and RESOLUTION repeats the size given to testsrc.
    QFile master(QDir(root).filePath(QStringLiteral("hls/master.m3u8")));
    if (!master.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write the master playlist");
        return false;
    }
    master.write("#EXTM3U\n"
                 "#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x240,"
                 "CODECS=\"avc1.42c00d,mp4a.40.2\"\n"
                 "media.m3u8\n");
    master.close();
    // Both streams are mapped explicitly, then put in separate adaptation sets: video in set 0,
    // audio in set 1.
    const QStringList dash{QStringLiteral("-i"),
                           QStringLiteral("clip.mp4"),
                           QStringLiteral("-map"),
                           QStringLiteral("0:v"),
                           QStringLiteral("-map"),
                           QStringLiteral("0:a"),
                           QStringLiteral("-c"),
                           QStringLiteral("copy"),
                           QStringLiteral("-f"),
                           QStringLiteral("dash"),
                           QStringLiteral("-use_template"),
                           QStringLiteral("1"),
                           QStringLiteral("-use_timeline"),
                           QStringLiteral("1"),
                           QStringLiteral("-adaptation_sets"),
                           QStringLiteral("id=0,streams=v id=1,streams=a"),
                           QStringLiteral("dash/manifest.mpd")};
    if (!runFfmpeg(dash, root, &m_error))
        return false;
    // These prefixes must match the paths that hls_url(), dash_url() and write_feed() ask for.
    m_server->serve_folder("/hls", QDir(root).filePath(QStringLiteral("hls")));
    m_server->serve_folder("/dash", QDir(root).filePath(QStringLiteral("dash")));
    if (!m_server->start()) {
        m_error = QStringLiteral("the loopback server did not start");
        return false;
    }
    return true;
}

// service is appended as it stands, so it must already be fit for a query. The address always
// carries a query, which lets write_feed() add a further parameter with "&".
QString MediaServer::url_for(const QString &path, const QString &service) const
{
    return m_server->base_url() + path + QStringLiteral("?v=") + service;
}

QString MediaServer::hls_url(const QString &service) const
{
    return url_for(QStringLiteral("/hls/master.m3u8"), service);
}

QString MediaServer::dash_url(const QString &service) const
{
    return url_for(QStringLiteral("/dash/manifest.mpd"), service);
}

QString user_engine_folder()
{
    return PathManager::user_engine_dir();
}

bool link_engine(const QString &name, const QString &target)
{
    const QString link = QDir(user_engine_folder()).filePath(engine_file_name(name));
    // QFile::link() does not replace an existing file, so an earlier link goes first. The result
    // is ignored because there may be none.
    QFile::remove(link);
    return QFile::link(target, link);
}

bool link_fake_engine(const QString &name)
{
    return link_engine(name, fake_engine_path());
}

bool link_real_engines()
{
    bool ok = true;
    for (const QString &name :
         {QStringLiteral("yt-dlp"), QStringLiteral("ffmpeg"), QStringLiteral("ffprobe")}) {
        QString target = QDir(build_dir()).filePath(QStringLiteral("bin/") + name);
        if (!QFileInfo::exists(target))
            target = QStandardPaths::findExecutable(name);
        // ok stands last so that a failure with one engine does not keep the next from being
        // linked. An engine found in neither place makes the result false.
        ok = !target.isEmpty() && link_engine(name, QFileInfo(target).canonicalFilePath()) && ok;
    }
    return ok;
}

void unlink_engine(const QString &name)
{
    QFile::remove(QDir(user_engine_folder()).filePath(engine_file_name(name)));
}

// Each call rewrites the same feed.xml, so the address from an earlier call then serves the newer
// feed. An empty result means that the file could not be written.
QString MediaServer::write_feed(const QString &title, int items)
{
    const QString clip = hls_url().toHtmlEscaped();
    QString feed = QStringLiteral("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</title><link>http://127.0.0.1/</link>"
                                  "<description>Clips</description>");
    for (int i = 1; i <= items; ++i) {
        // The number makes each item's address different. It is joined with "&amp;" because clip
        // is already escaped for XML: item 2 ends in "&amp;n=2", which a feed reader sees as
        // "&n=2".
        const QString link = QStringLiteral("%1&amp;n=%2").arg(clip).arg(i);
        feed += QStringLiteral("<item><title>Clip %1</title><link>%2</link><enclosure url=\"%2\" "
                               "type=\"video/mp4\" length=\"1\"/></item>")
                        .arg(i)
                        .arg(link);
    }
    feed += QStringLiteral("</channel></rss>");
    QFile out(QDir(folder()).filePath(QStringLiteral("hls/feed.xml")));
    if (!out.open(QIODevice::WriteOnly) || out.write(feed.toUtf8()) < 0)
        return {};
    return url_for(QStringLiteral("/hls/feed.xml"));
}

// Reads one argument per line, with "--" closing a run: the lines a, b, --, c, -- give {a, b} and
// {c}. Blank lines are skipped, so an empty argument does not show, and a last run without its
// "--" is left out.
QList<QStringList> engine_runs(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> runs{{}};
    for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
        if (line == u"--")
            runs.append(QStringList());
        else if (!line.isEmpty())
            runs.last() << line;
    }
    runs.removeLast(); // after the last run's "--"
    return runs;
}

std::optional<VideoInfo> fetch_video_info(const QString &url)
{
    VideoInfoWorker fetch(url);
    std::optional<VideoInfo> info;
    QString failure;
    // The queued connections, with fetch as context, run both lambdas in the thread that called
    // this function, so the worker's thread never touches info or failure.
    QObject::connect(
            &fetch, &VideoInfoWorker::info_fetched, &fetch,
            [&info](int, const VideoInfo &fetched) { info = fetched; }, Qt::QueuedConnection);
    QObject::connect(
            &fetch, &VideoInfoWorker::error_occurred, &fetch,
            [&failure](int, const QString &message) { failure = message; }, Qt::QueuedConnection);
    fetch.start();
    if (!fetch.wait(120000)) {
        // Never destroyed while its thread runs: the engine is stopped, the thread ends.
        qWarning("the information fetch of %s did not end: cancelled", qPrintable(url));
        fetch.cancel();
        fetch.wait();
    }
    // wait() blocked this thread without running its event loop, so the worker's signals are still
    // queued. Without this delivery info would stay empty even after a successful fetch.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (!info)
        qWarning("no information for %s: %s", qPrintable(url), qPrintable(failure));
    return info;
}

QString captured_engine_error(const QString &name)
{
    QFile file(QDir(fixtures_dir())
                       .filePath(QStringLiteral("engine-output/errors/") + name +
                                 QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
