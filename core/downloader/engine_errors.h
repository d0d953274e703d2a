#pragma once

#include <QString>

#include <optional>

// What a failed engine run means to the person who asked for it: a short sentence and what to
// do about it, for the failures yt-dlp reports most often.
struct EngineFailure
{
    QString summary; // "This video is private."
    QString advice;  // "Ask the owner for access, then retry."

    // Both, as one line.
    QString text() const { return summary + u' ' + advice; }
};

// The failure that the engine's "ERROR:" lines in output describe (output may hold any of the
// engine's text, with or without a prefix of Tolbrin's own before "ERROR:"). None when no error
// line is one of the known ones: the caller then keeps the engine's own text.
std::optional<EngineFailure> describe_engine_failure(const QString &output);
