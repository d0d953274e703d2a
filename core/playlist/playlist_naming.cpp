/*
 * Builds and recognises the numbered prefixes of playlist files and picks the folder they go into.
 */
#include "core/playlist/playlist_naming.h"

#include "core/utils/file_utils.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

QString playlist_name_prefix(int number, int count)
{
    // The larger of the two sets the width: entry 7 of 1200 becomes "0007 - ", entry 7 of 20 "007
    // - ".
    const int digits = std::clamp(int(QString::number(std::max(count, number)).size()), 3, 6);
    return QStringLiteral("%1 - ").arg(std::max(number, 0), digits, 10, QLatin1Char('0'));
}

bool is_playlist_name_prefix(const QString &prefix)
{
    // \z matches only at the very end, whereas $ would also accept a trailing newline.
    static const QRegularExpression kPrefix(QStringLiteral("\\A[0-9]{1,6} - \\z"));
    return kPrefix.match(prefix).hasMatch();
}

QString playlist_folder(const QString &folder, const QString &list_title)
{
    // Sanitising never leaves a name that leads elsewhere ("..", a separator) or nothing.
    const QString title = list_title.trimmed();
    return QDir(folder).filePath(title.isEmpty() ? QStringLiteral("Playlist")
                                                 : FileUtils::sanitize_filename(title));
}
