/*
 * Judges web addresses by their text and picks addresses out of longer text. The download, batch
 * and quick tests lower-case the address and search it for the pieces in one shared table, each
 * test through its own column. The batch and quick tests also accept what is_list_url recognises,
 * which lets in channel pages such as "/@name" that no row names. Both list functions parse with
 * QUrl and share youtubeHost and isListId, so they agree on hosts and ids.
 */
#include "core/url_services.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

// Each value is its own bit, so a row can join several: Batch | Quick is 6, which row() unpacks
// into batch and quick set and download clear.
enum Use : unsigned { Download = 1, Batch = 2, Quick = 4 };

ServicePiece row(const char *service, const char *piece, unsigned uses)
{
    return ServicePiece{QString::fromLatin1(service), QString::fromLatin1(piece),
                        (uses & Download) != 0, (uses & Batch) != 0, (uses & Quick) != 0};
}

// column is a pointer to one of the bool members of ServicePiece. The search is case-sensitive and
// the pieces are lower case, so callers must pass text already lower-cased.
template<typename Column>
bool containsPiece(const QString &lowered, Column column)
{
    const QList<ServicePiece> &pieces = service_pieces();
    return std::any_of(pieces.cbegin(), pieces.cend(), [&](const ServicePiece &p) {
        return p.*column && lowered.contains(p.piece);
    });
}

} // namespace

const QList<ServicePiece> &service_pieces()
{
    // Built once, on the first call. Row order does not affect the tests, since one match is
    // enough; a new piece must be lower case to be found.
    static const QList<ServicePiece> pieces{
            row("YouTube", "youtube.com", Download),
            row("YouTube", "youtu.be", Download),
            row("YouTube Music", "music.youtube.com", Download),
            row("Vimeo", "vimeo.com", Download),
            row("TikTok", "tiktok.com", Download),
            row("Instagram", "instagram.com", Download),
            row("Facebook", "facebook.com", Download),
            row("Dailymotion", "dailymotion.com", Download),
            row("SoundCloud", "soundcloud.com", Download),
            row("Twitch", "twitch.tv", Download),
            row("Reddit", "reddit.com", Download),
            row("Streamable", "streamable.com", Download),

            row("YouTube", "youtube.com/watch", Batch | Quick),
            row("YouTube", "youtu.be/", Batch | Quick),
            row("Vimeo", "vimeo.com/", Batch | Quick),
            row("Dailymotion", "dailymotion.com/", Batch | Quick),
            row("Facebook", "facebook.com/watch", Batch | Quick),
            row("Instagram", "instagram.com/p/", Batch | Quick),
            row("Instagram", "instagram.com/reel/", Batch),
            row("TikTok", "tiktok.com/", Batch | Quick),
            row("Twitter", "twitter.com/", Batch | Quick),
            row("X", "x.com/", Batch),
            row("Twitch", "twitch.tv/", Batch | Quick),
            row("SoundCloud", "soundcloud.com/", Batch | Quick),
            row("Reddit", "reddit.com/", Batch | Quick),
            row("Streamable", "streamable.com/", Batch | Quick),
            row("Spotify", "spotify.com/", Batch),
    };
    return pieces;
}

bool is_download_service_url(const QString &url)
{
    const QString lowered = url.trimmed().toLower();
    return has_web_scheme(lowered) && containsPiece(lowered, &ServicePiece::download);
}

bool is_batch_service_url(const QString &url)
{
    if (url.size() < 10)
        return false;
    const QString lowered = url.trimmed().toLower();
    // The blank test refuses two addresses pasted on one line with a space between. is_list_url
    // gets the original text, as it trims for itself and compares paths with their case kept.
    return has_web_scheme(lowered) && lowered.contains(u'.') && !lowered.contains(u' ') &&
           (containsPiece(lowered, &ServicePiece::batch) || is_list_url(url));
}

bool is_quick_service_url(const QString &url)
{
    if (url.size() < 10)
        return false;
    const QString lowered = url.trimmed().toLower();
    return has_web_scheme(lowered) &&
           (containsPiece(lowered, &ServicePiece::quick) || is_list_url(url));
}

bool has_web_scheme(const QString &text)
{
    return text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://"));
}

bool is_video_url(const QString &text)
{
    const QString url = text.trimmed();
    if (url.size() < 10 || !has_web_scheme(url))
        return false;
    return std::none_of(url.cbegin(), url.cend(), [](QChar c) { return c.isSpace(); });
}

bool is_validation_url(const QString &url)
{
    return has_web_scheme(url) && url.size() >= 10;
}

bool is_importable_url(const QString &candidate)
{
    if (!has_web_scheme(candidate) || candidate.size() <= 10)
        return false;
    // isSpace misses control characters such as NUL or escape, so the category is tested too.
    if (std::any_of(candidate.cbegin(), candidate.cend(),
                    [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return false;
    const QUrl url(candidate, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty();
}

bool is_web_url(const QString &text)
{
    if (text.isEmpty() || text.size() > 8192)
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

QString single_url_from_text(const QString &text, int *url_line_count)
{
    QStringList urls;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        // Trimming also drops the "\r" that splitting CRLF text at "\n" leaves behind.
        const QString line = raw.trimmed();
        if (has_web_scheme(line))
            urls << line;
    }
    if (url_line_count)
        *url_line_count = int(urls.size());
    // Repeats count, so the same address on two lines gives an empty result.
    return urls.size() == 1 ? urls.first() : QString();
}

QStringList extract_urls_from_text(const QString &text)
{
    // With Unicode properties on, \s also matches blanks such as the no-break space, which then
    // end an address.
    static const QRegularExpression pattern(QStringLiteral("https?://[^\\s<>'\"]+"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    static const QString trailing = QStringLiteral(".,);]}");
    QStringList urls;
    QSet<QString> seen;
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        QString url = it.next().captured(0).trimmed();
        qsizetype end = url.size();
        while (end > 0 && trailing.contains(url.at(end - 1)))
            --end;
        url.truncate(end);
        // Repeats are judged after the trailing marks are gone, so an address ending in "page" and
        // the same one followed by ")." count once.
        if (url.isEmpty() || seen.contains(url))
            continue;
        seen.insert(url);
        urls << url;
    }
    return urls;
}

namespace {

// The YouTube host of url (lower case, without "www.", "m." or "music."), or empty.
QString youtubeHost(const QUrl &url)
{
    if (!url.isValid() ||
        (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    QString host = url.host().toLower();
    for (const QLatin1String prefix :
         {QLatin1String("www."), QLatin1String("m."), QLatin1String("music.")}) {
        if (host.startsWith(prefix)) {
            host = host.mid(prefix.size());
            break;
        }
    }
    return host == QLatin1String("youtube.com") || host == QLatin1String("youtu.be") ? host
                                                                                     : QString();
}

// A list id as YouTube writes them: letters, digits, "-" and "_".
bool isListId(const QString &id)
{
    // Video ids are held to this pattern too. None of its characters needs escaping, so a matching
    // id can be appended to an address as it is.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{2,64}$"));
    return pattern.match(id).hasMatch();
}

QString playlistUrl(const QString &list_id)
{
    return QStringLiteral("https://www.youtube.com/playlist?list=") + list_id;
}

} // namespace

std::optional<VideoInList> video_in_list(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString host = youtubeHost(parsed);
    if (host.isEmpty())
        return std::nullopt;
    const QUrlQuery query(parsed);
    const QString list = query.queryItemValue(QStringLiteral("list"));
    if (!isListId(list))
        return std::nullopt;
    QString video;
    // The short host carries the id as its path: "/abc" gives "abc". On youtube.com, paths other
    // than "/watch" leave video empty, which the id check then rejects.
    if (host == QLatin1String("youtu.be"))
        video = parsed.path().mid(1);
    else if (parsed.path() == QLatin1String("/watch"))
        video = query.queryItemValue(QStringLiteral("v"));
    if (!isListId(video))
        return std::nullopt;
    // Both addresses are rebuilt from the ids alone, so other parameters, such as a start time,
    // are dropped.
    return VideoInList{QStringLiteral("https://www.youtube.com/watch?v=") + video,
                       playlistUrl(list)};
}

bool is_list_url(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (youtubeHost(parsed) != QLatin1String("youtube.com"))
        return false;
    // A "/watch" address with a list parameter is not a list here, as it fits neither the playlist
    // path nor the channel pattern; video_in_list handles it.
    const QString path = parsed.path();
    if (path == QLatin1String("/playlist"))
        return isListId(QUrlQuery(parsed).queryItemValue(QStringLiteral("list")));
    // A channel's address, or one of its tabs of videos.
    static const QRegularExpression channel(QStringLiteral(
            "^/(@[^/]+|channel/[A-Za-z0-9_-]+|c/[^/]+|user/[^/]+)(/(videos|shorts|streams))?/?$"));
    // "/@name/videos/" matches, while "/@name/about" does not, as the pattern allows three tabs
    // after the name.
    return channel.match(path).hasMatch();
}
