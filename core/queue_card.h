#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What a queue card shows, as plain rules: the widget applies them, tests check them without a
// display.
namespace queue_card {

// The status text and which action buttons a status shows. The move buttons do not depend on
// the status (only the position does).
struct StatusFace
{
    QString text;
    bool pause{false};
    bool pause_as_resume{false}; // the pause button reads "▶" / "Resume Download"
    bool pause_enabled{false};   // only a running or paused download can be paused or resumed
    bool cancel{false};
    bool open_folder{false};
    bool retry{false};
    bool remove{false};
    bool shows_transfer{false}; // speed, time left and size
};
StatusFace status_face(int code);

// "title" of the information, at most 60 characters (57 and "..." when longer);
// "Unknown Video" when there is none.
QString display_title(const QVariantMap &info);
// "{minutes}:{seconds:02}" of a non-zero "duration" (fraction dropped); nullopt leaves the label.
std::optional<QString> duration_text(const QVariant &duration);
// The first of "filesize" and "filesize_approx" that is set.
std::optional<qint64> file_size(const QVariantMap &info);
// The card's size style: "{n} B", "{n/1024:.1f} KB" below 1 MiB, "{n/1048576:.1f} MB" above.
QString size_text(qint64 bytes);
// "MP3 • 320kbps", "MP4 → MP3 • 720p", "MKV • 1080p".
QString format_line(const QString &format, const QString &quality, bool convert_to_mp3);
// The converting status for what is made: "🔄 Converting to M4A"; MP3 when the download is
// converted to MP3 or its format is not known.
QString converting_text(const QString &format, bool convert_to_mp3);

// Speed colours: green above 1 MiB/s, amber above 100 KiB/s, red below; each readable (4.5:1) on
// the card.
QString speed_colour(double bytes_per_second, bool dark);

enum class ButtonType { Primary, Danger, Success, Warning, Neutral };
QString button_type_name(ButtonType type);
// The style sheet of one action button; base_font_size is the "button" size of the font table.
// selector: the buttons the rules apply to (one button's own sheet: "QToolButton").
QString button_style(ButtonType type, bool dark, int base_font_size,
                     const QString &selector = QStringLiteral("QToolButton"));

struct TextStyle
{
    QString colour;
    int pixel_size;
    int weight;
};
enum class Text { Title, Status, Detail, Speed, TimeLeft, Size };
TextStyle text_style(Text text, bool dark, int card_size, int tiny_size);

// A finished bar's fill, and the text drawn over it ("✅ Complete"), dark enough to read on it in
// both themes.
inline constexpr char kCompletedBarFill[] = "#27ae60";
inline constexpr char kCompletedBarText[] = "#052e16";
// The progress bar's look once the download is complete.
QString completed_progress_style();
// The progress bar's look while it runs, for the bars the selector picks ("QProgressBar" for a
// bar's own style sheet, "QProgressBar#name" in a style sheet set above it).
QString progress_style(const QString &selector = QStringLiteral("QProgressBar"));

} // namespace queue_card
