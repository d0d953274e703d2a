#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// How a size in bytes is written: divided by 1024 up to the largest unit (B, KB, MB, GB, TB,
// PB), then a blank and the unit. Three places show sizes, each in its own way.
struct SizeTextStyle
{
    enum class Decimals {
        One,         // "1.5 KB"
        ByMagnitude, // two below 10, one below 100, none from 100 on: "1.50 KB", "118 MB"
    };
    int largest_unit; // 0 (B) .. 5 (PB)
    Decimals decimals;
    bool whole_bytes;      // sizes below 1 KB without decimals: "500 B" rather than "500.0 B"
    bool unknown_negative; // a negative size reads "Unknown"
};

namespace size_styles {
// The history's sizes (FileUtils::format_filesize): "1023 B", "1.50 KB", "118 MB", up to PB.
inline constexpr SizeTextStyle history{5, SizeTextStyle::Decimals::ByMagnitude, true, true};
// A queue card's size: "1023 B", "1.5 KB", and MB from there on ("5120.0 MB").
inline constexpr SizeTextStyle card{2, SizeTextStyle::Decimals::One, true, false};
// The converter's file list: one decimal everywhere, "500.0 B" … "3.0 TB".
inline constexpr SizeTextStyle converter{4, SizeTextStyle::Decimals::One, false, false};
} // namespace size_styles

QString format_size(qint64 bytes, const SizeTextStyle &style);

class FileUtils final
{
public:
    static QString sanitize_filename(const QString &filename);
    static QString format_filesize(qint64 size_bytes);
    // An empty path names no folder: false, 0 and 0 below.
    static bool ensure_directory_exists(const QString &path);
    static qint64 get_directory_size(const QString &path);
    static int clean_old_files(const QString &directory, double max_age_days = 30,
                               const QString &pattern = QStringLiteral("*"));
};

// Writes data to a temporary file made exclusively beside path ("<path>.tmp.XXXXXX", mode 0600,
// never through a link), flushes it to disk and renames it over path in one step. The new file
// is therefore private to the user. On failure the old file is untouched, no temporary file
// remains, and *error says why.
bool write_file_atomically(const QString &path, const QByteArray &data, QString *error = nullptr);

// Renames a damaged file to "<path>.corrupted_<yyyyMMdd_HHmmss>" ("_2", "_3"... when that name is
// taken), so that it is kept and a later save never replaces it. The new name, or empty (with
// *error) when it could not be renamed.
QString set_file_aside(const QString &path, QString *error = nullptr);

// The longest file name, in bytes, that the file system holding folder takes (255 when it does
// not say).
int file_name_max_bytes(const QString &folder);

// stem cut so that stem followed by tail (e.g. " (2).mp4", kept whole) takes at most max_bytes
// bytes of UTF-8. Cut between characters, never inside one; blanks and dots a cut leaves at the
// end are dropped. The stem as it is when it fits.
QString fit_file_name(const QString &stem, const QString &tail, int max_bytes);

// Renames from to to in one step unless something (a file, a folder, a link) is already called
// to: that is never replaced.
enum class RenameResult { Renamed, TargetExists, Failed };
RenameResult rename_without_replacing(const QString &from, const QString &to,
                                      QString *error = nullptr);

// What the device holds up to max_bytes and one byte more, so that a size above the limit shows
// (the file may have grown since its size was looked at). Read in pieces: the buffer grows with
// what is there, never to the limit for a small file.
QByteArray read_with_limit(QIODevice &device, qint64 max_bytes);

// Modification time in nanoseconds since the epoch, or -1 when the file cannot be examined.
qint64 file_mtime_ns(const QString &path);

// Copies a file with its access and modification times; replaces an existing target.
bool copy_file_with_times(const QString &from, const QString &to, QString *error = nullptr);
