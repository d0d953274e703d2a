#pragma once

#include "core/downloader/engine_errors.h"

#include <QFrame>
#include <QImage>
#include <QMap>
#include <QString>
#include <QVariantMap>

class CardLabel;
class CardPicture;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// One download on the queue page: thumbnail and position, title and duration, status and format,
// progress, live speed, time left and size, and its action buttons. It knows nothing of
// workers: the queue feeds it and reacts to its button signals, each carrying the download id.
//
// A full queue holds hundreds of cards, and each child widget costs its polish against the
// window's style sheet, so a card keeps few of them: the transfer row and the Open Folder, Retry
// and Remove buttons are made when a status first shows them, and the texts share one style
// sheet set on the card; the duration and the format are drawn beside the title and the status by
// those labels themselves, and the thumbnail with the position badge under it is one widget.
class DownloadItemWidget final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadItemWidget)

public:
    // ui_fonts: the window's font table ("card", "tiny", "button"); empty gives the defaults.
    // shared_style_sheet: the parent carries style_sheet_for(ui_fonts, theme_name) for all its
    // cards (one sheet for a whole list instead of one a card); otherwise the card sets it.
    explicit DownloadItemWidget(const QString &video_id, QWidget *parent = nullptr,
                                const QMap<QString, int> &ui_fonts = {},
                                const QString &theme_name = QStringLiteral("light_theme"),
                                bool shared_style_sheet = false);

    // The rules of the card's texts, progress bar and buttons.
    static QString style_sheet_for(const QMap<QString, int> &ui_fonts, const QString &theme_name);

    void update_video_info(const QVariantMap &info);
    void update_format_info(const QString &format, const QString &quality, bool convert_to_mp3);
    void update_status(int code);
    // After update_status(ERROR): a failure told in plain words shows its summary as the status
    // and what to do in the progress bar (an empty summary leaves both as they are); details,
    // the worker's and the engine's own text, become their tooltip.
    void show_failure(const QString &summary, const QString &advice, const QString &details);
    // After show_failure: the "Update yt-dlp" action beside Retry (a failure an out-of-date
    // engine typically causes). Gone with the next status.
    void offer_engine_update(bool shown);
    // After show_failure: "Use cookies from …" beside Retry (a failure that cookies mend): a
    // browser's name, or "Use a cookies file…". None hides it; gone with the next status too.
    void offer_cookies(const std::optional<CookieOffer> &offer);
    // What the cookies button offers while it shows.
    std::optional<CookieOffer> cookie_offer() const { return m_cookieOffer; }
    // A held download waits for its own start: while it waits, the pause button starts it.
    void set_held(bool held);
    bool held() const { return m_held; }
    void update_progress(double percent);
    void update_speed(double bytes_per_second, const QString &text);
    void update_eta(double seconds, const QString &text);
    void set_queue_position(int position);
    // Off for the last card; only the queue's renumbering decides it.
    void set_move_down_enabled(bool enabled);
    void set_download_path(const QString &path) { m_downloadPath = path; }
    // A null image is ignored.
    void set_thumbnail(const QImage &image);
    // Takes a new font table and theme when given, and restyles buttons and texts.
    void refresh_queue_action_button_style(const QMap<QString, int> &ui_fonts = {},
                                           const QString &theme_name = {});

    QString video_id() const { return m_videoId; }
    QVariantMap video_info() const { return m_info; }
    int status() const { return m_statusCode; }
    QString download_path() const { return m_downloadPath; }
    double current_speed() const { return m_currentSpeed; }
    double current_eta() const { return m_currentEta; }
    QString speed_text() const { return m_speedText; }
    QString eta_text() const { return m_etaText; }
    qint64 file_size() const { return m_fileSize; }
    bool has_thumbnail() const { return m_hasThumbnail; }

signals:
    void pause_resume_clicked(const QString &video_id);
    void cancel_clicked(const QString &video_id);
    void open_folder_clicked(const QString &video_id);
    void retry_clicked(const QString &video_id);
    void remove_clicked(const QString &video_id);
    void move_up_clicked(const QString &video_id);
    void move_down_clicked(const QString &video_id);
    void update_engine_clicked(const QString &video_id);
    // The cookies button: cookie_offer() tells which cookies.
    void use_cookies_clicked(const QString &video_id);
    // The Delete key on the focused card: the queue asks first when the download is not over.
    void delete_pressed(const QString &video_id);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The card's action buttons in their tab order.
    enum Action {
        Pause,
        Cancel,
        MoveUp,
        MoveDown,
        OpenFolder,
        Retry,
        Remove,
        UpdateEngine,
        UseCookies,
        ActionCount
    };

    QToolButton *makeButton(Action action);
    // The button, made on first use for the ones a new card does not show.
    QToolButton *button(Action action);
    void showButton(Action action, bool shown);
    QWidget *transferRow();
    void applyTextStyles();
    void applySpeedColour();
    bool dark() const { return m_theme == u"dark_theme"; }
    int font(const char *key, int fallback) const;

    const QString m_videoId;
    const bool m_sharedStyleSheet;
    QVariantMap m_info;
    int m_statusCode{1};
    bool m_held{false};
    std::optional<CookieOffer> m_cookieOffer;
    QString m_convertingText; // what the converting status names

    QString m_downloadPath;
    double m_currentSpeed{0.0};
    double m_currentEta{0.0};
    QString m_speedText;
    QString m_etaText;
    qint64 m_fileSize{0};
    bool m_hasThumbnail{false};
    QMap<QString, int> m_fonts;
    QString m_theme;
    QString m_speedColour;

    CardPicture *m_picture{nullptr}; // the thumbnail, and the position as its text
    CardLabel *m_title{nullptr};     // and the duration at its right
    CardLabel *m_status{nullptr};    // and the format at its right
    QProgressBar *m_progress{nullptr};
    QVBoxLayout *m_mainColumn{nullptr};
    QHBoxLayout *m_finishedActions{nullptr};
    QWidget *m_transfer{nullptr};
    QLabel *m_speed{nullptr};
    QLabel *m_eta{nullptr};
    QLabel *m_size{nullptr};
    QToolButton *m_buttons[ActionCount]{};
};
