#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>

class QIODevice;

// Reading a text file of URLs, one a line, for an import. The file is read as a stream in small
// chunks: only the URLs that are kept are stored, the others are counted, so a file of any size
// costs little memory, and a line that grows too long is dropped while it is read.
namespace url_import {

inline constexpr int MAX_LINE_CHARS = 4096; // counted with the line end
inline constexpr int MAX_URL_CHARS = 2048;  // the trimmed line
inline constexpr int MAX_IMPORT_URLS = 100;
inline constexpr int ASK_ABOVE_URLS = 10;     // more bring up the choice between the two ways
inline constexpr int ESTIMATE_ABOVE_URLS = 5; // more get a time estimate
inline constexpr int QUICK_ADD_BATCH = 5;
inline constexpr int QUICK_ADD_PAUSE_MS = 50;
inline constexpr int SECONDS_PER_VALIDATION = 4;
// Skips written to the log one by one; the rest are only counted.
inline constexpr int LOGGED_SKIPS = 10;

struct ReadResult
{
    QStringList urls;        // the first `keep` valid URLs, in file order
    qint64 candidates{0};    // non-empty trimmed lines within both length limits
    qint64 valid{0};         // candidates that are URLs, all of them (also beyond `keep`)
    qint64 lines{0};         // lines read
    qint64 skipped_lines{0}; // lines skipped for their length
    QStringList skip_notes;  // the first LOGGED_SKIPS skips, for the log
    QString error;           // not empty when the content is not UTF-8 text, or unreadable
    bool cancelled{false};
};

// Reads lines ended by LF, CRLF or CR from the device; a line is kept when it is an importable URL
// (is_importable_url in core/url_services). A byte-order mark at the start is dropped.
// Content that is not UTF-8, or holds control characters other than tabs and
// line ends (a binary file), ends the read with an error. should_stop, when given, is asked
// between chunks; true ends the read as cancelled.
ReadResult read_url_list(QIODevice &device, int keep = MAX_IMPORT_URLS,
                         const std::function<bool()> &should_stop = {});
// The file is opened and read without blocking: a FIFO or a pipe that nobody writes to (or that
// nobody has opened for writing yet) waits in poll(), and should_stop is asked at least every
// 100 ms meanwhile.
ReadResult read_url_file(const QString &path, int keep = MAX_IMPORT_URLS,
                         const std::function<bool()> &should_stop = {});

// Seconds a validated import of n URLs is expected to take with the given parallel validations.
double estimated_validation_seconds(int n, int parallel_validations);

} // namespace url_import

Q_DECLARE_METATYPE(url_import::ReadResult)

// Reads an import file on a thread of its own and reports its result once, unless cancelled.
// Ended like every worker: cancel(), then kept by the reaper until its thread has ended. A FIFO
// that nobody writes to ends within a tenth of a second of cancel(); a read stuck in the kernel
// (a stalled network mount) cannot be interrupted, and the reaper leaves that thread to end by
// itself, its object with it.
class UrlImportReader final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UrlImportReader)

public:
    explicit UrlImportReader(const QString &path, QObject *parent = nullptr);

    QString path() const { return m_path; }
    // Returns at once; no result is reported after it.
    void cancel();

signals:
    void file_read(const url_import::ReadResult &result);

protected:
    void run() override;

private:
    const QString m_path;
    std::atomic_bool m_cancelled{false};
};
