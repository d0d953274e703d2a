#pragma once

#include "core/downloader/download_options.h"
#include "core/wording.h"

#include <QString>

#include <optional>

// What a failed engine run means to the person who asked for it: a short sentence and what to
// do about it, for the failures yt-dlp reports most often, in the wording asked for.
struct EngineFailure
{
    QString summary; // "This video is private."
    QString advice;  // "Ask the owner for access, then retry."
    // The cookies of a browser signed in to an account that may watch the video get it: a
    // sign-in, members-only, age or bot check.
    bool cookies_help{false};
    // The browser's cookies could not be read.
    bool cookies_unreadable{false};

    // Both, as one line.
    QString text() const { return summary + u' ' + advice; }
};

// The last line of the engine's traceback when it fails outside its own error reporting
// ("FileNotFoundError: could not find firefox cookies database in …", "sqlite3.DatabaseError: …").
bool is_engine_exception_line(const QString &line);
// A warning about reading a browser's cookies (a keyring, a cookie that cannot be decrypted).
bool is_cookie_warning_line(const QString &line);

// The failure that the engine's "ERROR:" lines in output describe (output may hold any of the
// engine's text, with or without a prefix of Tolbrin's own before "ERROR:"). None when no error
// line is one of the known ones: the caller then keeps the engine's own text. A failure to read
// a browser's cookies is recognised in any line (the engine reports it with a traceback).
std::optional<EngineFailure> describe_engine_failure(const QString &output,
                                                     Wording wording = Wording::Shown);
// The same for a download that ran with options: when it already had cookies and still failed
// in a way cookies mend, the advice says the account they come from cannot watch the video.
std::optional<EngineFailure> describe_engine_failure(const QString &output,
                                                     const DownloadOptions &used,
                                                     Wording wording = Wording::Shown);

// True when the failure that output describes is one cookies mend (EngineFailure::cookies_help).
bool failure_needs_cookies(const QString &output);

// The cookies a retry after a failure that cookies mend can take: a browser's, or a cookies.txt
// file that the user still has to choose.
struct CookieOffer
{
    DownloadOptions::Cookies kind{DownloadOptions::Cookies::Browser}; // Browser or File
    QString browser; // of DownloadOptions::cookie_browsers(), for Browser

    bool operator==(const CookieOffer &other) const = default;
};
// What to offer after a failure (output as for describe_engine_failure) of a download that ran
// with used: when cookies mend it, the first browser installed_cookie_browsers(home) finds
// (Firefox first: its cookies are read most reliably), else a cookies file. None for other
// failures, and when the download already had cookies: the same ones would fail again.
std::optional<CookieOffer> cookie_offer(const QString &output, const DownloadOptions &used,
                                        const QString &home);

// True when a failure is of the kind an out-of-date engine typically causes: an extractor that no
// longer understands the site, "Unsupported URL" or HTTP 403 for a service Tolbrin knows by name,
// a sign-in or bot check. url is the address that failed.
bool failure_suggests_old_engine(const QString &output, const QString &url);

// The advice for such a failure while yt-dlp is out of date, in the user's language; age as
// engine_age_text gives it.
QString old_engine_advice(const QString &age);
