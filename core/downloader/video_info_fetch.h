#pragma once

#include "core/wording.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Asking the engine what a URL is: one run of "--dump-single-json", shared by the download
// worker and the preview's information worker, and the one wording of its failures.

// Arguments of the engine's information fetch, after the executable. With several URLs the
// engine answers each in its turn, one line per URL. flat_lists: a list's answer names its
// entries without asking about each of them ("--flat-playlist"), so that a playlist or a channel
// is recognised in one request; a single video's answer is the same either way.
// extra: put before the URLs (cookies, the connection).
QStringList build_info_arguments(const QString &url, int timeout_seconds, int retries,
                                 bool flat_lists = false, const QStringList &extra = {});
QStringList build_info_arguments(const QStringList &urls, int timeout_seconds, int retries,
                                 bool flat_lists = false, const QStringList &extra = {});
// The time limit of an information fetch for a socket time-out T: max(45, T + 25) seconds.
int info_fetch_time_limit(int timeout_seconds);
// The limit actually applied, in milliseconds: the above, unless tests shortened it.
int info_fetch_time_limit_ms(int timeout_seconds);
// Tests only: applies limit_ms to every information fetch (0 restores the real limit).
void set_info_fetch_time_limit_ms_for_tests(int limit_ms);

struct VideoInfoFetchOptions
{
    int timeout_seconds{30}; // the engine's socket time-out, already clamped by the caller
    int retries{3};
    const std::atomic_bool *cancel{nullptr};    // polled; a set flag stops the engine at once
    int terminate_grace_ms{0};                  // SIGTERM first, SIGKILL after this (0: SIGKILL)
    bool background{false};                     // the engine gets only the CPU nobody else wants
    bool flat_lists{false};                     // see build_info_arguments
    QStringList extra_arguments;                // the same
    std::function<void(qint64 pid)> on_started; // on the calling thread, once the engine runs
};

struct VideoInfoFetch
{
    enum class Outcome {
        Ok,
        Cancelled,
        EngineMissing, // detail: why the engine was not found
        NotStarted,    // detail: why it did not start
        TimedOut,      // time_limit_seconds tells the limit
        EngineFailed,  // detail: the engine's own text, at most 1000 characters
        NoOutput,
        InvalidJson, // detail: the parser's message
        NotAnObject,
        // What the download finds reading the answer as a video (the fetch itself takes the
        // object as it is).
        EmptyPlaylist,
        FirstEntryNotAVideo,
    };
    Outcome outcome{Outcome::Ok};
    QJsonObject object; // the engine's answer, when Ok
    QByteArray json;    // the same as the engine printed it
    QString detail;
    int time_limit_seconds{0};

    bool ok() const { return outcome == Outcome::Ok; }
    static VideoInfoFetch failed(Outcome outcome, const QString &detail = {},
                                 int time_limit_seconds = 0);
};

// Who tells the user of a failed fetch. Both use the same words, except where each has always
// had its own: the preview's time-out gives advice, and the download names the engine before
// the engine's own text and the fetch before a reason.
enum class InfoFetchReader { Download, Preview };
// The text of a failed fetch (outcome not Ok, not Cancelled), in that wording.
QString info_fetch_failure_text(const VideoInfoFetch &fetch, InfoFetchReader reader,
                                Wording wording = Wording::Shown);
// What the engine said when it failed: the first 1000 characters of its trimmed standard error,
// of its standard output when that is empty, "Unknown yt-dlp error" when both are.
QString engine_failure_detail(const QString &std_err, const QString &std_out);

// The engine's standard output of a successful fetch read as its answer: Ok with the object and
// the trimmed text, else NoOutput, InvalidJson (with the parser's message) or NotAnObject.
VideoInfoFetch parse_info_output(const QString &std_out);

// Runs the engine on the calling thread until it answers, fails, times out or is cancelled.
VideoInfoFetch fetch_video_info(const QString &url, const VideoInfoFetchOptions &options);

// Asks the engine about several URLs in one run, which starts the engine once instead of once
// per URL (its start costs far more than answering a URL on a fast network). The engine prints
// one line per URL in their order: the answer, or "null" after the error text of one it could
// not answer. on_answer(index, fetch) runs on the calling thread as each answer arrives, with the
// same outcomes and details as fetch_video_info() would give for that URL alone. Every URL gets
// exactly one answer unless the run is cancelled (then the answers stop):
//  - the time limit applies to each answer: the URL the engine is still on when it runs out gets
//    TimedOut, and a new run asks for the rest;
//  - when the engine ends early, a new run asks for the rest; when a run answered nothing, each
//    URL left gets what that run said (EngineFailed);
//  - an answer that names another URL than the one in its place ends the reading of the run: the
//    URLs left are asked one at a time.
// on_started is called for every run.
using VideoInfoAnswer = std::function<void(int index, const VideoInfoFetch &fetch)>;
void fetch_video_infos(const QStringList &urls, const VideoInfoFetchOptions &options,
                       const VideoInfoAnswer &on_answer);
