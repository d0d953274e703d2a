/*
 * Turns the saved settings of a download into command-line arguments for yt-dlp and into the
 * file's name, and checks what the user typed on the way. Options are read from JSON with unusable
 * values dropped one by one, and written back with unset values left out. The small parsers for
 * times, rates, shell words and name templates serve both sides: the *_problem() functions use
 * them to word a message, where an empty text means no problem, and the *_arguments() functions
 * use them again, so a value that fails adds no argument. Apart from constant tables and compiled
 * patterns, the functions share no state.
 */
#include "core/downloader/download_options.h"

#include "core/utils/config_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

namespace {

// Translation context for worded(). It has to equal the literal inside the QT_TRANSLATE_NOOP
// calls, which repeat it because the extraction tool reads only literals there.
constexpr char kContext[] = "DownloadOptions";

// JSON keys shared by to_json() and from_json(). Changing one makes values stored under the old
// key read as missing, which from_json() treats as the default without any message.
const QString kCookies = QStringLiteral("cookies");
const QString kCookiesBrowser = QStringLiteral("cookies_browser");
const QString kCookiesFile = QStringLiteral("cookies_file");
const QString kSubtitleLanguages = QStringLiteral("subtitle_languages");
const QString kAutomaticCaptions = QStringLiteral("automatic_captions");
const QString kEmbedSubtitles = QStringLiteral("embed_subtitles");
const QString kSubtitlesAsSrt = QStringLiteral("subtitles_as_srt");
const QString kSponsorBlock = QStringLiteral("sponsorblock");
const QString kSponsorBlockCategories = QStringLiteral("sponsorblock_categories");
const QString kEmbedThumbnail = QStringLiteral("embed_thumbnail");
const QString kEmbedMetadata = QStringLiteral("embed_metadata");
const QString kEmbedChapters = QStringLiteral("embed_chapters");
const QString kFileNamePreset = QStringLiteral("file_name_preset");
const QString kFileNameTemplate = QStringLiteral("file_name_template");
const QString kSectionStart = QStringLiteral("section_start");
const QString kSectionEnd = QStringLiteral("section_end");
const QString kRateLimit = QStringLiteral("rate_limit");

// The words must match those from_json() compares with. to_json() leaves the None case out
// altogether, so "none" is not written by it.
QString cookiesWord(DownloadOptions::Cookies cookies)
{
    switch (cookies) {
    case DownloadOptions::Cookies::Browser:
        return QStringLiteral("browser");
    case DownloadOptions::Cookies::File:
        return QStringLiteral("file");
    case DownloadOptions::Cookies::None:
        break;
    }
    return QStringLiteral("none");
}

// Counterpart of the word comparison in from_json(), where any word other than "remove" and "mark"
// means Off.
QString sponsorBlockWord(DownloadOptions::SponsorBlock mode)
{
    switch (mode) {
    case DownloadOptions::SponsorBlock::Remove:
        return QStringLiteral("remove");
    case DownloadOptions::SponsorBlock::Mark:
        return QStringLiteral("mark");
    case DownloadOptions::SponsorBlock::Off:
        break;
    }
    return QStringLiteral("off");
}

// Anything but an array gives an empty list, and items that are blank or not strings are skipped,
// so ["en", 5, " de "] becomes en, de. Duplicates stay in; from_json() removes them.
QStringList textList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        if (item.isString() && !item.toString().trimmed().isEmpty())
            list << item.toString().trimmed();
    }
    return list;
}

// A number, an object or a missing key all give an empty text, so callers need only one check. The
// text is not trimmed here.
QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Takes a real JSON boolean only: the string "true" and the number 1 both read as false.
bool flag(const QJsonObject &object, const QString &key)
{
    return object.value(key).toBool(false);
}

// A subtitle language as the engine names it: letters, digits, "-" and "_" ("en", "pt-BR",
// "zh-Hans").
bool isLanguage(const QString &language)
{
    // A comma cannot pass, which matters because download_option_arguments() joins the languages
    // with commas into one argument.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,20}$"));
    return pattern.match(language).hasMatch();
}

// Formats whose files take embedded subtitles.
bool takesSubtitles(const QString &format)
{
    // The format arrives in the spelling of the settings ("MP4"), hence the lower-casing. A word
    // that names no container, such as "Best", counts as not taking subtitles, so they are written
    // beside the file.
    const QString lower = format.toLower();
    return lower == u"mp4" || lower == u"mkv" || lower == u"webm";
}

} // namespace

// The browser names from_json() accepts. A name added here needs a row in kBrowserProfiles too, or
// it is never reported as installed and is shown without a proper title.
const QStringList &DownloadOptions::cookie_browsers()
{
    static const QStringList browsers{QStringLiteral("firefox"), QStringLiteral("chromium"),
                                      QStringLiteral("chrome"),  QStringLiteral("brave"),
                                      QStringLiteral("edge"),    QStringLiteral("vivaldi"),
                                      QStringLiteral("opera")};
    return browsers;
}

// Only these names survive from_json(); they reach the engine unchanged in the --sponsorblock-*
// argument.
const QStringList &DownloadOptions::sponsorblock_category_names()
{
    static const QStringList names{QStringLiteral("sponsor"),     QStringLiteral("selfpromo"),
                                   QStringLiteral("interaction"), QStringLiteral("intro"),
                                   QStringLiteral("outro"),       QStringLiteral("preview"),
                                   QStringLiteral("filler"),      QStringLiteral("music_offtopic")};
    return names;
}

// Each name has its own branch in download_file_stem(). An empty preset is not listed because it
// is the default there: the title alone.
const QStringList &DownloadOptions::file_name_presets()
{
    static const QStringList presets{QStringLiteral("title_id"), QStringLiteral("uploader_title"),
                                     QStringLiteral("date_title"), QStringLiteral("custom")};
    return presets;
}

namespace {

// Ties the name kept in the settings to the title shown and to the folder that reveals an
// installation.
struct BrowserProfile
{
    // Spelled exactly as in cookie_browsers(), since the lookups compare the text as it is.
    const char *name;
    const char *title;
    const char *folder; // below the home folder
};

// The row order is the order in which installed_cookie_browsers() lists its finds.
constexpr BrowserProfile kBrowserProfiles[] = {
        {"firefox", "Firefox", ".mozilla/firefox"},
        {"chromium", "Chromium", ".config/chromium"},
        {"chrome", "Google Chrome", ".config/google-chrome"},
        {"brave", "Brave", ".config/BraveSoftware/Brave-Browser"},
        {"edge", "Microsoft Edge", ".config/microsoft-edge"},
        {"vivaldi", "Vivaldi", ".config/vivaldi"},
        {"opera", "Opera", ".config/opera"},
};

} // namespace

// Looks only for the profile folder below home and does not open it: with home "/home/a", Firefox
// is listed when "/home/a/.mozilla/firefox" is a folder. A folder left behind by a removed browser
// therefore counts as well.
QStringList installed_cookie_browsers(const QString &home)
{
    QStringList installed;
    for (const BrowserProfile &profile : kBrowserProfiles) {
        if (QFileInfo(QDir(home).filePath(QLatin1String(profile.folder))).isDir())
            installed << QLatin1String(profile.name);
    }
    return installed;
}

// An unknown name comes back unchanged, so there is something to show in every case.
QString cookie_browser_title(const QString &browser)
{
    for (const BrowserProfile &profile : kBrowserProfiles) {
        if (browser == QLatin1String(profile.name))
            return QLatin1String(profile.title);
    }
    return browser;
}

// Writes only what is set, so untouched options give an empty object and a missing key means the
// default to from_json(). Nothing is checked here; the checks are made on reading.
QJsonObject DownloadOptions::to_json() const
{
    QJsonObject object;
    if (cookies != Cookies::None)
        object.insert(kCookies, cookiesWord(cookies));
    // Written whatever the cookies mode is, so the chosen browser, and likewise the file below, is
    // remembered while cookies are switched off.
    if (!cookies_browser.isEmpty())
        object.insert(kCookiesBrowser, cookies_browser);
    if (!cookies_file.isEmpty())
        object.insert(kCookiesFile, cookies_file);
    if (!subtitle_languages.isEmpty())
        object.insert(kSubtitleLanguages, QJsonArray::fromStringList(subtitle_languages));
    if (automatic_captions)
        object.insert(kAutomaticCaptions, true);
    if (embed_subtitles)
        object.insert(kEmbedSubtitles, true);
    if (subtitles_as_srt)
        object.insert(kSubtitlesAsSrt, true);
    if (sponsorblock != SponsorBlock::Off)
        object.insert(kSponsorBlock, sponsorBlockWord(sponsorblock));
    if (!sponsorblock_categories.isEmpty())
        object.insert(kSponsorBlockCategories, QJsonArray::fromStringList(sponsorblock_categories));
    if (embed_thumbnail)
        object.insert(kEmbedThumbnail, true);
    if (embed_metadata)
        object.insert(kEmbedMetadata, true);
    if (embed_chapters)
        object.insert(kEmbedChapters, true);
    if (!file_name_preset.isEmpty())
        object.insert(kFileNamePreset, file_name_preset);
    if (!file_name_template.isEmpty())
        object.insert(kFileNameTemplate, file_name_template);
    if (!section_start.isEmpty())
        object.insert(kSectionStart, section_start);
    if (!section_end.isEmpty())
        object.insert(kSectionEnd, section_end);
    if (!rate_limit.isEmpty())
        object.insert(kRateLimit, rate_limit);
    return object;
}

// Does not fail: each value that is unknown, of the wrong type or malformed is dropped alone and
// the rest is kept. An object edited by hand or written with other names thus still loads.
DownloadOptions DownloadOptions::from_json(const QJsonObject &object)
{
    DownloadOptions options;
    const QString cookies = text(object, kCookies);
    const QString browser = text(object, kCookiesBrowser);
    // The browser and the file are read before the mode, because the mode is accepted only when
    // its partner is there.
    if (cookie_browsers().contains(browser))
        options.cookies_browser = browser;
    options.cookies_file = text(object, kCookiesFile);
    // "browser" with an unknown browser, or "file" without a path, leaves the mode at its default
    // instead of one that could give no argument.
    if (cookies == u"browser" && !options.cookies_browser.isEmpty())
        options.cookies = Cookies::Browser;
    else if (cookies == u"file" && !options.cookies_file.isEmpty())
        options.cookies = Cookies::File;

    // Keeps the first of equal languages and their order: ["en", "de", "en"] gives en, de.
    for (const QString &language : textList(object.value(kSubtitleLanguages))) {
        if (isLanguage(language) && !options.subtitle_languages.contains(language))
            options.subtitle_languages << language;
    }
    options.automatic_captions = flag(object, kAutomaticCaptions);
    options.embed_subtitles = flag(object, kEmbedSubtitles);
    options.subtitles_as_srt = flag(object, kSubtitlesAsSrt);

    const QString sponsorblock = text(object, kSponsorBlock);
    options.sponsorblock = sponsorblock == u"remove" ? SponsorBlock::Remove
                           : sponsorblock == u"mark" ? SponsorBlock::Mark
                                                     : SponsorBlock::Off;
    for (const QString &category : textList(object.value(kSponsorBlockCategories))) {
        if (sponsorblock_category_names().contains(category) &&
            !options.sponsorblock_categories.contains(category))
            options.sponsorblock_categories << category;
    }

    options.embed_thumbnail = flag(object, kEmbedThumbnail);
    options.embed_metadata = flag(object, kEmbedMetadata);
    options.embed_chapters = flag(object, kEmbedChapters);

    const QString preset = text(object, kFileNamePreset);
    // An unknown preset leaves the field empty, which names the file by its title.
    if (file_name_presets().contains(preset))
        options.file_name_preset = preset;
    // Kept even when malformed, so the user's text is not lost; download_file_stem() checks it
    // before use.
    options.file_name_template = text(object, kFileNameTemplate);

    options.section_start = text(object, kSectionStart).trimmed();
    options.section_end = text(object, kSectionEnd).trimmed();
    // The two times are judged as a pair and cleared as a pair. With start "2:00" and end "1:00"
    // neither is wrong alone, and dropping just one would select a section nobody asked for. The
    // video's length is not known here, so only form and order count.
    if (!section_problem(options.section_start, options.section_end).isEmpty()) {
        options.section_start.clear();
        options.section_end.clear();
    }
    options.rate_limit = text(object, kRateLimit).trimmed();
    // An empty text fails the parser too; clearing it again changes nothing.
    if (!parse_rate_limit(options.rate_limit))
        options.rate_limit.clear();
    return options;
}

// Reads the connection part of the application's configuration. Nothing is validated here:
// connection_problem() and own_arguments_problem() do that.
ConnectionSettings connection_settings_from(const QJsonObject &config)
{
    ConnectionSettings connection;
    // The address may stay in the configuration while the proxy is switched off, so it is taken
    // only with the flag set. An empty proxy means none to the functions below.
    if (config_flag(config.value(QStringLiteral("proxy_enabled")), false))
        connection.proxy = text(config, QStringLiteral("proxy_url")).trimmed();
    connection.user_agent = text(config, QStringLiteral("user_agent")).trimmed();
    connection.custom_arguments = text(config, QStringLiteral("custom_ytdlp_args"));
    return connection;
}

// Without a configuration manager the defaults are used instead of failing.
ConnectionSettings current_connection_settings()
{
    ConfigManager *manager = get_config_manager();
    return manager ? connection_settings_from(manager->load_config()) : ConnectionSettings();
}

// Returns the message for the first failed check, or an empty text when the address can be used.
// An empty address is a problem here, while connection_problem() accepts it as "no proxy".
QString proxy_problem(const QString &proxy, Wording wording)
{
    const QString trimmed = proxy.trimmed();
    if (trimmed.isEmpty())
        return worded(wording, kContext,
                      QT_TRANSLATE_NOOP("DownloadOptions", "The proxy address is empty."));
    // Strict mode reports malformed text as invalid where the tolerant mode would try to repair
    // it.
    const QUrl url(trimmed, QUrl::StrictMode);
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("socks5"), QStringLiteral("socks5h")};
    // This also catches an address typed without a scheme: in "localhost:8080" QUrl takes
    // "localhost" for the scheme, which is not in the list.
    if (!url.isValid() || !schemes.contains(url.scheme().toLower()))
        return worded(
                wording, kContext,
                QT_TRANSLATE_NOOP("DownloadOptions",
                                  "The proxy must be an http://, https:// or socks5:// address."));
    if (url.host().isEmpty())
        return worded(wording, kContext,
                      QT_TRANSLATE_NOOP("DownloadOptions", "The proxy address has no host."));
    if ((!url.path().isEmpty() && url.path() != u"/") || url.hasQuery() || url.hasFragment())
        return worded(wording, kContext,
                      QT_TRANSLATE_NOOP("DownloadOptions",
                                        "The proxy address must end after its host and port."));
    if (trimmed.contains(QRegularExpression(QStringLiteral("\\s"))))
        return worded(
                wording, kContext,
                QT_TRANSLATE_NOOP("DownloadOptions", "The proxy address must not contain blanks."));
    return {};
}

// Only the proxy is examined; the user agent and the custom arguments have no say in this result.
QString connection_problem(const ConnectionSettings &connection, Wording wording)
{
    if (connection.proxy.isEmpty())
        return {};
    const QString problem = proxy_problem(connection.proxy, wording);
    //: %1: why, as "The proxy address has no host."
    return problem.isEmpty()
                   ? QString()
                   : worded(wording, kContext,
                            QT_TRANSLATE_NOOP("DownloadOptions", "The proxy cannot be used: %1"))
                             .arg(problem);
}

// Gives seconds: "90" is 90, "1:30" is 1 * 60 + 30 = 90, and "1:02:03" is 3600 + 2 * 60 + 3 =
// 3723. "1:75" and "1:75:00" give nullopt.
std::optional<double> parse_time_point(const QString &text)
{
    static const QRegularExpression pattern(
            QStringLiteral("^(?:(\\d{1,3}):)?(?:(\\d{1,2}):)?(\\d+(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // "m:ss", "h:mm:ss" or plain seconds; minutes and seconds after a colon stay below 60.
    const QString first = match.captured(1);
    const QString second = match.captured(2);
    const double last = match.captured(3).toDouble();
    double hours = 0;
    double minutes = 0;
    // With a single colon only the first group is filled, so that group means hours when the
    // second is filled and minutes when it is not.
    if (!second.isEmpty()) {
        hours = first.toDouble();
        minutes = second.toDouble();
    } else if (!first.isEmpty()) {
        minutes = first.toDouble();
    }
    // Minutes are limited only when hours stand before them, so "90:00" is valid and gives 5400
    // seconds. Plain seconds have no limit.
    if ((!first.isEmpty() && last >= 60) || (!second.isEmpty() && minutes >= 60))
        return std::nullopt;
    const double seconds = hours * 3600 + minutes * 60 + last;
    // The pattern allows any number of digits, and a long enough row of them becomes infinity.
    if (!std::isfinite(seconds))
        return std::nullopt;
    return seconds;
}

// An empty result means the section can be used; two blank texts mean the whole video and pass.
// The checks go from form to order to the video's length, so later ones may rely on parsed values.
QString section_problem(const QString &start, const QString &end, std::optional<double> duration)
{
    if (start.trimmed().isEmpty() && end.trimmed().isEmpty())
        return {};
    // A missing start counts as 0, so an end of "0" alone is refused by the order check below.
    std::optional<double> from = 0.0;
    if (!start.trimmed().isEmpty())
        from = parse_time_point(start);
    if (!from)
        return QCoreApplication::translate(
                       "DownloadOptions",
                       "The start time \"%1\" is not a time such as 90, 1:30 or 1:02:03.")
                .arg(start.trimmed());
    std::optional<double> to;
    if (!end.trimmed().isEmpty()) {
        to = parse_time_point(end);
        if (!to)
            return QCoreApplication::translate(
                           "DownloadOptions",
                           "The end time \"%1\" is not a time such as 90, 1:30 or "
                           "1:02:03.")
                    .arg(end.trimmed());
        if (*to <= *from)
            return QCoreApplication::translate("DownloadOptions",
                                               "The end time must come after the start time.");
    }
    // An unknown or zero length skips these checks, because there is nothing to compare with.
    if (duration && *duration > 0) {
        if (*from >= *duration)
            return QCoreApplication::translate("DownloadOptions",
                                               "The start time lies beyond the video's end.");
        // One second of slack allows for lengths that were rounded: for a video of 100 seconds an
        // end of 101 passes and 102 does not. The start gets no slack, as a section from the very
        // end would be empty.
        if (to && *to > *duration + 1)
            return QCoreApplication::translate("DownloadOptions",
                                               "The end time lies beyond the video's end.");
    }
    return {};
}

// Gives bytes per second with units of 1024: "1.5M" is 1.5 * 1048576 = 1572864, and "500" is 500.
// Empty text gives nullopt, which callers treat as no limit.
std::optional<qint64> parse_rate_limit(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+(?:\\.\\d+)?)\\s*([KkMmGg]?)$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    double bytes = match.captured(1).toDouble();
    const QString unit = match.captured(2).toUpper();
    if (unit == u"K")
        bytes *= 1024;
    else if (unit == u"M")
        bytes *= 1024 * 1024;
    else if (unit == u"G")
        bytes *= 1024.0 * 1024 * 1024;
    // Below one byte the conversion would give 0, so "0" and "0.5" are refused, while "0.5K" is
    // 512. The upper bound keeps the value well inside qint64, where an oversized double could not
    // be converted with a defined result.
    if (!(bytes >= 1) || bytes > 1e15)
        return std::nullopt;
    return qint64(bytes);
}

// Splits text into words as a shell would, but knows only blanks, quotes and backslashes: "$", "*"
// and "|" outside quotes are ordinary characters. On an error the words found so far are still in
// the result, so check error before using them.
ShellWords split_shell_words(const QString &text)
{
    ShellWords result;
    QString word;
    // Tells an empty quoted word from no word at all: '' sets it without adding a character, and
    // the empty word is still put in the list.
    bool inWord = false;
    enum class Quote { None, Single, Double } quote = Quote::None;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (quote) {
        case Quote::Single:
            // Within single quotes a backslash has no meaning; only the closing quote ends this
            // state.
            if (c == u'\'')
                quote = Quote::None;
            else
                word += c;
            continue;
        case Quote::Double:
            if (c == u'"') {
                quote = Quote::None;
            } else if (c == u'\\' && i + 1 < text.size() &&
                       QStringView(u"\"\\$`\n").contains(text.at(i + 1))) {
                // Inside double quotes a backslash quotes only these.
                if (text.at(i + 1) != u'\n')
                    word += text.at(i + 1);
                // Steps over the character just handled. For a backslash before a line end both
                // vanish, while a backslash before an ordinary letter falls to the branch below
                // and stays in the word.
                ++i;
            } else {
                word += c;
            }
            continue;
        case Quote::None:
            break;
        }
        if (c.isSpace()) {
            // std::exchange hands the word over and empties it for the next one. Without the
            // inWord test every further blank in a row would add an empty word.
            if (inWord)
                result.words << std::exchange(word, {});
            inWord = false;
        } else if (c == u'\'') {
            quote = Quote::Single;
            inWord = true;
        } else if (c == u'"') {
            quote = Quote::Double;
            inWord = true;
        } else if (c == u'\\') {
            if (i + 1 >= text.size()) {
                // The English source text is stored, not a translation: own_arguments_problem()
                // passes it to worded() as the key. The same holds for the quote messages below.
                result.error = QString::fromUtf8(
                        QT_TRANSLATE_NOOP("DownloadOptions", "The text ends with a backslash."));
                return result;
            }
            // A backslash and a line end join the lines.
            if (text.at(i + 1) != u'\n') {
                word += text.at(i + 1);
                inWord = true;
            }
            ++i;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The unfinished word is not added to the list when a quote is left open.
    if (quote != Quote::None) {
        result.error = QString::fromUtf8(
                quote == Quote::Single
                        ? QT_TRANSLATE_NOOP("DownloadOptions", "A single quote is not closed.")
                        : QT_TRANSLATE_NOOP("DownloadOptions", "A double quote is not closed."));
        return result;
    }
    if (inWord)
        result.words << word;
    return result;
}

// Returns the refused words as the user wrote them, for the message. Every word is judged alone,
// without knowing whether it is the value of the option before it, so a value that looks like a
// refused option is refused too.
QStringList refused_engine_options(const QStringList &words)
{
    // Long names the engine would take for them, any unambiguous beginning included.
    static const QStringList refusedLong{QStringLiteral("exec"),
                                         QStringLiteral("exec-before-download"),
                                         QStringLiteral("netrc-cmd"),
                                         QStringLiteral("output"),
                                         QStringLiteral("paths"),
                                         QStringLiteral("config-location"),
                                         QStringLiteral("config-locations")};
    // Short options that take no value: a group of them may end in -o or -P.
    static const QString flagLetters = QStringLiteral("iwcxkKsgejJqvUFhlt");
    QStringList refused;
    for (const QString &word : words) {
        if (word.startsWith(QLatin1String("--"))) {
            // Cuts off a value given with "=", so "--exec=ls" is compared as "exec".
            const QString name = word.mid(2).section(u'=', 0, 0);
            // A bare "--" has to be skipped: every option starts with an empty name, so it would
            // be refused.
            if (name.isEmpty())
                continue;
            for (const QString &option : refusedLong) {
                // Asks whether the refused name starts with the typed one, not the reverse:
                // "--out" is refused as a beginning of "output", while the longer
                // "--output-na-placeholder" passes.
                if (option.startsWith(name)) {
                    refused << word;
                    break;
                }
            }
        } else if (word.startsWith(u'-') && word.size() > 1) {
            // Walks a group of short options: "-ko" passes the flag k and is refused at o, and
            // "-iP/tmp" at P. In "-fmp4-o" the walk ends at f, which takes a value, so the o is
            // not seen as an option.
            for (qsizetype i = 1; i < word.size(); ++i) {
                const QChar letter = word.at(i);
                if (letter == u'o' || letter == u'P') {
                    refused << word;
                    break;
                }
                if (!flagLetters.contains(letter))
                    break; // an option with a value: the rest is its value
            }
        }
    }
    return refused;
}

namespace {

// "%(name)…s" / "%(name)…d": the field, an optional "|default", an optional flag, width and
// precision, the conversion.
const QRegularExpression &templateField()
{
    // The groups are 1 name, 2 default, 3 zero flag, 4 width, 5 precision, 6 conversion;
    // download_file_stem() reads them by number. Group 2 is null without a "|" and empty but not
    // null after a bare "|".
    static const QRegularExpression pattern(
            QStringLiteral("%\\(([A-Za-z_][A-Za-z0-9_]*)(?:\\|([^)]*))?\\)(0?)(\\d{0,3})(?:\\.(\\d{"
                           "1,3}))?([sd])"));
    return pattern;
}

// Writes a whole double as an integer, since QVariant's own text for a large one may take an
// exponent, which the "d" conversion could not read. The bound keeps the cast in range; 1.5 stays
// "1.5", and an invalid value gives an empty text.
QString fieldText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return value.toString();
}

} // namespace

// Removes everything that is understood and looks for a leftover percent sign. "%(title)s 100%%"
// is reduced to " 100" and passes; "%(title)q" keeps its sign and is reported.
QString file_name_template_problem(const QString &file_template)
{
    const QString trimmed = file_template.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("DownloadOptions", "The file name template is empty.");
    QString rest = trimmed;
    // "%%" stands for one literal percent sign and has to go first, or the last check would take
    // it for a broken field.
    rest.replace(QStringLiteral("%%"), QString());
    rest.replace(templateField(), QString());
    if (rest.contains(u'%'))
        return QCoreApplication::translate(
                "DownloadOptions", "The file name template has a \"%\" that is not a field such as "
                                   "%(title)s.");
    if (!templateField().match(trimmed).hasMatch())
        return QCoreApplication::translate(
                "DownloadOptions", "The file name template names no field such as %(title)s.");
    return {};
}

// Builds the name without its extension. Whatever is missing or malformed falls back towards the
// title, and the title itself has a fallback, so the result is never empty.
QString download_file_stem(const DownloadOptions &options, const QVariantMap &info)
{
    const auto field = [&info](const QString &name) { return fieldText(info.value(name)); };
    QString title = field(QStringLiteral("title")).trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Unknown Video");
    const QString preset = options.file_name_preset;
    // "Song" with the id "abc" gives "Song [abc]"; without an id no empty brackets are left.
    if (preset == u"title_id") {
        const QString id = field(QStringLiteral("id")).trimmed();
        return id.isEmpty() ? title : title + QStringLiteral(" [") + id + u']';
    }
    if (preset == u"uploader_title") {
        const QString uploader = field(QStringLiteral("uploader")).trimmed();
        return uploader.isEmpty() ? title : uploader + QStringLiteral(" - ") + title;
    }
    if (preset == u"date_title") {
        const QString date = field(QStringLiteral("upload_date")).trimmed();
        // Checks the shape only, eight digits, not the calendar: "20240115" gives "2024-01-15 - "
        // before the title, and any other form gives the title alone.
        static const QRegularExpression yyyymmdd(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
        const QRegularExpressionMatch match = yyyymmdd.match(date);
        if (!match.hasMatch())
            return title;
        return QStringLiteral("%1-%2-%3 - ")
                       .arg(match.captured(1), match.captured(2), match.captured(3)) +
               title;
    }
    // An empty preset ends here as well. The template is checked at the time of use because
    // from_json() keeps a malformed one.
    if (preset != u"custom" || !file_name_template_problem(options.file_name_template).isEmpty())
        return title;

    QString source = options.file_name_template.trimmed();
    static const QRegularExpression extension(QStringLiteral("\\.%\\(ext\\)s$"));
    // The caller gets a name without extension, so the usual ending ".%(ext)s" is dropped. An ext
    // field elsewhere in the template is filled in like any other.
    source.remove(extension);
    QString name;
    qsizetype at = 0;
    // Goes through the template once from left to right. Inserted values are not read again, so a
    // percent sign in a video's title stays as it is.
    while (at < source.size()) {
        // Tested before the fields, so "%%(id)s" gives the literal text "%(id)s".
        if (source.mid(at, 2) == u"%%") {
            name += u'%';
            at += 2;
            continue;
        }
        // Anchored, so that only a field starting exactly at this position matches. An ordinary
        // search would find a later field, and the text before it would be lost.
        const QRegularExpressionMatch match =
                templateField().match(source, at, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
        if (!match.hasMatch()) {
            name += source.at(at++);
            continue;
        }
        const QVariant value = info.value(match.captured(1));
        QString text = value.isValid() && !value.isNull() ? fieldText(value) : QString();
        // "%(uploader|Anon)s" gives "Anon" for a missing, null or empty value, "%(uploader|)s"
        // gives nothing, and without a "|" it is "NA". A missing title gives "NA" here too, not
        // the fallback title above.
        if (text.isEmpty())
            text = match.captured(2).isNull() ? QStringLiteral("NA") : match.captured(2);
        if (match.captured(6) == u"d") {
            bool whole = false;
            const qint64 number = text.toLongLong(&whole);
            // With the value 7, "%(n)03d" has the zero flag and width 3 and gives "007"; "%(n)3d"
            // pads with blanks. Text that is not a whole number, such as "NA", is inserted
            // unpadded.
            if (whole) {
                // The pattern allows widths up to 999; the cap keeps the padding from filling the
                // file name. No width reads as 0 and pads nothing.
                const qsizetype width = std::min(match.captured(4).toInt(), 20);
                text = QString::number(number);
                if (text.size() < width)
                    text.prepend(QString(width - text.size(),
                                         match.captured(3).isEmpty() ? u' ' : u'0'));
            }
        } else if (!match.captured(5).isEmpty()) {
            // A precision shortens text: "%(title).50s" keeps the first 50 characters. A default
            // or "NA" is cut in the same way.
            text = text.left(match.captured(5).toInt());
        }
        name += text;
        at = match.capturedEnd();
    }
    name = name.trimmed();
    // A template whose fields all came out empty falls back to the title.
    return name.isEmpty() ? title : name;
}

// Only the file mode can be checked beforehand. isReadable() is also false for a file that no
// longer exists; the browser mode gives no message here.
QString cookies_problem(const DownloadOptions &options, Wording wording)
{
    if (options.cookies == DownloadOptions::Cookies::File &&
        !QFileInfo(options.cookies_file).isReadable())
        return worded(
                wording, kContext,
                QT_TRANSLATE_NOOP("DownloadOptions", "The chosen cookies file cannot be read."));
    return {};
}

// Copies the cookie fields into otherwise default options, for uses that need the cookies but none
// of the subtitle, section or naming choices.
DownloadOptions cookies_of(const DownloadOptions &options)
{
    DownloadOptions cookies;
    cookies.cookies = options.cookies;
    cookies.cookies_browser = options.cookies_browser;
    cookies.cookies_file = options.cookies_file;
    return cookies;
}

// The option and its value are separate list entries, so a path with blanks needs no quoting. A
// mode without its browser or file adds nothing.
QStringList cookie_arguments(const DownloadOptions &options)
{
    switch (options.cookies) {
    case DownloadOptions::Cookies::Browser:
        if (!options.cookies_browser.isEmpty())
            return {QStringLiteral("--cookies-from-browser"), options.cookies_browser};
        break;
    case DownloadOptions::Cookies::File:
        if (!options.cookies_file.isEmpty())
            return {QStringLiteral("--cookies"), options.cookies_file};
        break;
    case DownloadOptions::Cookies::None:
        break;
    }
    return {};
}

// Builds the engine arguments for everything but the connection, the user's own arguments and the
// file name. Options may have been set without passing through from_json(), so sections and rates
// are checked again here.
QStringList download_option_arguments(const DownloadOptions &options, bool audio,
                                      const QString &format)
{
    QStringList args = cookie_arguments(options);

    if (!options.subtitle_languages.isEmpty()) {
        // Audio files and the formats without subtitle streams get the subtitles beside them.
        const bool embed = options.embed_subtitles && !audio && takesSubtitles(format);
        // Embedding fetches them for the file alone; with --write-subs they would stay beside
        // it as well.
        args << (embed ? QStringLiteral("--embed-subs") : QStringLiteral("--write-subs"));
        if (options.automatic_captions)
            args << QStringLiteral("--write-auto-subs");
        // One argument for all languages: en and de become "en,de". The SRT conversion below
        // depends on the same outer condition, so it is not asked for without subtitles.
        args << QStringLiteral("--sub-langs") << options.subtitle_languages.join(u',');
        if (options.subtitles_as_srt)
            args << QStringLiteral("--convert-subs") << QStringLiteral("srt");
    }

    // A mode without categories would leave the option without a value, so both are required.
    if (options.sponsorblock != DownloadOptions::SponsorBlock::Off &&
        !options.sponsorblock_categories.isEmpty()) {
        args << (options.sponsorblock == DownloadOptions::SponsorBlock::Remove
                         ? QStringLiteral("--sponsorblock-remove")
                         : QStringLiteral("--sponsorblock-mark"))
             << options.sponsorblock_categories.join(u',');
    }

    // WAV holds no cover art.
    if (options.embed_thumbnail && !(audio && format.compare(u"wav", Qt::CaseInsensitive) == 0))
        args << QStringLiteral("--embed-thumbnail");
    if (options.embed_metadata)
        args << QStringLiteral("--embed-metadata");
    if (options.embed_chapters)
        args << QStringLiteral("--embed-chapters");

    // A malformed section adds no argument, which downloads the whole video; section_problem() is
    // the place to learn of it beforehand.
    if (section_problem(options.section_start, options.section_end).isEmpty() &&
        (!options.section_start.isEmpty() || !options.section_end.isEmpty())) {
        const QString from =
                options.section_start.isEmpty() ? QStringLiteral("0") : options.section_start;
        // An open side is filled in: start "1:30" alone gives "*1:30-inf", end "2:00" alone
        // "*0-2:00". The star tells yt-dlp that this is a time range and not a chapter title
        // pattern.
        const QString to =
                options.section_end.isEmpty() ? QStringLiteral("inf") : options.section_end;
        args << QStringLiteral("--download-sections") << u'*' + from + u'-' + to;
    }

    // Passed as plain bytes, "1.5M" as 1572864, so the engine has no unit to interpret.
    if (const std::optional<qint64> rate = parse_rate_limit(options.rate_limit))
        args << QStringLiteral("--limit-rate") << QString::number(*rate);
    return args;
}

// A proxy with a problem is left out without a message, and the engine then runs without this
// proxy. A caller that must not connect directly has to ask connection_problem() first. The custom
// arguments are not included; own_arguments() returns them.
QStringList connection_arguments(const ConnectionSettings &connection)
{
    QStringList args;
    if (!connection.proxy.trimmed().isEmpty() && proxy_problem(connection.proxy).isEmpty())
        args << QStringLiteral("--proxy") << connection.proxy.trimmed();
    if (!connection.user_agent.trimmed().isEmpty())
        args << QStringLiteral("--user-agent") << connection.user_agent.trimmed();
    return args;
}

// Reading comes first, because words from a text with an open quote cannot be judged.
QString own_arguments_problem(const QString &text, Wording wording)
{
    const ShellWords own = split_shell_words(text);
    // The inner worded() call translates the stored English text, so the reason and the sentence
    // around it are in the same language.
    if (!own.error.isEmpty()) {
        //: %1: why, as "A single quote is not closed."
        return worded(wording, kContext,
                      QT_TRANSLATE_NOOP("DownloadOptions",
                                        "Your own yt-dlp arguments cannot be read: %1"))
                .arg(worded(wording, kContext, own.error.toUtf8().constData()));
    }
    // All refused words are named in one message, so the user can correct them in one go.
    const QStringList refused = refused_engine_options(own.words);
    if (!refused.isEmpty()) {
        //: %1: the options as the user wrote them, as "--exec, -o"
        return worded(wording, kContext,
                      QT_TRANSLATE_NOOP("DownloadOptions",
                                        "These yt-dlp options are not allowed in your own "
                                        "arguments, because they run commands or write outside "
                                        "the download folder: %1"))
                .arg(refused.join(QStringLiteral(", ")));
    }
    return {};
}

// All or nothing: a single refused word or an open quote drops the whole text, since running with
// only some of the arguments could mean something else than the user wrote.
QStringList own_arguments(const ConnectionSettings &connection)
{
    if (!own_arguments_problem(connection.custom_arguments).isEmpty())
        return {};
    return split_shell_words(connection.custom_arguments).words;
}
