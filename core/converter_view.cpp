/*
 * Works out the converter page's texts, choices and sizes as plain functions that keep no state.
 * Paths chosen by the user go through append_new(), which drops those already listed and makes a
 * FileRecord of each new one. The format lists feed both the output choice and qualities_for(),
 * and toolbar_look() yields the values from which the two button functions derive a fixed size.
 */
#include "core/converter_view.h"

#include "core/shown_values.h"
#include "core/utils/file_utils.h"
#include "core/window_layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace converter_view {

QStringList video_formats()
{
    return {QStringLiteral("MP4"), QStringLiteral("MKV"),  QStringLiteral("MOV"),
            QStringLiteral("AVI"), QStringLiteral("WEBM"), QStringLiteral("FLV"),
            QStringLiteral("WMV"), QStringLiteral("MPEG"), QStringLiteral("TS")};
}

QStringList audio_formats()
{
    return {QStringLiteral("MP3"),  QStringLiteral("WAV"),  QStringLiteral("AAC"),
            QStringLiteral("M4A"),  QStringLiteral("FLAC"), QStringLiteral("OGG"),
            QStringLiteral("OPUS"), QStringLiteral("WMA")};
}

QStringList output_formats()
{
    return video_formats() + audio_formats();
}

// Accepts more than the output formats, such as .mpg and .m4v. The dots and lower case matter to
// code that compares the ends of file names.
QStringList input_extensions()
{
    return {QStringLiteral(".mp4"),  QStringLiteral(".mkv"),  QStringLiteral(".mov"),
            QStringLiteral(".avi"),  QStringLiteral(".webm"), QStringLiteral(".flv"),
            QStringLiteral(".wmv"),  QStringLiteral(".mpeg"), QStringLiteral(".mpg"),
            QStringLiteral(".ts"),   QStringLiteral(".m4v"),  QStringLiteral(".mp3"),
            QStringLiteral(".wav"),  QStringLiteral(".aac"),  QStringLiteral(".m4a"),
            QStringLiteral(".flac"), QStringLiteral(".ogg"),  QStringLiteral(".opus"),
            QStringLiteral(".wma")};
}

QString file_dialog_filter()
{
    QStringList patterns;
    for (const QString &extension : input_extensions())
        patterns << u'*' + extension;
    //: The file types of the Add Files dialog; %1 lists the patterns, ";;" separates the entries
    return QCoreApplication::translate("ConverterView", "Supported Media Files (%1);;All Files (*)")
            .arg(patterns.join(u' '));
}

// A format that is not in video_formats() gets the audio rates, and the comparison minds case, so
// pass the words as the tables spell them. The selected text must be one of the entries.
QualityChoice qualities_for(const QString &format)
{
    if (video_formats().contains(format))
        return {{QStringLiteral("2160p"), QStringLiteral("1440p"), QStringLiteral("1080p"),
                 QStringLiteral("720p"), QStringLiteral("480p"), QStringLiteral("360p")},
                QStringLiteral("1080p")};
    return {{QStringLiteral("320kbps"), QStringLiteral("256kbps"), QStringLiteral("192kbps"),
             QStringLiteral("128kbps"), QStringLiteral("96kbps")},
            QStringLiteral("320kbps")};
}

QString size_text(qint64 bytes)
{
    // In the window's language's way of writing numbers ("1,5 KB" in German).
    return shown::size_text(format_size(bytes, size_styles::converter));
}

FileRecord make_record(const QString &path)
{
    // A folder or a missing path still gets a record, with "Unknown" as its size. Size and status
    // are stored as translated text, so code should not compare them with the English words.
    const QFileInfo info(path);
    const bool readable = info.exists() && info.isFile();
    return {path, info.fileName(),
            //: A listed file's size when it cannot be read
            readable ? size_text(info.size())
                     : QCoreApplication::translate("ConverterView", "Unknown"),
            //: A listed file's status before it is converted
            QCoreApplication::translate("ConverterView", "Ready")};
}

QString normalized_path(const QString &path)
{
    // Works on the text alone: "a//b/../c" becomes "a/c" without a look at the disk, so links are
    // not resolved. It serves as a key for comparing; the records keep the path as given.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
#ifdef Q_OS_WIN
    return clean.toLower();
#else
    return clean;
#endif
}

QString display_text(const QString &text)
{
    QString shown = text;
    for (QChar &c : shown) {
        // The line and paragraph separators have Unicode categories of their own, outside
        // Other_Control, and need naming. Each character is replaced by one blank, so the length
        // stays the same.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return shown;
}

QString one_line(const QString &text, int max_chars)
{
    QString line = display_text(text).simplified();
    // The ellipsis counts towards the limit: at 240, a text of 241 characters keeps 239 and gains
    // the ellipsis. max_chars must be at least 1.
    if (line.size() > max_chars)
        line = line.left(max_chars - 1) + QChar(0x2026);
    return line;
}

int append_new(QList<FileRecord> &records, const QStringList &paths, bool exact)
{
    QSet<QString> known;
    for (const FileRecord &record : std::as_const(records))
        known.insert(exact ? record.path : normalized_path(record.path));
    int added = 0;
    for (const QString &path : paths) {
        const QString key = exact ? path : normalized_path(path);
        if (path.isEmpty() || known.contains(key))
            continue;
        // Adding the key at once skips repeats within paths in both modes. With exact set,
        // "/a/./b.mp4" and "/a/b.mp4" are still two files; without it the second is dropped.
        known.insert(key);
        records.append(make_record(path));
        ++added;
    }
    return added;
}

ToolbarLook toolbar_look(int window_width, std::optional<int> font_size,
                         std::optional<int> button_font)
{
    ToolbarLook look;
    // Growth is 0 up to a width of 1280, 0.5 at 1600 and 1 from 1920 on.
    const double g = std::clamp((double(window_width) - 1280.0) / 640.0, 0.0, 1.0);
    const int f = std::clamp(font_size.value_or(11), 10, 22);
    const int b = button_font.value_or(f + 3);
    // In a narrow window the font is held to 18 at most, and it reaches b + 2 at full growth. The
    // default size 11 gives b = 14, so 14 grows to 16; size 22 gives b = 25, so 18 grows to 27.
    const int m = std::min(b, 18);
    look.growth = g;
    look.font_px = m + round_half_even((b - m + 2) * g);
    look.padding_vertical = round_half_even(5 + 2 * g);
    look.padding_horizontal = round_half_even(12 + 8 * g);
    // Runs from 40 at b = 14 to 48 at b = 25; the inner max keeps smaller fonts at 40.
    look.min_height = std::clamp(round_half_even(40 + std::max(0, b - 14) * 8.0 / 11.0), 40, 48);
    return look;
}

int toolbar_button_width(const ToolbarLook &look, int minimum_width, int hint_width)
{
    // The hint gets 4 extra, then up to a quarter is added with growth: a minimum of 100 and a
    // hint of 116 give 120, and 150 at full growth.
    const int w = std::max(minimum_width, hint_width + 4);
    return w + round_half_even(w * 0.25 * look.growth);
}

int toolbar_button_height(const ToolbarLook &look, int hint_height)
{
    const int h = std::max(hint_height, look.min_height);
    return h + round_half_even(8 * look.growth);
}

} // namespace converter_view
