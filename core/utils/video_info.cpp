/*
 * Turns the engine's JSON answer into a VideoInfo record, and that record into variant maps.
 * Reading is lenient: from_json has no failure result, as a value of the wrong type ends up as an
 * absent optional, an empty string or list, or a default. to_dict writes absent optionals as null,
 * and to_download_dict builds on it. from_json does not keep the answer itself, so set_engine_json
 * must be called on the record before to_download_dict can include it.
 */
#include "core/utils/video_info.h"

#include <QJsonArray>

#include <cmath>

namespace {

// Only JSON numbers count: 212.9 gives 212, while the string "212" gives no value.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // The limit of 9.0e15 lies just below 2^53, so a double still tells neighbouring whole numbers
    // apart over the whole accepted range.
    const double number = value.toDouble();
    // Out-of-range values would make the cast undefined; they are not plausible anyway.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return qint64(std::trunc(number));
}

// An empty string counts as present; only a value of another type is absent.
std::optional<QString> text(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// The languages of an engine's "subtitles" or "automatic_captions" object: its keys that name
// at least one subtitle file, in the object's (sorted) order, each once.
QStringList languages(const QJsonValue &value)
{
    QStringList list;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString language = it.key().trimmed();
        // The duplicate check works on trimmed names, since "en" and "en " are two keys of the
        // object but one language.
        if (language.isEmpty() || language == QLatin1String("live_chat") ||
            it.value().toArray().isEmpty() || list.contains(language))
            continue;
        list << language;
    }
    return list;
}

template<typename T>
QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

VideoInfo VideoInfo::from_json(const QJsonObject &object)
{
    VideoInfo info;
    // Going through a variant also accepts a numeric id: 12345 becomes "12345", where toString()
    // on the JSON value would give an empty string.
    info.id = object.value(QStringLiteral("id")).toVariant().toString();
    const QString title = object.value(QStringLiteral("title")).toString();
    info.title = title.isEmpty() ? QStringLiteral("Unknown Video") : title;
    info.url = object.value(QStringLiteral("webpage_url")).toString();
    info.duration = wholeNumber(object.value(QStringLiteral("duration")));
    info.uploader = text(object.value(QStringLiteral("uploader")));
    info.view_count = wholeNumber(object.value(QStringLiteral("view_count")));
    info.thumbnail = text(object.value(QStringLiteral("thumbnail")));
    info.filesize = wholeNumber(object.value(QStringLiteral("filesize")));
    info.filesize_approx = wholeNumber(object.value(QStringLiteral("filesize_approx")));
    info.subtitle_languages = languages(object.value(QStringLiteral("subtitles")));
    info.caption_languages = languages(object.value(QStringLiteral("automatic_captions")));
    // A video in several parts ("multi_video") is one download, not a list.
    const QString type = object.value(QStringLiteral("_type")).toString();
    // An "entries" array decides only when "_type" is missing or empty.
    info.is_list = type == QLatin1String("playlist") ||
                   (type.isEmpty() && object.value(QStringLiteral("entries")).isArray());
    return info;
}

QVariantMap VideoInfo::to_dict() const
{
    QVariantMap map{
            {QStringLiteral("id"), id},
            {QStringLiteral("title"), title},
            {QStringLiteral("url"), url},
            {QStringLiteral("duration"), orNull(duration)},
            {QStringLiteral("uploader"), orNull(uploader)},
            {QStringLiteral("view_count"), orNull(view_count)},
            {QStringLiteral("thumbnail"), orNull(thumbnail)},
            {QStringLiteral("filesize"), orNull(filesize)},
            {QStringLiteral("filesize_approx"), orNull(filesize_approx)},
    };
    if (!subtitle_languages.isEmpty())
        map.insert(QStringLiteral("subtitle_languages"), subtitle_languages);
    if (!caption_languages.isEmpty())
        map.insert(QStringLiteral("caption_languages"), caption_languages);
    return map;
}

const QString VideoInfo::engine_json_key = QStringLiteral("compressed_engine_json");

void VideoInfo::set_engine_json(const QByteArray &json)
{
    // qCompress returns a few bytes even for empty input, so that case is stored as an empty
    // field, which the readers below take as "no answer".
    compressed_engine_json = json.isEmpty() ? QByteArray() : qCompress(json);
}

QByteArray VideoInfo::engine_json() const
{
    return compressed_engine_json.isEmpty() ? QByteArray() : qUncompress(compressed_engine_json);
}

QVariantMap VideoInfo::to_download_dict() const
{
    QVariantMap map = to_dict();
    if (!compressed_engine_json.isEmpty())
        map.insert(engine_json_key, compressed_engine_json);
    return map;
}
