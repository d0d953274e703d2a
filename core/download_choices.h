#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The formats and qualities of a download, in one table each: what the Add URL page and the
// settings page offer, what a download's settings accept, and what the download worker makes
// of them. Every list below is read from these two tables.
namespace download_choices {

enum class Kind { Video, Audio };

struct FormatRow
{
    QString word; // "MP4", as stored in the settings and a download's configuration
    Kind kind;
    bool offered; // shown in the format choices; the others are only accepted
};

struct QualityRow
{
    QString text; // "1080p", "320kbps"
    Kind kind;
    bool offered;
    bool before_format_chosen; // offered while no format has been chosen yet
};

// In the order shown; within a kind, in the order of the validation messages.
const QList<FormatRow> &format_table();
const QList<QualityRow> &quality_table();

// "MP4 (Video)" … "OPUS (Audio)", in the order offered; the first is the default. In English
// always: the format choice shows shown_format_entry() and keeps the word as its data.
QStringList format_entries();
// The first word of an entry: "MP4 (Video)" gives "MP4".
QString format_word(const QString &entry);
// How the format choice shows a format word, in the window's language: "MP4 (Video)" in English.
QString shown_format_entry(const QString &word);
// Bit rates for audio formats, heights for video formats; the first entry is selected.
QStringList quality_entries(const QString &format_word);
// The qualities offered before any format was chosen.
QStringList initial_quality_entries();

// The words of the formats offered: "MP4" … "OPUS".
QStringList offered_formats();
// Every quality offered, the video heights first, then the audio bit rates.
QStringList offered_qualities();
// One of the offered audio formats ("MP3", "M4A", "WAV", "FLAC", "OPUS"); exact upper case.
bool is_offered_audio_format(const QString &word);
// What a download's settings accept, offered or not: MP4, MKV, WEBM, Best for video; MP3 …
// OPUS, Audio, Audio Only for audio.
const QStringList &accepted_formats(Kind kind);
// 2160p … 360p and best; 320kbps … 96kbps.
const QStringList &accepted_qualities(Kind kind);
// The heights of the offered video qualities, highest first: "2160" … "360".
const QStringList &video_heights();

} // namespace download_choices
