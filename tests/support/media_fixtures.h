#pragma once

#include "core/utils/video_info.h"
#include "support/test_http_server.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A tiny clip (2 s, 320x240 test pattern with a sine tone) made with ffmpeg, packaged as HLS
// (master playlist with RESOLUTION and CODECS, one muxed variant) and as DASH (separate video
// and audio), and served from a loopback TestHttpServer.
class MediaServer final
{
public:
    MediaServer();
    // Generates the media and starts the server; false (and error()) when ffmpeg failed.
    bool start();
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }

    // URLs carry a known service's domain in the query so the basic URL check passes.
    QString hls_url(const QString &service = QStringLiteral("vimeo.com")) const;
    QString dash_url(const QString &service = QStringLiteral("vimeo.com")) const;
    QString url_for(const QString &path,
                    const QString &service = QStringLiteral("vimeo.com")) const;
    // An RSS feed titled title with items clip entries, "Clip 1" ... "Clip N", each carrying the
    // HLS clip (its URL and "&n=<number>") as its enclosure, which the engine reads as a list.
    // Returns the feed's URL; empty when it could not be written.
    QString write_feed(const QString &title, int items);
    TestHttpServer &server() { return *m_server; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestHttpServer> m_server;
    QString m_error;
};

// Engine files for code under test: links placed in the user engine folder of the test HOME,
// which the engine locator searches first.
QString user_engine_folder();
// Links name (e.g. "yt-dlp") to target; replaces an existing link.
bool link_engine(const QString &name, const QString &target);
// The fake engine, acting as name.
bool link_fake_engine(const QString &name = QStringLiteral("yt-dlp"));
// The system's engines yt-dlp and ffmpeg (and ffprobe).
bool link_real_engines();
void unlink_engine(const QString &name);
// The arguments of each run of the fake engine that its "args_append" command recorded in file,
// in order.
QList<QStringList> engine_runs(const QString &file);

// What a preview or a validation learns of a URL: one information fetch by a VideoInfoWorker with
// the engine linked at the time, waited for up to two minutes (then cancelled, and kept until its
// thread has ended). Nothing when it failed or did not end.
std::optional<VideoInfo> fetch_video_info(const QString &url);

// A captured yt-dlp error output: tests/fixtures/engine-output/errors/<name>.txt (empty when
// there is none).
QString captured_engine_error(const QString &name);
