#include "gui/components/download_item_widget.h"

#include "core/downloader/download_status.h"
#include "core/queue_card.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using queue_card::ButtonType;

// The card's left column as one label: the thumbnail (a placeholder until one arrives) and under
// it the queue position, the label's text, in a round badge.
class CardPicture final : public QLabel
{
public:
    explicit CardPicture(QWidget *parent)
        : QLabel(QStringLiteral("1"), parent)
    {
        setTextFormat(Qt::PlainText);
        setFixedSize(kThumbnail.width(), kBadge.bottom() + 1);
        setAccessibleName(DownloadItemWidget::tr("Queue position"));
        //: The video's picture on a queue card
        setAccessibleDescription(DownloadItemWidget::tr("Thumbnail"));
    }

    QSize thumbnailSize() const { return kThumbnail.size(); }
    void setThumbnail(const QPixmap &pixmap)
    {
        m_thumbnail = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(127, 140, 141, 38)); // 15 %
        painter.drawRoundedRect(QRectF(kThumbnail), 8, 8);
        if (!m_thumbnail.isNull()) {
            QRect area(QPoint(0, 0), m_thumbnail.deviceIndependentSize().toSize());
            area.moveCenter(kThumbnail.center());
            painter.drawPixmap(area, m_thumbnail);
        }
        painter.setBrush(QColor(0x2c, 0x5a, 0xa0));
        painter.drawEllipse(QRectF(kBadge));
        QFont badge = font();
        badge.setPixelSize(10);
        badge.setBold(true);
        painter.setFont(badge);
        painter.setPen(Qt::white);
        painter.drawText(kBadge, Qt::AlignCenter, text());
    }

private:
    static constexpr QRect kThumbnail{0, 0, 120, 68};
    static constexpr QRect kBadge{0, 72, 20, 20}; // 4 below the thumbnail
    QPixmap m_thumbnail;
};

// A plain-text label that also shows a short second text at its right edge in a look of its own:
// the title with the duration, the status with the format. The second text keeps the place a
// label of its own would take beside this one (its width and the row's spacing), at the top or
// in the middle as that label was aligned.
class CardLabel final : public QLabel
{
public:
    CardLabel(const QString &text, Qt::Alignment aside_alignment, QWidget *parent)
        : QLabel(text, parent)
        , m_asideAlignment(aside_alignment | Qt::AlignRight)
    {
        // Titles, uploaders and engine texts come from outside: shown as they are, never as
        // markup.
        setTextFormat(Qt::PlainText);
        placeAside();
    }

    QString aside() const { return m_aside; }
    void setAside(const QString &text)
    {
        if (text == m_aside)
            return;
        m_aside = text;
        setAccessibleDescription(text);
        placeAside();
    }
    void setAsideStyle(const queue_card::TextStyle &style)
    {
        m_style = style;
        placeAside();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (m_aside.isEmpty())
            return;
        QPainter painter(this);
        painter.setFont(asideFont());
        painter.setPen(QColor(m_style.colour));
        painter.drawText(QRect(width() - m_asideWidth, 0, m_asideWidth, height()),
                         int(m_asideAlignment), m_aside);
    }
    void changeEvent(QEvent *event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            placeAside();
    }

private:
    QFont asideFont() const
    {
        QFont f = font();
        if (m_style.pixel_size > 0)
            f.setPixelSize(m_style.pixel_size);
        f.setWeight(QFont::Weight(m_style.weight));
        return f;
    }
    // Keeps the room the second text needs free of this label's own text.
    void placeAside()
    {
        const QFontMetrics metrics(asideFont());
        m_asideWidth = m_aside.isEmpty() ? 0 : metrics.horizontalAdvance(m_aside);
        setContentsMargins(0, 0, m_asideWidth + kRowSpacing, 0);
        setMinimumHeight(m_aside.isEmpty() ? 0 : metrics.height());
        update();
    }

    static constexpr int kRowSpacing = 6; // the spacing of the card's text column
    QString m_aside;
    Qt::Alignment m_asideAlignment;
    queue_card::TextStyle m_style{QString(), 0, 400};
    int m_asideWidth{0};
};

namespace {

const char kButtonType[] = "queue_button_type";

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Titles, uploaders and engine texts come from outside: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString labelStyle(const queue_card::TextStyle &style)
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3; background: transparent;")
            .arg(style.colour)
            .arg(style.pixel_size)
            .arg(style.weight);
}

QString labelRule(const QString &selector, const queue_card::TextStyle &style)
{
    return selector + QStringLiteral(" { ") + labelStyle(style) + QStringLiteral(" }\n");
}

// A label whose text changes several times a second takes the size of the widest text it shows:
// at a fixed size a new text only repaints it, where a label free to resize would lay out its
// card and, through the card, every card of the queue list.
void fixToWidestText(QLabel *label, const QString &widest)
{
    label->ensurePolished();
    const QString text = label->text();
    label->setText(widest);
    const QSize size = label->sizeHint();
    label->setText(text);
    label->setFixedSize(size);
}

// The widest texts of the speed and the time left, in the units of the user's language.
QString widestSpeed()
{
    return QStringLiteral("⚡ ") +
           QCoreApplication::translate("DownloadProgress", "%1 MB/s").arg(QStringLiteral("8888.8"));
}

QString widestEta()
{
    return QStringLiteral("⏱️ ") +
           QCoreApplication::translate("DownloadProgress", "%1h %2m").arg(888).arg(88);
}

} // namespace

DownloadItemWidget::DownloadItemWidget(const QString &video_id, QWidget *parent,
                                       const QMap<QString, int> &ui_fonts,
                                       const QString &theme_name, bool shared_style_sheet)
    : QFrame(parent)
    , m_videoId(video_id)
    , m_sharedStyleSheet(shared_style_sheet)
    , m_fonts(ui_fonts)
    , m_theme(theme_name)
{
    setObjectName(QStringLiteral("download_item_widget"));
    setProperty("class", QStringLiteral("content-card"));
    setMinimumHeight(120);
    setMaximumHeight(140);
    //: %1: the download's id
    setAccessibleName(tr("Download %1").arg(video_id));
    setAccessibleDescription(tr("Delete removes this download from the queue"));
    // A click or Tab selects the card; Delete then removes it.
    setFocusPolicy(Qt::StrongFocus);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(15, 12, 15, 12);
    row->setSpacing(12);

    m_picture = new CardPicture(this);
    m_picture->setObjectName(QStringLiteral("card_picture"));
    row->addWidget(m_picture, 0, Qt::AlignTop);

    m_mainColumn = new QVBoxLayout;
    m_mainColumn->setSpacing(6);
    m_title = new CardLabel(tr("Loading..."), Qt::AlignTop, this);
    m_title->setObjectName(QStringLiteral("card_title"));
    m_title->setWordWrap(true);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    //: A download's status
    m_status = new CardLabel(tr("Waiting"), Qt::AlignVCenter, this);
    m_status->setObjectName(QStringLiteral("card_status"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("card_progress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%p%"));
    m_progress->setFixedHeight(20);
    m_progress->setAccessibleName(tr("Download progress"));

    m_mainColumn->addWidget(m_title);
    m_mainColumn->addWidget(m_status);
    m_mainColumn->addWidget(m_progress);
    // The transfer row goes under the progress bar, when a status first shows it; the stretch
    // below keeps the title, status and bar in place when it comes or goes.
    m_mainColumn->addStretch(1);
    row->addLayout(m_mainColumn, 1);

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(7);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    m_finishedActions = new QHBoxLayout;
    for (QHBoxLayout *line : {first, second, m_finishedActions})
        line->setSpacing(7);
    first->addWidget(button(Pause));
    first->addWidget(button(Cancel));
    // Open Folder, Retry and Remove join the first line when a status first shows them. No
    // status shows them together with Pause and Cancel, so the line always holds two buttons
    // and the move buttons under it never move.
    first->addLayout(m_finishedActions);
    second->addWidget(button(MoveUp));
    second->addWidget(button(MoveDown));
    m_buttons[MoveUp]->setEnabled(false);
    buttons->addLayout(first);
    buttons->addLayout(second);
    buttons->addStretch(1);
    row->addLayout(buttons);

    applyTextStyles(); // the buttons took their own style when made
}

QToolButton *DownloadItemWidget::makeButton(Action action)
{
    struct ButtonFace
    {
        QString text;
        const char *tip; // English, translated here
        ButtonType type;
        int size;
        void (DownloadItemWidget::*signal)(const QString &);
    };
    static const ButtonFace faces[ActionCount] = {
            {QStringLiteral("⏸"), QT_TR_NOOP("Pause Download"), ButtonType::Primary, 34,
             &DownloadItemWidget::pause_resume_clicked},
            {QStringLiteral("✕"), QT_TR_NOOP("Cancel Download"), ButtonType::Danger, 34,
             &DownloadItemWidget::cancel_clicked},
            {QStringLiteral("▲"), QT_TR_NOOP("Move Up in Queue"), ButtonType::Neutral, 36,
             &DownloadItemWidget::move_up_clicked},
            {QStringLiteral("▼"), QT_TR_NOOP("Move Down in Queue"), ButtonType::Neutral, 36,
             &DownloadItemWidget::move_down_clicked},
            {QStringLiteral("📂"), QT_TR_NOOP("Open Download Folder"), ButtonType::Success, 34,
             &DownloadItemWidget::open_folder_clicked},
            {QStringLiteral("↺"), QT_TR_NOOP("Retry Download"), ButtonType::Warning, 34,
             &DownloadItemWidget::retry_clicked},
            {QStringLiteral("✕"), QT_TR_NOOP("Remove from Queue"), ButtonType::Danger, 34,
             &DownloadItemWidget::remove_clicked},
            {QStringLiteral("⬆"), QT_TR_NOOP("Update yt-dlp"), ButtonType::Primary, 34,
             &DownloadItemWidget::update_engine_clicked},
            // Its words and tip name the cookies it offers (offer_cookies); as wide as they are.
            {QStringLiteral("🍪"), nullptr, ButtonType::Primary, 0,
             &DownloadItemWidget::use_cookies_clicked},
    };
    const ButtonFace &face = faces[action];
    auto *button = new QToolButton(this);
    if (action == UseCookies)
        button->setObjectName(QStringLiteral("card_use_cookies"));
    button->setText(face.text);
    if (face.size > 0)
        button->setFixedSize(face.size, face.size);
    else
        button->setFixedHeight(34);
    const QString tip = face.tip ? tr(face.tip) : QString();
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    // Styled by the card's sheet, which has rules for each kind of button.
    button->setProperty(kButtonType, queue_card::button_type_name(face.type));
    connect(button, &QToolButton::clicked, this,
            [this, signal = face.signal] { emit(this->*signal)(m_videoId); });
    return button;
}

QToolButton *DownloadItemWidget::button(Action action)
{
    if (QToolButton *made = m_buttons[action])
        return made;
    QToolButton *made = makeButton(action);
    m_buttons[action] = made;
    if (action >= OpenFolder) {
        // A late button takes its place in the line and in the tab order, after the buttons
        // before it, not at the end of the window's focus chain.
        made->hide();
        int at = 0;
        for (int i = OpenFolder; i < action; ++i)
            at += m_buttons[i] ? 1 : 0;
        m_finishedActions->insertWidget(at, made);
        int before = action - 1;
        while (!m_buttons[before])
            --before;
        QWidget::setTabOrder(m_buttons[before], made);
    }
    return made;
}

void DownloadItemWidget::showButton(Action action, bool shown)
{
    if (shown)
        button(action)->show();
    else if (m_buttons[action])
        m_buttons[action]->hide();
}

QWidget *DownloadItemWidget::transferRow()
{
    if (m_transfer)
        return m_transfer;
    m_transfer = new QWidget(this);
    m_transfer->setObjectName(QStringLiteral("card_transfer"));
    m_transfer->hide();
    auto *transfer = new QHBoxLayout(m_transfer);
    transfer->setContentsMargins(0, 0, 0, 0);
    transfer->setSpacing(15);
    m_speed = plainLabel(
            QStringLiteral("⚡ ") +
                    (m_speedText.isEmpty()
                             ? QCoreApplication::translate("DownloadProgress", "%1 B/s").arg(0)
                             : m_speedText),
            m_transfer);
    m_speed->setObjectName(QStringLiteral("card_speed"));
    m_eta = plainLabel(m_etaText.isEmpty() ? QStringLiteral("⏱️ --")
                                           : QStringLiteral("⏱️ ") + m_etaText,
                       m_transfer);
    m_eta->setObjectName(QStringLiteral("card_time_left"));
    m_size = plainLabel(m_fileSize > 0 ? QStringLiteral("📁 ") + queue_card::size_text(m_fileSize)
                                       //: The size of a file not known yet
                                       : tr("📁 -- MB"),
                        m_transfer);
    m_size->setObjectName(QStringLiteral("card_size"));
    transfer->addWidget(m_speed);
    transfer->addWidget(m_eta);
    transfer->addWidget(m_size);
    transfer->addStretch(1);
    m_mainColumn->insertWidget(m_mainColumn->indexOf(m_progress) + 1, m_transfer);
    applyTextStyles();
    return m_transfer;
}

int DownloadItemWidget::font(const char *key, int fallback) const
{
    return m_fonts.value(QLatin1String(key), fallback);
}

void DownloadItemWidget::refresh_queue_action_button_style(const QMap<QString, int> &ui_fonts,
                                                           const QString &theme_name)
{
    if (!ui_fonts.isEmpty())
        m_fonts = ui_fonts;
    if (!theme_name.isEmpty())
        m_theme = theme_name;
    applyTextStyles();
}

QString DownloadItemWidget::style_sheet_for(const QMap<QString, int> &ui_fonts,
                                            const QString &theme_name)
{
    using queue_card::Text;
    const bool isDark = theme_name == u"dark_theme";
    const int card = ui_fonts.value(QStringLiteral("card"), 13);
    const int tiny = ui_fonts.value(QStringLiteral("tiny"), 10);
    const auto rule = [&](const QString &selector, Text text) {
        return labelRule(selector, queue_card::text_style(text, isDark, card, tiny));
    };
    // The card keeps the content cards' colours and corners, but its own margins: the content
    // cards' padding would leave a downloading card's four lines no room in its height.
    QString sheet =
            QStringLiteral("QFrame#download_item_widget { padding: 0px; margin: 4px 8px; }");
    // The window paints every plain widget with the page colour; the transfer row lies on the card.
    sheet += QStringLiteral("QWidget#card_transfer { background: transparent; }");
    sheet += rule(QStringLiteral("QLabel#card_title"), Text::Title);
    sheet += rule(QStringLiteral("QLabel#card_status"), Text::Status);
    sheet += rule(QStringLiteral("QLabel#card_time_left"), Text::TimeLeft);
    sheet += rule(QStringLiteral("QLabel#card_size"), Text::Size);
    sheet += queue_card::progress_style(QStringLiteral("QProgressBar#card_progress"));
    // The buttons too, by their kind: a style sheet of each button's own would cost memory for
    // every button of every card.
    const int base = ui_fonts.value(QStringLiteral("button"), 14);
    for (ButtonType type : {ButtonType::Primary, ButtonType::Danger, ButtonType::Success,
                            ButtonType::Warning, ButtonType::Neutral}) {
        sheet += queue_card::button_style(
                type, isDark, base,
                QStringLiteral("QToolButton[%1=\"%2\"]")
                        .arg(QLatin1String(kButtonType), queue_card::button_type_name(type)));
    }
    // The one button with words: the size of the card's texts, with room at its ends.
    sheet += QStringLiteral("QToolButton#card_use_cookies { font-size: %1px; font-weight: 800;"
                            " padding: 0px 10px; }")
                     .arg(std::clamp(card, 12, 16));
    return sheet;
}

void DownloadItemWidget::applyTextStyles()
{
    // A card in the queue's list takes the list's sheet; one on its own carries its own.
    const QString sheet = m_sharedStyleSheet ? QString() : style_sheet_for(m_fonts, m_theme);
    if (sheet != styleSheet())
        setStyleSheet(sheet);
    const queue_card::TextStyle detail = queue_card::text_style(queue_card::Text::Detail, dark(),
                                                                font("card", 13), font("tiny", 10));
    m_title->setAsideStyle(detail);
    m_status->setAsideStyle(detail);
    if (!m_speed)
        return;
    m_speedColour.clear();
    if (m_speedText.isEmpty()) {
        m_speed->setStyleSheet(labelStyle(queue_card::text_style(
                queue_card::Text::Speed, dark(), font("card", 13), font("tiny", 10))));
        fixToWidestText(m_speed, widestSpeed());
    } else {
        applySpeedColour();
    }
    fixToWidestText(m_eta, widestEta());
}

void DownloadItemWidget::update_video_info(const QVariantMap &info)
{
    m_info = info;
    m_title->setText(queue_card::display_title(info));
    if (const auto duration = queue_card::duration_text(info.value(QStringLiteral("duration"))))
        m_title->setAside(*duration);
    if (const auto size = queue_card::file_size(info)) {
        m_fileSize = *size;
        if (m_size)
            m_size->setText(QStringLiteral("📁 ") + queue_card::size_text(*size));
    }
}

void DownloadItemWidget::update_format_info(const QString &format, const QString &quality,
                                            bool convert_to_mp3)
{
    m_status->setAside(queue_card::format_line(format, quality, convert_to_mp3));
    m_convertingText = queue_card::converting_text(format, convert_to_mp3);
    if (m_statusCode == to_code(DownloadStatus::CONVERTING))
        m_status->setText(m_convertingText);
}

void DownloadItemWidget::set_held(bool held)
{
    if (m_held == held)
        return;
    m_held = held;
    update_status(m_statusCode);
}

void DownloadItemWidget::update_status(int code)
{
    m_statusCode = code;
    const queue_card::StatusFace face = queue_card::status_face(code);
    // Converting names the format being made, not always MP3.
    m_status->setText(code == to_code(DownloadStatus::CONVERTING) && !m_convertingText.isEmpty()
                              ? m_convertingText
                              : face.text);
    QToolButton *pause = m_buttons[Pause];
    pause->setVisible(face.pause);
    const bool startsHeld = m_held && code == to_code(DownloadStatus::WAITING);
    pause->setText(face.pause_as_resume || startsHeld ? QStringLiteral("▶")
                                                      : QStringLiteral("⏸"));
    const QString pauseTip = startsHeld             ? tr("Start Download")
                             : face.pause_as_resume ? tr("Resume Download")
                                                    : tr("Pause Download");
    pause->setToolTip(pauseTip);
    pause->setAccessibleName(pauseTip);
    // Offered only where it acts: a waiting or fetching download has nothing to pause yet.
    pause->setEnabled(face.pause_enabled || startsHeld);
    m_buttons[Cancel]->setVisible(face.cancel);
    showButton(OpenFolder, face.open_folder);
    showButton(Retry, face.retry);
    showButton(Remove, face.remove);
    showButton(UpdateEngine, false);
    offer_cookies(std::nullopt);
    if (face.shows_transfer)
        transferRow()->show();
    else if (m_transfer)
        m_transfer->hide();
    if (code == 5) {
        m_progress->setStyleSheet(queue_card::completed_progress_style());
        //: Drawn over a finished download's progress bar
        m_progress->setFormat(tr("✅ Complete"));
    }
}

void DownloadItemWidget::show_failure(const QString &summary, const QString &advice,
                                      const QString &details)
{
    if (!summary.isEmpty()) {
        m_status->setText(QStringLiteral("⚠️ ") + summary);
        m_progress->setFormat(advice);
        m_progress->setAccessibleDescription(advice);
    }
    m_status->setToolTip(details);
    m_progress->setToolTip(details);
}

void DownloadItemWidget::offer_engine_update(bool shown)
{
    showButton(UpdateEngine, shown);
}

void DownloadItemWidget::offer_cookies(const std::optional<CookieOffer> &offer)
{
    m_cookieOffer = offer;
    if (!offer) {
        showButton(UseCookies, false);
        return;
    }
    QToolButton *cookies = button(UseCookies);
    const bool file = offer->kind == DownloadOptions::Cookies::File;
    const QString browser = cookie_browser_title(offer->browser);
    QString text = tr("🍪 Use a cookies file…");
    QString tip = tr("Retry this download with the cookies of your signed-in browser, from a "
                     "cookies.txt file exported from it");
    if (!file) {
        //: %1: a browser, as "Firefox"
        text = tr("🍪 Use cookies from %1").arg(browser);
        //: %1: a browser, as "Firefox"
        tip = tr("Retry this download with the cookies of your signed-in browser (%1)")
                      .arg(browser);
    }
    cookies->setText(text);
    cookies->setToolTip(tip);
    cookies->setAccessibleName(tip);
    cookies->show();
}

void DownloadItemWidget::update_progress(double percent)
{
    m_progress->setValue(percent < 0 ? 0 : std::min(100, int(percent)));
}

void DownloadItemWidget::update_speed(double bytes_per_second, const QString &text)
{
    m_currentSpeed = bytes_per_second;
    m_speedText = text;
    if (!m_speed)
        return; // the transfer row takes the text when it is made
    m_speed->setText(QStringLiteral("⚡ ") + text);
    applySpeedColour();
}

void DownloadItemWidget::applySpeedColour()
{
    const QString colour = queue_card::speed_colour(m_currentSpeed, dark());
    if (!m_speed || colour == m_speedColour)
        return; // restyling on every progress report would re-polish the label each time
    m_speedColour = colour;
    m_speed->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 11px;"
                                          " background: transparent;")
                                   .arg(colour));
    fixToWidestText(m_speed, widestSpeed());
}

void DownloadItemWidget::update_eta(double seconds, const QString &text)
{
    m_currentEta = seconds;
    m_etaText = text;
    if (m_eta)
        m_eta->setText(QStringLiteral("⏱️ ") + text);
}

void DownloadItemWidget::set_queue_position(int position)
{
    m_picture->setText(QString::number(position));
    m_buttons[MoveUp]->setEnabled(position > 1);
}

void DownloadItemWidget::set_move_down_enabled(bool enabled)
{
    m_buttons[MoveDown]->setEnabled(enabled);
}

void DownloadItemWidget::set_thumbnail(const QImage &image)
{
    if (image.isNull())
        return;
    m_hasThumbnail = true;
    m_picture->setThumbnail(QPixmap::fromImage(image).scaled(
            m_picture->thumbnailSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void DownloadItemWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        emit delete_pressed(m_videoId);
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}
