/*
 * Keeps the formats and qualities a download can have in two tables and derives the lists used
 * elsewhere from them. Each row says what kind it is and whether it is offered as a choice; the
 * accepted lists also take rows that are not offered. format_entries() builds the choices,
 * format_word() gets the format back out of one, and quality_entries() uses that word to pick the
 * qualities. Lists keep the order of the table rows.
 */
#include "core/download_choices.h"

#include <QCoreApplication>

#include <algorithm>

namespace download_choices {

namespace {

// take is a plain function pointer, so the filters passed in can be lambdas only as long as they
// capture nothing.
QStringList formatWords(bool (*take)(const FormatRow &))
{
    QStringList words;
    for (const FormatRow &row : format_table()) {
        if (take(row))
            words << row.word;
    }
    return words;
}

QStringList qualityTexts(bool (*take)(const QualityRow &))
{
    QStringList texts;
    for (const QualityRow &row : quality_table()) {
        if (take(row))
            texts << row.text;
    }
    return texts;
}

} // namespace

// Built at the first call and constant from then on, so the returned reference stays valid. Words
// such as "Best" and "Audio Only" are not offered but still count as accepted formats.
const QList<FormatRow> &format_table()
{
    static const QList<FormatRow> table{
            {QStringLiteral("MP4"), Kind::Video, true},
            {QStringLiteral("MKV"), Kind::Video, true},
            {QStringLiteral("WEBM"), Kind::Video, true},
            {QStringLiteral("Best"), Kind::Video, false},
            {QStringLiteral("MP3"), Kind::Audio, true},
            {QStringLiteral("M4A"), Kind::Audio, true},
            {QStringLiteral("WAV"), Kind::Audio, true},
            {QStringLiteral("FLAC"), Kind::Audio, true},
            {QStringLiteral("OPUS"), Kind::Audio, true},
            {QStringLiteral("Audio"), Kind::Audio, false},
            {QStringLiteral("Audio Only"), Kind::Audio, false},
    };
    return table;
}

// A row with both flags false, such as "best" or "96kbps", appears in no list of choices and is
// found only through accepted_qualities().
const QList<QualityRow> &quality_table()
{
    static const QList<QualityRow> table{
            {QStringLiteral("2160p"), Kind::Video, true, false},
            {QStringLiteral("1440p"), Kind::Video, true, false},
            {QStringLiteral("1080p"), Kind::Video, true, true},
            {QStringLiteral("720p"), Kind::Video, true, true},
            {QStringLiteral("480p"), Kind::Video, true, true},
            {QStringLiteral("360p"), Kind::Video, true, true},
            {QStringLiteral("best"), Kind::Video, false, false},
            {QStringLiteral("320kbps"), Kind::Audio, true, false},
            {QStringLiteral("256kbps"), Kind::Audio, true, false},
            {QStringLiteral("192kbps"), Kind::Audio, true, false},
            {QStringLiteral("128kbps"), Kind::Audio, true, false},
            {QStringLiteral("96kbps"), Kind::Audio, false, false},
    };
    return table;
}

QStringList format_entries()
{
    QStringList entries;
    for (const FormatRow &row : format_table()) {
        if (row.offered)
            entries << row.word + (row.kind == Kind::Video ? QStringLiteral(" (Video)")
                                                           : QStringLiteral(" (Audio)"));
    }
    return entries;
}

// Takes the first word after trimming: "MP4 (Video)" gives "MP4", and empty text gives an empty
// word. It relies on the format standing first, as format_entries() writes it. "Audio Only" comes
// back as "Audio", which is a row of its own.
QString format_word(const QString &entry)
{
    return entry.trimmed().section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QString shown_format_entry(const QString &word)
{
    const QList<FormatRow> &table = format_table();
    // Looks at all audio rows, offered or not, unlike is_offered_audio_format(), so "Audio" is
    // labelled as audio. A word that is not in the table is labelled as video.
    const bool audio = std::any_of(table.cbegin(), table.cend(), [&word](const FormatRow &row) {
        return row.kind == Kind::Audio && row.word == word;
    });
    //: A choice of the download format; %1 is a format such as MP4 or MP3.
    return audio ? QCoreApplication::translate("DownloadChoices", "%1 (Audio)").arg(word)
                 //: A choice of the download format; %1 is a format such as MP4 or MP3.
                 : QCoreApplication::translate("DownloadChoices", "%1 (Video)").arg(word);
}

QStringList quality_entries(const QString &format_word)
{
    // Only an offered audio format leads to the audio rates. Other words, including "Audio" and
    // ones the table does not know, get the video sizes.
    if (is_offered_audio_format(format_word))
        return qualityTexts(
                [](const QualityRow &row) { return row.offered && row.kind == Kind::Audio; });
    return qualityTexts(
            [](const QualityRow &row) { return row.offered && row.kind == Kind::Video; });
}

QStringList initial_quality_entries()
{
    // Without a format there is no kind to filter by, so the row's own flag alone decides.
    return qualityTexts([](const QualityRow &row) { return row.before_format_chosen; });
}

QStringList offered_formats()
{
    return formatWords([](const FormatRow &row) { return row.offered; });
}

QStringList offered_qualities()
{
    // MP4 and MP3 stand for their kinds here. MP3 must remain an offered audio row, or the video
    // sizes would be listed twice.
    return quality_entries(QStringLiteral("MP4")) + quality_entries(QStringLiteral("MP3"));
}

bool is_offered_audio_format(const QString &word)
{
    const QList<FormatRow> &table = format_table();
    return std::any_of(table.cbegin(), table.cend(), [&word](const FormatRow &row) {
        return row.offered && row.kind == Kind::Audio && row.word == word;
    });
}

const QStringList &accepted_formats(Kind kind)
{
    // Both lists are made at the first call, whichever kind is asked for, and are kept, so callers
    // may hold on to the reference.
    static const QStringList video =
            formatWords([](const FormatRow &row) { return row.kind == Kind::Video; });
    static const QStringList audio =
            formatWords([](const FormatRow &row) { return row.kind == Kind::Audio; });
    return kind == Kind::Video ? video : audio;
}

const QStringList &accepted_qualities(Kind kind)
{
    static const QStringList video =
            qualityTexts([](const QualityRow &row) { return row.kind == Kind::Video; });
    static const QStringList audio =
            qualityTexts([](const QualityRow &row) { return row.kind == Kind::Audio; });
    return kind == Kind::Video ? video : audio;
}

const QStringList &video_heights()
{
    static const QStringList heights = [] {
        QStringList list;
        // chopped(1) removes exactly one character, so each offered video quality must be a number
        // followed by a single letter. "best" would come out as "bes", but it is not offered and
        // does not get here.
        for (const QString &quality : quality_entries(QStringLiteral("MP4")))
            list << quality.chopped(1); // "1080p" -> "1080"
        return list;
    }();
    return heights;
}

} // namespace download_choices
