/*
 * Builds one card of the download queue and keeps it up to date: thumbnail, title, status,
 * progress, transfer figures and buttons. The constructor creates the child widgets once; the
 * update and set methods then change only their texts, images, visibility, enabled state and
 * styles. What a status shows, and which colours and text styles apply, is asked of queue_card.
 * Clicks leave the card as signals carrying the video id, so the card acts on no download itself.
 * Fonts and theme name are kept in members, from which every restyling starts.
 */
#include "gui/download_item_widget.h"

#include "core/queue_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using queue_card::ButtonType;

namespace {

// Dynamic property holding a button's ButtonType as an int. makeButton() writes it and
// refresh_queue_action_button_style() reads it back, so a restyle needs no separate table of which
// button has which type.
const char kButtonType[] = "queue_button_type";

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Titles, uploaders and engine texts come from outside: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Each arg() call fills the lowest-numbered marker still left, so the calls must stay in the order
// colour, size, weight. The size is in pixels.
QString labelStyle(const queue_card::TextStyle &style)
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
            .arg(style.colour)
            .arg(style.pixel_size)
            .arg(style.weight);
}

// A label whose text changes several times a second takes the size of the widest text it shows:
// at a fixed size a new text only repaints it, where a label free to resize would lay out its
// card and, through the card, every card of the queue list.
void fixToWidestText(QLabel *label, const QString &widest)
{
    // The style sheet's font reaches the label only when it is polished; measured earlier, the
    // size hint could belong to another font. The swap to the widest text and back happens within
    // one call, so the sample is not painted.
    label->ensurePolished();
    const QString text = label->text();
    label->setText(widest);
    const QSize size = label->sizeHint();
    label->setText(text);
    label->setFixedSize(size);
}

// Samples for measuring only. The label keeps the sample's size whatever it shows later, so a text
// wider than this, for instance with five digits before the point, would be cut off. Lengthen the
// sample if the format grows.
const QString kWidestSpeed = QStringLiteral("⚡ 8888.8 MB/s");
const QString kWidestEta = QStringLiteral("⏱️ 888h 88m");

} // namespace

// The widgets made here have the card or one of its children as parent, so Qt deletes them with
// the card. The styling call must stay last, because it uses the labels and all seven buttons.
DownloadItemWidget::DownloadItemWidget(const QString &video_id, QWidget *parent,
                                       const QMap<QString, int> &ui_fonts,
                                       const QString &theme_name)
    : QFrame(parent)
    , m_videoId(video_id)
    , m_fonts(ui_fonts)
    , m_theme(theme_name)
{
    setObjectName(QStringLiteral("download_item_widget"));
    setProperty("class", QStringLiteral("content-card"));
    // The left column needs 68 for the thumbnail, 4 of spacing, 20 for the position badge and 24
    // of margins: 116 pixels, which fits the minimum of 120.
    setMinimumHeight(120);
    setMaximumHeight(140);
    setAccessibleName(QStringLiteral("Download %1").arg(video_id));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 12, 15, 12);
    row->setSpacing(12);

    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    m_thumbnail = new QLabel(this);
    m_thumbnail->setFixedSize(120, 68);
    m_thumbnail->setAlignment(Qt::AlignCenter);
    m_thumbnail->setStyleSheet(
            QStringLiteral("background: rgba(127, 140, 141, 0.15); border-radius: 8px;"));
    m_thumbnail->setAccessibleName(QStringLiteral("Thumbnail"));
    m_position = new QLabel(QStringLiteral("1"), this);
    // A side of 20 with a corner radius of 10 draws the badge as a circle; change both together.
    m_position->setFixedSize(20, 20);
    m_position->setAlignment(Qt::AlignCenter);
    m_position->setStyleSheet(QStringLiteral("color: white; background: #2c5aa0; font-weight: bold;"
                                             " font-size: 10px; border-radius: 10px;"));
    m_position->setAccessibleName(QStringLiteral("Queue position"));
    left->addWidget(m_thumbnail);
    left->addWidget(m_position, 0, Qt::AlignLeft);
    left->addStretch(1);
    row->addLayout(left);

    auto *main = new QVBoxLayout;
    main->setSpacing(6);
    auto *titleRow = new QHBoxLayout;
    m_title = plainLabel(QStringLiteral("Loading..."), this);
    m_title->setWordWrap(true);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_duration = plainLabel(QString(), this);
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_duration, 0, Qt::AlignRight | Qt::AlignTop);
    auto *statusRow = new QHBoxLayout;
    m_statusLabel = plainLabel(QStringLiteral("Waiting"), this);
    m_formatLabel = plainLabel(QString(), this);
    statusRow->addWidget(m_statusLabel, 1);
    statusRow->addWidget(m_formatLabel, 0, Qt::AlignRight);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setFixedHeight(20);
    m_progress->setStyleSheet(queue_card::progress_style());
    m_progress->setAccessibleName(QStringLiteral("Download progress"));

    // Speed, time left and size share a container of their own, so update_status() shows or hides
    // the whole row with one call. It stays hidden until a status asks for it.
    m_transfer = new QWidget(this);
    auto *transfer = new QHBoxLayout(m_transfer);
    transfer->setContentsMargins(0, 0, 0, 0);
    transfer->setSpacing(15);
    m_speed = plainLabel(QStringLiteral("⚡ 0 B/s"), m_transfer);
    m_eta = plainLabel(QStringLiteral("⏱️ --"), m_transfer);
    m_size = plainLabel(QStringLiteral("📁 -- MB"), m_transfer);
    transfer->addWidget(m_speed);
    transfer->addWidget(m_eta);
    transfer->addWidget(m_size);
    transfer->addStretch(1);
    m_transfer->hide();

    main->addLayout(titleRow);
    main->addLayout(statusRow);
    main->addWidget(m_progress);
    main->addWidget(m_transfer);
    row->addLayout(main, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(7);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    auto *third = new QHBoxLayout;
    for (QHBoxLayout *line : {first, second, third})
        line->setSpacing(7);
    m_pauseButton = makeButton(QStringLiteral("⏸"), QStringLiteral("Pause Download"),
                               int(ButtonType::Primary), 34);
    m_cancelButton = makeButton(QStringLiteral("✕"), QStringLiteral("Cancel Download"),
                                int(ButtonType::Danger), 34);
    m_upButton = makeButton(QStringLiteral("▲"), QStringLiteral("Move Up in Queue"),
                            int(ButtonType::Neutral), 36);
    m_downButton = makeButton(QStringLiteral("▼"), QStringLiteral("Move Down in Queue"),
                              int(ButtonType::Neutral), 36);
    m_openButton = makeButton(QStringLiteral("📂"), QStringLiteral("Open Download Folder"),
                              int(ButtonType::Success), 34);
    m_retryButton = makeButton(QStringLiteral("↺"), QStringLiteral("Retry Download"),
                               int(ButtonType::Warning), 34);
    m_removeButton = makeButton(QStringLiteral("✕"), QStringLiteral("Remove from Queue"),
                                int(ButtonType::Danger), 34);
    first->addWidget(m_pauseButton);
    first->addWidget(m_cancelButton);
    second->addWidget(m_upButton);
    second->addWidget(m_downButton);
    third->addWidget(m_openButton);
    third->addWidget(m_retryButton);
    third->addWidget(m_removeButton);
    // Until the first update_status() the card offers pause and cancel only. Moving up is disabled
    // because the badge starts at 1, the front of the queue.
    m_openButton->hide();
    m_retryButton->hide();
    m_removeButton->hide();
    m_upButton->setEnabled(false);
    buttons->addLayout(first);
    buttons->addLayout(second);
    buttons->addLayout(third);
    buttons->addStretch(1);
    row->addLayout(buttons);

    // Connects a button to one of the card's signals, passed as a member pointer. The id is read
    // from the member at the time of the click, and the card as context object ends the connection
    // when it is destroyed.
    const auto relay = [this](QToolButton *button,
                              void (DownloadItemWidget::*signal)(const QString &)) {
        connect(button, &QToolButton::clicked, this,
                [this, signal] { emit(this->*signal)(m_videoId); });
    };
    relay(m_pauseButton, &DownloadItemWidget::pause_resume_clicked);
    relay(m_cancelButton, &DownloadItemWidget::cancel_clicked);
    relay(m_upButton, &DownloadItemWidget::move_up_clicked);
    relay(m_downButton, &DownloadItemWidget::move_down_clicked);
    relay(m_openButton, &DownloadItemWidget::open_folder_clicked);
    relay(m_retryButton, &DownloadItemWidget::retry_clicked);
    relay(m_removeButton, &DownloadItemWidget::remove_clicked);

    refresh_queue_action_button_style();
}

// The face is a bare symbol that tells a screen reader little, so the tip doubles as the
// accessible name. The button has no style sheet yet: it gets one from the restyling at the end of
// the constructor.
QToolButton *DownloadItemWidget::makeButton(const QString &face, const QString &tip, int type,
                                            int size)
{
    auto *button = new QToolButton(this);
    button->setText(face);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(size, size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty(kButtonType, type);
    return button;
}

// The fallback is used only when the map lacks the key; a size that is present is returned
// unchecked, even if it is 0.
int DownloadItemWidget::font(const char *key, int fallback) const
{
    return m_fonts.value(QLatin1String(key), fallback);
}

// An empty map or an empty name means "keep what is set", which lets the constructor call this
// without arguments. New values are stored first, since font() and dark() are asked for them while
// the styles are built. Labels are restyled too, not only the buttons.
void DownloadItemWidget::refresh_queue_action_button_style(const QMap<QString, int> &ui_fonts,
                                                           const QString &theme_name)
{
    if (!ui_fonts.isEmpty())
        m_fonts = ui_fonts;
    if (!theme_name.isEmpty())
        m_theme = theme_name;
    const int base = font("button", 14);
    for (QToolButton *button : {m_pauseButton, m_cancelButton, m_upButton, m_downButton,
                                m_openButton, m_retryButton, m_removeButton}) {
        const auto type = ButtonType(button->property(kButtonType).toInt());
        button->setStyleSheet(queue_card::button_style(type, dark(), base));
    }
    applyTextStyles();
}

// Restyles the labels from the stored fonts and theme. Speed and time left are also measured
// again, because a new font size makes their fixed sizes out of date.
void DownloadItemWidget::applyTextStyles()
{
    using queue_card::Text;
    const int card = font("card", 13);
    const int tiny = font("tiny", 10);
    const auto style = [&](Text text) {
        return labelStyle(queue_card::text_style(text, dark(), card, tiny));
    };
    m_title->setStyleSheet(style(Text::Title));
    m_statusLabel->setStyleSheet(style(Text::Status));
    m_duration->setStyleSheet(style(Text::Detail));
    m_formatLabel->setStyleSheet(style(Text::Detail));
    m_eta->setStyleSheet(style(Text::TimeLeft));
    m_size->setStyleSheet(style(Text::Size));
    // The label may be about to get another style sheet, so the remembered colour no longer counts
    // as applied. Left in place, it would make applySpeedColour() return early and keep the wrong
    // style.
    m_speedColour.clear();
    // Before any speed text has arrived the label takes the resting style; afterwards its colour
    // follows the speed, and a theme change must keep that.
    if (m_speedText.isEmpty()) {
        m_speed->setStyleSheet(style(Text::Speed));
        fixToWidestText(m_speed, kWidestSpeed);
    } else {
        applySpeedColour();
    }
    fixToWidestText(m_eta, kWidestEta);
}

// The title is replaced on each call, but duration and size only when the new info yields them. A
// later map without a size therefore leaves the size already shown.
void DownloadItemWidget::update_video_info(const QVariantMap &info)
{
    m_info = info;
    m_title->setText(queue_card::display_title(info));
    if (const auto duration = queue_card::duration_text(info.value(QStringLiteral("duration"))))
        m_duration->setText(*duration);
    if (const auto size = queue_card::file_size(info)) {
        m_fileSize = *size;
        m_size->setText(QStringLiteral("📁 ") + queue_card::size_text(*size));
    }
}

void DownloadItemWidget::update_format_info(const QString &format, const QString &quality,
                                            bool convert_to_mp3)
{
    m_formatLabel->setText(queue_card::format_line(format, quality, convert_to_mp3));
}

// Each call sets the visibility of all the buttons that depend on the status, so the result does
// not hang on which status came before. The move buttons are left to set_queue_position() and
// set_move_down_enabled().
void DownloadItemWidget::update_status(int code)
{
    m_status = code;
    const queue_card::StatusFace face = queue_card::status_face(code);
    m_statusLabel->setText(face.text);
    m_pauseButton->setVisible(face.pause);
    // One button serves both pausing and resuming and emits the same signal for both. Its symbol,
    // tip and accessible name must change together, or they would announce different actions.
    m_pauseButton->setText(face.pause_as_resume ? QStringLiteral("▶") : QStringLiteral("⏸"));
    const QString pauseTip = face.pause_as_resume ? QStringLiteral("Resume Download")
                                                  : QStringLiteral("Pause Download");
    m_pauseButton->setToolTip(pauseTip);
    m_pauseButton->setAccessibleName(pauseTip);
    m_cancelButton->setVisible(face.cancel);
    m_openButton->setVisible(face.open_folder);
    m_retryButton->setVisible(face.retry);
    m_removeButton->setVisible(face.remove);
    m_transfer->setVisible(face.shows_transfer);
    // This format has no %p, so the words appear whatever value the bar holds. The value itself is
    // not touched here; it comes from update_progress().
    if (code == 5) {
        m_progress->setStyleSheet(queue_card::completed_progress_style());
        m_progress->setFormat(QStringLiteral("✅ Complete"));
    }
}

// Fractions are cut off, not rounded: 99.9 shows as 99%, so the bar reads 100% only once the
// report reaches it. A value of -1 gives 0, and 250 gives 100.
void DownloadItemWidget::update_progress(double percent)
{
    m_progress->setValue(percent < 0 ? 0 : std::min(100, int(percent)));
}

// The speed must be stored before applySpeedColour(), which picks the colour from it. The stored
// text also tells applyTextStyles() whether a speed has been shown yet.
void DownloadItemWidget::update_speed(double bytes_per_second, const QString &text)
{
    m_currentSpeed = bytes_per_second;
    m_speedText = text;
    m_speed->setText(QStringLiteral("⚡ ") + text);
    applySpeedColour();
}

void DownloadItemWidget::applySpeedColour()
{
    const QString colour = queue_card::speed_colour(m_currentSpeed, dark());
    if (colour == m_speedColour)
        return; // restyling on every progress report would re-polish the label each time
    m_speedColour = colour;
    m_speed->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px;"
                                          " background: transparent;")
                                   .arg(colour));
    // This bold 11px style can differ in width from the one the label was last measured with, so
    // the fixed size is taken again after each style change.
    fixToWidestText(m_speed, kWidestSpeed);
}

// Sets the text alone: the label's size was already fixed by applyTextStyles(), so frequent
// reports cause no new layout.
void DownloadItemWidget::update_eta(double seconds, const QString &text)
{
    m_currentEta = seconds;
    m_etaText = text;
    m_eta->setText(QStringLiteral("⏱️ ") + text);
}

// Positions count from 1: at 1 the move-up button is disabled, from 2 on it is enabled. The card
// does not know the queue's length, so the last card's move-down button is governed by
// set_move_down_enabled().
void DownloadItemWidget::set_queue_position(int position)
{
    m_position->setText(QString::number(position));
    m_upButton->setEnabled(position > 1);
}

void DownloadItemWidget::set_move_down_enabled(bool enabled)
{
    m_downButton->setEnabled(enabled);
}

// A null image leaves the present thumbnail alone. Others are stretched to exactly 120 by 68: a
// 16:9 picture fits almost unchanged (120 by 67.5), while a 4:3 one is visibly flattened.
void DownloadItemWidget::set_thumbnail(const QImage &image)
{
    if (image.isNull())
        return;
    m_hasThumbnail = true;
    m_thumbnail->setPixmap(QPixmap::fromImage(image).scaled(
            m_thumbnail->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
