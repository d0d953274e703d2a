/*
 * Asks yt-dlp to describe one or several URLs as JSON, without downloading, and turns the outcome
 * into a VideoInfoFetch that can be worded for the user. A single fetch runs the engine to its
 * end, then sorts the result into an outcome and parses the output. A multi-URL fetch streams one
 * engine run over several URLs and matches answers to URLs by position, starting new runs or
 * falling back to single fetches when that cannot continue. Both build their command line, time
 * limit and failure detail with the same helpers, and both look at the cancel flag in the options.
 */
#include "core/downloader/video_info_fetch.h"

#include "core/path_manager.h"
#include "core/process_runner.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonParseError>

#include <algorithm>

namespace {

// Above 0 it replaces the computed limit, in milliseconds; 0 or less leaves the computed one in
// force. Atomic, so it can be set while a fetch on another thread reads it.
std::atomic_int g_testInfoLimitMs{0};

// Must equal the context written out in the QT_TRANSLATE_NOOP calls below: the macro only marks a
// string for extraction, and the lookup at run time goes by this name.
constexpr char kContext[] = "VideoInfoFetch";

// %1: the fetch's detail, or its time limit in seconds for TimedOut. English sources, translated
// in kContext; "%1" alone is the detail as it is.
struct FailureWording
{
    VideoInfoFetch::Outcome outcome;
    const char *download;
    const char *preview;
};

using Outcome = VideoInfoFetch::Outcome;
// Searched by outcome, first match wins, so a new failing outcome needs a row here or its text
// comes out empty.
constexpr FailureWording kFailureWordings[] = {
        {Outcome::EngineMissing, QT_TRANSLATE_NOOP("VideoInfoFetch", "Video info fetch error: %1"),
         "%1"},
        {Outcome::NotStarted, QT_TRANSLATE_NOOP("VideoInfoFetch", "Video info fetch error: %1"),
         "%1"},
        {Outcome::TimedOut,
         QT_TRANSLATE_NOOP("VideoInfoFetch", "Video information fetch timed out after %1 seconds."),
         QT_TRANSLATE_NOOP("VideoInfoFetch",
                           "Video information fetch timed out after %1 seconds. Please update the "
                           "video engine or try again later.")},
        {Outcome::EngineFailed, QT_TRANSLATE_NOOP("VideoInfoFetch", "yt-dlp info error: %1"), "%1"},
        {Outcome::NoOutput,
         QT_TRANSLATE_NOOP("VideoInfoFetch", "yt-dlp returned no video information."),
         QT_TRANSLATE_NOOP("VideoInfoFetch", "yt-dlp returned no video information.")},
        {Outcome::InvalidJson, QT_TRANSLATE_NOOP("VideoInfoFetch", "Video info fetch error: %1"),
         QT_TRANSLATE_NOOP("VideoInfoFetch", "Video info fetch error: %1")},
        {Outcome::NotAnObject,
         QT_TRANSLATE_NOOP("VideoInfoFetch",
                           "Video info fetch error: the engine's answer is not a JSON object"),
         QT_TRANSLATE_NOOP("VideoInfoFetch",
                           "Video info fetch error: the engine's answer is not a JSON object")},
        {Outcome::EmptyPlaylist,
         QT_TRANSLATE_NOOP("VideoInfoFetch", "Playlist is empty or private."),
         QT_TRANSLATE_NOOP("VideoInfoFetch", "Playlist is empty or private.")},
        {Outcome::FirstEntryNotAVideo,
         QT_TRANSLATE_NOOP("VideoInfoFetch",
                           "Video info fetch error: the playlist's first entry is not a video"),
         QT_TRANSLATE_NOOP("VideoInfoFetch",
                           "Video info fetch error: the playlist's first entry is not a video")},
};

} // namespace

VideoInfoFetch VideoInfoFetch::failed(Outcome outcome, const QString &detail,
                                      int time_limit_seconds)
{
    // The JSON members keep their defaults, so a failed fetch carries no object.
    VideoInfoFetch fetch;
    fetch.outcome = outcome;
    fetch.detail = detail;
    fetch.time_limit_seconds = time_limit_seconds;
    return fetch;
}

QString info_fetch_failure_text(const VideoInfoFetch &fetch, InfoFetchReader reader, Wording words)
{
    for (const FailureWording &wording : kFailureWordings) {
        if (wording.outcome != fetch.outcome)
            continue;
        QString text =
                worded(words, kContext,
                       reader == InfoFetchReader::Download ? wording.download : wording.preview);
        // Wordings such as the one for NoOutput have no place marker, and QString::arg would log a
        // warning on them.
        if (!text.contains(QLatin1String("%1")))
            return text;
        // One arg call only, so a "%1" inside the engine's own message is kept literally and not
        // filled in again.
        return fetch.outcome == Outcome::TimedOut ? text.arg(fetch.time_limit_seconds)
                                                  : text.arg(fetch.detail);
    }
    return {}; // Ok and Cancelled are no failures
}

QString engine_failure_detail(const QString &std_err, const QString &std_out)
{
    // Standard output counts only when standard error is blank. The trimming also makes sure that
    // the last line taken below is one with text in it.
    QString text = std_err.trimmed();
    if (text.isEmpty())
        text = std_out.trimmed();
    // A traceback says what went wrong in its last line: that line instead of the stack.
    const qsizetype traceback = text.indexOf(QLatin1String("Traceback (most recent call last):"));
    if (traceback >= 0) {
        // Text ahead of the first traceback is kept, since it may hold the engine's own error
        // line. "ERROR: a", a traceback and "ValueError: b" become "ERROR: a" and "ValueError: b"
        // on two lines; with several tracebacks only the final exception remains.
        const QString before = text.left(traceback).trimmed();
        const QString last = text.section(u'\n', -1).trimmed();
        text = before.isEmpty() ? last : before + u'\n' + last;
    }
    if (text.isEmpty())
        text = QStringLiteral("Unknown yt-dlp error");
    // Caps what a message can show at 1000 UTF-16 units, keeping the beginning.
    return text.left(1000);
}

QStringList build_info_arguments(const QString &url, int timeout_seconds, int retries,
                                 bool flat_lists, const QStringList &extra)
{
    return build_info_arguments(QStringList{url}, timeout_seconds, retries, flat_lists, extra);
}

QStringList build_info_arguments(const QStringList &urls, int timeout_seconds, int retries,
                                 bool flat_lists, const QStringList &extra)
{
    // The single-JSON option prints one line per URL, which the line-by-line reading in
    // fetch_video_infos depends on. The no-playlist option makes an address that names both a
    // video and a list mean the video.
    QStringList arguments{QStringLiteral("--dump-single-json"), QStringLiteral("--skip-download"),
                          QStringLiteral("--no-playlist")};
    if (flat_lists)
        arguments << QStringLiteral("--flat-playlist");
    // The extra arguments follow the built-in ones because yt-dlp lets the later of two
    // conflicting options win: a caller can override the retries, for example. The URLs come last.
    return arguments +
           QStringList{QStringLiteral("--socket-timeout"), QString::number(timeout_seconds),
                       QStringLiteral("--retries"),        QString::number(retries),
                       QStringLiteral("--no-warnings"),    QStringLiteral("--no-color")} +
           extra + urls;
}

int info_fetch_time_limit(int timeout_seconds)
{
    // The network timeout plus 25 seconds, but at least 45: a timeout of 10 gives 45, 20 gives 45
    // and 30 gives 55.
    return std::max(45, timeout_seconds + 25);
}

int info_fetch_time_limit_ms(int timeout_seconds)
{
    // A forced limit changes only how long the engine may run; the seconds quoted in a timeout
    // message still come from info_fetch_time_limit.
    const int forced = g_testInfoLimitMs.load();
    return forced > 0 ? forced : info_fetch_time_limit(timeout_seconds) * 1000;
}

void set_info_fetch_time_limit_ms_for_tests(int limit_ms)
{
    g_testInfoLimitMs.store(limit_ms);
}

VideoInfoFetch fetch_video_info(const QString &url, const VideoInfoFetchOptions &options)
{
    VideoInfoFetch fetch;
    fetch.time_limit_seconds = info_fetch_time_limit(options.timeout_seconds);
    // The cancel flag is optional: without one the fetch cannot be cancelled.
    const auto cancelled = [&options] { return options.cancel && options.cancel->load(); };
    // Returns a copy of the shared fetch, so each failure keeps the time limit set above.
    const auto fail = [&fetch](Outcome outcome, const QString &detail = {}) {
        fetch.outcome = outcome;
        fetch.detail = detail;
        return fetch;
    };

    QString locatorError;
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
    if (engine.isEmpty())
        return fail(Outcome::EngineMissing, locatorError);

    ProcessRunOptions run;
    run.timeout_ms = info_fetch_time_limit_ms(options.timeout_seconds);
    run.cancel = options.cancel;
    run.terminate_grace_ms = options.terminate_grace_ms;
    run.on_started = options.on_started;
    run.background = options.background;
    const ProcessResult result =
            run_process(engine,
                        build_info_arguments(url, options.timeout_seconds, options.retries,
                                             options.flat_lists, options.extra_arguments),
                        run);

    // Checked before the process result, because a run stopped by cancelling could otherwise be
    // reported as a failure of the engine. A cancel that arrives just after a good run discards
    // its answer too.
    if (cancelled())
        return fail(Outcome::Cancelled);
    if (!result.started)
        return fail(Outcome::NotStarted, result.error_string);
    // Has to come before the exit check: a run ended for overstaying may also count as crashed or
    // have a non-zero exit code.
    if (result.timed_out)
        return fail(Outcome::TimedOut);
    if (result.crashed || result.exit_code != 0)
        return fail(Outcome::EngineFailed, engine_failure_detail(result.std_err, result.std_out));
    VideoInfoFetch answer = parse_info_output(result.std_out);
    // The parser builds a fresh fetch that knows nothing of the limit, so it is carried over.
    answer.time_limit_seconds = fetch.time_limit_seconds;
    return answer;
}

VideoInfoFetch parse_info_output(const QString &std_out)
{
    const QByteArray output = std_out.trimmed().toUtf8();
    if (output.isEmpty())
        return VideoInfoFetch::failed(Outcome::NoOutput);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return VideoInfoFetch::failed(Outcome::InvalidJson, parseError.errorString());
    // A top-level array parses without error and is turned away here.
    if (!document.isObject())
        return VideoInfoFetch::failed(Outcome::NotAnObject);
    VideoInfoFetch fetch;
    fetch.object = document.object();
    // The trimmed UTF-8 bytes as the engine printed them, not the object written out again.
    fetch.json = output;
    return fetch;
}

namespace {

// How the reading of one run of a multi-URL fetch ended.
enum class RunEnd { Finished, TimedOut, Cancelled, Mismatch };

// Whether an answer belongs to url: the engine names the URL it was given as "original_url"
// (older engines do not, and are trusted by position).
bool answers(const QJsonObject &object, const QString &url)
{
    // Both sides are trimmed, so stray blanks around an address do not count as a mismatch.
    const QJsonValue original = object.value(QLatin1String("original_url"));
    return !original.isString() || original.toString().trimmed() == url.trimmed();
}

} // namespace

void fetch_video_infos(const QStringList &urls, const VideoInfoFetchOptions &options,
                       const VideoInfoAnswer &on_answer)
{
    const auto cancelled = [&options] { return options.cancel && options.cancel->load(); };
    const int limitSeconds = info_fetch_time_limit(options.timeout_seconds);
    // Also the index handed to on_answer. Answers go out in the order of urls, and everything
    // before this index has been answered.
    int next = 0; // the first URL without an answer
    const auto answer = [&](VideoInfoFetch fetch) {
        fetch.time_limit_seconds = limitSeconds;
        // The index moves on before the callback's body runs.
        on_answer(next++, fetch);
    };
    const auto failRest = [&](Outcome outcome, const QString &detail) {
        // The flag is read again for each URL, so a callback that cancels stops the remaining
        // answers.
        while (next < urls.size() && !cancelled())
            answer(VideoInfoFetch::failed(outcome, detail));
    };

    QString locatorError;
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
    if (engine.isEmpty())
        return failRest(Outcome::EngineMissing, locatorError);

    // Each pass starts one engine run for the URLs still open. With five URLs and a run that ends
    // after two answers, the next pass asks for the last three.
    while (next < urls.size() && !cancelled()) {
        if (urls.size() - next == 1) {
            // One URL left: the single fetch, with its exact outcomes.
            const VideoInfoFetch fetch = fetch_video_info(urls.at(next), options);
            // A cancelled URL gets no answer at all, not a failure.
            if (fetch.outcome != Outcome::Cancelled)
                answer(fetch);
            return;
        }
        StreamingProcess process;
        process.set_background(options.background);
        QString startError;
        if (!process.start(engine,
                           build_info_arguments(urls.mid(next), options.timeout_seconds,
                                                options.retries, options.flat_lists,
                                                options.extra_arguments),
                           true, &startError))
            return failRest(Outcome::NotStarted, startError);
        // Called for each run, so one multi-URL fetch can report several process ids.
        if (options.on_started)
            options.on_started(process.pid());

        const int first = next;
        QStringList said; // what the engine printed since its last answer
        // Limits the wait for one answer, not the whole run.
        QDeadlineTimer deadline(info_fetch_time_limit_ms(options.timeout_seconds));
        RunEnd end = RunEnd::Finished;
        for (;;) {
            if (cancelled()) {
                end = RunEnd::Cancelled;
                break;
            }
            if (deadline.hasExpired()) {
                end = RunEnd::TimedOut;
                break;
            }
            QString line;
            // Waits at most 100 ms at a time, so that a cancel or an expired deadline is noticed
            // soon even while the engine prints nothing.
            const auto read =
                    process.read_line(&line, int(std::min<qint64>(100, deadline.remainingTime())));
            if (read == StreamingProcess::ReadResult::Finished)
                break;
            if (read == StreamingProcess::ReadResult::Timeout || next >= urls.size())
                continue;
            // The engine's answer for a URL it could not read. The lines gathered since the
            // previous answer give the reason, and the run goes on to the next URL.
            if (line == QLatin1String("null")) {
                answer(VideoInfoFetch::failed(Outcome::EngineFailed,
                                              engine_failure_detail(said.join(u'\n'), {})));
            } else if (line.startsWith(u'{')) {
                const VideoInfoFetch fetch = parse_info_output(line);
                // Only a parsed object can name its URL. If the engine skipped A and answers for
                // B, counting by position would hand B's data to A and shift all that follow, so
                // reading stops here.
                if (fetch.ok() && !answers(fetch.object, urls.at(next))) {
                    end = RunEnd::Mismatch;
                    break;
                }
                answer(fetch);
            } else {
                // Neither clears the gathered lines nor extends the deadline: only an answer does.
                said << line;
                continue;
            }
            // Keeps one URL's messages out of the next URL's failure detail.
            said.clear();
            // With a network timeout of 30, each further answer gets a new 55 seconds.
            deadline.setRemainingTime(info_fetch_time_limit_ms(options.timeout_seconds));
        }
        // A run that is still going is killed with its group when the process goes.
        switch (end) {
        case RunEnd::Cancelled:
            return;
        case RunEnd::TimedOut:
            // The URL being waited for is charged with the timeout; the next pass starts a new run
            // behind it.
            answer(VideoInfoFetch::failed(Outcome::TimedOut, {}, limitSeconds));
            break;
        case RunEnd::Mismatch:
            // Positions can no longer be relied on, so each open URL gets a run of its own,
            // including the one whose answer did not match.
            while (next < urls.size() && !cancelled()) {
                const VideoInfoFetch fetch = fetch_video_info(urls.at(next), options);
                if (fetch.outcome == Outcome::Cancelled)
                    return;
                answer(fetch);
            }
            return;
        case RunEnd::Finished:
            // A run that ended without a single answer would do the same again, so the rest fail
            // together and the loop cannot spin. After some progress, another run takes over the
            // remainder.
            if (next == first && next < urls.size()) {
                // Output can end shortly before the process does, and the exit code is needed to
                // tell a failure from a silent success.
                process.wait_for_finished(5000);
                if (process.crashed() || process.exit_code() != 0)
                    return failRest(Outcome::EngineFailed,
                                    engine_failure_detail(said.join(u'\n'), {}));
                return failRest(Outcome::NoOutput, {});
            }
            break;
        }
    }
}
