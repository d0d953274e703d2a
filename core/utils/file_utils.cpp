/*
 * Helpers for file names, sizes, folders and whole files, built on Qt and on POSIX calls where Qt
 * does not give the needed guarantee. Names are made acceptable by character and fitted to a limit
 * in bytes by separate functions. Files are replaced through a temporary file and a rename, or
 * moved in ways that leave an existing target alone. Most failures come back as a return value
 * with an optional reason text, and no state is shared apart from constant tables built on first
 * use.
 */
#include "core/utils/file_utils.h"

#include "core/logging.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares the whole stem without regard to case: "com1" is a device name, "COM10" is not.
bool isDeviceName(const QString &stem)
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                         QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            list << QStringLiteral("COM") + QString::number(i);
            list << QStringLiteral("LPT") + QString::number(i);
        }
        return list;
    }();
    return names.contains(stem.toUpper());
}

// The name without its last extension; dots at the very start do not begin an extension.
QString stemOf(const QString &name)
{
    // "a.tar.gz" gives "a.tar". In ".profile" the last dot is at 0 and one dot leads, so 0 < 1
    // returns the whole name; a name without a dot gives -1 and is returned whole as well.
    const int dot = name.lastIndexOf(u'.');
    int leading = 0;
    while (leading < name.size() && name.at(leading) == u'.')
        ++leading;
    if (dot < leading)
        return name;
    return name.left(dot);
}

// If the text consists of nothing but these characters, begin reaches end, the second loop does
// not run and the result is empty.
QString stripChars(const QString &text, const QString &chars)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && chars.contains(text.at(begin)))
        ++begin;
    while (end > begin && chars.contains(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Letters and digits of any script pass. A comma, an apostrophe or an emoji does not, and
// sanitize_filename() turns it into an underscore.
bool isAllowedChar(char32_t c)
{
    if (c == U'_' || c == U'-' || c == U'.' || c == U'(' || c == U')' || c == U'[' || c == U']')
        return true;
    return QChar::isLetterOrNumber(c) || QChar::isSpace(c);
}

// Has to be called straight after the failing call, before another one can change errno.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The order matters: trimming comes before the device check, so that " con. " is seen as "con" and
// becomes "_con". The limit counts characters, so 200 characters of three bytes each still take
// 600 bytes; fit_file_name() handles limits in bytes.
QString FileUtils::sanitize_filename(const QString &filename)
{
    if (filename.isEmpty())
        return QStringLiteral("video");

    QString name = filename;
    static const QRegularExpression forbidden(QStringLiteral(R"([\\/*?:"<>|])"));
    name.replace(forbidden, QStringLiteral("_"));

    static const QRegularExpression whitespace(QStringLiteral(R"(\s+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    name.replace(whitespace, QStringLiteral(" "));
    name = name.trimmed();
    name = stripChars(name, QStringLiteral(". "));

    // The extension is left out of the comparison, so "nul.txt" is caught as well and becomes
    // "_nul.txt".
    if (isDeviceName(stemOf(name)))
        name.prepend(u'_');

    // Lengths count characters (code points), not UTF-16 units.
    QList<uint> codePoints = name.toUcs4();
    // A name of 200 characters stays whole. One of 201 keeps its first 197 and gets three dots,
    // which makes 200 again.
    if (codePoints.size() > 200) {
        codePoints.resize(197);
        name = QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()),
                                 codePoints.size()) +
               QStringLiteral("...");
        codePoints = name.toUcs4();
    }
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("video");

    QString cleaned;
    cleaned.reserve(name.size());
    // One character is replaced by one character, so the length limit applied above still holds.
    for (const uint c : std::as_const(codePoints)) {
        const char32_t cp = char32_t(c);
        if (isAllowedChar(cp))
            cleaned.append(QString::fromUcs4(&cp, 1));
        else
            cleaned.append(u'_');
    }
    return cleaned;
}

// Divides by 1024 until the value is below 1024 or the largest permitted unit is reached. Negative
// sizes, unless shown as unknown, never enter the loop and stay in bytes.
QString format_size(qint64 bytes, const SizeTextStyle &style)
{
    if (style.unknown_negative && bytes < 0)
        return QStringLiteral("Unknown");
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
    // The clamp keeps the index within the six units, whatever the style asks for.
    const int largest = std::clamp(style.largest_unit, 0, 5);
    double size = double(bytes);
    int unit = 0;
    while (size >= 1024.0 && unit < largest) {
        size /= 1024.0;
        ++unit;
    }
    if (unit == 0 && style.whole_bytes)
        return QString::number(bytes) + QStringLiteral(" B");
    int decimals = 1;
    // Gives about three digits: 1536 bytes become "1.50 KB" and 153600 become "150 KB". Rounding
    // comes after the unit is chosen, so 1048575 bytes show as "1024 KB".
    if (style.decimals == SizeTextStyle::Decimals::ByMagnitude)
        decimals = size >= 100 ? 0 : (size >= 10 ? 1 : 2);
    return QString::number(size, 'f', decimals) + u' ' + QLatin1String(units[unit]);
}

QString FileUtils::format_filesize(qint64 size_bytes)
{
    return format_size(size_bytes, size_styles::history);
}

bool FileUtils::ensure_directory_exists(const QString &path)
{
    // An empty path would mean the working folder.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (info.exists()) {
        if (!info.isDir()) {
            qCWarning(lcUtils).noquote()
                    << QStringLiteral("Path ") + path +
                               QStringLiteral(" exists but is not a directory");
            return false;
        }
        // Writability is tested by writing a small file and deleting it. A file already bearing
        // this name is overwritten and removed, so the name must not be used for anything else.
        const QString probe = QDir(path).filePath(QStringLiteral(".write_test"));
        QFile file(probe);
        const bool written = file.open(QIODevice::WriteOnly) && file.write("test") == 4;
        file.close();
        // A probe that was never created counts as removed; one that cannot be deleted makes the
        // folder count as not writable.
        const bool removed = !QFile::exists(probe) || QFile::remove(probe);
        if (written && removed)
            return true;
        qCWarning(lcUtils).noquote() << QStringLiteral("Directory ") + path +
                                                QStringLiteral(" exists but is not writable");
        return false;
    }
    // Missing parent folders are made too. A folder just created is not probed.
    if (QDir().mkpath(path)) {
        qCInfo(lcUtils).noquote() << QStringLiteral("Created directory: ") + path;
        return true;
    }
    qCCritical(lcUtils).noquote() << QStringLiteral("Error creating directory ") + path +
                                             QStringLiteral(": cannot create it");
    return false;
}

// Links are neither counted nor followed into other folders, so the total covers files inside the
// tree. A missing folder gives 0.
qint64 FileUtils::get_directory_size(const QString &path)
{
    qint64 total = 0;
    if (path.isEmpty())
        return total;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !info.isSymLink())
            total += info.size();
    }
    return total;
}

int FileUtils::clean_old_files(const QString &directory, double max_age_days,
                               const QString &pattern)
{
    const QDir dir(directory);
    if (directory.isEmpty() || !dir.exists())
        return 0;
    // The age is turned into milliseconds, so fractions of a day work: 0.5 gives 43200000. A file
    // changed exactly at the cutoff is kept.
    const QDateTime cutoff =
            QDateTime::currentDateTime().addMSecs(-qint64(max_age_days * 86400.0 * 1000.0));
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(
            pattern, QRegularExpression::DefaultWildcardConversion));
    // Hidden files take part only when the pattern itself starts with a dot: "*" leaves ".keep"
    // alone, ".*" matches it.
    const bool patternAllowsDot = pattern.startsWith(u'.');

    int deleted = 0;
    const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (name.startsWith(u'.') && !patternAllowsDot)
            continue;
        // The pattern has to match the whole name, not part of it. Links are passed over, whatever
        // they point to.
        if (!matcher.match(name).hasMatch() || !entry.isFile() || entry.isSymLink())
            continue;
        if (entry.lastModified() >= cutoff)
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++deleted;
        else
            qCWarning(lcUtils).noquote()
                    << QStringLiteral("Could not delete old file ") + entry.absoluteFilePath();
    }
    if (deleted > 0)
        qCInfo(lcUtils).noquote()
                << QStringLiteral("Cleaned %1 old files from %2").arg(deleted).arg(directory);
    return deleted;
}

// The temporary file lies in the same folder as the target, so the rename stays within one file
// system and readers see either the old file or the new one. The result has the temporary file's
// mode, 0600, whatever the old file had.
bool write_file_atomically(const QString &path, const QByteArray &data, QString *error)
{
    // A name of its own, made exclusively: a link or file planted under a name known in advance
    // is never opened, and two writers of one file never share a temporary file.
    QByteArray tmpName = QFile::encodeName(path) + ".tmp.XXXXXX";
    // The flag tells whether the temporary file exists by now: before that there is nothing to
    // delete, after it a failure must not leave the file behind.
    auto fail = [&](const QString &why, bool created) {
        if (created)
            ::unlink(tmpName.constData());
        if (error)
            *error = why;
        return false;
    };

    if (path.isEmpty())
        return fail(QStringLiteral("no file name given"), false);
    // mkostemp opens with O_CREAT | O_EXCL (no link is followed) and mode 0600.
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    // Decoded after the call, because mkostemp() writes the chosen characters over the X's in
    // tmpName.
    const QString tmpPath = QFile::decodeName(tmpName);
    if (fd < 0)
        return fail(path + QStringLiteral(".tmp: ") + errnoText(), false);
    qint64 written = 0;
    // write() may take less than it was given, so the loop goes on from the bytes already written.
    // A call interrupted by a signal is repeated.
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The reason is built before close(), which could change errno.
            const QString why = tmpPath + QStringLiteral(": ") + errnoText();
            ::close(fd);
            return fail(why, true);
        }
        written += n;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    if (::fsync(fd) != 0) {
        const QString why = tmpPath + QStringLiteral(": ") + errnoText();
        ::close(fd);
        return fail(why, true);
    }
    if (::close(fd) != 0)
        return fail(tmpPath + QStringLiteral(": ") + errnoText(), true);
    if (std::rename(tmpName.constData(), QFile::encodeName(path).constData()) != 0)
        return fail(path + QStringLiteral(": ") + errnoText(), true);
    // A stray of the fixed temporary name earlier versions used goes (the name, not a file a
    // link there points to).
    ::unlink(QFile::encodeName(path + QStringLiteral(".tmp")).constData());

    // Make the rename itself durable.
    const QByteArray dirName = QFile::encodeName(QFileInfo(path).absolutePath());
    // A failure here is ignored: the new file is already in place, and just its survival of a
    // sudden power loss is less certain.
    const int dirFd = ::open(dirName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

// pathconf() gives -1 when it fails or knows no limit. That and values of 4096 or more fall back
// to 255.
int file_name_max_bytes(const QString &folder)
{
    const long max = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return max > 0 && max < 4096 ? int(max) : 255;
}

// Returns the shortened stem without the tail, which the caller appends. With a limit of 10 and
// the tail ".mp4", 6 bytes remain: of three characters of 3 bytes each, two fit and the third
// would make 9. A tail longer than the limit leaves an empty stem.
QString fit_file_name(const QString &stem, const QString &tail, int max_bytes)
{
    const qsizetype room = max_bytes - tail.toUtf8().size();
    if (stem.toUtf8().size() <= room)
        return stem;
    qsizetype used = 0;
    qsizetype end = 0; // in UTF-16 units
    while (end < stem.size()) {
        const QChar unit = stem.at(end);
        char32_t c = unit.unicode();
        int units = 1;
        // A surrogate pair is measured and taken as one character of 4 bytes, so the cut never
        // falls between its halves.
        if (unit.isHighSurrogate() && end + 1 < stem.size() && stem.at(end + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, stem.at(end + 1));
            units = 2;
        }
        const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (used + bytes > room)
            break;
        used += bytes;
        end += units;
    }
    QString cut = stem.left(end);
    // The cut may end at a space or a dot inside the name; these are dropped. A stem that already
    // fits is returned unchanged.
    while (!cut.isEmpty() && (cut.endsWith(u' ') || cut.endsWith(u'.')))
        cut.chop(1);
    return cut;
}

// Tries three ways in turn, going on to the next only when the file system or kernel lacks the
// current one. An existing target is reported apart from other failures, so the caller can choose
// another name.
RenameResult rename_without_replacing(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const auto failed = [error](int code) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        return code == EEXIST ? RenameResult::TargetExists : RenameResult::Failed;
    };
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return RenameResult::Renamed;
    // EINVAL and ENOSYS mean that the flag is not supported. Other errors, a taken name included,
    // are final.
    if (errno != EINVAL && errno != ENOSYS)
        return failed(errno);
    // A file system without the flag: a new link fails as well when the name is taken.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return RenameResult::Renamed;
    }
    if (errno == EEXIST)
        return failed(EEXIST);
    // Nor links (FAT and the like): checked, then renamed.
    struct stat status = {};
    // lstat() looks at the name itself, so a link pointing nowhere also counts as taken.
    if (::lstat(target.constData(), &status) == 0)
        return failed(EEXIST);
    if (::rename(source.constData(), target.constData()) == 0)
        return RenameResult::Renamed;
    return failed(errno);
}

// Returns the new name, or an empty text on failure. Names made within the same second get a
// number: the plain name first, then _2 up to _99.
QString set_file_aside(const QString &path, QString *error)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString base = path + QStringLiteral(".corrupted_") + stamp;
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 100; ++n) {
        const QString aside = n == 1 ? base : base + u'_' + QString::number(n);
        // A hard link cannot replace an existing name, unlike a rename; the old name goes after.
        if (::link(from.constData(), QFile::encodeName(aside).constData()) == 0) {
            ::unlink(from.constData());
            return aside;
        }
        // A taken name leads to the next number. Another reason for the failed link leads to the
        // rename below, and if that fails too the search ends, as a different number would not
        // help.
        if (errno == EEXIST || QFileInfo::exists(aside))
            continue;
        // No hard links on this file system: a rename to the name just found free.
        if (std::rename(from.constData(), QFile::encodeName(aside).constData()) == 0)
            return aside;
        if (error)
            *error = path + QStringLiteral(": ") + errnoText();
        return {};
    }
    if (error)
        *error = path + QStringLiteral(": no free name to set it aside");
    return {};
}

// Nanoseconds let the configuration store tell apart two writes within one second: 5 s and 250 ns
// give 5000000250. A file that cannot be examined gives -1.
qint64 file_mtime_ns(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

bool copy_file_with_times(const QString &from, const QString &to, QString *error)
{
    struct stat st
    {
    };
    // Read before copying, because reading the source can change its access time.
    if (::stat(QFile::encodeName(from).constData(), &st) != 0) {
        if (error)
            *error = from + QStringLiteral(": ") + errnoText();
        return false;
    }
    // QFile::copy() refuses to overwrite, so an existing target is removed first.
    if (QFile::exists(to) && !QFile::remove(to)) {
        if (error)
            *error = QStringLiteral("cannot replace ") + to;
        return false;
    }
    QFile source(from);
    if (!source.copy(to)) {
        if (error)
            *error = source.errorString();
        return false;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // If the times cannot be set, the result is false although the copied contents remain.
    if (::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0) != 0) {
        if (error)
            *error = to + QStringLiteral(": ") + errnoText();
        return false;
    }
    return true;
}

QByteArray read_with_limit(QIODevice &device, qint64 max_bytes)
{
    constexpr qint64 piece = 64 * 1024;
    // One byte more than permitted is asked for, so the caller can tell a full file from one too
    // large: with a limit of 10, a result of 11 bytes means over the limit.
    const qint64 wanted = max_bytes + 1;
    QByteArray content;
    while (content.size() < wanted) {
        // Reading in pieces lets the buffer grow with the data that arrives. An empty piece ends
        // the loop on a read error as well as at the end, so the content may then be incomplete.
        const QByteArray chunk = device.read(std::min(piece, wanted - content.size()));
        if (chunk.isEmpty())
            break;
        content += chunk;
    }
    return content;
}
