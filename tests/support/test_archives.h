#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Archives built by tests with libarchive's writer, including entries no honest archiver makes.
struct TestArchiveEntry
{
    enum class Type { File, Directory, Symlink, Hardlink, CharDevice, Fifo };
    QString name;
    QByteArray data;
    Type type{Type::File};
    QString link; // symlink or hardlink target
    int mode{0755};
};

enum class TestArchiveFormat { Zip, TarGz };

bool write_test_archive(const QString &path, const QList<TestArchiveEntry> &entries,
                        TestArchiveFormat format);

// A small shell script that prints text (to stdout, or stderr when to_stderr).
QByteArray version_script(const QString &text, bool to_stderr = false);
