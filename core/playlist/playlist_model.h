#pragma once

#include "core/playlist/playlist_listing.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <vector>

// The entries of a listed list for a view: number, title and duration, each with a check box
// (picked for download). Entries arrive in batches while the listing runs and are appended in
// one insertion each. An unavailable entry is listed but cannot be picked. The model stores one
// small record per entry (no per-entry objects), so thousands cost little.
class PlaylistModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaylistModel)

public:
    enum Column { NumberColumn, TitleColumn, DurationColumn, ColumnCount };

    explicit PlaylistModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // New entries are picked when available and when pick_new_entries is on (the default).
    void append(const QList<PlaylistEntry> &entries);
    void clear();
    void set_pick_new_entries(bool pick) { m_pickNew = pick; }

    const PlaylistEntry &entry(int row) const { return m_rows.at(size_t(row)).entry; }
    bool is_picked(int row) const { return m_rows.at(size_t(row)).picked; }
    int picked_count() const { return m_picked; }
    int available_count() const { return m_available; }
    // The picked entries in list order.
    QList<PlaylistEntry> picked_entries() const;

    // Picks (or leaves out) the given rows, or every available row when rows is empty.
    void set_picked(const QList<int> &rows, bool picked);
    void set_all_picked(bool picked) { set_picked({}, picked); }
    // Picks exactly the available entries whose list numbers lie in [first, last].
    void pick_range(int first, int last);

signals:
    void picked_count_changed(int picked);

private:
    struct Row
    {
        PlaylistEntry entry;
        bool picked{false};
    };
    void setRowPicked(Row &row, bool picked);
    void emitPickedChanged(int firstRow, int lastRow);

    std::vector<Row> m_rows;
    int m_picked{0};
    int m_available{0};
    bool m_pickNew{true};
};
