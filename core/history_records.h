#pragma once

#include "core/history_manager.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class QDate;
class QDateTime;

// What the queue's download worker knows when its download ends; the parts of it that go into
// the history entry.
// The non-empty paths a worker's result names for its download, in the order they are trusted:
// "final_file_path", "output_path", "file_path", "filepath", "path".
QStringList result_paths(const QVariantMap &metrics);

struct DownloadRecordSource
{
    QString title;           // the title of the worker's video information
    QString format_option;   // the configured format word, for example "MP4"
    QString output_folder;   // the folder the worker downloads into
    QString final_file_path; // empty until the worker has named its final file
};

// The history entry for a finished or failed download, made at now (written in local time as
// "2025-03-01 14:05"). Without a source (the worker is gone) the entry holds only the date, the
// status and the defaults "Unknown Video" and "Unknown". With one, the title is cut to 47
// characters and "..." when longer than 50, and the path is the output folder unless a file is
// found: the worker's final file, else the first non-empty of the metrics' "final_file_path",
// "output_path", "file_path", "filepath" and "path"; when that names no existing file, the newest
// media file directly in the output folder. A found file also gives the size. A failure's
// "error" metric (what the user was told) is kept under the key "error", cut to 500 characters.
HistoryEntry history_entry_for_download(const std::optional<DownloadRecordSource> &source,
                                        const QVariantMap &metrics, const QString &status,
                                        const QDateTime &now);

// A title as the history records it: longer than 50 characters (code points, so an emoji counts
// once and is never split) becomes its first 47 and "...".
QString history_title(const QString &title);

// The entries as CSV for a spreadsheet: UTF-8 without byte-order mark, CRLF line ends, the header
// Date,Title,Size,Format,Status,Path, then one line per entry in the given order. A field with a
// comma, a double quote, CR or LF is quoted, inner double quotes doubled; missing fields are empty.
// A field that begins with "=", "+", "-", "@", a tab or CR gets an apostrophe before it, so that
// a spreadsheet shows it as text instead of running it as a formula.
QByteArray history_csv(const HistoryList &entries);

// Writes history_csv(entries) to path through "<path>.tmp", so an existing file is replaced
// whole or not at all. On failure *error says why.
bool write_history_csv(const QString &path, const HistoryList &entries, QString *error = nullptr);

// The history table's column titles: Date, Title, Size, Format, Status, Path.
QStringList history_columns();

// The choices of the history filter, the first showing everything: "All Downloads",
// "Completed", "Failed", "This Week", "This Month".
QStringList history_filter_choices();

// An entry's six texts in the order of history_columns(); a missing field is empty, a number is
// written as text.
QStringList history_row_cells(const HistoryEntry &entry);

// The colour a Status cell is drawn in for the theme: green for "completed", red for "failed"
// (either in any case, blanks around ignored); empty for any other status.
QString history_status_colour(const QString &status, bool dark);

// The day of a date as the history writes it ("2025-03-01 14:05"); invalid for any other text,
// an impossible day or an impossible time.
QDate history_date(const QString &text);

// The ISO 8601 week a day lies in, as "2020-W53": weeks start on Monday, and week 1 is the one
// holding the year's first Thursday, so a few days around New Year belong to the other year.
QString iso_week_name(const QDate &date);

// Whether a history table row stays visible. cells: the row's Date, Title, Size, Format, Status
// and Path texts. search is found case-insensitively in the cells joined by blanks (an empty
// search matches all). filter_choice is one of "All Downloads", "Completed", "Failed" (status
// "failed" or "error"), "This Week" (same ISO week as today) or "This Month"; a date that cannot
// be read as "yyyy-MM-dd HH:mm" hides the row under the last two.
bool history_row_matches(const QStringList &cells, const QString &search,
                         const QString &filter_choice, const QDate &today);
