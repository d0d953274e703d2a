/*
 * Turns the text a failed engine run printed into a summary and an advice for the user, by looking
 * for known phrases in it. Most answers rest on the lines with "ERROR:", which errorLines()
 * extracts and the rule table classifies; failures to read a browser's cookies are sought in the
 * whole output first. The cookies_help flag of a matched rule then drives the rest: it lets the
 * overload that knows the options adapt its advice, and lets cookie_offer() propose a retry with
 * cookies. Whether the engine looks outdated is judged separately, from phrases of its own, so one
 * output can suit both answers. Nothing is kept between calls except constant tables.
 */
#include "core/downloader/engine_errors.h"

#include "core/url_services.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The QT_TRANSLATE_NOOP calls repeat this text as a literal, because Qt's extraction tool reads
// the source and does not resolve constants. Both must stay equal: with a different context the
// lookup finds no translation.
constexpr char kContext[] = "EngineErrors";

// Holds only pointers to text, in the markers as well as in the two sentences, so a rule must be
// built from string literals or other data that lives as long as the program.
struct FailureRule
{
    // Any of these in an error line, ignoring case.
    QList<QLatin1String> markers;
    // English sources, translated in kContext.
    const char *summary;
    // General advice, given without knowing which cookies the run used; for a rule with
    // cookies_help the overload taking DownloadOptions may replace it.
    const char *advice;
    // Last and with a default, so that a rule in the table can leave it out and mean false.
    // Setting it makes cookie_offer() propose a retry for that failure.
    bool cookies_help{false}; // EngineFailure::cookies_help
};

// Checked in order, the first rule with a marker in any error line wins: a line names the URL
// it could not handle after "Unsupported URL:", and that URL may hold any of the later words.
// The lower rules are the vaguer ones (a 403 may also be said of a private video's page).
const QList<FailureRule> &rules()
{
    // The place of a rule matters where phrases overlap. "Sign in to confirm your age" holds a
    // marker of the age rule and one of the sign-in rule below it; the age rule comes first and
    // wins. "Sign in to confirm you're not a bot" lacks the age markers and goes on to the sign-in
    // rule. A new rule with a broad marker belongs below the specific ones it could hide.
    static const QList<FailureRule> table{
            {{QLatin1String("Unsupported URL:"), QLatin1String("is not a valid URL")},
             QT_TRANSLATE_NOOP("EngineErrors", "This address is not a video Tolbrin can download."),
             QT_TRANSLATE_NOOP("EngineErrors", "Check the link, or open the page in a browser and "
                                               "copy the video's own address.")},
            {{QLatin1String("No space left on device"), QLatin1String("Disk quota exceeded"),
              QLatin1String("[Errno 28]")},
             QT_TRANSLATE_NOOP("EngineErrors", "The disk is full."),
             QT_TRANSLATE_NOOP("EngineErrors",
                               "Free some space or choose another download folder, then retry.")},
            {{QLatin1String("ffmpeg is not installed"), QLatin1String("ffmpeg not found"),
              QLatin1String("ffprobe not found")},
             QT_TRANSLATE_NOOP("EngineErrors",
                               "ffmpeg, which finishes this download, was not found."),
             QT_TRANSLATE_NOOP("EngineErrors",
                               "Install ffmpeg or update the engines in Settings, then retry.")},
            {{QLatin1String("Private video"), QLatin1String("This video is private"),
              QLatin1String("video is private")},
             QT_TRANSLATE_NOOP("EngineErrors", "This video is private."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "Only people the owner invited can watch it: ask the owner for access.")},
            {{QLatin1String("confirm your age"), QLatin1String("age-restricted"),
              QLatin1String("age restricted"), QLatin1String("inappropriate for some users")},
             QT_TRANSLATE_NOOP("EngineErrors",
                               "This video needs an age check with a signed-in account."),
             QT_TRANSLATE_NOOP("EngineErrors", "Retry with the cookies of a browser where you are "
                                               "signed in to an account that passed the age "
                                               "check."),
             true},
            {{QLatin1String("Sign in to confirm"), QLatin1String("only available for registered"),
              QLatin1String("members-only"), QLatin1String("login required"),
              QLatin1String("requires authentication"), QLatin1String("account credentials"),
              QLatin1String("not a bot")},
             QT_TRANSLATE_NOOP("EngineErrors", "This video needs a signed-in account."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "Retry with the cookies of a browser where you are signed in to the site."),
             true},
            {{QLatin1String("available in your country"), QLatin1String("geo restriction"),
              QLatin1String("geo-restricted"), QLatin1String("not available from your location"),
              QLatin1String("not available in your region")},
             QT_TRANSLATE_NOOP("EngineErrors", "This video is not available in your country."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "The site blocks it where you are; only a connection from an allowed country "
                     "gets it.")},
            {{QLatin1String("Video unavailable"), QLatin1String("has been removed"),
              QLatin1String("no longer available"), QLatin1String("has been terminated"),
              QLatin1String("This video does not exist"), QLatin1String("video has been deleted")},
             QT_TRANSLATE_NOOP("EngineErrors", "This video has been removed or is unavailable."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "Check the address; if it is right, the video is gone from the site.")},
            {{QLatin1String("HTTP Error 429"), QLatin1String("Too Many Requests")},
             QT_TRANSLATE_NOOP("EngineErrors",
                               "The site is refusing requests for now (too many requests)."),
             QT_TRANSLATE_NOOP("EngineErrors",
                               "Wait a while, then retry with fewer downloads at once.")},
            {{QLatin1String("HTTP Error 403"), QLatin1String("403: Forbidden")},
             QT_TRANSLATE_NOOP("EngineErrors", "The site refused the download (access forbidden)."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "Retry later; if it keeps failing, update the engines in Settings.")},
            {{QLatin1String("HTTP Error 404"), QLatin1String("404: Not Found")},
             QT_TRANSLATE_NOOP("EngineErrors", "The page was not found."),
             QT_TRANSLATE_NOOP("EngineErrors",
                               "Check that the address is complete and still valid.")},
            {{QLatin1String("Requested format is not available"),
              QLatin1String("requested format not available")},
             QT_TRANSLATE_NOOP("EngineErrors",
                               "The chosen format or quality is not available for this video."),
             QT_TRANSLATE_NOOP("EngineErrors", "Choose another format or quality, then retry.")},
            {{QLatin1String("Name or service not known"),
              QLatin1String("Temporary failure in name resolution"),
              QLatin1String("nodename nor servname"), QLatin1String("getaddrinfo failed"),
              QLatin1String("No address associated with hostname"),
              QLatin1String("Network is unreachable"), QLatin1String("No route to host"),
              QLatin1String("Connection refused"), QLatin1String("Connection timed out"),
              QLatin1String("timed out")},
             QT_TRANSLATE_NOOP("EngineErrors", "The site could not be reached."),
             QT_TRANSLATE_NOOP(
                     "EngineErrors",
                     "Check the internet connection (and any proxy or firewall), then retry.")},
    };
    return table;
}

// The text after "ERROR:" of every line that has it.
QStringList errorLines(const QString &output)
{
    // Matched with its case and anywhere in the line, so text in front of it does not hide an
    // error.
    static const QLatin1String marker("ERROR:");
    QStringList lines;
    for (const QStringView line : QStringView(output).split(u'\n')) {
        const qsizetype at = line.indexOf(marker);
        // Trimming also drops the carriage return that a Windows line end leaves after the split
        // at the line feed. A line with nothing after the marker still adds an empty string: the
        // list is then not empty, though no rule can match it.
        if (at >= 0)
            lines << line.mid(at + marker.size()).trimmed().toString();
    }
    return lines;
}

} // namespace

// Recognizes the closing line of a Python traceback, such as "sqlite3.OperationalError: database
// is locked". The name must start the line, so the indented frames above it do not match, and case
// counts, so "ERROR: ..." does not either. An exception printed without a message has no colon and
// space after its name and is not recognized.
bool is_engine_exception_line(const QString &line)
{
    static const QRegularExpression pattern(
            QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*(Error|Exception): "));
    return pattern.match(line).hasMatch();
}

bool is_cookie_warning_line(const QString &line)
{
    // The prefix must open the line exactly as written, while the two words may have any case and
    // stand anywhere after it.
    return line.startsWith(QLatin1String("WARNING:")) &&
           (line.contains(QLatin1String("cookie"), Qt::CaseInsensitive) ||
            line.contains(QLatin1String("keyring"), Qt::CaseInsensitive));
}

// Gives no value in two cases that the caller cannot tell apart: the output has no "ERROR:" line,
// or it has some but no rule knows them. The wording changes only the language of the texts, never
// which failure is found.
std::optional<EngineFailure> describe_engine_failure(const QString &output, Wording wording)
{
    // Reading a browser's cookies fails before any site is asked, often with the engine's own
    // traceback rather than an "ERROR:" line: no such profile, a damaged or locked cookie
    // database, no keyring, a cookie that cannot be decrypted.
    static const QList<QLatin1String> cookieMarkers{
            QLatin1String("cookies database"),  QLatin1String("cookie database"),
            QLatin1String("yt_dlp/cookies.py"), QLatin1String("failed to decrypt"),
            QLatin1String("keyring"),           QLatin1String("sqlite3.")};
    // Comes before the test for "ERROR:" lines, since a traceback alone would otherwise end there
    // without an answer. It also puts a cookie failure ahead of every rule in the table.
    for (const QLatin1String &marker : cookieMarkers) {
        if (output.contains(marker, Qt::CaseInsensitive))
            return EngineFailure{
                    // The third value, cookies_help, stays false here: cookies were what failed,
                    // so this result must not lead failure_needs_cookies() to ask for them.
                    worded(wording, kContext,
                           QT_TRANSLATE_NOOP("EngineErrors",
                                             "The browser's cookies could not be read.")),
                    worded(wording, kContext,
                           QT_TRANSLATE_NOOP("EngineErrors",
                                             "Close the browser and retry, or choose Firefox, "
                                             "whose cookies are read most reliably, or a "
                                             "cookies.txt file exported from the browser.")),
                    false, true};
    }
    const QStringList lines = errorLines(output);
    if (lines.isEmpty())
        return std::nullopt;
    // Rules are the outer loop, so the order of the table outranks the order of the lines. With
    // "HTTP Error 403" in the first error line and "Private video" in the second, the answer is
    // the private video, whose rule stands higher. Swapping the loops would let the first line
    // decide.
    for (const FailureRule &rule : rules()) {
        for (const QString &line : lines) {
            for (const QLatin1String &marker : rule.markers) {
                if (line.contains(marker, Qt::CaseInsensitive))
                    return EngineFailure{worded(wording, kContext, rule.summary),
                                         worded(wording, kContext, rule.advice), rule.cookies_help};
            }
        }
    }
    return std::nullopt;
}

// Refines the advice by the cookies the failed run already had: telling the user to retry with
// cookies is no use when they were sent and the site still refused. The summary and cookies_help
// stay as the first overload set them.
std::optional<EngineFailure> describe_engine_failure(const QString &output,
                                                     const DownloadOptions &used, Wording wording)
{
    std::optional<EngineFailure> failure = describe_engine_failure(output, wording);
    // Failures that cookies cannot cure, including unreadable cookies, keep their advice whatever
    // the options were.
    if (!failure || !failure->cookies_help)
        return failure;
    switch (used.cookies) {
    // Without cookies the rule's own advice, to retry with them, is the right one.
    case DownloadOptions::Cookies::None:
        break;
    case DownloadOptions::Cookies::Browser:
        // The browser's name is filled in after the translation is chosen, so each language can
        // place %1 where its sentence needs it.
        failure->advice =
                worded(wording, kContext,
                       QT_TRANSLATE_NOOP("EngineErrors",
                                         "The account signed in to %1 cannot watch it: sign in "
                                         "there with one that can, then retry."))
                        .arg(cookie_browser_title(used.cookies_browser));
        break;
    case DownloadOptions::Cookies::File:
        failure->advice =
                worded(wording, kContext,
                       QT_TRANSLATE_NOOP("EngineErrors",
                                         "The account of the cookies file cannot watch it: "
                                         "export the cookies of one that can, then retry."));
        break;
    }
    return failure;
}

bool failure_needs_cookies(const QString &output)
{
    // The texts are thrown away and only the flag is read, so the fixed wording has no effect on
    // the answer.
    const std::optional<EngineFailure> failure = describe_engine_failure(output, Wording::English);
    return failure && failure->cookies_help;
}

std::optional<CookieOffer> cookie_offer(const QString &output, const DownloadOptions &used,
                                        const QString &home)
{
    // A run that already used cookies gets no offer, even if the failure is of the kind they help
    // with; this keeps the same proposal from coming back after each retry.
    if (used.cookies != DownloadOptions::Cookies::None || !failure_needs_cookies(output))
        return std::nullopt;
    const QStringList browsers = installed_cookie_browsers(home);
    // With no browser to read from, a cookies file is the remaining way, and the browser field
    // stays empty.
    if (browsers.isEmpty())
        return CookieOffer{DownloadOptions::Cookies::File, {}};
    // The first browser of the list is the one proposed, so the order installed_cookie_browsers()
    // returns decides.
    return CookieOffer{DownloadOptions::Cookies::Browser, browsers.first()};
}

// Independent of describe_engine_failure(): "Sign in to confirm you're not a bot" makes this true
// and also counts as a failure that cookies help with, so a caller may have both remedies to
// weigh.
bool failure_suggests_old_engine(const QString &output, const QString &url)
{
    const QStringList lines = errorLines(output);
    if (lines.isEmpty())
        return false;
    // An extractor that no longer understands the page, and the checks sites add that newer
    // engines learn to pass. (yt-dlp's "please report this issue" also follows plain HTTP
    // errors, so it tells nothing alone.)
    static const QList<QLatin1String> extractor{
            QLatin1String("Unable to extract"), QLatin1String("nsig extraction failed"),
            QLatin1String("Signature extraction failed"), QLatin1String("Sign in to confirm"),
            QLatin1String("not a bot")};
    // These count only for addresses that is_download_service_url() accepts. Elsewhere an
    // unsupported address or a 403 may simply be the site's true answer and says little about the
    // engine's age.
    static const QList<QLatin1String> serviceOnly{QLatin1String("Unsupported URL:"),
                                                  QLatin1String("HTTP Error 403"),
                                                  QLatin1String("403: Forbidden")};
    const bool service = is_download_service_url(url.trimmed());
    for (const QString &line : lines) {
        for (const QLatin1String &marker : extractor) {
            if (line.contains(marker, Qt::CaseInsensitive))
                return true;
        }
        // Skips just the second list; the following lines are still searched for the extractor
        // phrases, which count for any address.
        if (!service)
            continue;
        for (const QLatin1String &marker : serviceOnly) {
            if (line.contains(marker, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

// The age goes into the sentence as it is, so it must already be a phrase in the user's language
// that fits after "is". An unknown age, passed as an empty string, gets a sentence of its own, as
// the other would be left with a gap.
QString old_engine_advice(const QString &age)
{
    if (age.isEmpty())
        return QCoreApplication::translate("EngineErrors",
                                           "Tolbrin's yt-dlp is out of date and sites "
                                           "change often: update yt-dlp, then retry.");
    //: %1: how old the engine is, as "3 months old"
    return QCoreApplication::translate("EngineErrors",
                                       "Tolbrin's yt-dlp is %1 and sites change often: "
                                       "update yt-dlp, then retry.")
            .arg(age);
}
