/*
 * Searches a folder tree for files with given extensions, away from the caller's thread. run()
 * calls scan() and turns its outcome into one signal, or into none when the walk was stopped.
 * scan() keeps a list of folders still to visit instead of calling itself, and asks
 * stopRequested() as it goes; cancel() makes that answer true. On Unix it reads directories
 * directly and works on the raw bytes of names, elsewhere it uses QDirIterator.
 */
#include "core/converter_folder_scan_worker.h"

#include "core/logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

// The extensions as lower-case bytes, longest first is not needed: each is tested in turn.
QList<QByteArray> extensionBytes(const QStringList &extensions)
{
    QList<QByteArray> bytes;
    for (const QString &extension : extensions) {
        // An empty extension would match every name in hasExtension(), so it is dropped.
        if (!extension.isEmpty())
            bytes << extension.toLower().toUtf8();
    }
    return bytes;
}

// Whether name ends with one of the lower-case ASCII extensions, compared without case.
bool hasExtension(const char *name, size_t length, const QList<QByteArray> &extensions)
{
    // Only A to Z are folded, which leaves the bytes of UTF-8 names alone. For "Clip.MP4" and
    // ".mp4" the length is 8 and n is 4, so the last four bytes are compared. An extension longer
    // than the name is skipped before tail could point in front of it.
    for (const QByteArray &extension : extensions) {
        const size_t n = size_t(extension.size());
        if (n > length)
            continue;
        const char *tail = name + (length - n);
        bool same = true;
        for (size_t i = 0; i < n && same; ++i) {
            char c = tail[i];
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
            same = c == extension.at(qsizetype(i));
        }
        if (same)
            return true;
    }
    return false;
}

} // namespace

ConverterFolderScanWorker::ConverterFolderScanWorker(const QString &folder,
                                                     const QStringList &extensions, QObject *parent)
    : QThread(parent)
    , m_folder(folder)
    , m_extensions([&extensions] {
        QStringList lower;
        for (const QString &extension : extensions)
            lower << extension.toLower();
        return lower;
    }())
{
}

ConverterFolderScanWorker::~ConverterFolderScanWorker() = default;

void ConverterFolderScanWorker::cancel()
{
    // The flag works beside Qt's own request because that one counts only while the thread runs;
    // the flag also stops a scan() called directly, or a walk that has not started yet. It is
    // never reset, so a cancelled worker stays cancelled.
    m_cancelled = true;
    requestInterruption();
}

bool ConverterFolderScanWorker::stopRequested() const
{
    return m_cancelled.load(std::memory_order_relaxed) || isInterruptionRequested();
}

void ConverterFolderScanWorker::run()
{
    try {
        QString error;
        const std::optional<QStringList> paths = scan(&error);
        // The error comes first because scan() returns nullopt for a failure as well as for a
        // stop; only the error text tells the two apart.
        if (!error.isEmpty()) {
            emit scan_failed(error);
            return;
        }
        if (!paths) {
            qCInfo(lcConverter).noquote() << "Folder scan interrupted:" << m_folder;
            return;
        }
        qCInfo(lcConverter).noquote()
                << "Folder scan found" << paths->size() << "media files in" << m_folder;
        emit scan_completed(m_folder, *paths);
    } catch (const std::exception &e) {
        emit scan_failed(QString::fromLocal8Bit(e.what()));
    }
}

std::optional<QStringList> ConverterFolderScanWorker::scan(QString *error) const
{
    const QFileInfo root(m_folder);
    if (!root.isDir()) {
        *error = tr("The folder does not exist: %1").arg(m_folder);
        return std::nullopt;
    }
    QStringList found;
#ifdef Q_OS_UNIX
    // readdir's entry types tell files from folders without a stat per entry, which keeps a walk
    // of a large tree close to find's speed. Links are looked at only when their name matches.
    const QList<QByteArray> extensions = extensionBytes(m_extensions);
    // A stack of full paths in the file system's own encoding. Names are decoded only when they
    // enter the result, so a folder name that does not decode cleanly can still be opened.
    QList<QByteArray> pending{QFile::encodeName(QDir::cleanPath(root.absoluteFilePath()))};
    bool first = true;
    while (!pending.isEmpty()) {
        if (stopRequested())
            return std::nullopt;
        const QByteArray folder = pending.takeLast();
        DIR *dir = ::opendir(folder.constData());
        if (!dir) {
            // Only the chosen folder itself makes the scan fail. Once it has been opened, an
            // unreadable folder further down costs no more than its own contents.
            if (first) {
                *error = tr("The folder cannot be read: %1").arg(m_folder);
                return std::nullopt;
            }
            qCDebug(lcConverter).noquote()
                    << "Passing over a folder that cannot be read:" << QFile::decodeName(folder);
            continue;
        }
        first = false;
        // The root "/" already ends with a slash and must not get a second one.
        const QByteArray prefix = folder.endsWith('/') ? folder : folder + '/';
        QList<QByteArray> files;
        QList<QByteArray> subfolders;
        while (const dirent *entry = ::readdir(dir)) {
            if (stopRequested()) {
                ::closedir(dir);
                return std::nullopt;
            }
            const char *name = entry->d_name;
            // Skips just "." and "..", which would send the walk round in circles; other names
            // that begin with a dot are looked at.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            unsigned char type = entry->d_type;
            const size_t length = std::strlen(name);
            const bool matches = hasExtension(name, length, extensions);
            // Some file systems do not fill in d_type, so DT_UNKNOWN needs a look at the entry
            // itself. lstat() then reports a link as a link, which is neither file nor folder and
            // is passed over.
            if (type == DT_UNKNOWN || (type == DT_LNK && matches)) {
                struct stat info
                {
                };
                const QByteArray path = prefix + QByteArray(name, qsizetype(length));
                // A link counts by what it points to, but only a file: linked folders are
                // never entered.
                const int rc = type == DT_LNK ? ::stat(path.constData(), &info)
                                              : ::lstat(path.constData(), &info);
                if (rc != 0)
                    continue;
                if (S_ISREG(info.st_mode))
                    type = DT_REG;
                else if (S_ISDIR(info.st_mode) && type != DT_LNK)
                    type = DT_DIR;
                else
                    continue;
            }
            if (type == DT_DIR)
                subfolders << QByteArray(name, qsizetype(length));
            else if (type == DT_REG && matches)
                files << QByteArray(name, qsizetype(length));
        }
        ::closedir(dir);
        // readdir() promises no order; sorting by bytes makes the result repeatable. A folder's
        // own files come before those of its subfolders.
        std::sort(files.begin(), files.end());
        for (const QByteArray &name : std::as_const(files))
            found << QFile::decodeName(prefix + name);
        // Taken from the end: the first subfolder by name is walked next.
        std::sort(subfolders.begin(), subfolders.end(), std::greater<>());
        // With subfolders a and b, b is pushed first and a is taken next. Whatever a contains is
        // pushed above b, so the whole of a is walked before b.
        for (const QByteArray &name : std::as_const(subfolders))
            pending << prefix + name;
    }
#else
    QDirIterator it(root.absoluteFilePath(),
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    // Folders are iterated as well, so the stop check also runs between them; isFile() then keeps
    // them out of the result.
    while (it.hasNext()) {
        if (stopRequested())
            return std::nullopt;
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile())
            continue;
        const QString name = info.fileName().toLower();
        for (const QString &extension : m_extensions) {
            if (name.endsWith(extension)) {
                found << path;
                break;
            }
        }
    }
#endif
    return found;
}
