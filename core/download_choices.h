#pragma once

#include <QString>
#include <QStringList>

// The download choices the Add URL page offers: formats as shown, the format word a download
// uses, and the qualities each format offers.
namespace download_choices {

// "MP4 (Video)" … "OPUS (Audio)", in the order offered; the first is the default.
QStringList format_entries();
// The first word of an entry: "MP4 (Video)" gives "MP4".
QString format_word(const QString &entry);
// Bit rates for audio formats, heights for video formats; the first entry is selected.
QStringList quality_entries(const QString &format_word);
// The qualities offered before any format was chosen.
QStringList initial_quality_entries();

} // namespace download_choices
