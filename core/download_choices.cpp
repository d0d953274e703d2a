#include "core/download_choices.h"

namespace download_choices {

QStringList format_entries()
{
    return {QStringLiteral("MP4 (Video)"),  QStringLiteral("MKV (Video)"),
            QStringLiteral("WEBM (Video)"), QStringLiteral("MP3 (Audio)"),
            QStringLiteral("M4A (Audio)"),  QStringLiteral("WAV (Audio)"),
            QStringLiteral("FLAC (Audio)"), QStringLiteral("OPUS (Audio)")};
}

QString format_word(const QString &entry)
{
    return entry.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QStringList quality_entries(const QString &format_word)
{
    static const QStringList audio{QStringLiteral("M4A"), QStringLiteral("MP3"),
                                   QStringLiteral("WAV"), QStringLiteral("FLAC"),
                                   QStringLiteral("OPUS")};
    if (audio.contains(format_word))
        return {QStringLiteral("320kbps"), QStringLiteral("256kbps"), QStringLiteral("192kbps"),
                QStringLiteral("128kbps")};
    return {QStringLiteral("2160p"), QStringLiteral("1440p"), QStringLiteral("1080p"),
            QStringLiteral("720p"),  QStringLiteral("480p"),  QStringLiteral("360p")};
}

QStringList initial_quality_entries()
{
    return {QStringLiteral("1080p"), QStringLiteral("720p"), QStringLiteral("480p"),
            QStringLiteral("360p")};
}

} // namespace download_choices
