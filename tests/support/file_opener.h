#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's file manager: registered with
// QDesktopServices::setUrlHandler("file", opener, "open"), it records what it was asked to open.
class FileOpener final : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }
};
