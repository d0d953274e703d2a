#include "core/url_services.h"

#include <algorithm>

namespace {

enum Use : unsigned { Download = 1, Batch = 2, Quick = 4 };

ServicePiece row(const char *service, const char *piece, unsigned uses)
{
    return ServicePiece{QString::fromLatin1(service), QString::fromLatin1(piece),
                        (uses & Download) != 0, (uses & Batch) != 0, (uses & Quick) != 0};
}

bool startsWithWebScheme(const QString &lowered)
{
    return lowered.startsWith(QLatin1String("http://")) ||
           lowered.startsWith(QLatin1String("https://"));
}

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
    return startsWithWebScheme(lowered) && containsPiece(lowered, &ServicePiece::download);
}

bool is_batch_service_url(const QString &url)
{
    if (url.size() < 10)
        return false;
    const QString lowered = url.trimmed().toLower();
    return startsWithWebScheme(lowered) && lowered.contains(u'.') && !lowered.contains(u' ') &&
           containsPiece(lowered, &ServicePiece::batch);
}

bool is_quick_service_url(const QString &url)
{
    if (url.size() < 10)
        return false;
    const QString lowered = url.trimmed().toLower();
    return startsWithWebScheme(lowered) && containsPiece(lowered, &ServicePiece::quick);
}
