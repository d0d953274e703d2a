/*
 * Checks the settings of one download and, along the way, creates its output folder on disk.
 * validate() goes through the fields, gathers a message for each failed check instead of stopping
 * at the first, and returns the messages with a flag that is true just when there are none. The
 * accepted formats and qualities are fetched from download_choices, so a check and the message
 * that lists the allowed values draw on the same table.
 */
#include "core/downloader/download_configuration.h"

#include "core/download_choices.h"
#include "core/url_services.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Creates the folder with its parents; on failure the reason the system gave.
bool makeFolder(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    if (info.exists()) {
        *reason = QStringLiteral("'%1' exists and is not a folder").arg(path);
        return false;
    }
    // The folder itself is looked at again, so success rests on what is on disk and not on
    // mkpath() alone.
    if (QDir().mkpath(path) && QFileInfo(path).isDir())
        return true;
    // QDir gives no reason; walk up to the first missing folder and ask the system.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    // With only /a present, /a/b/c leaves "missing" as /a/b, /a/b/c: prepending puts parents
    // first, the order mkdir needs. The root check ends the walk.
    while (!QFileInfo::exists(existing) && existing != QDir::rootPath()) {
        missing.prepend(existing);
        existing = QFileInfo(existing).absolutePath();
    }
    for (const QString &folder : std::as_const(missing)) {
        // EEXIST is passed over because the folder may have appeared since the walk; the isDir()
        // check after the loop decides.
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST) {
            *reason = QStringLiteral("[Errno %1] %2: '%3'")
                              .arg(errno)
                              .arg(QString::fromLocal8Bit(std::strerror(errno)), folder);
            return false;
        }
    }
    if (QFileInfo(path).isDir())
        return true;
    *reason = QStringLiteral("cannot create '%1'").arg(path);
    return false;
}

} // namespace

const QStringList &DownloadConfiguration::video_formats()
{
    return download_choices::accepted_formats(download_choices::Kind::Video);
}

const QStringList &DownloadConfiguration::audio_formats()
{
    return download_choices::accepted_formats(download_choices::Kind::Audio);
}

const QStringList &DownloadConfiguration::video_qualities()
{
    return download_choices::accepted_qualities(download_choices::Kind::Video);
}

const QStringList &DownloadConfiguration::audio_qualities()
{
    return download_choices::accepted_qualities(download_choices::Kind::Audio);
}

// Each value goes in single quotes; an empty list gives "[]".
QString format_allowed_values(const QStringList &values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString &value : values)
        quoted << u'\'' + value + u'\'';
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

bool DownloadConfiguration::is_valid_url(const QString &url)
{
    return is_download_service_url(url);
}

std::pair<bool, QStringList> DownloadConfiguration::validate() const
{
    QStringList errors;

    if (video_url.isEmpty())
        errors << QStringLiteral("Video URL is required");
    else if (!is_valid_url(video_url))
        errors << QStringLiteral("Invalid video URL");

    if (output_path.isEmpty()) {
        errors << QStringLiteral("Output path is required");
    } else {
        QString reason;
        // Validation has a side effect here: a missing folder is really created, even if another
        // field turns out to be wrong.
        if (!makeFolder(output_path, &reason))
            errors << QStringLiteral("Cannot create output directory: ") + reason;
    }

    // Both ends are allowed: 1 and 10 pass, 0 and 11 do not.
    if (retry_attempts < 1 || retry_attempts > 10)
        errors << QStringLiteral("Retry attempts must be between 1 and 10");
    if (timeout < 5 || timeout > 300)
        errors << QStringLiteral("Timeout must be between 5 and 300 seconds");

    const bool isVideo = video_formats().contains(format_option);
    const bool isAudio = audio_formats().contains(format_option);
    // The format decides which quality table applies. An unknown format gets the format message
    // alone, as there is no table to hold its quality against.
    if (!isVideo && !isAudio) {
        errors << QStringLiteral("Format must be one of: ") +
                          format_allowed_values(video_formats() + audio_formats());
    } else if (isVideo && !video_qualities().contains(quality_option)) {
        errors << QStringLiteral("Video quality must be one of: ") +
                          format_allowed_values(video_qualities());
    } else if (isAudio && !audio_qualities().contains(quality_option)) {
        errors << QStringLiteral("Audio quality must be one of: ") +
                          format_allowed_values(audio_qualities());
    }

    return {errors.isEmpty(), errors};
}
