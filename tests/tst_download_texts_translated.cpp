// The texts of downloads with a translation installed: what the user is told takes the
// translation, what the history keeps and what code compares stays English.
#include "core/download_queue.h"
#include "core/downloader/engine_errors.h"
#include "core/downloader/video_info_fetch.h"
#include "core/downloader/video_info_worker.h"
#include "core/queue_summary.h"
#include "support/media_fixtures.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// An upper bound in milliseconds for waiting on the queue's failure and on the information
// worker's thread. Both waits return as soon as their event comes, so a large value costs a
// passing run no time.
constexpr int kLong = 30000;

// A translation of every text: the source between guillemets, placeholders kept, so that a
// translated text is told from an English one and still takes its arguments.
class MarkingTranslator final : public QTranslator
{
public:
    // No catalogue is loaded here, so the inherited answer would be true, and installTranslator()
    // returns false for an empty translator; initTestCase() requires true.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and count are ignored: the result depends on the source text alone.
    // Placeholders such as %1 are still in the returned text, and a caller's arg() fills them
    // afterwards.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return u'«' + QString::fromUtf8(source) + u'»';
    }
};

// Builds the text a test expects from the translator and must put the same marks around it as
// translate(). Arguments are applied after marking: marked("failed with %1").arg(1) gives «failed
// with 1».
QString marked(const QString &text)
{
    return u'«' + text + u'»';
}

} // namespace

class TestDownloadTextsTranslated : public QObject
{
    Q_OBJECT

private:
    // A member, because Qt keeps the installed pointer without owning the translator, which
    // therefore has to live through the test run.
    MarkingTranslator m_translator;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString out() const { return m_dir->filePath(QStringLiteral("out")); }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
        // Installed once for the whole class, so a plain English text in a comparison below is a
        // text that was deliberately kept untranslated.
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(out()));
    }

    void cleanup()
    {
        // Waits for the test's child processes to end before their folder is removed. If the wait
        // fails, the macro returns here, and the next init() replaces the folder instead.
        QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 10000);
        m_dir.reset();
    }

    void engine_failures()
    {
        const QString privateVideo = QStringLiteral("ERROR: [youtube] xQ3kLm9pR2s: Private video");
        const std::optional<EngineFailure> shown = describe_engine_failure(privateVideo);
        const std::optional<EngineFailure> english =
                describe_engine_failure(privateVideo, Wording::English);
        // Both optionals are tested before the comparisons below dereference them.
        QVERIFY(shown && english);
        QCOMPARE(shown->summary, marked(QStringLiteral("This video is private.")));
        QCOMPARE(english->summary, QStringLiteral("This video is private."));
        QCOMPARE(english->advice, QStringLiteral("Only people the owner invited can watch it: ask "
                                                 "the owner for access."));
        // Told apart by what it is, not by its words, in every language.
        const QString cookies = QStringLiteral(
                "FileNotFoundError: could not find firefox cookies database in /home/u");
        // The same flag has to come out under both wordings: a check on the translated words would
        // work for English and miss the marked text.
        for (const Wording wording : {Wording::Shown, Wording::English}) {
            const std::optional<EngineFailure> unreadable =
                    describe_engine_failure(cookies, wording);
            QVERIFY(unreadable && unreadable->cookies_unreadable);
            QVERIFY(!describe_engine_failure(privateVideo, wording)->cookies_unreadable);
        }
    }

    void failures_shown_translated_kept_in_english_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("shown");
        const QString full = QStringLiteral("The disk is full.");
        const QString free =
                QStringLiteral("Free some space or choose another download folder, then retry.");
        // Summary and advice are translated separately and then joined by a space, so the shown
        // text has two pairs of marks: «The disk is full.» «Free some space ...».
        QTest::newRow("known to the engine errors")
                << "progress 3 0\nreplay errors/disk-full.txt\nexit 1" << full + u' ' + free
                << marked(full) + u' ' + marked(free);
        const QString exit = QStringLiteral("yt-dlp download failed with exit code %1");
        // The number goes in after translation: the history gets "... exit code 1", the user «...
        // exit code 1».
        QTest::newRow("the worker's own")
                << "progress 3 0\nexit 1" << exit.arg(1) << marked(exit).arg(1);
    }
    void failures_shown_translated_kept_in_english()
    {
        QFETCH(QString, script);
        QFETCH(QString, english);
        QFETCH(QString, shown);
        use_fake_scripts(m_dir->path(), script + u'\n',
                         QStringLiteral("print {\"title\":\"Clip\"}\n"));
        DownloadQueue q;
        QStringList messages;
        connect(&q, &DownloadQueue::message, this,
                [&messages](const QString &text, const QString &) { messages << text; });
        QSignalSpy failed(&q, &DownloadQueue::item_failed);
        QSignalSpy history(&q, &DownloadQueue::record_history);
        DownloadConfiguration config;
        config.output_path = out();
        QVERIFY(q.add_url(QStringLiteral("https://vimeo.com/1"), config,
                          QVariantMap{{QStringLiteral("title"), QStringLiteral("Clip")}}));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kLong);
        QCOMPARE(failed.first().at(1).toString(), shown);
        // The announcement is a translated text around another one, so its marks enclose those of
        // the failure: «Download error: «...»».
        QCOMPARE(messages.last(), marked(QStringLiteral("Download error: %1")).arg(shown));
        QCOMPARE(history.size(), 1);
        // The same failure is English in the history record, whose status word in the next
        // argument is unmarked as well.
        QCOMPARE(history.first().at(1).toMap().value(QStringLiteral("error")).toString(), english);
        QCOMPARE(history.first().at(2).toString(), QStringLiteral("Failed"));
    }

    void information_failures()
    {
        // The engine is not asked about an empty address: its failure comes at once.
        VideoInfoWorker worker(QString{});
        // A signal spy is connected directly and records in the emitting thread, so after wait()
        // the failure is there without running an event loop.
        QSignalSpy failed(&worker, &VideoInfoWorker::error_occurred);
        worker.start();
        QVERIFY(worker.wait(kLong));
        QCOMPARE(failed.size(), 1);
        const QString message = failed.first().at(1).toString();
        const QString empty = marked(QStringLiteral("Video URL is empty."));
        QCOMPARE(message, marked(QStringLiteral("Error fetching video info: %1")).arg(empty));
        // The cookie test names the failure without the first words, in any language.
        QCOMPARE(VideoInfoWorker::failure_of(message), empty);
        // A text without the leading words comes back unchanged, so the function can be applied to
        // either form.
        QCOMPARE(VideoInfoWorker::failure_of(empty), empty);
        const VideoInfoFetch timedOut =
                VideoInfoFetch::failed(VideoInfoFetch::Outcome::TimedOut, {}, 55);
        // The same outcome gives both wordings: with Wording::English the text has no marks, and
        // without that argument it is the translated one, 55 filled in afterwards.
        QCOMPARE(info_fetch_failure_text(timedOut, InfoFetchReader::Download, Wording::English),
                 QStringLiteral("Video information fetch timed out after 55 seconds."));
        QCOMPARE(info_fetch_failure_text(timedOut, InfoFetchReader::Download),
                 marked(QStringLiteral("Video information fetch timed out after %1 seconds."))
                         .arg(55));
    }

    void counts_take_their_plural()
    {
        QueueSummary summary;
        summary.downloading = 2;
        summary.waiting = 1;
        summary.percent = 45;
        // Three parts are translated one by one, then placed in a sentence that is translated too:
        // hence three inner pairs of marks within an outer one, with unmarked commas between the
        // parts.
        QCOMPARE(queue_summary_text(summary),
                 QStringLiteral("«Tolbrin — «2 downloading», «1 waiting», «45%»»"));
    }
};

TOLBRIN_TEST_MAIN(TestDownloadTextsTranslated)
#include "tst_download_texts_translated.moc"
