/*
 * Downloads a package to disk, verifies its SHA-256 digest, unpacks ZIP or TAR.GZ archives and
 * swaps new files into place with a way back. The steps do not call one another, so the caller
 * keeps their order and passes on the file paths. An archive is read twice: the first pass judges
 * every entry before the second writes anything. Replacement likewise stages every copy before it
 * touches an installed file. Extraction changes the working folder of the whole process, so a
 * mutex makes extractions take turns. Failures come back as false or an empty text and, where the
 * function has an error argument, a message.
 */
#include "core/update/package_utils.h"

#include "core/logging.h"
#include "core/update/update_http.h"
#include "core/update/update_reporter.h"
#include "core/update/update_settings.h"
#include "core/update/update_text.h"
#include "core/utils/file_utils.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUrl>

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The progress labels say MB but count in units of 1024 * 1024 bytes.
constexpr double kMiB = 1048576.0;
// Limits of what an archive may expand to, so a hostile package cannot fill the disk.
constexpr qint64 kMaxExtractedBytes = qint64(8) * 1024 * 1024 * 1024;
// Tested before an entry is stored, so 200000 entries pass and the next one refuses the archive.
constexpr int kMaxEntries = 200000;

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as
// existing. Any lstat failure, not only a missing name, gives false.
bool pathExistsNoFollow(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A symbolic link to a folder is not a folder here. remove_path relies on this to delete the link
// and not the contents of its target.
bool isDirectoryNoFollow(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// errno holds the reason of the last failed call and later calls may overwrite it, so this belongs
// directly after the failure.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// rename() replaces an existing file at the target in one step, but it cannot cross file systems.
// That is why replacements are staged beside their final path.
bool renamePath(const QString &from, const QString &to, QString *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to +
             QStringLiteral(": ") + errnoText();
    return false;
}

// A name that is already absent counts as success, so callers can clear leftovers without checking
// first. A folder is refused, never emptied.
bool removeFile(const QString &path, QString *error)
{
    if (!pathExistsNoFollow(path))
        return true;
    if (isDirectoryNoFollow(path)) {
        *error = QStringLiteral("cannot remove ") + path + QStringLiteral(": it is a folder");
        return false;
    }
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return true;
    *error = QStringLiteral("cannot remove ") + path + QStringLiteral(": ") + errnoText();
    return false;
}

// Keeps the file at path as backup, leaving path in place: a hard link where the file system has
// them (nothing is copied, times and mode are the file's), else a copy.
bool keepAsBackup(const QString &path, const QString &backup, QString *error)
{
    // link() fails when the backup name exists, so the caller must have removed it. Both names
    // then share one file: renaming another file over path leaves the backup's contents alone,
    // whereas writing into path would change both.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return copy_file_with_times(path, backup, error);
}

} // namespace

// Nothing is reported: an empty or absent path is ignored, and a failed removal can be noticed
// only by looking at the path again.
void remove_path(const QString &path)
{
    if (path.isEmpty() || !pathExistsNoFollow(path))
        return;
    if (isDirectoryNoFollow(path))
        QDir(path).removeRecursively();
    else
        ::unlink(QFile::encodeName(path).constData());
}

// The hook keeps a reference to the reporter, which must outlive it, and its own copy of the
// prefix. It returns false once the user has cancelled, which the download takes as the request to
// stop.
DownloadHook make_download_progress_hook(UpdateReporter &reporter, const QString &label_prefix)
{
    return [&reporter, label_prefix](qint64 blocks, qint64 block_size, qint64 total_size) {
        // Counts the last block as a full one, so it can pass the total and is capped below. With
        // 1048576-byte blocks and a total of 2621440, the third block gives 3145728, or 120
        // percent; shown are 100% and 2.5 MB / 2.5 MB.
        const qint64 done = blocks * block_size;
        if (total_size > 0) {
            const double percent = std::min(100.0, double(done) / double(total_size) * 100.0);
            //: %1 is the percent done, %2 and %3 megabytes downloaded and in all
            const QString label =
                    label_prefix +
                    QCoreApplication::translate("Update", "%1%\nDownloaded: %2 MB / %3 MB")
                            .arg(QString::number(percent, 'f', 0),
                                 QString::number(double(std::min(done, total_size)) / kMiB, 'f', 1),
                                 QString::number(double(total_size) / kMiB, 'f', 1));
            reporter.progress_update(int(percent), label);
        } else {
            //: %1 is the megabytes downloaded so far (the size is not known)
            reporter.progress_update(
                    0, label_prefix + QCoreApplication::translate("Update", "0%\nDownloaded: %1 MB")
                                              .arg(QString::number(double(done) / kMiB, 'f', 1)));
        }
        // Cancel is honoured whether or not the size is known.
        return !reporter.progress_cancelled();
    };
}

qint64 package_size_limit(const QJsonObject &package_entry, qint64 ceiling)
{
    const QJsonValue size = package_entry.value(QStringLiteral("size"));
    const double bytes = size.toDouble(-1);
    // Below 9.0e15 a double still holds each whole number exactly, so the conversion to qint64
    // neither rounds nor overflows.
    if (size.isDouble() && bytes >= 1 && bytes == std::floor(bytes) && bytes < 9.0e15)
        return qint64(bytes);
    return ceiling;
}

// Streams the body into the file block by block and succeeds only when the transfer, the flush and
// the byte count all hold. The digest is not looked at here; verify_file_sha256 does that on the
// finished file.
bool download_file_with_timeout(const QString &url, const QString &destination_path,
                                const UpdateSettings &settings, const DownloadHook &reporthook,
                                QString *error, qint64 max_bytes)
{
    // Tells failWith whether the file is this call's own. When the address is refused or the file
    // cannot be opened, whatever already lies at the destination is left there.
    bool opened = false;
    auto failWith = [&](const WordedText &why) {
        // Nothing of a refused download stays to fill the disk.
        if (opened)
            QFile::remove(destination_path);
        qCCritical(lcAppUpdate).noquote() << QStringLiteral("Download failed for ") + url +
                                                     QStringLiteral(": ") + why.english;
        if (error)
            *error = why.shown;
        return false;
    };

    const QUrl address(url.trimmed(), QUrl::StrictMode);
    if (!address.isValid() ||
        address.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        address.host().isEmpty())
        return failWith(update_text(
                QT_TRANSLATE_NOOP("Update", "Package address must be an https address")));

    QFile file(destination_path);
    // From here on any earlier content of the destination is lost, even if the download fails
    // later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failWith(worded_as_is(file.errorString()));
    opened = true;

    UpdateHttpRequest request;
    request.url = address;
    // No compression: the byte count must match what the server announced.
    request.headers = {{"Accept-Encoding", "identity"}};
    request.block_size = kDownloadBlockSize;
    request.max_body_bytes = max_bytes;

    // Zero means that the size is unknown: the hook then shows megabytes only and the completeness
    // check is skipped.
    qint64 expected = 0;
    qint64 blocks = 0;
    const UpdateHttpResult http = update_http_get(
            request, settings,
            [&](const QByteArray &block, QString *sinkError) {
                // A short write, as on a full disk, ends the transfer at once with the file's own
                // error text.
                if (file.write(block) != block.size()) {
                    *sinkError = file.errorString();
                    return false;
                }
                // Counted before the hook runs, so the first call already reports one block.
                ++blocks;
                if (reporthook && !reporthook(blocks, kDownloadBlockSize, expected)) {
                    *sinkError = QCoreApplication::translate("Update", "Download cancelled");
                    return false;
                }
                return true;
            },
            [&](const UpdateHttpResult &started) {
                // An unannounced length is negative and becomes 0, the value that stands for
                // unknown.
                expected = std::max<qint64>(0, started.content_length);
            });
    // Buffered bytes may reach the disk only now, so a late write error shows up in this result.
    // The file is closed before the checks below, which may delete it.
    const bool flushed = file.flush();
    file.close();
    if (!http.ok)
        return failWith(worded_as_is(http.error));
    if (!flushed)
        return failWith(worded_as_is(file.errorString()));
    // A transfer can end without an error and still be short: 5000 bytes announced and 4000
    // received fails here. This branch does its own clean-up because its log line leaves out the
    // address.
    if (expected > 0 && http.received != expected) {
        const WordedText why = update_text(
                QT_TRANSLATE_NOOP("Update", "Download incomplete. Expected %1 bytes, received %2 "
                                            "bytes."),
                QString::number(expected), QString::number(http.received));
        qCCritical(lcAppUpdate).noquote() << why.english;
        QFile::remove(destination_path);
        if (error)
            *error = why.shown;
        return false;
    }
    return true;
}

// Reads in chunks so that a large package does not have to fit in memory. An empty text means that
// the file could not be read; a file of zero bytes still gives a 64-character digest.
QString file_sha256(const QString &file_path)
{
    QFile file(file_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kHashChunkSize);
        // A failed read may leave atEnd() false, so without this exit the loop could go round
        // forever.
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError)
            return {};
        hash.addData(chunk);
    }
    // Catches an error that came together with the last data, which would otherwise yield the
    // digest of part of the file.
    if (file.error() != QFileDevice::NoError)
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

// A missing digest is a failure, not a reason to skip the check. The expected text is trimmed and
// lower-cased because the calculated one is lower-case hex.
bool verify_file_sha256(const QString &file_path, const QString &expected_hash)
{
    const QString expected = expected_hash.trimmed().toLower();
    if (expected.isEmpty()) {
        qCCritical(lcAppUpdate) << "No SHA256 hash provided for verification";
        return false;
    }
    const QString actual = file_sha256(file_path);
    // An unreadable file is kept apart from a mismatch so that the log names the right cause.
    if (actual.isEmpty()) {
        qCCritical(lcAppUpdate).noquote() << QStringLiteral("Could not read ") + file_path +
                                                     QStringLiteral(" for verification");
        return false;
    }
    if (actual == expected) {
        qCInfo(lcAppUpdate) << "SHA256 verification successful";
        return true;
    }
    qCCritical(lcAppUpdate).noquote() << QStringLiteral("SHA256 mismatch. Expected: ") + expected +
                                                 QStringLiteral(", calculated: ") + actual;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Archives

namespace {

enum class ArchiveType { Zip, TarGz };

// libarchive uses one handle type for reading and writing but frees the two with different
// functions, hence the two deleters.
struct ArchiveDeleter
{
    void operator()(archive *a) const { archive_read_free(a); }
};
struct ArchiveWriteDeleter
{
    void operator()(archive *a) const { archive_write_free(a); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveDeleter>;

// Returns null with *error set on failure. A reader only moves forward, so the checking pass and
// the writing pass each open their own.
ArchiveReader openArchive(const QString &path, ArchiveType type, WordedText *error)
{
    ArchiveReader reader(archive_read_new());
    if (type == ArchiveType::Zip) {
        archive_read_support_format_zip(reader.get());
    } else {
        archive_read_support_filter_gzip(reader.get());
        archive_read_support_format_tar(reader.get());
    }
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) !=
        ARCHIVE_OK) {
        *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not open archive: %1"),
                             QString::fromLocal8Bit(archive_error_string(reader.get())));
        return {};
    }
    return reader;
}

// Prefers the UTF-8 name and falls back to the raw bytes in the local encoding. An entry with no
// readable name gives an empty text, which relativeParts rejects.
QString entryName(archive_entry *entry)
{
    if (const char *utf8 = archive_entry_pathname_utf8(entry))
        return QString::fromUtf8(utf8);
    if (const char *raw = archive_entry_pathname(entry))
        return QString::fromLocal8Bit(raw);
    return {};
}

// libarchive gives null when the entry is no such link, so an empty result also serves as the test
// for "not a link".
QString linkText(const char *utf8, const char *raw)
{
    if (utf8)
        return QString::fromUtf8(utf8);
    return raw ? QString::fromLocal8Bit(raw) : QString();
}

// Both separators count: a name written on Windows must not escape there either.
QStringList nameParts(const QString &name)
{
    // "a\b/c" gives a, b and c. Doubled or trailing separators leave empty parts, which the
    // callers skip.
    QString unified = name;
    unified.replace(u'\\', u'/');
    return unified.split(u'/');
}

bool isAbsoluteName(const QString &name)
{
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return true;
    // A letter and a colon count as a drive even without a separator, so "C:x" is absolute, and so
    // is a plain name such as "a:b".
    return name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter();
}

// Path below the destination (empty: the destination itself), or nothing for names that
// are absolute or hold a ".." part.
std::optional<QStringList> relativeParts(const QString &name)
{
    // C functions end a string at a NUL, so a name holding one could be checked as one path and
    // written as another.
    if (name.isEmpty() || isAbsoluteName(name) || name.contains(QChar(0)))
        return std::nullopt;
    QStringList parts;
    for (const QString &part : nameParts(name)) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        // Refused wherever it stands: "a/../b" would stay inside but is rejected too.
        // "./bin//tool" becomes bin, tool, and "./" becomes an empty list.
        if (part == QLatin1String(".."))
            return std::nullopt;
        parts << part;
    }
    return parts;
}

// Follows a link target from the folder `stack` through the archive's own links; false as soon
// as the walk leaves the destination (or loops).
bool walkInside(QStringList &stack, const QString &target, const QHash<QString, QString> &links,
                int depth)
{
    // The depth ends circular links: with a pointing to b and b to a, each step calls one level
    // deeper until 32 is passed.
    if (depth > 32 || target.isEmpty() || isAbsoluteName(target))
        return false;
    for (const QString &part : nameParts(target)) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            // An empty stack is the destination itself, so going up from it leaves. From lib,
            // "../bin/x" is accepted, while "../../x" fails at its second "..".
            if (stack.isEmpty())
                return false;
            stack.removeLast();
            continue;
        }
        stack << part;
        // When the path so far is itself a link, its last part is taken off and its target is
        // walked from the folder that holds it. The remaining parts then continue from where that
        // walk ended, as the file system would resolve them.
        const auto link = links.constFind(stack.join(u'/'));
        if (link != links.cend()) {
            stack.removeLast();
            if (!walkInside(stack, *link, links, depth + 1))
                return false;
        }
    }
    return true;
}

// What is kept of a header for the link checks. They need all entries at once, because a link may
// come later in the archive than an entry that lies beneath it.
struct EntryInfo
{
    QString name;
    QStringList parts;
    mode_t type{0};
    QString symlink;
    QString hardlink;
};

// Reads every header and refuses the archive when one entry is unsafe. Returns false with
// *error set; *blocked tells whether an entry was refused (rather than the archive unreadable).
bool checkArchive(const QString &path, ArchiveType type, const QString &label, WordedText *error)
{
    ArchiveReader reader = openArchive(path, type, error);
    if (!reader)
        return false;
    const auto blocked = [&label](const QString &name) {
        //: %1 is "ZIP" or "TAR", %2 the refused entry's name
        return update_text(QT_TRANSLATE_NOOP("Update", "Unsafe %1 entry blocked: %2"), label, name);
    };

    QList<EntryInfo> entries;
    archive_entry *entry = nullptr;
    int r = ARCHIVE_OK;
    // A warning still delivers a usable header, so reading goes on; any other result ends the loop
    // and is judged after it.
    while ((r = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK ||
           r == ARCHIVE_WARN) {
        if (entries.size() >= kMaxEntries) {
            *error = update_text(QT_TRANSLATE_NOOP("Update", "Archive holds too many entries"));
            return false;
        }
        EntryInfo info;
        info.name = entryName(entry);
        info.type = archive_entry_filetype(entry);
        info.symlink = linkText(archive_entry_symlink_utf8(entry), archive_entry_symlink(entry));
        info.hardlink = linkText(archive_entry_hardlink_utf8(entry), archive_entry_hardlink(entry));
        const std::optional<QStringList> parts = relativeParts(info.name);
        // Devices, pipes and sockets are refused. Hard links may carry no file type, so type 0 is
        // accepted only together with a link target.
        const bool knownType = info.type == AE_IFREG || info.type == AE_IFDIR ||
                               info.type == AE_IFLNK ||
                               (info.type == 0 && !info.hardlink.isEmpty());
        // An empty path means the destination itself, which only a folder entry such as "./" may
        // name.
        if (!parts || !knownType || (parts->isEmpty() && info.type != AE_IFDIR)) {
            *error = blocked(info.name);
            return false;
        }
        info.parts = *parts;
        entries << info;
        archive_read_data_skip(reader.get());
    }
    // Only the regular end of the archive counts; a damaged or truncated one stops with another
    // code and is refused.
    if (r != ARCHIVE_EOF) {
        *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not read archive: %1"),
                             QString::fromLocal8Bit(archive_error_string(reader.get())));
        return false;
    }

    // Keyed by the cleaned path, so a link stored as "./lib/cur" is found as "lib/cur" by the
    // lookups below.
    QHash<QString, QString> links;
    for (const EntryInfo &info : std::as_const(entries)) {
        if (info.type == AE_IFLNK)
            links.insert(info.parts.join(u'/'), info.symlink);
    }
    for (const EntryInfo &info : std::as_const(entries)) {
        // Nothing may be written through a link of the archive.
        bool beneathLink = false;
        // Tests each parent path but not the entry itself: for lib/cur/x these are "lib" and
        // "lib/cur".
        for (qsizetype i = 1; i < info.parts.size() && !beneathLink; ++i)
            beneathLink = links.contains(info.parts.mid(0, i).join(u'/'));
        bool safe = !beneathLink;
        if (safe && info.type == AE_IFLNK) {
            // A symbolic link's target is relative to the folder holding the link, so the walk for
            // bin/tool starts in bin.
            QStringList stack = info.parts.mid(0, info.parts.size() - 1);
            safe = walkInside(stack, info.symlink, links, 0);
        }
        if (safe && !info.hardlink.isEmpty()) {
            // A hard link names another entry from the archive's root, so its walk starts with an
            // empty stack. Unlike a symbolic link's target it may hold no ".." and may not be the
            // destination itself.
            const std::optional<QStringList> target = relativeParts(info.hardlink);
            QStringList stack;
            safe = target && !target->isEmpty() && walkInside(stack, info.hardlink, links, 0);
        }
        if (!safe) {
            *error = blocked(info.name);
            return false;
        }
    }
    return true;
}

// libarchive writes relative to the working folder, and its secure flags refuse absolute
// names, so extraction runs inside the destination. The working folder is process-wide:
// extractions take turns and the previous folder is restored.
QMutex g_workingFolderMutex;

// Expects an archive that checkArchive has accepted and a destination that exists. The archive is
// opened before the working folder changes, because a relative path would no longer lead to it
// afterwards.
bool writeArchive(const QString &path, ArchiveType type, const QString &destination,
                  WordedText *error)
{
    ArchiveReader reader = openArchive(path, type, error);
    if (!reader)
        return false;
    std::unique_ptr<archive, ArchiveWriteDeleter> writer(archive_write_disk_new());
    // Times are restored from the archive. Exact permissions are not requested, so the process's
    // umask applies and set-user-ID bits are not restored.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_TIME |
                                                         ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                         ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                         ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS);

    QMutexLocker lock(&g_workingFolderMutex);
    // An open descriptor leads back even if the folder is renamed meanwhile. It is -1 when the
    // folder cannot be opened, which the return below allows for.
    const int previous = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::chdir(QFile::encodeName(destination).constData()) != 0) {
        *error = update_text(QT_TRANSLATE_NOOP("Update", "Cannot enter %1: %2"), destination,
                             errnoText());
        if (previous >= 0)
            ::close(previous);
        return false;
    }
    bool ok = true;
    qint64 total = 0;
    archive_entry *entry = nullptr;
    int r = ARCHIVE_OK;
    while (ok && ((r = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK ||
                  r == ARCHIVE_WARN)) {
        // An entry for the destination itself is passed over, so the archive cannot change that
        // folder's times or mode.
        const std::optional<QStringList> parts = relativeParts(entryName(entry));
        if (parts && parts->isEmpty())
            continue; // the destination itself
        // libarchive's codes fall with severity: OK is 0, WARN -20, FAILED -25 and FATAL -30.
        // Comparing with < ARCHIVE_WARN therefore lets warnings pass and stops on real failures.
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN) {
            *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not extract %1: %2"),
                                 entryName(entry),
                                 QString::fromLocal8Bit(archive_error_string(writer.get())));
            ok = false;
            break;
        }
        const void *buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        while (ok) {
            const int dr = archive_read_data_block(reader.get(), &buffer, &size, &offset);
            if (dr == ARCHIVE_EOF)
                break;
            if (dr < ARCHIVE_WARN) {
                *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not read archive: %1"),
                                     QString::fromLocal8Bit(archive_error_string(reader.get())));
                ok = false;
                break;
            }
            // Sums the bytes really unpacked over all entries, not the sizes the headers state,
            // and is tested before the block is written.
            total += qint64(size);
            if (total > kMaxExtractedBytes) {
                *error = update_text(
                        QT_TRANSLATE_NOOP("Update", "Archive expands beyond the allowed size"));
                ok = false;
                break;
            }
            // The block goes to its own offset, since sparse files deliver their data with gaps.
            if (archive_write_data_block(writer.get(), buffer, size, offset) < ARCHIVE_WARN) {
                *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not write %1: %2"),
                                     entryName(entry),
                                     QString::fromLocal8Bit(archive_error_string(writer.get())));
                ok = false;
            }
        }
        // Finishing each entry here lets an error be reported with that entry's name.
        if (ok && archive_write_finish_entry(writer.get()) < ARCHIVE_WARN) {
            *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not finish %1: %2"),
                                 entryName(entry),
                                 QString::fromLocal8Bit(archive_error_string(writer.get())));
            ok = false;
        }
    }
    if (ok && r != ARCHIVE_EOF) {
        *error = update_text(QT_TRANSLATE_NOOP("Update", "Could not read archive: %1"),
                             QString::fromLocal8Bit(archive_error_string(reader.get())));
        ok = false;
    }
    // Closing applies what libarchive has put off, such as folder times, through relative names,
    // so it must come before the working folder is restored. It runs after a failure too, and ok
    // then keeps the first error's text.
    if (archive_write_close(writer.get()) < ARCHIVE_WARN && ok) {
        *error = worded_as_is(QString::fromLocal8Bit(archive_error_string(writer.get())));
        ok = false;
    }
    // Without a descriptor for the old folder the process moves to the home folder, so that it
    // does not stay inside the extraction folder. A failure here is only logged and leaves the
    // extraction's result as it is.
    if (previous >= 0) {
        if (::fchdir(previous) != 0)
            qCWarning(lcAppUpdate) << "Could not return to the previous working folder";
        ::close(previous);
    } else if (::chdir(QFile::encodeName(QDir::homePath()).constData()) != 0) {
        qCWarning(lcAppUpdate) << "Could not leave the extraction folder";
    }
    return ok;
}

// Checks, then creates the destination, then writes, so a refused archive does not even leave a
// folder. If writing fails, the files written up to then stay in the destination. The archive must
// not change between the two passes.
bool safeExtract(const QString &archivePath, const QString &destinationDir, ArchiveType type,
                 QString *error)
{
    WordedText why;
    const QString label = type == ArchiveType::Zip ? QStringLiteral("ZIP") : QStringLiteral("TAR");
    // Made absolute and cleaned up front, so that it no longer depends on the working folder that
    // extraction changes.
    const QString destination = QDir::cleanPath(QFileInfo(destinationDir).absoluteFilePath());
    bool ok = checkArchive(archivePath, type, label, &why);
    if (ok && !QDir().mkpath(destination)) {
        why = update_text(QT_TRANSLATE_NOOP("Update", "Cannot create %1"), destination);
        ok = false;
    }
    if (ok)
        ok = writeArchive(archivePath, type, destination, &why);
    if (!ok) {
        qCCritical(lcAppUpdate).noquote() << QStringLiteral("Extraction failed: ") + why.english;
        if (error)
            *error = why.shown;
    }
    return ok;
}

} // namespace

// The format is the caller's choice; it is not guessed from the file's name.
bool safe_extract_zip(const QString &zip_file, const QString &destination_dir, QString *error)
{
    return safeExtract(zip_file, destination_dir, ArchiveType::Zip, error);
}

bool safe_extract_tar_gz(const QString &tar_file, const QString &destination_dir, QString *error)
{
    return safeExtract(tar_file, destination_dir, ArchiveType::TarGz, error);
}

// ---------------------------------------------------------------------------------------------
// Replacement with backup

bool replace_files_with_backup(const QList<FileReplacement> &replacements, int permissions,
                               int *failed_index, QString *error)
{
    // Works in three stages: copy every source to a staged file, swap them in one by one, then
    // delete the backups or undo the swaps. An empty list succeeds without doing anything.
    const qsizetype count = replacements.size();
    // moved[i] says that the old file has a backup, placed[i] that the new file has taken the
    // final name. Together they tell the undo loop how far each item got.
    QList<bool> moved(count, false);
    QList<bool> placed(count, false);
    QString why;
    // Both the stop signal for the two loops and the index reported to the caller; -1 means no
    // failure.
    int failedAt = -1;

    // Staged and backup files lie beside the final one, "tool.new" and "tool.backup" for "tool",
    // so the renames stay within one file system. Leftovers under these names are deleted.
    auto stagePath = [](const QString &final) -> QString { return final + QStringLiteral(".new"); };
    auto backupPath = [](const QString &final) -> QString {
        return final + QStringLiteral(".backup");
    };

    // Copies first: a failure here has changed nothing.
    for (qsizetype i = 0; i < count && failedAt < 0; ++i) {
        const FileReplacement &r = replacements[i];
        const QString stage = stagePath(r.final_path);
        // Each branch before the last is a failed step that has set why, and it falls through to
        // failedAt. Only the final else moves on to the next item. With permissions 0 the staged
        // copy keeps the mode the copying gave it.
        if (isDirectoryNoFollow(r.final_path)) {
            why = r.final_path + QStringLiteral(" is a folder");
        } else if (!removeFile(stage, &why)) {
        } else if (!copy_file_with_times(r.source_path, stage, &why)) {
        } else if (permissions != 0 &&
                   ::chmod(QFile::encodeName(stage).constData(), mode_t(permissions)) != 0) {
            why = QStringLiteral("cannot set permissions of ") + stage + QStringLiteral(": ") +
                  errnoText();
        } else {
            continue;
        }
        failedAt = int(i);
    }
    // Then the swaps: each old file is kept as ".backup" until all are in place, made before the
    // new one is renamed over the old name, which so never goes missing (a download starting
    // meanwhile finds the old engine or the new one).
    for (qsizetype i = 0; i < count && failedAt < 0; ++i) {
        const FileReplacement &r = replacements[i];
        const QString backup = backupPath(r.final_path);
        // A backup left by an earlier run has to go first, because a hard link cannot be made over
        // an existing name.
        if (!removeFile(backup, &why)) {
            failedAt = int(i);
            break;
        }
        // Without an old file there is nothing to keep. moved stays false, and undoing then means
        // deleting the new file.
        if (pathExistsNoFollow(r.final_path)) {
            if (!keepAsBackup(r.final_path, backup, &why)) {
                failedAt = int(i);
                break;
            }
            moved[i] = true;
        }
        if (!renamePath(stagePath(r.final_path), r.final_path, &why)) {
            failedAt = int(i);
            break;
        }
        placed[i] = true;
    }

    // All new files are in place, so a backup that cannot be deleted is only logged and the result
    // is still true. failed_index and error are not written on success.
    if (failedAt < 0) {
        for (const FileReplacement &r : replacements) {
            QString ignored;
            if (!removeFile(backupPath(r.final_path), &ignored))
                qCWarning(lcAppUpdate).noquote()
                        << QStringLiteral("Could not remove backup: ") + ignored;
        }
        return true;
    }

    qCCritical(lcAppUpdate).noquote() << QStringLiteral("File replacement failed: ") + why;
    // Undoes in reverse order. If the rename of item 1 of three fails, item 2 loses only its
    // staged copy, item 1 also its backup, and item 0 gets its old file back.
    for (qsizetype i = count - 1; i >= 0; --i) {
        const FileReplacement &r = replacements[i];
        QString ignored;
        removeFile(stagePath(r.final_path), &ignored);
        // Here the backup may be a hard link to the very file at the final path. Renaming one such
        // name over the other does nothing and would leave both, so the backup is deleted instead.
        if (moved[i] && !placed[i]) {
            // The old file never left its name; only its backup goes.
            removeFile(backupPath(r.final_path), &ignored);
        } else if (moved[i]) {
            // The backup is renamed back over the new file: the name is never empty here either.
            QString restoreError;
            if (renamePath(backupPath(r.final_path), r.final_path, &restoreError))
                qCWarning(lcAppUpdate).noquote()
                        << QStringLiteral("Restored backup file: ") + r.final_path;
            else
                qCCritical(lcAppUpdate).noquote()
                        << QStringLiteral("Backup restore failed: ") + restoreError;
        } else if (placed[i] && !removeFile(r.final_path, &ignored)) {
            // There was no old file under this name, so undoing means removing the new one; this
            // is logged when that fails.
            qCCritical(lcAppUpdate).noquote()
                    << QStringLiteral("Backup restore failed: ") + ignored;
        }
    }
    // The index refers to the caller's list and names the item that failed, not those undone
    // because of it.
    if (failed_index)
        *failed_index = failedAt;
    if (error)
        *error = why;
    return false;
}

// A list of one goes through the same staging and undo steps. Permissions 0 leaves the mode alone,
// and the index is not asked for because it could only be 0.
bool replace_file_with_backup(const QString &source_path, const QString &final_path, QString *error)
{
    QList<FileReplacement> one;
    one.append(FileReplacement{source_path, final_path});
    return replace_files_with_backup(one, 0, nullptr, error);
}
