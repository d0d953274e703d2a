/*
 * Declares a card that starts with a placeholder picture and empty texts and takes its details and
 * thumbnail later, in either order.
 */
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QVariantMap>

class QLabel;

// One download in the queue: its thumbnail, title and uploader.
class QueueItemCard final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueueItemCard)

public:
    explicit QueueItemCard(const QString &video_id, QWidget *parent = nullptr);

    void update_video_info(const QVariantMap &info);
    void set_thumbnail(const QPixmap &pixmap);

    QString video_id() const { return m_videoId; }
    QVariantMap video_info() const { return m_info; }
    bool has_thumbnail() const { return !m_thumbnail.isNull(); }

private:
    QString m_videoId;
    QVariantMap m_info;
    // Unscaled picture; stays null until set_thumbnail() receives a usable one.
    QPixmap m_thumbnail;
    // The labels are children of the card, which deletes them.
    QLabel *m_thumbnailLabel{nullptr};
    QLabel *m_titleLabel{nullptr};
    QLabel *m_detailsLabel{nullptr};
};
