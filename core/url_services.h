#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every test the program makes of a web address before an engine sees it, and the picking of
// addresses out of text. None of the tests starts an engine; each only looks at the text.
//
// The video services the program knows by name are one table used by three of the tests.
// Each row is a piece of text matched anywhere in the lower-cased address; the columns say which
// test counts it:
// - download: the check a download's settings pass before the engine runs (the service's domain);
// - batch:    the batch dialog's test of pasted addresses (domain plus the start of a video path);
// - quick:    the window's own quick test (clipboard, import), a narrower list than the batch one.
struct ServicePiece
{
    QString service;
    QString piece;
    bool download{false};
    bool batch{false};
    bool quick{false};
};

const QList<ServicePiece> &service_pieces();

// Starts with http:// or https:// (any case) and names one of the services a download accepts.
bool is_download_service_url(const QString &url);
// At least 10 characters; trimmed and lower-cased: http(s), a dot, no blank, a batch piece or a
// list's address (is_list_url).
bool is_batch_service_url(const QString &url);
// At least 10 characters before trimming; trimmed and lower-cased: http(s) and a quick piece or
// a list's address.
bool is_quick_service_url(const QString &url);

// Starts with "http://" or "https://", exactly so (no blanks, lower case).
bool has_web_scheme(const QString &text);
// Dropped text: trimmed, at least 10 characters, http(s), no whitespace inside.
bool is_video_url(const QString &text);
// What the Add URL page hands to a validation (already trimmed): http(s), at least 10 characters.
bool is_validation_url(const QString &url);
// A line of an import file (trimmed): http(s), longer than 10 characters, no blanks or control
// characters, and a URL with a host.
bool is_importable_url(const QString &candidate);
// An http or https URL with a host (any case in the scheme), as the command line, the running
// instance and the saved queue take one.
bool is_web_url(const QString &text);

// The one http(s) line of a clipboard text, or empty when there is none or more than one.
// *url_line_count (optional) receives how many http(s) lines there were.
QString single_url_from_text(const QString &text, int *url_line_count = nullptr);
// Every "http://" or "https://" address in the text (lower-case scheme), in order of first
// occurrence, without repeats. An address ends at whitespace, "<", ">", "'" or a double quote;
// trailing ".,);]}" are removed.
QStringList extract_urls_from_text(const QString &text);

// Lists by their address alone. Other lists (feeds, pages with several videos) are only known
// from the engine's answer.
//
// A video that is also shown as part of a list (YouTube's "watch?v=…&list=…"): the video's own
// address and the list's.
struct VideoInList
{
    QString video_url;
    QString list_url;
};
std::optional<VideoInList> video_in_list(const QString &url);
// A playlist or a channel's address (YouTube's "playlist?list=…", "/@name", "/channel/…",
// "/c/…", "/user/…" and their videos, shorts and streams tabs).
bool is_list_url(const QString &url);
