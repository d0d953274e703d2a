// The downloads service without a window, against the scripted fake engine and a loopback
// server: what a new item takes from the settings, one limit for validations and previews, one
// history entry per ended download, and a validated preview handed to its item.
#include "core/download_service.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/video_info_fetch.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "core/worker_reaper.h"
#include "support/media_fixtures.h"
#include "support/test_http_server.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

constexpr int kLong = 30000;

QString url(int n)
{
    return QStringLiteral("https://vimeo.com/%1").arg(n);
}

QVariantMap titled(const QString &title)
{
    return {{QStringLiteral("title"), title}};
}

// Information engines (yt-dlp asked for JSON) that run now, among this program's children.
int runningInfoFetches()
{
    int count = 0;
    for (qint64 pid : child_engines(QStringLiteral("yt-dlp"))) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--dump-single-json"))
            ++count;
    }
    return count;
}

QByteArray jpeg(const QColor &colour)
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TestDownloadService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
    }

    void init()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(out()));
        set_info_fetch_time_limit_ms_for_tests(0);
        setInfoScript(QStringLiteral("print {\"title\":\"Clip\"}\n"));
        setDownloadScript(QStringLiteral("progress 3 0\n"));
        m_settings = std::make_unique<Settings>();
        m_settings->set(QStringLiteral("default_output_dir"), out());
        m_history = std::make_unique<HistoryManager>(nullptr, m_dir->filePath("history.json"));
        m_reaper = std::make_unique<WorkerReaper>();
    }

    void cleanup()
    {
        m_service.reset();
        QVERIFY(m_reaper->wait_all(QDeadlineTimer(10000)));
        m_reaper.reset();
        m_history.reset();
        m_settings.reset();
        QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 10000);
        m_dir.reset();
    }

    // A new item takes the stored defaults, never a widget: each setting changes the next item,
    // and the card's own choices last until the stored defaults change again.
    void defaults_come_from_the_settings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("initial"); // stored before the service starts, if valid
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        const QVariant none;
        QTest::newRow("format") << "default_format" << none << QVariant("MKV") << "format"
                                << QVariant("MKV");
        QTest::newRow("format not offered") << "default_format" << QVariant("WEBM")
                                            << QVariant("AVI") << "format" << QVariant("MP4");
        QTest::newRow("quality") << "default_quality" << none << QVariant("480p") << "quality"
                                 << QVariant("480p");
        QTest::newRow("quality of another format")
                << "default_quality" << none << QVariant("320kbps") << "quality"
                << QVariant("1080p");
        QTest::newRow("mp3") << "convert_to_mp3" << none << QVariant(true) << "mp3"
                             << QVariant(true);
        QTest::newRow("folder") << "default_output_dir" << none << QVariant("/tmp/elsewhere")
                                << "folder" << QVariant("/tmp/elsewhere");
        QTest::newRow("no folder") << "default_output_dir" << none << QVariant("  ") << "folder"
                                   << QVariant(QDir::home().filePath(QStringLiteral("Downloads")));
        QTest::newRow("time-out") << "network_timeout" << none << QVariant(75) << "timeout"
                                  << QVariant(75);
        QTest::newRow("retries") << "retry_attempts" << none << QVariant(6) << "retries"
                                 << QVariant(6);
        QTest::newRow("download options")
                << "default_download_options" << none
                << QVariant(QVariantMap{{"embed_metadata", true}, {"rate_limit", "1M"}})
                << "options"
                << QVariant(QVariantMap{{"embed_metadata", true}, {"rate_limit", "1M"}});
    }
    void defaults_come_from_the_settings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, value);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // Held, with its information known: no engine runs.
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        if (initial.isValid())
            m_settings->set(key, QJsonValue::fromVariant(initial));
        DownloadService &service = makeService();
        const auto read = [&](const QString &id) -> QVariant {
            const DownloadConfiguration c = *service.config(id);
            if (field == u"format")
                return c.format_option;
            if (field == u"quality")
                return c.quality_option;
            if (field == u"mp3")
                return c.convert_to_mp3;
            if (field == u"folder")
                return c.output_path;
            if (field == u"timeout")
                return c.timeout;
            if (field == u"options")
                return c.options.to_json().toVariantMap();
            return c.retry_attempts;
        };
        const std::optional<QString> before = service.add_url(url(1), titled("A"));
        QVERIFY(before);
        QVERIFY(read(*before) != expected);

        m_settings->set(key, QJsonValue::fromVariant(value));
        const std::optional<QString> after = service.add_url(url(2), titled("B"));
        QVERIFY(after);
        QCOMPARE(read(*after), expected);
        // The item added before keeps what it was given.
        QVERIFY(read(*before) != expected);
        QCOMPARE(service.new_item_settings().video_url, QString());
    }

    void the_cards_choices_last_until_the_defaults_change()
    {
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QSignalSpy changed(&service, &DownloadService::choices_changed);
        service.set_next_item_choices({QStringLiteral("M4A"), QStringLiteral("256kbps"), true, {}});
        QCOMPARE(changed.size(), 1);
        const DownloadConfiguration chosen = *service.config(*service.add_url(url(1), titled("A")));
        QCOMPARE(chosen.format_option, QStringLiteral("M4A"));
        QCOMPARE(chosen.quality_option, QStringLiteral("256kbps"));
        QVERIFY(chosen.convert_to_mp3);
        // Not stored: the settings still hold the defaults.
        QCOMPARE(m_settings->text(QStringLiteral("default_format")), QStringLiteral("MP4"));

        m_settings->set(QStringLiteral("default_format"), QStringLiteral("WEBM"));
        const DownloadConfiguration stored = *service.config(*service.add_url(url(2), titled("B")));
        QCOMPARE(stored.format_option, QStringLiteral("WEBM"));
        QCOMPARE(stored.quality_option, QStringLiteral("720p"));
        // Only the format and quality defaults changed.
        QVERIFY(stored.convert_to_mp3);
        QCOMPARE(changed.size(), 2);
    }

    // Validations and previews of waiting items share one limit (two in a development run):
    // never more information engines than that. A validation the user waits for does not wait
    // for previews: a preview run is stopped to make room and asked again once there is room.
    void validations_and_previews_share_one_limit()
    {
        setDownloadScript(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("hang\n"));
        m_settings->set(QStringLiteral("max_concurrent_downloads"), 1);
        DownloadService &service = makeService();
        QCOMPARE(service.max_info_fetches(), 2);
        int most = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this,
                [&most] { most = std::max(most, runningInfoFetches()); });
        sampler.start(10);

        QVERIFY(service.add_url(url(0), titled("Running")));
        // Previews asked for together share a run; one asked later takes the other place.
        QStringList waiting;
        for (int i = 1; i <= 2; ++i)
            waiting << *service.add_url(url(i));
        QTRY_COMPARE(service.preview_fetch_count(), 1);
        waiting << *service.add_url(url(3));
        QTRY_COMPARE(service.preview_fetch_count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(runningInfoFetches(), 2, kLong);

        service.validate(url(100));
        QTRY_COMPARE_WITH_TIMEOUT(service.active_validation_count(), 1, kLong);
        QCOMPARE(service.waiting_validation_count(), 0);
        QCOMPARE(service.preview_fetch_count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(runningInfoFetches(), 2, kLong);

        // A removed item's preview, running or waiting, is dropped; the validation stays.
        for (const QString &id : std::as_const(waiting))
            service.remove(id);
        QTRY_COMPARE_WITH_TIMEOUT(service.preview_fetch_count(), 0, kLong);
        QCOMPARE(service.active_validation_count(), 1);

        // Previews asked for while a validation runs take the place left; those asked after wait
        // until a stopped validation frees its place.
        QVERIFY(service.add_url(url(4)));
        QTRY_COMPARE_WITH_TIMEOUT(service.preview_fetch_count(), 1, kLong);
        for (int i = 5; i <= 6; ++i)
            QVERIFY(service.add_url(url(i)));
        QTest::qWait(50);
        QCOMPARE(service.preview_fetch_count(), 1);
        service.stop_validations();
        QCOMPARE(service.active_validation_count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(service.preview_fetch_count(), 2, kLong);
        sampler.stop();
        QCOMPARE(most, 2);
        service.clear_all();
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
    }

    // A list's picked entries take a new item's settings, the list's folder and their numbers
    // when asked, and the listing's titles; an unavailable entry is never queued.
    void picked_list_entries_become_items()
    {
        setDownloadScript(QStringLiteral("hang\n"));
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QSignalSpy waiting(&service, &DownloadService::to_be_queued_changed);
        QList<PlaylistEntry> entries;
        for (int n = 1; n <= 3; ++n) {
            PlaylistEntry entry;
            entry.index = n * 4;
            entry.url = url(n);
            entry.title = QStringLiteral("Entry %1").arg(n);
            entry.available = n != 2;
            entry.duration = 60.0 * n;
            entries << entry;
        }
        service.add_list_entries(entries, {QStringLiteral("My: List"), 1200, true, true});
        QTRY_COMPARE(service.item_count(), 2);
        QCOMPARE(service.to_be_queued_count(), 0);
        QVERIFY(!waiting.isEmpty());
        const QStringList ids = service.ids_in_adding_order();
        const DownloadConfiguration first = *service.config(ids.first());
        QCOMPARE(first.video_url, url(1));
        QCOMPARE(first.output_path, QDir(out()).filePath(QStringLiteral("My_ List")));
        QCOMPARE(first.name_prefix, QStringLiteral("0004 - "));
        QCOMPARE(service.config(ids.last())->name_prefix, QStringLiteral("0012 - "));
        QCOMPARE(service.video_info(ids.last()).value("title").toString(),
                 QStringLiteral("Entry 3"));

        // Without the choices: the download folder itself, today's names.
        entries[0].url = url(7);
        service.add_list_entries(entries.mid(0, 1), {QStringLiteral("My: List"), 3, false, false});
        QTRY_COMPARE(service.item_count(), 3);
        const DownloadConfiguration plain = *service.config(service.ids_in_adding_order().last());
        QCOMPARE(plain.output_path, out());
        QCOMPARE(plain.name_prefix, QString());
        service.clear_all();
    }

    // Thousands of entries reach the queue in slices; until then they count as waiting, and a
    // cancel drops them together with the queue's waiting ones, in one message.
    void long_lists_are_handed_over_in_slices()
    {
        setDownloadScript(QStringLiteral("hang\n"));
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QList<PlaylistEntry> entries;
        for (int n = 1; n <= 3000; ++n) {
            PlaylistEntry entry;
            entry.index = n;
            entry.url = QStringLiteral("https://vimeo.com/slice/%1").arg(n);
            entry.available = n % 1000 != 0; // three unavailable ones
            entries << entry;
        }
        QSignalSpy messages(&service, &DownloadService::message);
        service.add_list_entries(entries, {QStringLiteral("Long"), 3000, false, true});
        QCOMPARE(service.item_count() + service.to_be_queued_count(), 2997);
        QTRY_COMPARE_WITH_TIMEOUT(service.item_count(), 200, kLong);
        QCOMPARE(service.to_be_queued_count(), 2797);
        const QStringList ids = service.ids_in_adding_order();
        QCOMPARE(service.config(ids.at(199))->name_prefix, QStringLiteral("0200 - "));

        service.add_list_entries(entries, {QStringLiteral("Again"), 3000, false, false});
        QCOMPARE(service.to_be_queued_count(), 2797 + 2997);
        service.cancel_to_be_queued();
        QCOMPARE(service.to_be_queued_count(), 0);
        QCOMPARE(messages.last().first().toString(),
                 QStringLiteral("⏹️ %1 list entries will not be queued").arg(2797 + 2997));
        QTest::qWait(50);
        QCOMPARE(service.item_count(), 200);
        QCOMPARE(service.to_be_queued_count(), 0);

        service.add_list_entries(entries, {QStringLiteral("Third"), 3000, false, false});
        QVERIFY(service.to_be_queued_count() > 0);
        service.clear_all();
        QCOMPARE(service.to_be_queued_count(), 0);
        QTest::qWait(50);
        QCOMPARE(service.item_count(), 0);
    }

    // A list validates within the same limit; each URL that validates is queued with what was
    // learnt (the engine's page address, else the URL), staggered while the list lasts.
    void a_validated_list_is_queued_with_its_information()
    {
        setDownloadScript(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("print {\"title\":\"Listed\",\"webpage_url\":\"${URL}\"}\n"));
        m_settings->set(QStringLiteral("max_concurrent_downloads"), 1);
        DownloadService &service = makeService();
        QStringList urls;
        for (int i = 0; i < 4; ++i)
            urls << url(60 + i);
        service.validate_batch(urls);
        QVERIFY(service.batch_import_mode());
        QTRY_COMPARE_WITH_TIMEOUT(service.item_count(), 4, kLong);
        QVERIFY(!service.batch_import_mode());
        for (const QString &id : service.ids())
            QCOMPARE(service.video_info(id).value("title").toString(), QStringLiteral("Listed"));
        service.clear_all();
    }

    // A URL whose answer is a list: a typed one is offered for picking, nothing previewed; one of
    // an import, and a queued item whose preview finds a list, become the list's available
    // entries in list order, in the item's place.
    void lists_are_recognised_by_their_answer()
    {
        setDownloadScript(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral(
                "when_url /list print {\"_type\":\"playlist\",\"title\":\"Mix\",\"uploader\":"
                "\"Someone\",\"webpage_url\":\"${URL}\",\"entries\":[{\"_type\":\"url\",\"url\":"
                "\"https://vimeo.com/71\",\"title\":\"One\",\"duration\":61},{\"url\":"
                "\"https://vimeo.com/72\",\"title\":\"Two\"},{\"url\":\"https://vimeo.com/73\","
                "\"title\":\"[Private video]\"}]}\n"
                "when_url /list exit 0\n"
                "print {\"title\":\"Clip\",\"webpage_url\":\"${URL}\"}\n"));
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QSignalSpy found(&service, &DownloadService::list_found);
        QSignalSpy ready(&service, &DownloadService::validation_ready);
        QSignalSpy messages(&service, &DownloadService::message);

        service.validate(QStringLiteral("https://vimeo.com/list/1"));
        QVERIFY(found.wait(kLong));
        QCOMPARE(ready.size(), 0);
        QVERIFY(!service.preview_for(QStringLiteral("https://vimeo.com/list/1")));
        const auto summary = found.first().at(1).value<PlaylistSummary>();
        QCOMPARE(summary.title, QStringLiteral("Mix"));
        QCOMPARE(summary.uploader, QStringLiteral("Someone"));
        QCOMPARE(summary.count.value_or(-1), 3);
        const auto entries = found.first().at(2).value<QList<PlaylistEntry>>();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.at(0).url, QStringLiteral("https://vimeo.com/71"));
        QCOMPARE(entries.at(0).duration.value_or(0), 61.0);
        QCOMPARE(entries.at(1).index, 2);
        QVERIFY(entries.at(1).available);
        QVERIFY(!entries.at(2).available);
        QCOMPARE(service.item_count(), 0);

        // An import: the list's entries and the plain URL, each once.
        service.validate_batch({QStringLiteral("https://vimeo.com/list/2"), url(80)});
        QTRY_COMPARE_WITH_TIMEOUT(service.item_count(), 3, kLong);
        QStringList urls;
        for (const QString &id : service.ids_in_adding_order())
            urls << service.config(id)->video_url;
        QCOMPARE(urls.size(), 3);
        QVERIFY(urls.contains(url(80)));
        QCOMPARE(urls.indexOf(QStringLiteral("https://vimeo.com/71")) + 1,
                 urls.indexOf(QStringLiteral("https://vimeo.com/72")));
        QVERIFY(!urls.contains(QStringLiteral("https://vimeo.com/73")));
        bool told = false;
        for (const QList<QVariant> &said : std::as_const(messages))
            told = told || said.first().toString().contains(QStringLiteral("\"Mix\": 2 entries"));
        QVERIFY(told);
        service.clear_all();
        QTRY_COMPARE(service.item_count(), 0);

        // Added without validation: the item's preview finds the list, and its entries take its
        // place.
        const std::optional<QString> id =
                service.add_url(QStringLiteral("https://vimeo.com/list/3"));
        QVERIFY(id);
        QTRY_COMPARE_WITH_TIMEOUT(service.item_count(), 2, kLong);
        const QStringList ids = service.ids();
        QCOMPARE(service.config(ids.first())->video_url, QStringLiteral("https://vimeo.com/71"));
        QCOMPARE(service.config(ids.last())->video_url, QStringLiteral("https://vimeo.com/72"));
        QCOMPARE(service.video_info(ids.first()).value("title").toString(), QStringLiteral("One"));
        service.clear_all();
    }

    // A playlist's address where nobody is asked (a pasted list): listed flat, every entry
    // queued in list order as it is found, with a message; Cancel All stops a listing.
    void list_addresses_are_listed_whole()
    {
        setDownloadScript(QStringLiteral("replay flat-playlist-rss.jsonl\n"));
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QSignalSpy messages(&service, &DownloadService::message);
        const DownloadService::BulkAdd added = service.add_urls(
                {QStringLiteral("https://www.youtube.com/playlist?list=PL1"), url(90)});
        QCOMPARE(added.lists, 1);
        QCOMPARE(added.added.size(), 1);
        QCOMPARE(service.whole_list_count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(service.item_count(), 4, kLong);
        QTRY_COMPARE(service.whole_list_count(), 0);
        QStringList titles;
        for (const QString &id : service.ids_in_adding_order())
            titles << service.video_info(id).value("title").toString();
        QCOMPARE(titles.mid(1), (QStringList{"First Clip", "Second Clip", "Gone Clip"}));
        QTRY_VERIFY(!messages.isEmpty() &&
                    messages.last().first().toString().contains(QStringLiteral("3 entries")));
        // Any other URL is not a list by its address.
        QVERIFY(!service.queue_whole_list(url(91)));
        service.clear_all();
        QTRY_COMPARE(service.item_count(), 0);

        setDownloadScript(QStringLiteral("hang\n"));
        QVERIFY(service.queue_whole_list(QStringLiteral("https://www.youtube.com/@someone")));
        QTRY_VERIFY(!child_engines(QStringLiteral("yt-dlp")).isEmpty());
        service.cancel_all();
        QCOMPARE(service.whole_list_count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
        QCOMPARE(service.item_count(), 0);
    }

    // The real engine on loopback: a feed validated as a list, two of its three entries picked
    // into the list's own folder with their numbers; the files and the history entries follow.
    void a_picked_feed_downloads_numbered_into_its_folder()
    {
        QVERIFY(link_real_engines());
        MediaServer media;
        QVERIFY2(media.start(), qPrintable(media.error()));
        const QString feed = media.write_feed(QStringLiteral("Loopback Feed"), 3);
        QVERIFY(!feed.isEmpty());

        m_settings->set(QStringLiteral("default_format"), QStringLiteral("MP4"));
        DownloadService &service = makeService();
        QSignalSpy found(&service, &DownloadService::list_found);
        QSignalSpy failed(&service, &DownloadService::validation_failed);
        service.validate(feed);
        QVERIFY2(found.wait(kLong),
                 qPrintable(failed.isEmpty() ? QString() : failed.first().at(1).toString()));
        const auto summary = found.first().at(1).value<PlaylistSummary>();
        auto entries = found.first().at(2).value<QList<PlaylistEntry>>();
        QCOMPARE(summary.title, QStringLiteral("Loopback Feed"));
        QCOMPARE(entries.size(), 3);
        entries.removeAt(1);
        QSignalSpy recorded(&service, &DownloadService::history_recorded);
        service.add_list_entries(entries, {summary.title, 3, true, true});
        QTRY_COMPARE_WITH_TIMEOUT(recorded.size(), 2, 4 * kLong);

        const QDir folder(QDir(out()).filePath(QStringLiteral("Loopback Feed")));
        QStringList files = folder.entryList(QDir::Files, QDir::Name);
        QCOMPARE(files, (QStringList{QStringLiteral("001 - Clip 1.mp4"),
                                     QStringLiteral("003 - Clip 3.mp4")}));
        QStringList recordedPaths;
        for (const QList<QVariant> &entry : std::as_const(recorded)) {
            const auto history = entry.at(1).value<HistoryEntry>();
            QCOMPARE(history.value("status").toString(), QStringLiteral("Completed"));
            recordedPaths << history.value("path").toString();
        }
        recordedPaths.sort();
        QCOMPARE(recordedPaths,
                 (QStringList{folder.filePath(files.first()), folder.filePath(files.last())}));
        QCOMPARE(m_history->get_all_entries()->size(), 2);
    }

    // Test cookies and a validation with the next items' cookies, with the real engine against
    // a page that only the session's cookie opens: a right cookies file works, a wrong one is
    // refused with the site's answer, a missing one is said before any engine starts.
    void cookies_are_tested_with_the_engine()
    {
        QVERIFY(link_real_engines());
        MediaServer media;
        QVERIFY2(media.start(), qPrintable(media.error()));
        QFile masterFile(QDir(media.folder()).filePath(QStringLiteral("hls/master.m3u8")));
        QVERIFY(masterFile.open(QIODevice::ReadOnly));
        const QByteArray master = masterFile.readAll();
        media.server().route("/hls/private.m3u8", [master](const TestHttpServer::Request &r) {
            if (r.headers.value("cookie").contains("session=opensesame"))
                return TestHttpServer::Response{200, master, {}, "application/vnd.apple.mpegurl"};
            return TestHttpServer::Response{403, "no session", {}, "text/plain"};
        });
        const QString url = media.url_for(QStringLiteral("/hls/private.m3u8"));
        const auto cookiesFile = [this](const QString &name, const QByteArray &value) {
            const QString path = QDir(out()).filePath(name);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("# Netscape HTTP Cookie File\n127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\t" +
                           value + "\n");
            return path;
        };
        const auto withFile = [](const QString &path) {
            DownloadOptions options;
            options.cookies = DownloadOptions::Cookies::File;
            options.cookies_file = path;
            return options;
        };

        DownloadService &service = makeService();
        QSignalSpy tested(&service, &DownloadService::cookie_test_finished);
        const struct
        {
            DownloadOptions options;
            bool worked;
            QString said;
        } cases[] = {
                {withFile(cookiesFile(QStringLiteral("right.txt"), "opensesame")), true,
                 QStringLiteral("✅ The cookies work: the engine read")},
                {withFile(cookiesFile(QStringLiteral("wrong.txt"), "guess")), false,
                 QStringLiteral("access forbidden). Sign in to the site in the browser again")},
                {withFile(QDir(out()).filePath(QStringLiteral("missing.txt"))), false,
                 QStringLiteral("The chosen cookies file cannot be read.")},
        };
        for (const auto &test : cases) {
            tested.clear();
            service.test_cookies(url, test.options);
            QVERIFY(service.cookie_test_running());
            QVERIFY(tested.wait(kLong));
            QCOMPARE(tested.first().at(0).toBool(), test.worked);
            const QString said = tested.first().at(1).toString();
            QVERIFY2(said.contains(test.said), qPrintable(said));
            // The file's place is the user's own: never in what the user or the log is told.
            QVERIFY2(!said.contains(test.options.cookies_file), qPrintable(said));
            QVERIFY(!service.cookie_test_running());
        }
        // A test shows no preview and queues nothing.
        QVERIFY(!service.preview_for(url));
        QCOMPARE(service.item_count(), 0);

        // A validation reads the cookies the next items take.
        QSignalSpy ready(&service, &DownloadService::validation_ready);
        QSignalSpy failed(&service, &DownloadService::validation_failed);
        service.validate(url);
        QVERIFY(failed.wait(kLong));
        DownloadService::Choices choices = service.next_item_choices();
        choices.options = cases[0].options;
        service.set_next_item_choices(choices);
        service.validate(url);
        QVERIFY2(ready.wait(kLong),
                 qPrintable(failed.size() > 1 ? failed.last().at(1).toString() : QString()));
    }

    // One history entry for each download that ends, completed or failed, written while its
    // worker is still held (its title); none for a file that already exists.
    void history_recorded_once_per_ended_item_data()
    {
        QTest::addColumn<QString>("download");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("recorded"); // status, or empty for none
        QTest::newRow("completed") << "progress 3 0\n"
                                   << false << int(DownloadStatus::COMPLETED) << "Completed";
        QTest::newRow("failed") << "eprint ERROR: Unable to download webpage\nexit 1\n"
                                << false << int(DownloadStatus::ERROR) << "Failed";
        QTest::newRow("file exists") << "exit 1\n" << true << int(DownloadStatus::COMPLETED) << "";
    }
    void history_recorded_once_per_ended_item()
    {
        QFETCH(QString, download);
        QFETCH(bool, existing);
        QFETCH(int, status);
        QFETCH(QString, recorded);
        setDownloadScript(download);
        if (existing) {
            QFile file(QDir(out()).filePath(QStringLiteral("Clip.mp4")));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("x") == 1);
        }
        DownloadService &service = makeService();
        QSignalSpy spy(&service, &DownloadService::history_recorded);
        const std::optional<QString> id = service.add_url(url(7), titled(QStringLiteral("Clip")));
        QVERIFY(id);
        QTRY_COMPARE_WITH_TIMEOUT(int(*service.status(*id)), status, kLong);
        const HistoryList entries = *m_history->get_all_entries();
        if (recorded.isEmpty()) {
            QCOMPARE(spy.size(), 0);
            QCOMPARE(entries.size(), 0);
            return;
        }
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().at(0).toString(), *id);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().value("status").toString(), recorded);
        QCOMPARE(entries.first().value("title").toString(), QStringLiteral("Clip"));
        QCOMPARE(entries.first().value("format").toString(), QStringLiteral("MP4"));
        QVERIFY(!service.recording_history());
    }

    // Add to Queue after a validation: the item takes the preview's information (its download
    // asks the engine nothing more) and its picture at once, with no second thumbnail download.
    // Another URL takes neither.
    void the_preview_is_handed_to_its_item()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        const QByteArray picture = jpeg(Qt::red);
        server.route("/thumb.jpg", TestHttpServer::Response{200, picture, {}, "image/jpeg"});
        const QString thumbnail = server.base_url() + QStringLiteral("/thumb.jpg");
        setInfoScript(QStringLiteral("print {\"title\":\"Previewed\",\"thumbnail\":\"%1\"}\n")
                              .arg(thumbnail));
        setDownloadScript(QStringLiteral("hang\n"));
        m_settings->set(QStringLiteral("auto_start_downloads"), false);
        DownloadService &service = makeService();
        QSignalSpy ready(&service, &DownloadService::validation_ready);
        QSignalSpy shown(&service, &DownloadService::preview_thumbnail_ready);
        service.validate(url(5));
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kLong);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, kLong);
        QCOMPARE(server.request_count("/thumb.jpg"), 1);
        QVERIFY(service.preview_for(url(5) + QStringLiteral("?utm_source=x")));
        QVERIFY(!service.preview_for(url(6)));

        // Another URL: a placeholder, no picture.
        QStringList pictured;
        connect(&service, &DownloadService::item_thumbnail, this,
                [&pictured](const QString &id, const QImage &image) {
                    if (!image.isNull())
                        pictured << id;
                });
        const std::optional<QString> other = service.add_validated_url(url(6));
        QVERIFY(other);
        QCOMPARE(service.video_info(*other).value("title").toString(),
                 QStringLiteral("Video from https://vimeo.com/6..."));
        QVERIFY(pictured.isEmpty());

        // The validated URL: information and picture, before anything else happens.
        const std::optional<QString> id = service.add_validated_url(url(5));
        QVERIFY(id);
        QCOMPARE(pictured, QStringList{*id});
        QCOMPARE(service.video_info(*id).value("title").toString(), QStringLiteral("Previewed"));
        QVERIFY(!service.preview_for(url(5))); // used up

        // Its download needs no information fetch: one that would fail is never asked.
        setInfoScript(QStringLiteral("eprint ERROR: asked again\nexit 1\n"));
        setDownloadScript(QStringLiteral("progress 3 0\n"));
        service.start(*id);
        QTRY_COMPARE_WITH_TIMEOUT(service.status(*id), std::optional(DownloadStatus::COMPLETED),
                                  kLong);
        QCOMPARE(server.request_count("/thumb.jpg"), 1);
        service.clear_all();
    }

private:
    QString out() const { return m_dir->filePath(QStringLiteral("out")); }
    void setInfoScript(const QString &text)
    {
        const QString path = m_dir->filePath(QStringLiteral("info%1.txt").arg(++m_scripts));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(path));
    }
    void setDownloadScript(const QString &text)
    {
        const QString path = m_dir->filePath(QStringLiteral("download%1.txt").arg(++m_scripts));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(path));
    }
    DownloadService &makeService()
    {
        m_service = std::make_unique<DownloadService>(*m_settings, *m_history, *m_reaper,
                                                      m_dir->filePath("queue.json"));
        return *m_service;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<HistoryManager> m_history;
    std::unique_ptr<WorkerReaper> m_reaper;
    std::unique_ptr<DownloadService> m_service;
    int m_scripts{0};
};

TOLBRIN_TEST_MAIN(TestDownloadService)
#include "tst_download_service.moc"
