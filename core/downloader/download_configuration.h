#pragma once

#include "core/downloader/download_options.h"

#include <QString>
#include <QStringList>

#include <utility>

// The settings of one download. Fields not given keep their defaults.
struct DownloadConfiguration
{
    QString video_url;
    QString output_path;
    QString format_option{QStringLiteral("MP4")};
    QString quality_option{QStringLiteral("720p")};
    bool convert_to_mp3{false};
    int retry_attempts{3};
    int timeout{30};
    QString audio_quality{QStringLiteral("192")};
    // Put before the file's name: "007 - " for the seventh entry of a list downloaded in list
    // order (is_playlist_name_prefix()); empty for everything else.
    QString name_prefix;
    // Cookies, subtitles, SponsorBlock, embedding, the file's name, a section, a rate limit.
    DownloadOptions options;

    // Checks every field in order and collects every message that applies. Creates the output
    // folder (with its parents) when it is missing.
    std::pair<bool, QStringList> validate() const;

    // No network, no engine: http(s) and the domain of one of the known services anywhere in
    // the text (the service table's download column).
    static bool is_valid_url(const QString &url);

    // What validate() accepts, from the format and quality tables (core/download_choices).
    static const QStringList &video_formats();   // MP4, MKV, WEBM, Best
    static const QStringList &audio_formats();   // MP3, M4A, WAV, FLAC, OPUS, Audio, Audio Only
    static const QStringList &video_qualities(); // 2160p .. 360p, best
    static const QStringList &audio_qualities(); // 320kbps .. 96kbps
};

// "['a', 'b']": how the validation messages list the allowed values.
QString format_allowed_values(const QStringList &values);
