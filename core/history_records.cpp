#include "core/history_records.h"

#include "core/logging.h"
#include "core/theme_manager.h"
#include "core/utils/file_utils.h"
#include "core/utils/text_utils.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonValue>
#include <QTime>

namespace {

// The two belong together: 47 characters plus the three dots make 50, so a shortened title is
// never longer than one left whole. A title of 50 stays as it is, one of 51 is cut.
constexpr qsizetype kLongestTitle = 50;
constexpr qsizetype kCutTitle = 47;

const char *const kMediaSuffixes[] = {".mp4", ".mkv", ".webm", ".mov", ".avi", ".mp3", ".m4a"};

// The order must stay that of history_columns(), since cells are matched to headers by position
// only; history_row_matches also relies on the date at index 0 and the status at index 4.
const char *const kEntryKeys[] = {"date", "title", "size", "format", "status", "path"};

// A regular file (or a link to one): a folder named by the metrics is not the downloaded file.
bool isExistingFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile();
}

// Gives a name only, without checking that the file exists; the caller does that. The worker's own
// final path wins over anything in the metrics.
QString candidateFile(const DownloadRecordSource &source, const QVariantMap &metrics)
{
    if (!source.final_file_path.isEmpty())
        return source.final_file_path;
    const QStringList named = result_paths(metrics);
    return named.isEmpty() ? QString() : named.first();
}

bool isMediaName(const QString &name)
{
    for (const char *suffix : kMediaSuffixes) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The most recently modified media file directly in folder, or empty. The engine may have renamed
// the file after reporting it (a merge or a conversion), and this is what it most likely became.
QString newestMediaFile(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.isReadable()) {
        qCWarning(lcHistoryPage).noquote()
                << QStringLiteral("Cannot list the output folder ") + folder;
        return {};
    }
    QString newest;
    // Starts below zero so that a file with modification time 0 can still be chosen.
    qint64 newestMtime = -1;
    const QFileInfoList files =
            dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!file.isFile() || !isMediaName(file.fileName()))
            continue;
        const qint64 mtime = file_mtime_ns(file.absoluteFilePath());
        // Sorted by name, so of files modified at the same moment the first name wins.
        if (mtime > newestMtime) {
            newestMtime = mtime;
            newest = file.absoluteFilePath();
        }
    }
    return newest;
}

QString csvField(QString text)
{
    // A spreadsheet takes a cell that begins with one of these for a formula (a title such as
    // "=HYPERLINK(...)" would run); the apostrophe makes it text there.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Done before the quoting below, so that the apostrophe ends up inside the quotes: =A,"b"
    // becomes '=A,"b" and then "'=A,""b""". The empty check has to come first because front()
    // needs a character.
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        text.prepend(u'\'');
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                       text.contains(u'\n');
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added; the other way round the enclosing
    // quotes would be doubled too.
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Stored entries are kept as read, so a field may be a number or missing.
QString entryText(const HistoryEntry &entry, const char *key)
{
    const QJsonValue value = entry.value(QLatin1String(key));
    if (value.isString())
        return value.toString();
    if (value.isDouble() || value.isBool())
        return value.toVariant().toString();
    // A missing key, null, an array or an object all end here as an empty text.
    return {};
}

} // namespace

QStringList result_paths(const QVariantMap &metrics)
{
    QStringList paths;
    for (const char *key : {"final_file_path", "output_path", "file_path", "filepath", "path"}) {
        const QString value = metrics.value(QLatin1String(key)).toString();
        if (!value.isEmpty())
            paths << value;
    }
    return paths;
}

QString history_title(const QString &title)
{
    return text_utils::shorten(title, kLongestTitle, kCutTitle);
}

HistoryEntry history_entry_for_download(const std::optional<DownloadRecordSource> &source,
                                        const QVariantMap &metrics, const QString &status,
                                        const QDateTime &now)
{
    QString title;
    QString size;
    QString format;
    QString path;
    if (source) {
        title = history_title(source->title);
        format = source->format_option;
        path = source->output_folder;

        QString candidate = candidateFile(*source, metrics);
        // The folder is searched only when a file was named but is not there. With no name at all,
        // the newest file could belong to another download, so the path stays the output folder.
        if (!candidate.isEmpty() && !isExistingFile(candidate) &&
            QFileInfo(source->output_folder).isDir()) {
            const QString newest = newestMediaFile(source->output_folder);
            if (!newest.isEmpty())
                candidate = newest;
        }
        // Checked again because the search may have found nothing, leaving the missing name in
        // candidate; path then keeps the folder and the empty size becomes "Unknown".
        if (!candidate.isEmpty() && isExistingFile(candidate)) {
            path = candidate;
            size = FileUtils::format_filesize(QFileInfo(candidate).size());
        }
    }

    HistoryEntry entry = history::make_entry(title, size, format, status, path);
    // Replaces the date make_entry took from the clock, so the entry carries the caller's moment.
    entry.insert(QStringLiteral("date"),
                 now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    // Added whatever the status is, if the text is not blank. The key is not among kEntryKeys, so
    // it is stored with the entry but appears in neither the table nor the CSV.
    const QString error = metrics.value(QStringLiteral("error")).toString().trimmed();
    if (!error.isEmpty())
        entry.insert(QStringLiteral("error"), error.left(500));
    return entry;
}

// The words are marked for translation: the history page shows them in the window's language
// (QCoreApplication::translate("HistoryPage", word)), while these English words stay what the
// filter compares and what the CSV export writes.
QStringList history_columns()
{
    return {QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Date")),
            //: A column of the history table: the video's title.
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Title")),
            //: A column of the history table: the file's size.
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Size")),
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Format")),
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Status")),
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Path"))};
}

QStringList history_filter_choices()
{
    return {QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "All Downloads")),
            //: A filter of the history: only the downloads that completed.
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Completed")),
            //: A filter of the history: only the downloads that failed.
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "Failed")),
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "This Week")),
            QString::fromUtf8(QT_TRANSLATE_NOOP("HistoryPage", "This Month"))};
}

QStringList history_row_cells(const HistoryEntry &entry)
{
    QStringList cells;
    for (const char *key : kEntryKeys)
        cells.append(entryText(entry, key));
    return cells;
}

QString history_status_colour(const QString &status, bool dark)
{
    const QString word = status.trimmed().toLower();
    // The light theme's white rows take the deeper shades that read there.
    if (word == QLatin1String("completed"))
        return dark ? QStringLiteral("#22c55e") : status_colour::completed(false);
    if (word == QLatin1String("failed"))
        return status_colour::failed(dark);
    return {};
}

QDate history_date(const QString &text)
{
    // Date and time are read apart so that a local time skipped by a daylight-saving change
    // still gives its day.
    if (text.size() != 16 || text.at(10) != u' ')
        return {};
    // In "2025-03-01 14:05" the blank is at index 10, so the day is the first 10 characters and
    // the time starts at 11. A time such as 25:00 makes the whole text invalid.
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm"));
    return time.isValid() ? date : QDate{};
}

QString iso_week_name(const QDate &date)
{
    if (!date.isValid())
        return {};
    int year = 0;
    // weekNumber also sets year to the one the week belongs to, which may differ from date.year():
    // 2021-01-01 gives 2020-W53.
    const int week = date.weekNumber(&year);
    return QStringLiteral("%1-W%2")
            .arg(year, 4, 10, QLatin1Char('0'))
            .arg(week, 2, 10, QLatin1Char('0'));
}

QByteArray history_csv(const HistoryList &entries)
{
    QString text = history_columns().join(u',') + QStringLiteral("\r\n");
    for (const HistoryEntry &entry : entries) {
        QStringList fields = history_row_cells(entry);
        for (QString &field : fields)
            field = csvField(field);
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

bool write_history_csv(const QString &path, const HistoryList &entries, QString *error)
{
    return write_file_atomically(path, history_csv(entries), error);
}

bool history_row_matches(const QStringList &cells, const QString &search,
                         const QString &filter_choice, const QDate &today)
{
    const QString needle = search.trimmed().toLower();
    // The cells are searched as one text, so a search can run across neighbours: "mp4 completed"
    // matches a row with Format MP4 and Status Completed.
    if (!needle.isEmpty() && !cells.join(u' ').toLower().contains(needle))
        return false;

    // value() gives an empty text for a row with fewer cells, where at() would require the index
    // to exist.
    const QString status = cells.value(4).trimmed().toLower();
    if (filter_choice == QLatin1String("Completed"))
        return status == QLatin1String("completed");
    if (filter_choice == QLatin1String("Failed"))
        return status == QLatin1String("failed") || status == QLatin1String("error");
    if (filter_choice == QLatin1String("This Week") ||
        filter_choice == QLatin1String("This Month")) {
        const QDate date = history_date(cells.value(0));
        // Needed before the week comparison, as iso_week_name gives an empty name for every
        // invalid date and two of those would count as equal.
        if (!date.isValid())
            return false;
        if (filter_choice == QLatin1String("This Week"))
            return iso_week_name(date) == iso_week_name(today);
        return date.year() == today.year() && date.month() == today.month();
    }
    // Reached by "All Downloads" and by any choice not handled above, so an unknown one hides
    // nothing more.
    return true;
}
