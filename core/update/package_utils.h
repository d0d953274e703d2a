#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

class UpdateReporter;
struct UpdateSettings;

// Downloads stream to disk in blocks of this size.
inline constexpr qint64 kDownloadBlockSize = 262144;
// Hashing reads chunks of this size.
inline constexpr qint64 kHashChunkSize = 1048576;

// The most an engine bundle or application package may be when the manifest gives no "size".
inline constexpr qint64 kMaxPackageBytes = 1024LL * 1024 * 1024;
// Where a package download stops: the entry's "size" (a positive whole number of bytes) when the
// manifest gives one, else ceiling.
qint64 package_size_limit(const QJsonObject &package_entry, qint64 ceiling);

// Called after each downloaded block with (blocks so far from 1, block size, expected size or 0).
// Returning false stops the download as failed (the user pressed Cancel).
using DownloadHook = std::function<bool(qint64 blocks, qint64 block_size, qint64 total_size)>;

// The progress hook of the engine and application downloads: the progress dialog shows the whole
// percent and "<prefix><percent>%" over "Downloaded: x MB / y MB"; Cancel stops the download,
// also when the server sent no size.
DownloadHook make_download_progress_hook(UpdateReporter &reporter, const QString &label_prefix);

// HTTPS GET of url into destination_path (created or truncated). True when the whole body was
// written and, when the server sent a Content-Length, it matched. On failure *error says why (in
// the user's language) and the partly written file is removed. Package addresses must be https.
// max_bytes, when not negative, stops a body that is announced or grows beyond it.
bool download_file_with_timeout(const QString &url, const QString &destination_path,
                                const UpdateSettings &settings, const DownloadHook &reporthook = {},
                                QString *error = nullptr, qint64 max_bytes = -1);

// SHA-256 of the file in lower-case hexadecimal, or empty when it cannot be read.
QString file_sha256(const QString &file_path);
// True when the file's digest equals expected_hash (letter case and surrounding blanks ignored).
bool verify_file_sha256(const QString &file_path, const QString &expected_hash);

// Archive extraction that writes nothing until every entry was checked: no "..", no absolute
// path, no link leaving the destination, no entry beneath a link, no device, fifo or socket.
// An entry naming the destination itself is accepted. On refusal *error is
// "Unsafe ZIP entry blocked: <name>" (or "TAR") in the user's language, and nothing was written.
bool safe_extract_zip(const QString &zip_file, const QString &destination_dir,
                      QString *error = nullptr);
bool safe_extract_tar_gz(const QString &tar_file, const QString &destination_dir,
                         QString *error = nullptr);

// Replaces final_path with a copy of source_path (contents, times, permission bits), keeping
// "<final_path>.backup" until the new file is in place and restoring it on failure.
bool replace_file_with_backup(const QString &source_path, const QString &final_path,
                              QString *error = nullptr);

// Deletes a file or a folder tree; a missing path is fine.
void remove_path(const QString &path);

// Replaces several files as one: each source is first copied beside its final path, then each
// final is kept as "<final>.backup" (a hard link, else a copy) and the copy renamed over it, so
// that the final name never goes missing. When any step fails, every file already replaced is
// restored from its backup. permissions, when not 0, are set on the new files. On failure
// *failed_index names the pair that failed.
struct FileReplacement
{
    QString source_path;
    QString final_path;
};
bool replace_files_with_backup(const QList<FileReplacement> &replacements, int permissions,
                               int *failed_index = nullptr, QString *error = nullptr);
