#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Asking the engine what a URL is: one run of "--dump-single-json", shared by the download
// worker and the preview's information worker, which word the failures each in their own way.

// Arguments of the engine's information fetch, after the executable.
QStringList build_info_arguments(const QString &url, int timeout_seconds, int retries);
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
    };
    Outcome outcome{Outcome::Ok};
    QJsonObject object; // the engine's answer, when Ok
    QString detail;
    int time_limit_seconds{0};

    bool ok() const { return outcome == Outcome::Ok; }
};

// Runs the engine on the calling thread until it answers, fails, times out or is cancelled.
VideoInfoFetch fetch_video_info(const QString &url, const VideoInfoFetchOptions &options);
