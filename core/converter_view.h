#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the converter page shows and decides, worked out without widgets: its format tables, the
// quality entries for a format, the file records and their texts, and the toolbar's sizes.
namespace converter_view {

QStringList video_formats();    // "MP4" … "TS"
QStringList audio_formats();    // "MP3" … "WMA"
QStringList output_formats();   // the video formats, then the audio formats
QStringList input_extensions(); // ".mp4" … ".wma", lower case
// The filter of the Add Files dialog.
QString file_dialog_filter();

struct QualityChoice
{
    QStringList entries;
    QString selected;
};
QualityChoice qualities_for(const QString &format);

// One listed file.
struct FileRecord
{
    QString path;
    QString name;
    QString size;
    QString status;
};

// A record for a path: its name, its size as text ("Unknown" when unreadable) and "Ready", the
// last two in the user's language.
FileRecord make_record(const QString &path);
// The list's size style: bytes as "500.0 B", "1.5 KB" … "2.0 TB".
QString size_text(qint64 bytes);
// The form in which the folder scan's paths are compared: separators unified (and, on Windows,
// the letter case).
QString normalized_path(const QString &path);
// A name as one line for a label: line breaks and other control characters shown as blanks.
QString display_text(const QString &text);
// Outside text (an engine's error) cut to one line of at most max_chars characters.
QString one_line(const QString &text, int max_chars = 240);

// Appends the paths not yet listed. exact: compare as written (Add Files); otherwise in
// normalised form, repeats within paths skipped as well (Add Folder). Returns how many were
// added.
int append_new(QList<FileRecord> &records, const QStringList &paths, bool exact);

// The three toolbar buttons' look at a window width and font size.
struct ToolbarLook
{
    int font_px{14};
    int padding_vertical{5};
    int padding_horizontal{12};
    double growth{0}; // g, 0..1
    int min_height{40};
};
// window_width: last known width (1280 before the first resize); font_size: configured (11 when
// missing); button_font: the "button" entry of the font table (font size + 3 when missing).
ToolbarLook toolbar_look(int window_width, std::optional<int> font_size,
                         std::optional<int> button_font);
// A button's fixed width and height from its minimum width and its size hint.
int toolbar_button_width(const ToolbarLook &look, int minimum_width, int hint_width);
int toolbar_button_height(const ToolbarLook &look, int hint_height);

} // namespace converter_view
