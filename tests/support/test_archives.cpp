/*
 * Writes small archives through libarchive, one header and optional body per entry, and makes the
 * script text that tests can pack as a program. The first entry that fails stops the writing, and
 * the result is false although a partial file may remain at the path.
 */
#include "support/test_archives.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

bool write_test_archive(const QString &path, const QList<TestArchiveEntry> &entries,
                        TestArchiveFormat format)
{
    archive *a = archive_write_new();
    if (format == TestArchiveFormat::Zip) {
        archive_write_set_format_zip(a);
    } else {
        // Restricted pax writes plain ustar headers and adds pax records just for what ustar
        // cannot hold, such as very long names.
        archive_write_add_filter_gzip(a);
        archive_write_set_format_pax_restricted(a);
    }
    if (archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK) {
        archive_write_free(a);
        return false;
    }
    bool ok = true;
    for (const TestArchiveEntry &e : entries) {
        archive_entry *entry = archive_entry_new();
        const QByteArray name = e.name.toUtf8();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_perm(entry, mode_t(e.mode));
        // A fixed time keeps entries from depending on when the test runs.
        archive_entry_set_mtime(entry, 1700000000, 0);
        const QByteArray link = e.link.toUtf8();
        switch (e.type) {
        case TestArchiveEntry::Type::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size goes into the header, so it must be set before the header is written.
            archive_entry_set_size(entry, e.data.size());
            break;
        case TestArchiveEntry::Type::Directory:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case TestArchiveEntry::Type::Symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, link.constData());
            break;
        case TestArchiveEntry::Type::Hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, link.constData());
            // A hard link carries no body of its own; its contents are those of the entry it
            // names.
            archive_entry_set_size(entry, 0);
            break;
        case TestArchiveEntry::Type::CharDevice:
            archive_entry_set_filetype(entry, AE_IFCHR);
            // Device 1,3 is /dev/null on Linux. The entry is just described here, so no device is
            // created and no privilege is needed.
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        case TestArchiveEntry::Type::Fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        // libarchive's codes fall with severity: OK is 0, WARN -20, FAILED -25, FATAL -30. A
        // warning therefore passes, while an entry type the format cannot hold ends the archive.
        if (archive_write_header(a, entry) < ARCHIVE_WARN)
            ok = false;
        else if (e.type == TestArchiveEntry::Type::File && !e.data.isEmpty() &&
                 archive_write_data(a, e.data.constData(), size_t(e.data.size())) < 0)
            ok = false;
        archive_entry_free(entry);
        if (!ok)
            break;
    }
    // Closing flushes buffered data and writes the end of the archive, so an archive can still
    // fail here after every entry succeeded.
    if (archive_write_close(a) != ARCHIVE_OK)
        ok = false;
    archive_write_free(a);
    return ok;
}

// text stands between single quotes, so it must not contain one. Being an argument to '%s\n', a
// percent sign or backslash in it prints as it is.
QByteArray version_script(const QString &text, bool to_stderr)
{
    QByteArray script = "#!/bin/sh\nprintf '%s\\n' '" + text.toUtf8() + "'";
    if (to_stderr)
        script += " >&2";
    return script + "\n";
}
