#pragma once

// Shared by the fuzz targets: the input as Qt types, a check that ends the run like a sanitizer
// finding, silence from the code's logging, and a scratch folder for readers that take a file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QString text(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A broken promise of the code under test: reported and aborted, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char *what, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
    std::abort();
}

// Every category off and every message dropped: a run logs nothing, whatever it reads.
inline void quiet()
{
    static const bool done = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)done;
}

// A private folder for the process's runs, emptied by empty_scratch() after each one so that no
// file of one run is seen by the next.
inline const QString &scratch_folder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tolbrin-fuzz-XXXXXX"));
    static const QString path = folder.path();
    return path;
}

inline void empty_scratch()
{
    QDir folder(scratch_folder());
    for (const QString &name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!QFile::remove(folder.filePath(name)))
            QDir(folder.filePath(name)).removeRecursively();
}

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzz::fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)
