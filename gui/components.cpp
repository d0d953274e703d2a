/*
 * Builds the queue card, with the picture on the left and the texts beside it, and fills it in as
 * data arrives.
 */
#include "gui/components.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QueueItemCard::QueueItemCard(const QString &video_id, QWidget *parent)
    : QFrame(parent)
    , m_videoId(video_id)
{
    setObjectName(QStringLiteral("queue_item_card"));
    setProperty("class", QStringLiteral("content-card"));
    auto *row = new QHBoxLayout(this);
    m_thumbnailLabel = new QLabel(QStringLiteral("🎬"), this);
    // The fixed size keeps cards aligned with or without a picture, and it is the box
    // set_thumbnail() scales into.
    m_thumbnailLabel->setFixedSize(160, 90);
    m_thumbnailLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_thumbnailLabel);
    auto *column = new QVBoxLayout;
    m_titleLabel = new QLabel(this);
    m_titleLabel->setWordWrap(true);
    // Titles and uploaders come from the page: shown as they are, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_detailsLabel = new QLabel(this);
    m_detailsLabel->setTextFormat(Qt::PlainText);
    column->addWidget(m_titleLabel);
    column->addWidget(m_detailsLabel);
    column->addStretch(1);
    row->addLayout(column, 1);
}

void QueueItemCard::update_video_info(const QVariantMap &info)
{
    m_info = info;
    // A missing key yields an empty string, so an incomplete map clears the old text.
    m_titleLabel->setText(info.value(QStringLiteral("title")).toString());
    m_detailsLabel->setText(info.value(QStringLiteral("uploader")).toString());
}

void QueueItemCard::set_thumbnail(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return;
    // The original is kept and a scaled copy is shown: 1280x720 becomes 160x90, while 480x360
    // becomes 120x90 and is centred.
    m_thumbnail = pixmap;
    m_thumbnailLabel->setPixmap(
            pixmap.scaled(m_thumbnailLabel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
