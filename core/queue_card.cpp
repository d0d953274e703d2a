/*
 * Turns raw download values into what a queue card displays: texts, button flags and Qt style
 * sheets. The functions keep no state between calls, so they can be called in any order. One group
 * maps a status code or the information map to text and falls back when a value is missing or
 * unusable. The other builds style sheets: look() picks colours and opacities for a button type
 * and theme, iconFontSize() picks its size, and button_style() pours both into one template.
 */
#include "core/queue_card.h"

#include "core/downloader/download_status.h"
#include "core/shown_values.h"
#include "core/utils/file_utils.h"
#include "core/utils/text_utils.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace queue_card {

StatusFace status_face(int code)
{
    // Pause and cancel start out shown because most unfinished statuses want them, while
    // pause_enabled stays false until a case sets it. Waiting and fetching therefore show a pause
    // button that cannot be pressed.
    StatusFace face;
    face.pause = true;
    face.cancel = true;
    // Codes outside the known range fall to the default face.
    const bool known =
            code >= to_code(DownloadStatus::WAITING) && code <= to_code(DownloadStatus::ERROR);
    // The range is checked on the plain int before the cast, so a code outside it is never cast to
    // DownloadStatus.
    switch (known ? DownloadStatus(code) : DownloadStatus{}) {
    case DownloadStatus::WAITING:
        face.text = QCoreApplication::translate("QueueCard", "⏳ Waiting in queue");
        break;
    case DownloadStatus::FETCHING:
        face.text = QCoreApplication::translate("QueueCard", "🔍 Fetching video info");
        break;
    case DownloadStatus::DOWNLOADING:
        face.text = QCoreApplication::translate("QueueCard", "⬇️ Downloading");
        face.shows_transfer = true;
        face.pause_enabled = true;
        break;
    case DownloadStatus::CONVERTING:
        // A status code carries no format, so this face always names MP3. A caller that knows the
        // real format has to call converting_text() itself.
        face.text = converting_text(QStringLiteral("MP3"), true);
        face.shows_transfer = true;
        face.pause_enabled = true;
        break;
    case DownloadStatus::COMPLETED:
        // Assigning a whole new face, rather than only its text, resets every flag to its default.
        // That takes away the pause and cancel buttons set at the top; cancelled and error rely on
        // the same reset. Flags must be set after this line, or they are lost.
        face = {QCoreApplication::translate("QueueCard", "✅ Download complete")};
        face.open_folder = true;
        face.remove = true;
        break;
    case DownloadStatus::PAUSED:
        face.text = QCoreApplication::translate("QueueCard", "⏸️ Paused");
        face.pause_as_resume = true;
        face.pause_enabled = true;
        break;
    case DownloadStatus::CANCELLED:
        face = {QCoreApplication::translate("QueueCard", "❌ Cancelled")};
        face.retry = true;
        face.remove = true;
        break;
    case DownloadStatus::ERROR:
        face = {QCoreApplication::translate("QueueCard", "⚠️ Error occurred")};
        face.retry = true;
        face.remove = true;
        break;
    // Keeps the starting buttons, so a download with an unknown code can still be cancelled; the
    // number is put into the text.
    default:
        //: The status of a download whose status code is not known
        face.text = QCoreApplication::translate("QueueCard", "Unknown (%1)").arg(code);
        break;
    }
    return face;
}

QString display_title(const QVariantMap &info)
{
    // A missing key gives an invalid QVariant, and a stored null counts as no title too. An empty
    // string that is present is passed on as it is.
    const QVariant title = info.value(QStringLiteral("title"));
    const QString text = title.isValid() && !title.isNull()
                                 ? title.toString()
                                 : QCoreApplication::translate("QueueCard", "Unknown Video");
    return text_utils::shorten(text, 60, 57);
}

std::optional<QString> duration_text(const QVariant &duration)
{
    bool ok = false;
    const double value = duration.toDouble(&ok);
    // Beyond ±9e15 the cast would be undefined; no duration is that long.
    if (!ok || !std::isfinite(value) || value == 0.0 || std::fabs(value) > 9.0e15)
        return std::nullopt;
    // The cast drops the fraction after the zero test, so 0.5 passes that test and still gives
    // "0:00".
    const qint64 seconds = qint64(value);
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> file_size(const QVariantMap &info)
{
    // The order matters: the exact size wins, and the approximate one is used when the first is
    // absent, not a number, zero or negative.
    for (const QString &key : {QStringLiteral("filesize"), QStringLiteral("filesize_approx")}) {
        const QVariant value = info.value(key);
        bool ok = false;
        const double number = value.toDouble(&ok);
        // The upper bound keeps the cast defined and lies below 2^53, so a whole number of bytes
        // is held exactly by the double.
        if (ok && std::isfinite(number) && number > 0 && number < 9.0e15)
            return qint64(number);
    }
    return std::nullopt;
}

QString size_text(qint64 bytes)
{
    // In the window's language's way of writing numbers ("1,5 KB" in German).
    return shown::size_text(format_size(bytes, size_styles::card));
}

QString format_line(const QString &format, const QString &quality, bool convert_to_mp3)
{
    // Tested before convert_to_mp3, so an MP3 download with conversion on reads "MP3 • 320kbps"
    // and not "MP3 → MP3". The comparison is case-sensitive.
    if (format == u"MP3")
        return QStringLiteral("MP3 • ") + quality;
    if (convert_to_mp3)
        return format + QStringLiteral(" → MP3 • ") + quality;
    return format + QStringLiteral(" • ") + quality;
}

QString converting_text(const QString &format, bool convert_to_mp3)
{
    // The conversion flag outranks the format, and a format of nothing but spaces counts as
    // unknown. With the flag off, " m4a " becomes "M4A".
    const QString made = convert_to_mp3 || format.trimmed().isEmpty() ? QStringLiteral("MP3")
                                                                      : format.trimmed().toUpper();
    //: %1: the format made, as "MP3"
    return QCoreApplication::translate("QueueCard", "🔄 Converting to %1").arg(made);
}

QString speed_colour(double bytes_per_second, bool dark)
{
    // Both limits are exclusive: exactly 1048576 is amber and exactly 102400 is red. The tests
    // must run from the higher limit down, or fast downloads would stop at amber.
    if (bytes_per_second > 1048576.0)
        return dark ? QStringLiteral("#4ade80") : QStringLiteral("#1e864a");
    if (bytes_per_second > 102400.0)
        return dark ? QStringLiteral("#fbbf24") : QStringLiteral("#a36708");
    return dark ? QStringLiteral("#fa9191") : QStringLiteral("#df2e1b");
}

QString button_type_name(ButtonType type)
{
    switch (type) {
    case ButtonType::Primary:
        return QStringLiteral("primary");
    case ButtonType::Danger:
        return QStringLiteral("danger");
    case ButtonType::Success:
        return QStringLiteral("success");
    case ButtonType::Warning:
        return QStringLiteral("warning");
    case ButtonType::Neutral:
        return QStringLiteral("neutral");
    }
    // Reached only by a value that is no enumerator; it gets the neutral name, just as look()
    // gives it the neutral colours.
    return QStringLiteral("neutral");
}

namespace {

// A colour without opacity, so that one accent can serve border, background and states at
// different strengths. at(0.44) on 34, 197, 94 gives "rgba(34, 197, 94, 0.44)"; arg() writes the
// decimal point whatever the language, as a style sheet needs.
struct Rgb
{
    int r, g, b;
    QString at(double opacity) const
    {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(r).arg(g).arg(b).arg(opacity);
    }
};

// Filled by position in look(), so the order of the fields is part of the contract: swapping two
// of the doubles would still build and only change the look. border to pressed,
// disabled_background and disabled_border are opacities of accent; disabled_text is the opacity of
// disabled_text_rgb.
struct ButtonLook
{
    Rgb accent;
    double border, normal, hover, pressed;
    QString text, hover_text;
    Rgb disabled_text_rgb;
    double disabled_background, disabled_text, disabled_border;
};

ButtonLook look(ButtonType type, bool dark)
{
    const Rgb green{34, 197, 94};
    const Rgb lightGreen{74, 222, 128};
    const Rgb blue{44, 90, 160};
    const Rgb red{231, 76, 60};
    const Rgb orange{243, 156, 18};
    const Rgb successLight{39, 174, 96};
    // Danger and Warning look the same in both themes. The other three turn green in the dark
    // theme and in the light one are blue, or a darker green for Success.
    switch (type) {
    case ButtonType::Primary:
        return dark ? ButtonLook{green,
                                 0.44,
                                 0.13,
                                 0.25,
                                 0.36,
                                 QStringLiteral("#22c55e"),
                                 QStringLiteral("#4ade80"),
                                 lightGreen,
                                 0.08,
                                 0.74,
                                 0.24}
                    : ButtonLook{blue,
                                 0.38,
                                 0.12,
                                 0.24,
                                 0.34,
                                 QStringLiteral("#2c5aa0"),
                                 QStringLiteral("#1e40af"),
                                 blue,
                                 0.07,
                                 0.72,
                                 0.22};
    case ButtonType::Danger:
        return {red, 0.40, 0.12, 0.24, 0.36, QStringLiteral("#e05a4e"), QStringLiteral("#ff6b5f"),
                red, 0.08, 0.68, 0.22};
    case ButtonType::Success:
        return dark ? ButtonLook{green,
                                 0.44,
                                 0.13,
                                 0.25,
                                 0.36,
                                 QStringLiteral("#22c55e"),
                                 QStringLiteral("#4ade80"),
                                 lightGreen,
                                 0.08,
                                 0.72,
                                 0.24}
                    : ButtonLook{successLight,
                                 0.38,
                                 0.12,
                                 0.24,
                                 0.36,
                                 QStringLiteral("#27ae60"),
                                 QStringLiteral("#1f9d55"),
                                 successLight,
                                 0.08,
                                 0.72,
                                 0.22};
    case ButtonType::Warning:
        return {orange,
                0.40,
                0.12,
                0.24,
                0.36,
                QStringLiteral("#e08e0b"),
                QStringLiteral("#f39c12"),
                orange,
                0.08,
                0.72,
                0.24};
    case ButtonType::Neutral:
        return dark ? ButtonLook{green,
                                 0.60,
                                 0.12,
                                 0.22,
                                 0.32,
                                 QStringLiteral("#4ade80"),
                                 QStringLiteral("#86efac"),
                                 lightGreen,
                                 0.08,
                                 0.82,
                                 0.28}
                    : ButtonLook{blue,
                                 0.50,
                                 0.08,
                                 0.18,
                                 0.28,
                                 QStringLiteral("#2c5aa0"),
                                 QStringLiteral("#1d4ed8"),
                                 blue,
                                 0.07,
                                 0.80,
                                 0.28};
    }
    // Recurses at most once, because the Neutral case above always returns.
    return look(ButtonType::Neutral, dark);
}

// Each cap equals the largest base that button_style() passes, 18, plus the type's own increment,
// as in 18 + 6 = 24 for Neutral. Raising the clamp there without raising the caps would flatten
// the sizes.
int iconFontSize(ButtonType type, int base)
{
    switch (type) {
    case ButtonType::Neutral:
        return std::min(base + 6, 24);
    case ButtonType::Danger:
        return std::min(base + 2, 20);
    case ButtonType::Warning:
        return std::min(base + 3, 21);
    case ButtonType::Primary:
    case ButtonType::Success:
        return std::min(base + 1, 19);
    }
    return base;
}

} // namespace

QString button_style(ButtonType type, bool dark, int base_font_size, const QString &selector)
{
    const ButtonLook l = look(type, dark);
    // The base is clamped before the increment is added: a base of 30 counts as 18, and a Danger
    // button gets 20px.
    const int size = iconFontSize(type, std::clamp(base_font_size, 12, 18));
    // The arg() calls must keep this order, as each fills the lowest markers left: the size takes
    // %1, the eight strings %2 to %9, and the last pair %10 and %11. The selector comes last, so a
    // percent sign in it is not taken for a marker. Qt reads %11 as one marker, not as %1 followed
    // by a 1.
    return QStringLiteral("%11 { font-size: %1px; font-weight: 900; border: 1px solid %2;"
                          " border-radius: 10px; padding: 0px; background: %3; color: %4; }"
                          " %11:hover { background: %5; color: %6; border-color: %6; }"
                          " %11:pressed { background: %7; }"
                          " %11:disabled { background: %8; color: %9; border-color: %10; }")
            .arg(size)
            .arg(l.accent.at(l.border), l.accent.at(l.normal), l.text, l.accent.at(l.hover),
                 l.hover_text, l.accent.at(l.pressed), l.accent.at(l.disabled_background),
                 l.disabled_text_rgb.at(l.disabled_text))
            .arg(l.accent.at(l.disabled_border), selector);
}

TextStyle text_style(Text text, bool dark, int card_size, int tiny_size)
{
    // Every text but the title shares this size, held to 9 to 14 pixels; the title follows
    // card_size within 12 to 18.
    const int small = std::clamp(tiny_size, 9, 14);
    switch (text) {
    case Text::Title:
        return {dark ? QStringLiteral("#f8fafc") : QStringLiteral("#1e3a8a"),
                std::clamp(card_size, 12, 18), 900};
    case Text::Status:
        return {dark ? QStringLiteral("#cbd5e1") : QStringLiteral("#64748b"), small, 800};
    case Text::Detail:
        return {dark ? QStringLiteral("#cbd5e1") : QStringLiteral("#6b7778"), small, 800};
    case Text::Speed:
        return {dark ? QStringLiteral("#4ade80") : QStringLiteral("#1e864a"), small, 900};
    case Text::TimeLeft:
        return {dark ? QStringLiteral("#ca98fc") : QStringLiteral("#8e44ad"), small, 900};
    case Text::Size:
        return {dark ? QStringLiteral("#fbbf24") : QStringLiteral("#6b7778"), small, 900};
    }
    // For a value that is no enumerator: an empty colour with size and weight 0.
    return {};
}

QString completed_progress_style()
{
    // The border and the track are the fill colour #27ae60 (39, 174, 96) at lower opacity. The
    // chunk's radius is one pixel less than the bar's, which leaves room for the 1px border.
    return QStringLiteral("QProgressBar { border: 1px solid rgba(39, 174, 96, 0.55);"
                          " border-radius: 10px; background: rgba(39, 174, 96, 0.16);"
                          " text-align: center; font-weight: 800; color: %1; }"
                          " QProgressBar::chunk { background: %2; border-radius: 9px; }")
            .arg(QLatin1String(kCompletedBarText), QLatin1String(kCompletedBarFill));
}

QString progress_style(const QString &selector)
{
    // y1 equals y2, so the gradient runs purely left to right. Its last stop is the same green as
    // kCompletedBarFill, and the two have to be changed together to keep matching.
    return QStringLiteral("%1 { border-radius: 10px; text-align: center; font-weight: 800; }"
                          " %1::chunk { border-radius: 9px; background:"
                          " qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2c5aa0,"
                          " stop:0.5 #3498db, stop:1 #27ae60); }\n")
            .arg(selector);
}

} // namespace queue_card
