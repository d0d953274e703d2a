// The running instance's server in this process: it never takes over a socket on which another
// instance listens, and it keeps listening when it cannot accept for a while (no descriptor
// left), so that later starts still find it.
#include "core/command_line.h"
#include "gui/single_instance.h"
#include "support/gui_test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// Hands urls over from another thread, as another start does, while this one serves.
std::future<HandOverResult> handOverInBackground(const QString &path, const QStringList &urls)
{
    return std::async(std::launch::async,
                      [path, urls] { return hand_over_to_instance(path, urls, 10000); });
}

// The warnings logged while it lives.
class WarningCapture final
{
public:
    WarningCapture()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(handler);
    }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    Q_DISABLE_COPY_MOVE(WarningCapture)

    bool contains(const QString &text) const
    {
        return std::any_of(s_lines.cbegin(), s_lines.cend(),
                           [&](const QString &line) { return line.contains(text); });
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (type == QtWarningMsg)
            s_lines << message;
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class TestGuiSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void a_live_socket_is_never_replaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tolbrin.socket");
        SingleInstanceServer first(path);
        QVERIFY(first.listen());
        {
            SingleInstanceServer second(path);
            QString error;
            QVERIFY(!second.listen(&error));
            QVERIFY2(error.contains("another instance listens"), qPrintable(error));
        }
        // The first one still has its socket and serves it.
        QVERIFY(QFileInfo::exists(path));
        QSignalSpy requests(&first, &SingleInstanceServer::request_received);
        std::future<HandOverResult> handOver = handOverInBackground(path, {"https://vimeo.com/1"});
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(requests.first().first().toStringList(), QStringList{"https://vimeo.com/1"});
        QCOMPARE(handOver.get(), HandOverResult::Delivered);
    }

    void a_stale_socket_is_replaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tolbrin.socket");
        {
            // A socket file nobody listens on, as a crashed instance leaves it.
            const int fd = open_local_socket(path, LocalSocketRole::Listen);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        QVERIFY(QFileInfo::exists(path));
        const QByteArray removing = "Removing the stale instance socket " + path.toUtf8();
        QTest::ignoreMessage(QtWarningMsg, removing.constData());
        SingleInstanceServer server(path);
        QVERIFY(server.listen());
        QSignalSpy requests(&server, &SingleInstanceServer::request_received);
        std::future<HandOverResult> handOver = handOverInBackground(path, {});
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(handOver.get(), HandOverResult::Delivered);
    }

    // Many idle connections while no descriptor is left: accepting fails for a while, and the
    // server goes on listening on the same socket afterwards.
    void accept_errors_do_not_end_listening()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tolbrin.socket");
        SingleInstanceServer server(path);
        QVERIFY(server.listen());
        WarningCapture warnings;

        // Connections wait in the listening queue until the event loop runs again.
        std::vector<int> idle;
        for (int i = 0; i < SingleInstanceServer::max_connections / 2; ++i) {
            const int fd = open_local_socket(path, LocalSocketRole::Connect);
            QVERIFY(fd >= 0);
            idle.push_back(fd);
        }
        struct CloseAll
        {
            std::vector<int> &fds;
            ~CloseAll()
            {
                for (const int fd : fds)
                    ::close(fd);
            }
        } closeAll{idle};

        // No descriptor left for this process: the limit is the lowest free number.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        const int lowestFree = ::dup(0);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        rlimit tight = saved;
        tight.rlim_cur = rlim_t(lowestFree);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        const bool failed = QTest::qWaitFor(
                [&] {
                    return warnings.contains("Could not accept an instance connection") ||
                           !QFileInfo::exists(path);
                },
                10000);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY(failed);
        QVERIFY(warnings.contains("Could not accept an instance connection: Too many open files"));
        QVERIFY(QFileInfo::exists(path));

        // Once descriptors are free again, the queued connections are taken and the next start
        // is served.
        for (const int fd : idle)
            ::close(fd);
        idle.clear();
        QSignalSpy requests(&server, &SingleInstanceServer::request_received);
        std::future<HandOverResult> handOver = handOverInBackground(path, {"https://vimeo.com/2"});
        QTRY_COMPARE(requests.count(), 1);
        QCOMPARE(handOver.get(), HandOverResult::Delivered);
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiSingleInstance)
#include "tst_gui_single_instance.moc"
