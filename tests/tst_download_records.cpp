/*
 * Pins down the observable behaviour of the download records: status codes, formatted speed and
 * remaining time, the offered format and quality lists, configuration checks, the argument lists
 * built from a configuration, and the parsing of progress lines. Most tests fill a
 * DownloadConfiguration or DownloadProgress by plain field assignment, call one function and
 * compare its whole result, so both wording and order are part of what is fixed. One test ties the
 * areas together by sending each offered format and quality pair through validation, extension
 * lookup and argument building. Nothing is downloaded; the only outside state is temporary folders
 * that validation may write into.
 */
#include "core/download_choices.h"
#include "core/downloader/download_configuration.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_status.h"
#include "core/downloader/download_worker.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot with the same base name, which then runs once per row. Column
// names and types must match the QFETCH calls, or the test stops at run time.
class TestDownloadRecords : public QObject
{
    Q_OBJECT

private slots:
    void status_codes_and_predicates()
    {
        // The loop below only proves that code and status convert back and forth, which would
        // still hold if two statuses swapped numbers. These three fixed values catch such a
        // renumbering at both ends and in the middle.
        QCOMPARE(to_code(DownloadStatus::WAITING), 1);
        QCOMPARE(to_code(DownloadStatus::COMPLETED), 5);
        QCOMPARE(to_code(DownloadStatus::ERROR), 8);
        const QList<DownloadStatus> pausable{DownloadStatus::DOWNLOADING,
                                             DownloadStatus::CONVERTING};
        for (int code = 1; code <= 8; ++code) {
            const DownloadStatus status = download_status_from_code(code);
            QCOMPARE(to_code(status), code);
            // Both predicates are checked against all eight codes, so a status that wrongly
            // becomes pausable or resumable fails here too, not just one that stops being so.
            QCOMPARE(can_pause(status), pausable.contains(status));
            QCOMPARE(can_resume(status), status == DownloadStatus::PAUSED);
        }
    }

    void speed_text_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0.0 B/s";
        // The unit is picked before rounding: 1023.96 is below 1024 and stays in B/s, and rounding
        // to one decimal then shows 1024.0.
        QTest::newRow("just below KB") << 1023.96 << "1024.0 B/s";
        QTest::newRow("one KB") << 1024.0 << "1.0 KB/s";
        QTest::newRow("one MB") << 1048576.0 << "1.0 MB/s";
        QTest::newRow("one and a half GB") << 1.5 * 1073741824.0 << "1.5 GB/s";
    }
    void speed_text()
    {
        QFETCH(double, speed);
        QFETCH(QString, text);
        DownloadProgress progress(QStringLiteral("video_1_1"));
        progress.speed_bytes_per_sec = speed;
        // Assigning the speed does not touch the text, so the formatted fields have to be
        // refreshed before they are read.
        progress.update_formatted_fields();
        QCOMPARE(progress.formatted_speed, text);
    }

    void eta_text_data()
    {
        QTest::addColumn<double>("eta");
        QTest::addColumn<QString>("text");
        // Fractions of a second are cut off, not rounded; rounding 59.9 would give 60 and move the
        // text into the minutes form.
        QTest::newRow("59.9") << 59.9 << "59s";
        QTest::newRow("60") << 60.0 << "1m 0s";
        QTest::newRow("3599") << 3599.0 << "59m 59s";
        QTest::newRow("3600") << 3600.0 << "1h 0m";
        // From one hour upwards the seconds are dropped: 3661 is one hour, one minute and one
        // second, shown as 1h 1m.
        QTest::newRow("3661") << 3661.0 << "1h 1m";
        // Zero and negative estimates read the same as an absent one, so the text never shows 0s.
        QTest::newRow("zero") << 0.0 << "--";
        QTest::newRow("negative") << -5.0 << "--";
        // The expected text equals 10^15 seconds (277777777777 hours, 46 minutes and 40 seconds),
        // so a huge estimate is capped. Converting 1e300 straight to an integer would be undefined
        // behaviour.
        QTest::newRow("absurd") << 1e300 << "277777777777h 46m";
    }
    void eta_text()
    {
        QFETCH(double, eta);
        QFETCH(QString, text);
        QCOMPARE(DownloadProgress::format_eta(eta), text);
    }

    void initial_progress()
    {
        const DownloadProgress progress(QStringLiteral("id"));
        QCOMPARE(progress.status, DownloadStatus::WAITING);
        QCOMPARE(progress.formatted_speed, QStringLiteral("0.0 B/s"));
        QCOMPARE(progress.formatted_eta, QStringLiteral("--"));
        // Before any progress arrives the estimate is an empty optional, not zero, which keeps
        // "unknown" apart from a reported time of 0.
        QVERIFY(!progress.eta_seconds);
        QCOMPARE(DownloadProgress::format_eta(std::nullopt), QStringLiteral("--"));
    }

    // The lists read from the format and quality tables, as the pages show them and the
    // settings store them.
    void choice_lists()
    {
        using namespace download_choices;
        QCOMPARE(format_entries(),
                 (QStringList{"MP4 (Video)", "MKV (Video)", "WEBM (Video)", "MP3 (Audio)",
                              "M4A (Audio)", "WAV (Audio)", "FLAC (Audio)", "OPUS (Audio)"}));
        QCOMPARE(offered_formats(),
                 (QStringList{"MP4", "MKV", "WEBM", "MP3", "M4A", "WAV", "FLAC", "OPUS"}));
        // The starting list is shorter than the one for a chosen format: it leaves out 2160p and
        // 1440p, which MKV offers.
        QCOMPARE(initial_quality_entries(), (QStringList{"1080p", "720p", "480p", "360p"}));
        QCOMPARE(quality_entries(QStringLiteral("MKV")),
                 (QStringList{"2160p", "1440p", "1080p", "720p", "480p", "360p"}));
        QCOMPARE(quality_entries(QStringLiteral("FLAC")),
                 (QStringList{"320kbps", "256kbps", "192kbps", "128kbps"}));
        // The lookup is case-sensitive. Lower-case "flac" is not recognised as audio and gets the
        // same list as MP4, so callers must pass the word exactly as offered_formats() spells it.
        QCOMPARE(quality_entries(QStringLiteral("flac")), quality_entries(QStringLiteral("MP4")));
        // The combined list holds the video heights first, then the bitrates, each once even
        // though several formats share them.
        QCOMPARE(offered_qualities(),
                 (QStringList{"2160p", "1440p", "1080p", "720p", "480p", "360p", "320kbps",
                              "256kbps", "192kbps", "128kbps"}));
        QCOMPARE(video_heights(), (QStringList{"2160", "1440", "1080", "720", "480", "360"}));
        // Turns a displayed entry back into the bare format word: surrounding space and the
        // bracketed kind are removed.
        QCOMPARE(format_word(QStringLiteral(" OPUS (Audio)")), QStringLiteral("OPUS"));
    }

    // Every format offered, with every quality offered for it, is a download the settings
    // accept, that the worker runs as audio or video, and whose file the existing-file check
    // looks for under the format's own extension.
    void offered_choices_make_downloads_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        // Rows are generated from the lists themselves, so a newly offered format or quality is
        // covered without editing this test. MKV, for instance, adds six rows and FLAC four.
        for (const QString &format : download_choices::offered_formats()) {
            for (const QString &quality : download_choices::quality_entries(format))
                QTest::newRow(qPrintable(format + u' ' + quality)) << format << quality;
        }
    }
    void offered_choices_make_downloads()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QTemporaryDir folder;
        DownloadConfiguration config;
        config.video_url = QStringLiteral("https://vimeo.com/1");
        config.output_path = folder.path();
        config.format_option = format;
        config.quality_option = quality;
        // Comparing the message list with an empty one, instead of checking the flag, makes a
        // failure print the reason the settings were refused.
        QCOMPARE(config.validate().second, QStringList{});
        // The leading :: is required: inside the class, the test slot of the same name hides the
        // free function.
        QCOMPARE(::expected_extensions(config), QStringList{format.toLower()});
        // Audio is decided here from the quality's suffix, independently of
        // is_offered_audio_format(), so the two lists are checked against each other.
        const bool audio = quality.endsWith(QLatin1String("kbps"));
        QCOMPARE(download_choices::is_offered_audio_format(format), audio);
        const QStringList arguments =
                build_download_arguments(config, QStringLiteral("/usr/bin"), QStringLiteral("o"));
        if (audio) {
            QVERIFY(arguments.contains(QStringLiteral("-x")));
            // If the option is missing, indexOf() returns -1 and the index becomes 0. The
            // comparison then fails against the first argument instead of reading out of range.
            QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--audio-format")) + 1),
                     format.toLower());
            // "320kbps" loses its last four characters and gains a K, giving "320K".
            QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--audio-quality")) + 1),
                     quality.chopped(4) + u'K');
        } else {
            QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--merge-output-format")) + 1),
                     format.toLower());
            // Selectors differ between containers, so only the height limit is looked for: "1080p"
            // becomes "[height<=1080]". The closing bracket keeps a longer number from matching.
            const QString selector = arguments.at(arguments.indexOf(QStringLiteral("-f")) + 1);
            QVERIFY2(selector.contains(QStringLiteral("[height<=") + quality.chopped(1) + u']'),
                     qPrintable(selector));
        }
    }

    void validate_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("withFolder");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QStringList>("messages");
        const QString good = QStringLiteral("https://vimeo.com/1");
        QTest::newRow("valid") << good << true << "MP4"
                               << "720p" << 3 << 30 << QStringList{};
        // Validation gathers all problems instead of stopping at the first, in a fixed order. An
        // empty address yields only the "required" message, not the "invalid" one as well.
        QTest::newRow("empty url and folder")
                << "" << false << "MP4"
                << "720p" << 3 << 30
                << QStringList{"Video URL is required", "Output path is required"};
        QTest::newRow("unknown service") << "https://example.com/v" << true << "MP4"
                                         << "720p" << 3 << 30 << QStringList{"Invalid video URL"};
        // Both values lie just past a limit: 0 is under the minimum of 1 retry, and 301 is over
        // the maximum of 300 seconds.
        QTest::newRow("limits") << good << true << "MP4"
                                << "720p" << 0 << 301
                                << QStringList{"Retry attempts must be between 1 and 10",
                                               "Timeout must be between 5 and 300 seconds"};
        // Ten retries and five seconds sit exactly on the limits and pass. 96kbps is also valid,
        // although offered_qualities() does not list it.
        QTest::newRow("limits inclusive") << good << true << "MP3"
                                          << "96kbps" << 10 << 5 << QStringList{};
        // Format words are matched with their exact case, so "mp4" is refused. The permitted
        // qualities depend on the format, so "nonsense" draws no second message once the format is
        // unknown.
        QTest::newRow("bad format skips quality")
                << good << true << "mp4"
                << "nonsense" << 3 << 30
                << QStringList{
                           "Format must be one of: ['MP4', 'MKV', 'WEBM', 'Best', 'MP3', 'M4A', "
                           "'WAV', 'FLAC', 'OPUS', 'Audio', 'Audio Only']"};
        // "Best" counts as a video format, so a bitrate is refused and the video list is quoted.
        QTest::newRow("best with bitrate")
                << good << true << "Best"
                << "320kbps" << 3 << 30
                << QStringList{"Video quality must be one of: ['2160p', '1440p', '1080p', '720p', "
                               "'480p', '360p', 'best']"};
        QTest::newRow("mp3 with height")
                << good << true << "MP3"
                << "1080p" << 3 << 30
                << QStringList{"Audio quality must be one of: ['320kbps', '256kbps', '192kbps', "
                               "'128kbps', '96kbps']"};
    }
    void validate()
    {
        QFETCH(QString, url);
        QFETCH(bool, withFolder);
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(int, retries);
        QFETCH(int, timeout);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        DownloadConfiguration config;
        config.video_url = url;
        // Neither "new" nor "nested" exists yet, so validation has to create the missing parent as
        // well. Without a folder the path is a null string.
        config.output_path = withFolder ? dir.filePath(QStringLiteral("new/nested")) : QString();
        config.format_option = format;
        config.quality_option = quality;
        config.retry_attempts = retries;
        config.timeout = timeout;
        const auto [ok, errors] = config.validate();
        QCOMPARE(errors, messages);
        QCOMPARE(ok, messages.isEmpty());
        // This also covers rows that fail for another reason, such as an unknown service: the
        // folder is created even when the configuration as a whole is refused.
        if (withFolder)
            QVERIFY(QFileInfo(config.output_path).isDir()); // made as a side effect
    }

    void validate_folder_that_cannot_be_made()
    {
        QTemporaryDir dir;
        // An ordinary file stands where a parent directory would be needed, so creating "file/sub"
        // fails whatever permissions the test runs with.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DownloadConfiguration config;
        config.video_url = QStringLiteral("https://vimeo.com/1");
        config.output_path = dir.filePath(QStringLiteral("file/sub"));
        const auto [ok, errors] = config.validate();
        QVERIFY(!ok);
        // The format, quality, retries and timeout are left at their defaults, which are valid, so
        // the folder is the only possible complaint. Just the start of the message is compared,
        // leaving its ending free.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Cannot create output directory: ")),
                 qPrintable(errors.first()));
    }

    void defaults()
    {
        const DownloadConfiguration config;
        QCOMPARE(config.format_option, QStringLiteral("MP4"));
        QCOMPARE(config.quality_option, QStringLiteral("720p"));
        QCOMPARE(config.retry_attempts, 3);
        QCOMPARE(config.timeout, 30);
        // Held as bare digits; the K suffix is added when the arguments are built.
        QCOMPARE(config.audio_quality, QStringLiteral("192"));
        QVERIFY(!config.convert_to_mp3);
    }

    // The "tail" column holds the arguments between the output template and the address. "t" and
    // "r" are the timeout and retry texts expected after clamping, which may differ from the
    // numbers in the configuration.
    void download_arguments_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("retries");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("r");
        // MKV places no container or codec condition on the streams: separate video and audio
        // within the height come first, then a single combined file within the same height.
        QTest::newRow("mkv 1080p")
                << "MKV"
                << "1080p" << false << 30 << 3
                << QStringList{"--merge-output-format", "mkv", "-f",
                               "bestvideo[height<=1080]+bestaudio/best[height<=1080]"}
                << "30"
                << "3";
        // MP4 asks for avc1 video with m4a audio first, then a single mp4 file with avc1, and
        // finally any single file within the height, so a source lacking those codecs still has a
        // choice left.
        QTest::newRow("mp4 720p") << "MP4"
                                  << "720p" << false << 30 << 3
                                  << QStringList{"--merge-output-format", "mp4", "-f",
                                                 "bestvideo[height<=720][ext=mp4][vcodec^=avc1]+"
                                                 "bestaudio[ext=m4a]/best[height<=720][ext=mp4]"
                                                 "[vcodec^=avc1]/best[height<=720]"}
                                  << "30"
                                  << "3";
        // Here "best" means at most 1080. The builder clamps by itself, and more tightly than
        // validation: 300 seconds is a valid setting but becomes 120, and 0 retries become 1.
        // Unlike validation, it accepts lower-case format words.
        QTest::newRow("webm best caps at 1080, clamps")
                << "webm"
                << "best" << false << 300 << 0
                << QStringList{"--merge-output-format", "webm", "-f",
                               "bestvideo[height<=1080][ext=webm]+bestaudio"
                               "[ext=webm]/best[height<=1080][ext=webm]/"
                               "best[height<=1080]"}
                << "120"
                << "1";
        // Shows the other ends of the clamps: 1 second is raised to 5 and 50 retries are cut to
        // 10. "Best" has no container of its own, so mp4 is used.
        QTest::newRow("unknown format is mp4")
                << "Best"
                << "2160p" << false << 1 << 50
                << QStringList{"--merge-output-format", "mp4", "-f",
                               "bestvideo[height<=2160][ext=mp4][vcodec^=avc1]+"
                               "bestaudio[ext=m4a]/best[height<=2160][ext=mp4]"
                               "[vcodec^=avc1]/best[height<=2160]"}
                << "5"
                << "10";
        QTest::newRow("mp3 320") << "MP3"
                                 << "320kbps" << false << 30 << 3
                                 << QStringList{"-x", "--audio-format", "mp3", "--audio-quality",
                                                "320K"}
                                 << "30"
                                 << "3";
        // The conversion flag overrides the video format. As "720p" is no bitrate, the default
        // audio_quality of 192 supplies "192K".
        QTest::newRow("mp4 with convert")
                << "MP4"
                << "720p" << true << 30 << 3
                << QStringList{"-x", "--audio-format", "mp3", "--audio-quality", "192K"} << "30"
                << "3";
        QTest::newRow("flac") << "FLAC"
                              << "256kbps" << false << 30 << 3
                              << QStringList{"-x", "--audio-format", "flac", "--audio-quality",
                                             "256K"}
                              << "30"
                              << "3";
    }
    void download_arguments()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(bool, mp3);
        QFETCH(int, timeout);
        QFETCH(int, retries);
        QFETCH(QStringList, tail);
        QFETCH(QString, t);
        QFETCH(QString, r);
        DownloadConfiguration config;
        // The surrounding spaces must be gone from the final argument. No output folder is set,
        // because the builder takes the template as a parameter and does not validate the
        // configuration.
        config.video_url = QStringLiteral(" https://vimeo.com/1 ");
        config.format_option = format;
        config.quality_option = quality;
        config.convert_to_mp3 = mp3;
        config.timeout = timeout;
        config.retry_attempts = retries;
        // The whole list is compared in order, with the address last. The retry count appears
        // twice, for whole requests and for fragments, and the extension placeholder passes
        // through untouched.
        const QStringList expected = QStringList{"--newline",
                                                 "--no-playlist",
                                                 "--socket-timeout",
                                                 t,
                                                 "--retries",
                                                 r,
                                                 "--fragment-retries",
                                                 r,
                                                 "--ffmpeg-location",
                                                 "/opt/ff",
                                                 "-o",
                                                 "/out/Title.%(ext)s"} +
                                     tail + QStringList{"https://vimeo.com/1"};
        QCOMPARE(build_download_arguments(config, QStringLiteral("/opt/ff"),
                                          QStringLiteral("/out/Title.%(ext)s")),
                 expected);
    }

    // Follows the search for a bitrate through its fallbacks: the chosen quality first, then
    // audio_quality, then 192.
    void audio_bitrate_fallbacks()
    {
        DownloadConfiguration config;
        config.format_option = QStringLiteral("M4A");
        config.quality_option = QStringLiteral("720p");
        // "720p" cannot serve as a bitrate, so the digits of "128k" are used and the unit is
        // written again as a capital K.
        config.audio_quality = QStringLiteral("128k");
        QVERIFY(build_download_arguments(config, {}, {}).contains(QStringLiteral("128K")));
        // Without digits this setting gives no number either, which leaves the built-in 192.
        config.audio_quality = QStringLiteral("kbps");
        QVERIFY(build_download_arguments(config, {}, {}).contains(QStringLiteral("192K")));
    }

    void info_arguments_and_limit()
    {
        QCOMPARE(build_info_arguments(QStringLiteral("https://vimeo.com/1"), 30, 3),
                 (QStringList{"--dump-single-json", "--skip-download", "--no-playlist",
                              "--socket-timeout", "30", "--retries", "3", "--no-warnings",
                              "--no-color", "https://vimeo.com/1"}));
        // The overall limit exceeds the socket timeout by a margin that is not constant: 120
        // seconds gets 25 more, while 10 seconds gets 35 more.
        QCOMPARE(info_fetch_time_limit(10), 45);
        QCOMPARE(info_fetch_time_limit(120), 145);
    }

    void expected_extensions_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<QStringList>("extensions");
        QTest::newRow("convert wins") << "MKV" << true << QStringList{"mp3"};
        QTest::newRow("audio only") << "Audio Only" << false << QStringList{"mp3"};
        QTest::newRow("m4a") << "m4a" << false << QStringList{"m4a"};
        // Unlike validation, this lookup ignores case and surrounding spaces.
        QTest::newRow("mkv") << " MKV " << false << QStringList{"mkv"};
        // "Best" gives several candidates, and their order is part of the comparison.
        QTest::newRow("best") << "Best" << false
                              << QStringList{"mp4", "webm", "mkv", "m4a", "mp3", "opus"};
    }
    void expected_extensions()
    {
        QFETCH(QString, format);
        QFETCH(bool, mp3);
        QFETCH(QStringList, extensions);
        DownloadConfiguration config;
        config.format_option = format;
        config.convert_to_mp3 = mp3;
        QCOMPARE(::expected_extensions(config), extensions);
    }

    // The -1 marks a value the parser should leave empty. Zero could not play that part, because a
    // remaining time of 00:00 is a real reading.
    void parse_line_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("percent"); // -1: none
        QTest::addColumn<double>("speed");   // -1: none
        QTest::addColumn<double>("eta");     // -1: none
        // The approximate size mark and the trailing fragment counter must not disturb the three
        // readings. The speed is converted to bytes: 2.64 times 1048576.
        QTest::newRow("fragment line")
                << "[download]  48.1% of ~  32.88KiB at    2.64MiB/s ETA 00:00 (frag 1/2)" << 48.1
                << 2.64 * 1048576 << 0.0;
        QTest::newRow("whole percent, bytes")
                << "[download] 7% of 10B at 12B/s ETA 01:02" << 7.0 << 12.0 << 62.0;
        QTest::newRow("three-part eta")
                << "x 1% at 1.0GiB/s ETA 01:02:03" << 1.0 << 1073741824.0 << 62.0;
        // The closing line states elapsed time after "in", not a remaining time, so the estimate
        // stays empty while percentage and speed are still read.
        QTest::newRow("final summary") << "[download] 100% of   32.88KiB in 00:00:00 at 2.55MiB/s"
                                       << 100.0 << 2.55 * 1048576 << -1.0;
        // Each value is read independently: an unknown speed and estimate do not discard the 5.0
        // percent.
        QTest::newRow("unknown speed")
                << "[download]  5.0% of 1MiB at Unknown B/s ETA Unknown" << 5.0 << -1.0 << -1.0;
        // The words "at", "B/s" and "ETA" are present but no digits are, so none of the three
        // values may be set.
        QTest::newRow("garbage") << "\xef\xbf\xbd\xef\xbf\xbd at ... B/s ETA :" << -1.0 << -1.0
                                 << -1.0;
    }
    void parse_line()
    {
        QFETCH(QString, line);
        QFETCH(double, percent);
        QFETCH(double, speed);
        QFETCH(double, eta);
        const EngineLine parsed = parse_engine_line(line);
        QCOMPARE(parsed.percentage.value_or(-1.0), percent);
        // The parser's speed is a decimal scaled by its unit, so a small absolute tolerance
        // absorbs rounding in that product.
        QVERIFY(qAbs(parsed.speed_bytes_per_sec.value_or(-1.0) - speed) < 1e-6);
        QCOMPARE(parsed.eta_seconds.value_or(-1.0), eta);
    }

    void parse_paths()
    {
        // The path runs to the end of the line, so the space in the file name must survive.
        EngineLine parsed = parse_engine_line(
                QStringLiteral("[download] Destination: /home/user/Downloads/Sample Clip.f0.mp4"));
        QCOMPARE(parsed.destination, QStringLiteral("/home/user/Downloads/Sample Clip.f0.mp4"));
        // The same wording is recognised behind a different bracketed tag, since audio extraction
        // reports its own output file.
        parsed = parse_engine_line(QStringLiteral("[ExtractAudio] Destination: /d/Clip.mp3"));
        QCOMPARE(parsed.destination, QStringLiteral("/d/Clip.mp3"));
        parsed = parse_engine_line(QStringLiteral(
                "[Merger] Merging formats into \"/home/user/Downloads/Sample Clip.mp4\""));
        // The quotes around the merged path are not part of the result.
        QCOMPARE(parsed.merged_into, QStringLiteral("/home/user/Downloads/Sample Clip.mp4"));
        parsed = parse_engine_line(QStringLiteral(
                "[download] /home/user/Downloads/Sample Clip.mp4 has already been downloaded"));
        // The flag and the path are separate fields, so a caller can tell that the file existed
        // without examining the path.
        QVERIFY(parsed.has_already_been_downloaded);
        QCOMPARE(parsed.already_downloaded, QStringLiteral("/home/user/Downloads/Sample Clip.mp4"));
        parsed = parse_engine_line(QStringLiteral(
                "[info] Writing video subtitles to: /home/user/Downloads/.tolbrin-1f.en.vtt"));
        QCOMPARE(parsed.subtitle_file, QStringLiteral("/home/user/Downloads/.tolbrin-1f.en.vtt"));
        // The wording of the line decides, not the extension: a .vtt file announced as an ordinary
        // destination is not recorded as a subtitle file.
        QVERIFY(parse_engine_line(QStringLiteral("[download] Destination: /d/Clip.en.vtt"))
                        .subtitle_file.isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its generated moc code is included below, after
// the complete class definition. Without that include the program would not link.
TOLBRIN_TEST_MAIN(TestDownloadRecords)
#include "tst_download_records.moc"
