#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What the engine tells about a URL, from its JSON object. A playlist object is taken as it is
// (its own title, usually no duration).
struct VideoInfo
{
    QString id;
    QString title{QStringLiteral("Unknown Video")};
    QString url;                    // the engine's canonical page URL ("webpage_url")
    std::optional<qint64> duration; // whole seconds, fraction dropped
    std::optional<QString> uploader;
    std::optional<qint64> view_count;
    std::optional<QString> thumbnail;
    std::optional<qint64> filesize;
    std::optional<qint64> filesize_approx;
    // The languages the answer offers subtitles in ("subtitles") and the site's automatic
    // captions in ("automatic_captions"), kept apart, each sorted by code; a chat replay
    // ("live_chat") is not a language. In to_dict() only when there are any.
    QStringList subtitle_languages;
    QStringList caption_languages;
    // The answer is a list (a playlist, a channel's videos, a feed) rather than one video: its
    // entries are in the engine's answer. Not part of to_dict().
    bool is_list{false};

    // The engine's answer as it printed it, when the record comes from a fetch (empty otherwise),
    // so that a download of the URL can hand it back to the engine. Kept compressed: a page's
    // answer can run to megabytes, and the queue keeps one for each waiting item. Not part of
    // to_dict().
    QByteArray compressed_engine_json;
    void set_engine_json(const QByteArray &json);
    QByteArray engine_json() const;

    static VideoInfo from_json(const QJsonObject &object);

    // Every field under its own name; absent values are null.
    QVariantMap to_dict() const;
    // to_dict() and, for the download worker, the compressed answer under engine_json_key.
    QVariantMap to_download_dict() const;
    static const QString engine_json_key;
};

Q_DECLARE_METATYPE(VideoInfo)
