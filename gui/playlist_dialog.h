#pragma once

#include "core/download_service.h"
#include "core/playlist/playlist_listing.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class PlaylistModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class WorkerReaper;

// Lists a list's entries (a playlist, a channel's videos, a feed) while the user looks at them,
// and lets the user pick which to download: all, none, a range of numbers, or one by one, with a
// text filter over the titles; "All" and "None" act on the entries the filter shows. Two choices
// go with the pick: a folder named after the list, and numbers before the names in list order.
// The listing runs in a worker of its own, ended through the window's reaper when the dialog
// closes; Cancel stops it. Accepted, picked_entries() and choices() tell what to queue.
class PlaylistDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaylistDialog)

public:
    PlaylistDialog(const QString &url, WorkerReaper &reaper, QWidget *parent = nullptr);
    ~PlaylistDialog() override;

    // Starts the listing (once).
    void start_listing();
    // Shows a list that is already listed (an information fetch named its entries) instead of
    // listing it again.
    void show_listed(const PlaylistSummary &summary, const QList<PlaylistEntry> &entries);
    // The line telling which format, quality and folder the downloads take.
    void set_download_settings_text(const QString &text);
    bool listing() const { return m_listing != nullptr; }

    QList<PlaylistEntry> picked_entries() const;
    DownloadService::ListChoices choices() const;
    PlaylistModel &model() const { return *m_model; }

    // The widgets, for keyboard and test access.
    QLineEdit *filter_edit() const { return m_filter; }
    QTableView *entry_view() const { return m_view; }
    QPushButton *all_button() const { return m_all; }
    QPushButton *none_button() const { return m_none; }
    QSpinBox *range_from() const { return m_from; }
    QSpinBox *range_to() const { return m_to; }
    QPushButton *range_button() const { return m_pickRange; }
    QCheckBox *folder_box() const { return m_ownFolder; }
    QCheckBox *number_box() const { return m_numbered; }
    QPushButton *queue_button() const { return m_queue; }
    QLabel *summary_label() const { return m_summary; }
    QLabel *status_label() const { return m_status; }
    QLabel *settings_label() const { return m_settings; }

    void reject() override;

private:
    void buildUi();
    void onSummary(const PlaylistSummary &summary);
    void onEntries(const QList<PlaylistEntry> &entries);
    void onEnded(PlaylistListing::Outcome outcome, const QString &message);
    void stopListing();
    // The rows of the model the filter shows.
    QList<int> shownRows() const;
    void updateCounts();

    const QString m_url;
    WorkerReaper &m_reaper;
    PlaylistModel *m_model{nullptr};
    QSortFilterProxyModel *m_proxy{nullptr};
    PlaylistListing *m_listing{nullptr};
    PlaylistSummary m_listSummary;
    bool m_started{false};
    bool m_listed{false}; // the listing ended
    QString m_endMessage; // what its end said, shown in the status line

    QLabel *m_summary{nullptr};
    QLabel *m_status{nullptr};
    QLabel *m_settings{nullptr};
    QLineEdit *m_filter{nullptr};
    QTableView *m_view{nullptr};
    QPushButton *m_all{nullptr};
    QPushButton *m_none{nullptr};
    QSpinBox *m_from{nullptr};
    QSpinBox *m_to{nullptr};
    QPushButton *m_pickRange{nullptr};
    QCheckBox *m_ownFolder{nullptr};
    QCheckBox *m_numbered{nullptr};
    QPushButton *m_queue{nullptr};
    QPushButton *m_cancel{nullptr};
};
