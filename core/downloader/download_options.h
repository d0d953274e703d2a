#pragma once

#include "core/wording.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The choices a download may carry beyond its format and quality: cookies, subtitles,
// SponsorBlock, what is embedded into the file, the file's name, a section of the video and a
// rate limit. Each queue item keeps its own; every choice left at its default changes nothing on
// the engine's command line.
struct DownloadOptions
{
    enum class Cookies { None, Browser, File };
    Cookies cookies{Cookies::None};
    QString cookies_browser; // one of cookie_browsers()
    QString cookies_file;    // a Netscape cookies.txt

    QStringList subtitle_languages; // "en", "de", ...; none: no subtitles
    bool automatic_captions{false}; // the site's automatic captions too
    bool embed_subtitles{false};    // into the file (MP4, MKV, WEBM) instead of beside it
    bool subtitles_as_srt{false};

    enum class SponsorBlock { Off, Remove, Mark };
    SponsorBlock sponsorblock{SponsorBlock::Off};
    QStringList sponsorblock_categories; // of sponsorblock_category_names()

    bool embed_thumbnail{false};
    bool embed_metadata{false};
    bool embed_chapters{false};

    // One of file_name_presets(); empty: the title, as always.
    QString file_name_preset;
    QString file_name_template; // the engine's template, for the "custom" preset

    QString section_start; // "90", "1:30", "1:02:03.5"; empty: from the start
    QString section_end;   // empty: to the end
    QString rate_limit;    // "500K", "2M", "750000"; empty: no limit

    bool operator==(const DownloadOptions &other) const = default;
    bool is_default() const { return *this == DownloadOptions(); }

    // Only the choices that differ from the defaults, under their own names.
    QJsonObject to_json() const;
    // What to_json() writes; anything of the wrong kind or outside the offered values is left
    // at its default.
    static DownloadOptions from_json(const QJsonObject &object);

    static const QStringList &cookie_browsers();             // "firefox", "chromium", ...
    static const QStringList &sponsorblock_category_names(); // "sponsor", "selfpromo", ...
    static const QStringList &
    file_name_presets(); // "title_id", "uploader_title", "date_title", "custom"
};

Q_DECLARE_METATYPE(DownloadOptions)

// The browsers of cookie_browsers() whose profile folder exists in home (Firefox's
// ".mozilla/firefox", Chromium's ".config/chromium", ...), in that order.
QStringList installed_cookie_browsers(const QString &home);
// The browser's name for a person: "Firefox", "Chromium", "Google Chrome", ...
QString cookie_browser_title(const QString &browser);

// The connection every engine run takes, from the settings: proxy_enabled and proxy_url,
// user_agent, custom_ytdlp_args.
struct ConnectionSettings
{
    QString proxy;      // empty: none
    QString user_agent; // empty: the engine's own
    QString custom_arguments;

    bool operator==(const ConnectionSettings &other) const = default;
};

// The connection the settings ask for: the proxy only while proxy_enabled is on.
ConnectionSettings connection_settings_from(const QJsonObject &config);
// The same, read afresh from the configuration store (any thread); none without a store.
ConnectionSettings current_connection_settings();

// The problems below are told in the user's language; a wording parameter gives English for the
// history and the log.

// Why a proxy address cannot be used (empty when it can): an http, https, socks5 or socks5h
// URL with a host, an optional port and optional credentials, nothing after the port.
QString proxy_problem(const QString &proxy, Wording wording = Wording::Shown);
// Why an engine run must not start with this connection (empty when it may): a proxy is asked
// for that cannot be used ("The proxy cannot be used: …"). A run never goes out without it.
QString connection_problem(const ConnectionSettings &connection, Wording wording = Wording::Shown);

// A time of the video as a person writes it ("90", "1:30", "1:02:03", "1:30.5"), in seconds.
std::optional<double> parse_time_point(const QString &text);
// Why a section cannot be used (empty when it can): each time readable, the start before the end,
// both within the duration when it is known.
QString section_problem(const QString &start, const QString &end,
                        std::optional<double> duration = std::nullopt);
// A rate as the engine reads it ("500K", "2.5M", "750000"), in bytes per second; none when
// unreadable or zero.
std::optional<qint64> parse_rate_limit(const QString &text);

// Words split as a POSIX shell splits them (blanks, single and double quotes, backslashes),
// without a shell: nothing is expanded or run. error: why the text cannot be split (an open
// quote, a backslash at the end), in English (own_arguments_problem words it).
struct ShellWords
{
    QStringList words;
    QString error;
};
ShellWords split_shell_words(const QString &text);
// The engine options among words that would make the engine run a command (--exec and its
// forms, --netrc-cmd, a configuration file that could hold them) or write outside the output
// folder (-o, -P, --output, --paths), as the user wrote them, in order. The engine takes any
// unambiguous beginning of a long option's name, and short options grouped in one word; both
// are recognised.
QStringList refused_engine_options(const QStringList &words);

// The name a download's file takes (before its number, its extension and the making safe of
// every file name), from the video's information ("title", "id", "uploader", "upload_date",
// ...): the title, or the preset's form of it; for the "custom" preset the engine's template
// language as far as names need it: "%(field)s", "%(field)d" (with width and zero padding, as
// "%(playlist_index)03d"), "%(field).40s" (cut), "%(field|default)s", "%%"; a field the
// information lacks gives "NA", as the engine writes it, and a trailing ".%(ext)s" is left out.
// The result is one name, never a path: what would separate folders is made safe later.
QString download_file_stem(const DownloadOptions &options, const QVariantMap &info);
// Why a custom template cannot be used (empty when it can): no field at all, or a field the
// engine's syntax does not allow.
QString file_name_template_problem(const QString &file_template);

// The engine arguments of the choices, in a fixed order, for a download of the given kind
// (audio: an audio format is extracted). Nothing for the defaults.
QStringList download_option_arguments(const DownloadOptions &options, bool audio,
                                      const QString &format);
// The cookies' arguments alone (downloads and information fetches alike).
QStringList cookie_arguments(const DownloadOptions &options);
// Why the chosen cookies cannot be used (empty when they can): a cookies file that cannot be
// read, which the engine would take for an empty one and go on without cookies.
QString cookies_problem(const DownloadOptions &options, Wording wording = Wording::Shown);
// The cookie choice of options alone, the rest at its defaults.
DownloadOptions cookies_of(const DownloadOptions &options);
// The connection's arguments (downloads and information fetches alike): --proxy when the
// address passes proxy_problem(), --user-agent.
QStringList connection_arguments(const ConnectionSettings &connection);
// Why the user's own arguments cannot be used (empty when they can): they do not split, or they
// hold refused options, named in the message.
QString own_arguments_problem(const QString &text, Wording wording = Wording::Shown);
// The user's own words for a download, put before the URL; none when they have a problem.
QStringList own_arguments(const ConnectionSettings &connection);
