#pragma once

#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QHash>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class DownloadItemWidget;
class DownloadService;
class DownloadWorker;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The queue page: the whole-queue buttons, the list of cards and the actions behind each card's
// buttons. The queue itself (items, slots, start order, duplicates, previews) lives in the
// window's DownloadService; this module shows it, asks the confirmations and commands it.
class QueuePage final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit QueuePage(MainWindow &window);
    ~QueuePage() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void create_queue_page();
    void update_queue_responsive_layout();

    // The new download id, or none when the URL was refused (queue full, duplicate); the queue
    // says why. The settings of a new item (DownloadService::add_url).
    std::optional<QString> add_url_to_queue(const QString &url,
                                            std::optional<QVariantMap> known_info = std::nullopt);
    // The add of one URL of many (DownloadService::add_url_bulk). known_info: what a validation
    // already learnt about this URL.
    std::optional<QString>
    add_url_to_queue_simple(const QString &url,
                            std::optional<QVariantMap> known_info = std::nullopt);

    // The whole-queue buttons.
    void start_all_downloads();
    void pause_all_downloads();
    void resume_all_downloads();
    void cancel_all_downloads();
    void clear_completed_downloads();
    void clear_all_downloads();
    // Drops the list entries that still wait for a place in the queue, after a confirmation.
    void cancel_waiting_entries();
    // The line about list entries waiting for a place: its text and button, for tests.
    QLabel *waiting_label() const;
    QPushButton *waiting_cancel_button() const;
    // The card buttons.
    void on_download_pause_resume(const QString &video_id);
    void on_download_cancel(const QString &video_id);
    void on_download_open_folder(const QString &video_id);
    void on_download_retry(const QString &video_id);
    void on_download_remove(const QString &video_id);
    void on_download_move_up(const QString &video_id);
    void on_download_move_down(const QString &video_id);

    void update_queue_positions();
    void update_queue_display();
    // The empty-queue message and the cards' shared style sheet, for the current theme and font.
    void update_empty_state_styling();
    // Every card restyles its texts and buttons for the current theme and font.
    void refresh_queue_action_button_styles();
    // The folder of a download: the card's stored path, the worker's files, the result's paths,
    // the item's folder, the folder of new downloads; empty when none exists.
    QString _resolve_download_folder_path(const QString &video_id, const QVariantMap &result = {});
    // Yes or No, No being the default.
    QMessageBox::StandardButton _ask_queue_confirmation(const QString &title, const QString &text);

    bool has_item(const QString &video_id) const;
    QVariantMap item_video_info(const QString &video_id) const;
    bool item_has_thumbnail(const QString &video_id) const;
    QStringList item_ids() const;
    int item_count() const;
    int active_download_count() const;
    // Items whose worker has not ended yet (waiting or running).
    int worker_count() const;
    DownloadWorker *download_worker(const QString &video_id) const;
    DownloadItemWidget *card(const QString &video_id) const;
    // The speed each downloading item's card shows now, in bytes per second, in display order.
    QList<double> card_speeds() const;

private:
    DownloadService &service() const;
    void connectService();
    void addCard(const QString &id, int index);
    void removeCard(const QString &id);
    void relayoutCards();
    void onFinished(const QString &id, const QVariantMap &result);
    void refreshSpeedText();
    void onDeletePressed(const QString &video_id);
    // The card's cookies button: a retry with its browser's cookies, or with a cookies file the
    // user chooses.
    void onUseCookies(const QString &video_id);
    void onInfo(const QString &id, const QVariantMap &info);
    QWidget *buildButtons(QWidget *page);
    QWidget *buildWaitingBar(QWidget *page);
    void showWaitingCount(int count);

    QHash<QString, QPointer<DownloadItemWidget>> m_cards;
    // Holds the cards; placed on the page once it is built.
    QPointer<QWidget> m_cardList;
    QVBoxLayout *m_cardLayout{nullptr};
    QPointer<QLabel> m_emptyLabel;
    QHash<QString, QPointer<QPushButton>> m_buttons; // the page buttons, by action name
    QPointer<QWidget> m_waitingBar;
    QPointer<QLabel> m_waitingLabel;
    QPointer<QPushButton> m_waitingCancel;
};
