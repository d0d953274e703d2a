#pragma once

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>

// Walks a folder and all its subfolders on its own thread and collects the full path of every
// file whose name ends with one of the given extensions (compared without regard to case). Linked
// folders are never followed, so a link loop ends; folders that cannot be read are passed over.
// A requested interruption is honoured before each folder and each file and ends the walk
// without a result. Reports only by its two signals.
class ConverterFolderScanWorker final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConverterFolderScanWorker)

public:
    // extensions such as ".mp4"; kept lower-cased.
    ConverterFolderScanWorker(const QString &folder, const QStringList &extensions,
                              QObject *parent = nullptr);
    ~ConverterFolderScanWorker() override;

    // Ends the walk at the next entry; callable from any thread.
    void cancel();

    QString folder() const { return m_folder; }
    QStringList extensions() const { return m_extensions; }

    // The walk itself, on the calling thread; nullopt when interrupted. Used by run().
    // error: set when the folder itself cannot be read.
    std::optional<QStringList> scan(QString *error) const;

signals:
    void scan_completed(const QString &folder, const QStringList &paths);
    void scan_failed(const QString &error_message);

protected:
    void run() override;

private:
    bool stopRequested() const;

    const QString m_folder;
    const QStringList m_extensions;
    std::atomic_bool m_cancelled{false};
};
