#include "core/url_import.h"

#include "core/url_services.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace url_import {

namespace {

constexpr qint64 kChunkBytes = 64 * 1024;

bool isBinaryControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v') ||
           u == 0x7f;
}

// Splits decoded text into lines and judges each one as it ends.
class LineCollector
{
public:
    LineCollector(ReadResult &result, int keep)
        : m_result(result)
        , m_keep(keep)
    {
    }

    void feed(QStringView text)
    {
        for (const QChar c : text) {
            if (m_afterCr) {
                m_afterCr = false;
                if (c == u'\n')
                    continue; // the second half of CRLF
            }
            if (c == u'\n' || c == u'\r') {
                m_afterCr = c == u'\r';
                endLine(true);
                continue;
            }
            ++m_length;
            // Past the limit the rest of the line is only counted.
            if (m_length <= MAX_LINE_CHARS)
                m_line.append(c);
        }
    }

    void finish()
    {
        if (m_length > 0)
            endLine(false);
    }

private:
    void skip(const QString &why)
    {
        ++m_result.skipped_lines;
        if (m_result.skip_notes.size() < LOGGED_SKIPS)
            m_result.skip_notes << QStringLiteral("Line %1: %2").arg(m_result.lines).arg(why);
    }

    void endLine(bool with_line_end)
    {
        ++m_result.lines;
        const qint64 counted = m_length + (with_line_end ? 1 : 0);
        if (counted > MAX_LINE_CHARS) {
            skip(QStringLiteral("longer than %1 characters").arg(MAX_LINE_CHARS));
        } else {
            const QString candidate = m_line.trimmed();
            if (candidate.size() > MAX_URL_CHARS) {
                skip(QStringLiteral("URL longer than %1 characters").arg(MAX_URL_CHARS));
            } else if (!candidate.isEmpty()) {
                ++m_result.candidates;
                if (is_importable_url(candidate)) {
                    ++m_result.valid;
                    if (m_result.urls.size() < m_keep)
                        m_result.urls << candidate;
                }
            }
        }
        m_line.clear();
        m_length = 0;
    }

    ReadResult &m_result;
    const int m_keep;
    QString m_line;
    qint64 m_length{0};
    bool m_afterCr{false};
};

// True when the bytes end with the start of a UTF-8 sequence that has not been completed.
bool endsInsideCharacter(const QByteArray &tail)
{
    for (qsizetype i = tail.size() - 1, seen = 1; i >= 0; --i, ++seen) {
        const auto byte = quint8(tail.at(i));
        if ((byte & 0xc0) == 0x80)
            continue; // a continuation byte
        qsizetype expected = 1;
        if ((byte & 0xe0) == 0xc0)
            expected = 2;
        else if ((byte & 0xf0) == 0xe0)
            expected = 3;
        else if ((byte & 0xf8) == 0xf0)
            expected = 4;
        return seen < expected;
    }
    return false;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file read without ever blocking for longer than a poll: a FIFO or a pipe that nobody writes
// to waits in poll() and the stop is asked between polls. (A regular file is always readable;
// a read stuck in the kernel, on a stalled network mount, cannot be interrupted by anything.)
class PollingFile final : public QIODevice
{
public:
    PollingFile(int fd, std::function<bool()> should_stop)
        : m_fd(fd)
        , m_shouldStop(std::move(should_stop))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~PollingFile() override { ::close(m_fd); }
    Q_DISABLE_COPY_MOVE(PollingFile)

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        for (;;) {
            if (m_shouldStop && m_shouldStop())
                return -1; // the caller sees the stop
            pollfd wanted{m_fd, POLLIN, 0};
            const int ready = ::poll(&wanted, 1, kPollMs);
            if (ready < 0 && errno != EINTR)
                return failed(errno);
            if (ready <= 0)
                continue;
            const ssize_t n = ::read(m_fd, data, size_t(max));
            if (n >= 0)
                return n; // 0: the end of the file, or the last writer of a FIFO is gone
            if (errno != EAGAIN && errno != EINTR)
                return failed(errno);
        }
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    static constexpr int kPollMs = 100;

    qint64 failed(int error)
    {
        setErrorString(systemError(error));
        return -1;
    }

    const int m_fd;
    const std::function<bool()> m_shouldStop;
};

} // namespace

ReadResult read_url_list(QIODevice &device, int keep, const std::function<bool()> &should_stop)
{
    ReadResult result;
    const auto fail = [&result](const QString &why) {
        result.error = why;
        result.urls.clear();
        return result;
    };
    // The decoder drops a byte-order mark at the very start and keeps its state between chunks,
    // so a character split across two chunks is decoded whole.
    QStringDecoder decoder(QStringConverter::Utf8);
    LineCollector lines(result, std::max(0, keep));
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    QByteArray tail; // the last bytes read, to tell a character cut off by the end of the file
    while (true) {
        if (should_stop && should_stop()) {
            result.cancelled = true;
            result.urls.clear();
            return result;
        }
        const qint64 n = device.read(chunk.data(), chunk.size());
        if (should_stop && should_stop()) {
            result.cancelled = true;
            result.urls.clear();
            return result;
        }
        if (n < 0)
            return fail(device.errorString());
        if (n == 0)
            break;
        const QByteArrayView bytes(chunk.constData(), n);
        tail = QByteArray(tail + bytes.toByteArray()).right(4);
        const QString text = decoder.decode(bytes);
        //: Why a file of URLs cannot be imported, after "Error importing URLs: ".
        if (decoder.hasError())
            return fail(QCoreApplication::translate("UrlImport", "the file is not UTF-8 text"));
        if (std::any_of(text.cbegin(), text.cend(), isBinaryControl))
            return fail(QCoreApplication::translate("UrlImport",
                                                    "the file holds binary data, not text"));
        lines.feed(text);
    }
    if (endsInsideCharacter(tail))
        return fail(QCoreApplication::translate("UrlImport", "the file is not UTF-8 text"));
    lines.finish();
    return result;
}

ReadResult read_url_file(const QString &path, int keep, const std::function<bool()> &should_stop)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer, and nothing could end that wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ReadResult result;
        result.error = systemError(errno);
        return result;
    }
    struct stat status = {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        ReadResult result;
        result.error = systemError(EISDIR);
        return result;
    }
    PollingFile file(fd, should_stop);
    return read_url_list(file, keep, should_stop);
}

double estimated_validation_seconds(int n, int parallel_validations)
{
    return double(n) / double(std::max(1, parallel_validations)) * SECONDS_PER_VALIDATION;
}

} // namespace url_import

UrlImportReader::UrlImportReader(const QString &path, QObject *parent)
    : QThread(parent)
    , m_path(path)
{
    qRegisterMetaType<url_import::ReadResult>("url_import::ReadResult");
}

void UrlImportReader::cancel()
{
    m_cancelled.store(true);
}

void UrlImportReader::run()
{
    const url_import::ReadResult result =
            url_import::read_url_file(m_path, url_import::MAX_IMPORT_URLS, [this] {
                return m_cancelled.load() || isInterruptionRequested();
            });
    if (!result.cancelled && !m_cancelled.load())
        emit file_read(result);
}
