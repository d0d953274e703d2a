// The download options without an engine: every choice and the combinations that matter, as the
// exact engine arguments; the checks of a proxy, a section and a rate; the user's own arguments
// split as a shell splits them and the options refused among them; the kept form of the options.
#include "core/downloader/download_options.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QTest>

namespace {

DownloadOptions subtitles(const QStringList &languages)
{
    DownloadOptions options;
    options.subtitle_languages = languages;
    return options;
}

} // namespace

class TestDownloadOptions : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data()
    {
        QTest::addColumn<DownloadOptions>("options");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("defaults") << DownloadOptions() << false << "MP4" << QStringList();
        {
            DownloadOptions o;
            o.cookies = DownloadOptions::Cookies::Browser;
            o.cookies_browser = QStringLiteral("firefox");
            QTest::newRow("cookies from a browser")
                    << o << false << "MP4" << QStringList{"--cookies-from-browser", "firefox"};
            o.cookies = DownloadOptions::Cookies::File;
            o.cookies_file = QStringLiteral("/home/a b/cookies.txt");
            QTest::newRow("cookies file")
                    << o << false << "MP4" << QStringList{"--cookies", "/home/a b/cookies.txt"};
            o.cookies_file.clear();
            QTest::newRow("cookies file without a file") << o << false << "MP4" << QStringList();
        }
        QTest::newRow("subtitles beside") << subtitles({"en", "de"}) << false << "MKV"
                                          << QStringList{"--write-subs", "--sub-langs", "en,de"};
        {
            DownloadOptions o = subtitles({"en"});
            o.automatic_captions = true;
            o.subtitles_as_srt = true;
            o.embed_subtitles = true;
            QTest::newRow("subtitles embedded, captions, srt")
                    << o << false << "MP4"
                    << QStringList{"--embed-subs", "--write-auto-subs", "--sub-langs",
                                   "en",           "--convert-subs",    "srt"};
            QTest::newRow("subtitles beside an audio file")
                    << o << true << "MP3"
                    << QStringList{"--write-subs", "--write-auto-subs", "--sub-langs",
                                   "en",           "--convert-subs",    "srt"};
            QTest::newRow("no subtitle streams in the format")
                    << o << false << "Best"
                    << QStringList{"--write-subs", "--write-auto-subs", "--sub-langs",
                                   "en",           "--convert-subs",    "srt"};
        }
        {
            DownloadOptions o;
            o.sponsorblock = DownloadOptions::SponsorBlock::Remove;
            o.sponsorblock_categories = {"sponsor", "music_offtopic"};
            QTest::newRow("sponsorblock remove")
                    << o << false << "MP4"
                    << QStringList{"--sponsorblock-remove", "sponsor,music_offtopic"};
            o.sponsorblock = DownloadOptions::SponsorBlock::Mark;
            QTest::newRow("sponsorblock mark")
                    << o << false << "MP4"
                    << QStringList{"--sponsorblock-mark", "sponsor,music_offtopic"};
            o.sponsorblock_categories.clear();
            QTest::newRow("sponsorblock without categories")
                    << o << false << "MP4" << QStringList();
        }
        {
            DownloadOptions o;
            o.embed_thumbnail = true;
            o.embed_metadata = true;
            o.embed_chapters = true;
            const QStringList all{"--embed-thumbnail", "--embed-metadata", "--embed-chapters"};
            QTest::newRow("embedding") << o << false << "MKV" << all;
            QTest::newRow("cover art of an mp3") << o << true << "MP3" << all;
            QTest::newRow("no cover art in wav")
                    << o << true << "WAV" << QStringList{"--embed-metadata", "--embed-chapters"};
        }
        {
            DownloadOptions o;
            o.section_start = QStringLiteral("1:30");
            o.section_end = QStringLiteral("2:05.5");
            QTest::newRow("section")
                    << o << false << "MP4" << QStringList{"--download-sections", "*1:30-2:05.5"};
            o.section_start.clear();
            QTest::newRow("section from the start")
                    << o << false << "MP4" << QStringList{"--download-sections", "*0-2:05.5"};
            o.section_start = QStringLiteral("90");
            o.section_end.clear();
            QTest::newRow("section to the end")
                    << o << false << "MP4" << QStringList{"--download-sections", "*90-inf"};
            o.section_end = QStringLiteral("60");
            QTest::newRow("section backwards") << o << false << "MP4" << QStringList();
        }
        {
            DownloadOptions o;
            o.rate_limit = QStringLiteral("500K");
            QTest::newRow("rate limit")
                    << o << false << "MP4" << QStringList{"--limit-rate", "512000"};
            o.rate_limit = QStringLiteral("fast");
            QTest::newRow("unreadable rate") << o << false << "MP4" << QStringList();
        }
        {
            DownloadOptions o = subtitles({"en"});
            o.cookies = DownloadOptions::Cookies::Browser;
            o.cookies_browser = QStringLiteral("chromium");
            o.sponsorblock = DownloadOptions::SponsorBlock::Remove;
            o.sponsorblock_categories = {"intro"};
            o.embed_metadata = true;
            o.section_end = QStringLiteral("10");
            o.rate_limit = QStringLiteral("2M");
            QTest::newRow("everything, in order")
                    << o << false << "WEBM" << QStringList{"--cookies-from-browser",
                                                           "chromium",
                                                           "--write-subs",
                                                           "--sub-langs",
                                                           "en",
                                                           "--sponsorblock-remove",
                                                           "intro",
                                                           "--embed-metadata",
                                                           "--download-sections",
                                                           "*0-10",
                                                           "--limit-rate",
                                                           "2097152"};
        }
    }
    void arguments()
    {
        QFETCH(DownloadOptions, options);
        QFETCH(bool, audio);
        QFETCH(QString, format);
        QFETCH(QStringList, arguments);
        QCOMPARE(download_option_arguments(options, audio, format), arguments);
    }

    void connection()
    {
        QCOMPARE(connection_arguments({}), QStringList());
        QCOMPARE(connection_arguments({" socks5://127.0.0.1:9050 ", " Agent/1.0 ", "-v"}),
                 (QStringList{"--proxy", "socks5://127.0.0.1:9050", "--user-agent", "Agent/1.0"}));
        // A proxy that fails its check is never passed on.
        QCOMPARE(connection_arguments({"ftp://proxy", {}, {}}), QStringList());
        QCOMPARE(own_arguments({{}, {}, "--no-mtime --sleep-interval 2 'a b'"}),
                 (QStringList{"--no-mtime", "--sleep-interval", "2", "a b"}));
        QCOMPARE(own_arguments({{}, {}, "--no-mtime --exec 'rm -rf ~'"}), QStringList());
        QCOMPARE(own_arguments_problem("--no-mtime -o /tmp/x --exec=ls"),
                 QStringLiteral("These yt-dlp options are not allowed in your own arguments, "
                                "because they run commands or write outside the download "
                                "folder: -o, --exec=ls"));
        QCOMPARE(own_arguments_problem("'open"),
                 QStringLiteral("Your own yt-dlp arguments cannot be read: A single quote is "
                                "not closed."));
    }

    void proxies_data()
    {
        QTest::addColumn<QString>("proxy");
        QTest::addColumn<bool>("usable");
        QTest::newRow("http") << "http://127.0.0.1:3128" << true;
        QTest::newRow("https with a login") << "https://user:secret@proxy.example:443/" << true;
        QTest::newRow("socks5") << "socks5://localhost:1080" << true;
        QTest::newRow("socks5h") << "SOCKS5H://localhost:1080" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("no scheme") << "127.0.0.1:3128" << false;
        QTest::newRow("socks4") << "socks4://localhost:1080" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "http://:3128" << false;
        QTest::newRow("a path") << "http://proxy:3128/x" << false;
        QTest::newRow("a query") << "http://proxy:3128?x=1" << false;
        QTest::newRow("bad port") << "http://proxy:99999" << false;
        QTest::newRow("a blank") << "http://pro xy:3128" << false;
    }
    void proxies()
    {
        QFETCH(QString, proxy);
        QFETCH(bool, usable);
        QCOMPARE(proxy_problem(proxy).isEmpty(), usable);
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds"); // -1: unreadable
        QTest::newRow("seconds") << "90" << 90.0;
        QTest::newRow("fraction") << "1.5" << 1.5;
        QTest::newRow("minutes") << "1:30" << 90.0;
        QTest::newRow("hours") << "1:02:03" << 3723.0;
        QTest::newRow("hours and fraction") << " 1:02:03.25 " << 3723.25;
        QTest::newRow("seconds past 59") << "1:75" << -1.0;
        QTest::newRow("minutes past 59") << "1:75:00" << -1.0;
        QTest::newRow("negative") << "-5" << -1.0;
        QTest::newRow("words") << "1m30s" << -1.0;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("too many parts") << "1:2:3:4" << -1.0;
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        const std::optional<double> parsed = parse_time_point(text);
        QCOMPARE(parsed.value_or(-1.0), seconds);
    }

    void sections()
    {
        QCOMPARE(section_problem({}, {}), QString());
        QCOMPARE(section_problem("1:00", "2:00", 300.0), QString());
        QCOMPARE(section_problem("2:00", "1:00"),
                 QStringLiteral("The end time must come after the start time."));
        QCOMPARE(section_problem("6:00", {}, 300.0),
                 QStringLiteral("The start time lies beyond the video's end."));
        QCOMPARE(section_problem("0", "5:30", 300.0),
                 QStringLiteral("The end time lies beyond the video's end."));
        // Without a duration only the order is checked.
        QCOMPARE(section_problem("0", "5:30"), QString());
        QCOMPARE(section_problem("x", {}),
                 QStringLiteral("The start time \"x\" is not a time such as 90, 1:30 or 1:02:03."));
    }

    void rates()
    {
        QCOMPARE(parse_rate_limit("750000").value_or(-1), 750000);
        QCOMPARE(parse_rate_limit("500K").value_or(-1), 512000);
        QCOMPARE(parse_rate_limit("2.5m").value_or(-1), 2621440);
        QCOMPARE(parse_rate_limit("1 G").value_or(-1), qint64(1024) * 1024 * 1024);
        QVERIFY(!parse_rate_limit("0"));
        QVERIFY(!parse_rate_limit("-1K"));
        QVERIFY(!parse_rate_limit("5KB"));
        QVERIFY(!parse_rate_limit(""));
    }

    // As a POSIX shell splits words, and nothing more: no expansion, no command.
    void shell_words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("error");
        QTest::newRow("blanks") << "  -a\tb \n c " << QStringList{"-a", "b", "c"} << false;
        QTest::newRow("single quotes") << "'a  b' 'it''s'" << QStringList{"a  b", "its"} << false;
        QTest::newRow("double quotes")
                << "\"a \\\"b\\\" \\\\ \\$x \\n\"" << QStringList{"a \"b\" \\ $x \\n"} << false;
        QTest::newRow("backslash") << "a\\ b \\'c" << QStringList{"a b", "'c"} << false;
        QTest::newRow("joined") << "--x=\"1 2\"'3'" << QStringList{"--x=1 23"} << false;
        QTest::newRow("empty quotes") << "'' \"\"" << QStringList{"", ""} << false;
        QTest::newRow("nothing expands")
                << "$HOME `id` $(id) ~ *" << QStringList{"$HOME", "`id`", "$(id)", "~", "*"}
                << false;
        QTest::newRow("line continuation") << "a\\\nb" << QStringList{"ab"} << false;
        QTest::newRow("open single") << "'a" << QStringList() << true;
        QTest::newRow("open double") << "\"a" << QStringList() << true;
        QTest::newRow("trailing backslash") << "a\\" << QStringList() << true;
    }
    void shell_words()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(bool, error);
        const ShellWords split = split_shell_words(text);
        QCOMPARE(!split.error.isEmpty(), error);
        if (!error)
            QCOMPARE(split.words, words);
    }

    void refused_options_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("harmless") << QStringList{"--no-mtime", "-f", "best", "--no-exec", "-x"}
                                  << QStringList();
        QTest::newRow("exec forms")
                << QStringList{"--exec", "ls",    "--exec=ls", "--exec-before-download",
                               "x",      "--exe", "y"}
                << QStringList{"--exec", "--exec=ls", "--exec-before-download", "--exe"};
        QTest::newRow("netrc and configuration")
                << QStringList{"--netrc-cmd", "x", "--config-location", "/tmp/c", "--config-l"}
                << QStringList{"--netrc-cmd", "--config-location", "--config-l"};
        QTest::newRow("output and paths")
                << QStringList{"-o", "x",  "--output", "y",         "--outp",
                               "z",  "-P", "/",        "--paths=/", "--pa"}
                << QStringList{"-o", "--output", "--outp", "-P", "--paths=/", "--pa"};
        QTest::newRow("attached and grouped short options")
                << QStringList{"-oX", "-P/tmp", "-xo", "y", "-ixP", "/"}
                << QStringList{"-oX", "-P/tmp", "-xo", "-ixP"};
        QTest::newRow("a value that looks like o") << QStringList{"-fbo", "-rmo"} << QStringList();
        QTest::newRow("longer names are other options")
                << QStringList{"--output-na-placeholder", "x", "--no-exec"} << QStringList();
    }
    void refused_options()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, refused);
        QCOMPARE(refused_engine_options(words), refused);
    }

    // The file's name: the title as always, a preset's form, or the user's template; a field the
    // information lacks gives "NA" as the engine writes it.
    void file_names_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("file_template");
        QTest::addColumn<QString>("stem");
        QTest::newRow("title") << ""
                               << ""
                               << "Clip: One";
        QTest::newRow("title and id") << "title_id"
                                      << ""
                                      << "Clip: One [abc123]";
        QTest::newRow("uploader and title") << "uploader_title"
                                            << ""
                                            << "Some One - Clip: One";
        QTest::newRow("date and title") << "date_title"
                                        << ""
                                        << "2024-01-31 - Clip: One";
        QTest::newRow("custom") << "custom"
                                << "%(uploader)s/%(title)s [%(id)s].%(ext)s"
                                << "Some One/Clip: One [abc123]";
        QTest::newRow("numbers") << "custom"
                                 << "%(playlist_index)03d %(view_count)d %(width)5d"
                                 << "007 1500   320";
        QTest::newRow("cut and default") << "custom"
                                         << "%(title).4s %(series|No series)s"
                                         << "Clip No series";
        QTest::newRow("missing field") << "custom"
                                       << "%(title)s by %(artist)s"
                                       << "Clip: One by NA";
        QTest::newRow("percent") << "custom"
                                 << "100%% %(id)s"
                                 << "100% abc123";
        QTest::newRow("unusable template: the title") << "custom"
                                                      << "no fields"
                                                      << "Clip: One";
        QTest::newRow("a stray percent: the title") << "custom"
                                                    << "%(title)s 5%"
                                                    << "Clip: One";
    }
    void file_names()
    {
        QFETCH(QString, preset);
        QFETCH(QString, file_template);
        QFETCH(QString, stem);
        DownloadOptions options;
        options.file_name_preset = preset;
        options.file_name_template = file_template;
        const QVariantMap info{{"title", "Clip: One"},
                               {"id", "abc123"},
                               {"uploader", "Some One"},
                               {"upload_date", "20240131"},
                               {"playlist_index", 7},
                               {"view_count", 1500.0},
                               {"width", 320}};
        QCOMPARE(download_file_stem(options, info), stem);
    }

    // Kept with each queue item: only what differs from the defaults, read back as it was;
    // anything forged is left at its default.
    void kept_form()
    {
        QVERIFY(DownloadOptions().to_json().isEmpty());
        DownloadOptions o = subtitles({"en", "pt-BR"});
        o.cookies = DownloadOptions::Cookies::File;
        o.cookies_file = QStringLiteral("/home/someone/cookies.txt");
        o.embed_subtitles = true;
        o.sponsorblock = DownloadOptions::SponsorBlock::Mark;
        o.sponsorblock_categories = {"outro"};
        o.embed_chapters = true;
        o.file_name_preset = QStringLiteral("custom");
        o.file_name_template = QStringLiteral("%(title)s [%(id)s]");
        o.section_start = QStringLiteral("1:00");
        o.rate_limit = QStringLiteral("1M");
        QCOMPARE(DownloadOptions::from_json(o.to_json()), o);
        const QJsonObject kept = o.to_json();
        QCOMPARE(kept.value("cookies").toString(), QStringLiteral("file"));
        QVERIFY(!kept.contains("embed_metadata"));

        const QJsonObject forged{
                {"cookies", "browser"},
                {"cookies_browser", "netscape"},
                {"subtitle_languages", QJsonArray{"en", "../x", 5, "en"}},
                {"sponsorblock", "delete"},
                {"sponsorblock_categories", QJsonArray{"sponsor", "ads"}},
                {"embed_thumbnail", "yes"},
                {"file_name_preset", "whatever"},
                {"section_start", "5:00"},
                {"section_end", "1:00"},
                {"rate_limit", "-3"},
        };
        const DownloadOptions read = DownloadOptions::from_json(forged);
        QCOMPARE(read.cookies, DownloadOptions::Cookies::None);
        QCOMPARE(read.subtitle_languages, QStringList{"en"});
        QCOMPARE(read.sponsorblock, DownloadOptions::SponsorBlock::Off);
        QCOMPARE(read.sponsorblock_categories, QStringList{"sponsor"});
        QVERIFY(!read.embed_thumbnail);
        QVERIFY(read.file_name_preset.isEmpty());
        QVERIFY(read.section_start.isEmpty() && read.section_end.isEmpty());
        QVERIFY(read.rate_limit.isEmpty());
    }
};

TOLBRIN_TEST_MAIN(TestDownloadOptions)
#include "tst_download_options.moc"
