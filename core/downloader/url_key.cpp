/*
 * Turns a URL into the key under which duplicates are recognised: a YouTube video address becomes
 * its id behind a fixed prefix, other addresses are rebuilt from scheme, host, port, path and
 * sorted query. normalize_download_url() tries the id forms first and falls through to the
 * rebuilding when none fits, so a YouTube playlist address gets a rebuilt key too. The helpers
 * keep no state beyond constant strings and lists.
 */
#include "core/downloader/url_key.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

const QString youtube_short_host = QStringLiteral("youtu.be");
const QString youtube_domain = QStringLiteral("youtube.com");
const QString youtube_nocookie_domain = QStringLiteral("youtube-nocookie.com");

// Parameters that say where a link came from, not what it points to.
bool is_tracking_parameter(const QString &name)
{
    static const QStringList tracking{
            QStringLiteral("si"),           QStringLiteral("gclid"),
            QStringLiteral("index"),        QStringLiteral("fbclid"),
            QStringLiteral("feature"),      QStringLiteral("utm_term"),
            QStringLiteral("utm_medium"),   QStringLiteral("utm_source"),
            QStringLiteral("start_radio"),  QStringLiteral("utm_content"),
            QStringLiteral("utm_campaign"),
    };
    // Lower-casing the name makes the match case-insensitive: "UTM_Source" is dropped like
    // "utm_source".
    return tracking.contains(name.toLower());
}

// The dot keeps a mere suffix from matching: "music.youtube.com" is in "youtube.com",
// "notyoutube.com" is not. Both arguments must already be lower case.
bool host_in_domain(const QString &host, const QString &domain)
{
    return host == domain || host.endsWith(u'.' + domain);
}

QString youtube_key(const QString &video_id)
{
    return QStringLiteral("youtube:") + video_id;
}

// Form encoding as browsers send it: spaces as "+", everything but unreserved characters
// percent-encoded.
QString form_encode(const QString &text)
{
    // Spaces are left out of the percent-encoding so that they can become "+"; a literal plus is
    // "%2B" by then, so the two stay distinct.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral(" ")))
            .replace(u' ', u'+');
}

} // namespace

QString normalize_download_url(const QString &url)
{
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty())
        return {};

    // Without a scheme, QUrl would read "example.com/a" as a path.
    const bool has_scheme = trimmed.contains(QLatin1String("://"));
    const QUrl parsed(has_scheme ? trimmed : QStringLiteral("https://") + trimmed);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return trimmed.toLower();

    const QString scheme =
            parsed.scheme().isEmpty() ? QStringLiteral("https") : parsed.scheme().toLower();
    QString host = parsed.host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    if (host.startsWith(QLatin1String("m.")))
        host.remove(0, 2);

    const QString path = parsed.path(QUrl::FullyDecoded);
    const QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    const QUrlQuery query(parsed);

    if (host == youtube_short_host) {
        if (!segments.isEmpty())
            return youtube_key(segments.first());
    } else if (host_in_domain(host, youtube_domain) ||
               host_in_domain(host, youtube_nocookie_domain)) {
        if (segments.size() == 1 && segments.first() == u"watch") {
            // With "v" given twice the last one counts; an empty last value leaves the address to
            // the rebuilding below.
            const QStringList values =
                    query.allQueryItemValues(QStringLiteral("v"), QUrl::FullyDecoded);
            if (!values.isEmpty() && !values.last().isEmpty())
                return youtube_key(values.last());
        }
        static const QStringList id_paths{QStringLiteral("shorts"), QStringLiteral("embed"),
                                          QStringLiteral("live")};
        // SkipEmptyParts above would turn "/shorts//x" into an id; look at the raw segments.
        const QStringList raw = path.split(u'/');
        // The path starts with "/", so the first raw segment is empty: "/shorts/abc" splits into
        // "", "shorts", "abc".
        if (raw.size() >= 3 && id_paths.contains(raw.at(1)) && !raw.at(2).isEmpty())
            return youtube_key(raw.at(2));
    }

    QList<QPair<QString, QString>> kept;
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!is_tracking_parameter(name))
            kept.append({name, value});
    }
    // Pairs sort by name, then value, so "?b=2&a=1" and "?a=1&b=2" give the same key. Repeated
    // parameters are kept.
    std::sort(kept.begin(), kept.end());
    QStringList encoded;
    encoded.reserve(kept.size());
    for (const auto &[name, value] : std::as_const(kept))
        encoded.append(form_encode(name) + u'=' + form_encode(value));

    QString clean_path = parsed.path(QUrl::FullyEncoded);
    while (clean_path.endsWith(u'/'))
        clean_path.chop(1);
    // A port names another server: it stays.
    const QString port = parsed.port() >= 0 ? u':' + QString::number(parsed.port()) : QString();
    QString key = scheme + QStringLiteral("://") + host + port + clean_path;
    if (!encoded.isEmpty())
        key += u'?' + encoded.join(u'&');
    return key;
}
