/*
 * Keeps a playlist's entries as table rows, each with a flag saying whether it is picked, and
 * maintains running counts of picked and available rows beside them. Batches come in through
 * append(); later changes come from a check box through setData(), or in bulk through set_picked()
 * and pick_range(). These paths flip a flag through setRowPicked(), which keeps m_picked equal to
 * the number of flagged rows, and then tell the views and listeners. An unavailable row is never
 * flagged, so picked_entries() needs no second check.
 */
#include "core/playlist/playlist_model.h"

#include "core/queue_card.h"

#include <algorithm>

PlaylistModel::PlaylistModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int PlaylistModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children; a non-zero answer would
    // make views look for a tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlaylistModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlaylistModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row &row = m_rows.at(size_t(index.row()));
    const PlaylistEntry &entry = row.entry;
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn:
            return entry.index;
        case TitleColumn:
            return playlist_entry_display_title(entry);
        case DurationColumn:
            // A duration of 754 seconds shows as "12:34"; an unknown or zero one leaves the cell
            // blank.
            return entry.duration ? queue_card::duration_text(*entry.duration).value_or(QString())
                                  : QString();
        }
        return {};
    case Qt::CheckStateRole:
        // The other columns return no value at all, since even Qt::Unchecked would make a view
        // draw a check box there.
        if (index.column() == NumberColumn)
            return row.picked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        if (!entry.available)
            return tr("Unavailable: the site marks this entry private, removed or for members "
                      "only.");
        return index.column() == TitleColumn ? playlist_entry_display_title(entry) : QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() != TitleColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::AccessibleTextRole:
        if (index.column() == TitleColumn && !entry.available)
            return tr("%1 (unavailable)").arg(playlist_entry_display_title(entry));
        return {};
    }
    return {};
}

bool PlaylistModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() != NumberColumn ||
        role != Qt::CheckStateRole)
        return false;
    Row &row = m_rows.at(size_t(index.row()));
    // flags() offers no check box here, but setData() can be called directly, so the rule is
    // enforced again.
    if (!row.entry.available)
        return false;
    // A partial check state counts as not picked.
    setRowPicked(row, value.toInt() == Qt::Checked);
    emitPickedChanged(index.row(), index.row());
    return true;
}

Qt::ItemFlags PlaylistModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    if (!m_rows.at(size_t(index.row())).entry.available)
        return Qt::ItemIsSelectable; // shown, greyed, never picked
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == NumberColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant PlaylistModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NumberColumn:
        return tr("#");
    case TitleColumn:
        return tr("Title");
    case DurationColumn:
        return tr("Duration");
    }
    return {};
}

void PlaylistModel::append(const QList<PlaylistEntry> &entries)
{
    // An empty batch would give beginInsertRows() a last row before its first, which it does not
    // allow.
    if (entries.isEmpty())
        return;
    const int first = rowCount();
    // The last row is inclusive: with 3 rows present, a batch of 2 announces rows 3 to 4.
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    m_rows.reserve(m_rows.size() + size_t(entries.size()));
    const int pickedBefore = m_picked;
    for (const PlaylistEntry &entry : entries) {
        // The row starts unpicked so that setRowPicked() sees a change and counts it; a row built
        // as picked would be missing from m_picked.
        Row row{entry, false};
        if (entry.available) {
            ++m_available;
            setRowPicked(row, m_pickNew);
        }
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
    // Sent once per batch, after endInsertRows(), so that a listener reading the model finds the
    // new rows complete.
    if (m_picked != pickedBefore)
        emit picked_count_changed(m_picked);
}

void PlaylistModel::clear()
{
    // The setting for picking new entries survives a clear and applies to the next list.
    beginResetModel();
    m_rows.clear();
    m_picked = 0;
    m_available = 0;
    endResetModel();
    emit picked_count_changed(0);
}

QList<PlaylistEntry> PlaylistModel::picked_entries() const
{
    QList<PlaylistEntry> picked;
    picked.reserve(m_picked);
    for (const Row &row : m_rows) {
        if (row.picked)
            picked << row.entry;
    }
    return picked;
}

void PlaylistModel::set_picked(const QList<int> &rows, bool picked)
{
    if (m_rows.empty())
        return;
    // An empty span: first lies past the end and last before the start, so last >= first holds
    // only once a row has changed.
    int first = rowCount();
    int last = -1;
    const auto apply = [&](int at) {
        Row &row = m_rows.at(size_t(at));
        // Skipping rows already in the wanted state also makes a row number given twice harmless.
        if (!row.entry.available || row.picked == picked)
            return;
        setRowPicked(row, picked);
        first = std::min(first, at);
        last = std::max(last, at);
    };
    if (rows.isEmpty()) {
        for (int at = 0; at < rowCount(); ++at)
            apply(at);
    } else {
        for (const int at : rows) {
            // Row numbers from outside the table are ignored; at() would throw for them.
            if (at >= 0 && at < rowCount())
                apply(at);
        }
    }
    // One signal covers the span: changes in rows 2 and 7 report 2 to 7, untouched rows included.
    if (last >= first)
        emitPickedChanged(first, last);
}

void PlaylistModel::pick_range(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    int changedFirst = rowCount();
    int changedLast = -1;
    for (int at = 0; at < rowCount(); ++at) {
        Row &row = m_rows.at(size_t(at));
        // Compares the entry's number in the list, not its row. Rows outside the range get false
        // here and so lose an earlier pick.
        const bool inside = row.entry.index >= first && row.entry.index <= last;
        if (!row.entry.available || row.picked == inside)
            continue;
        setRowPicked(row, inside);
        changedFirst = std::min(changedFirst, at);
        changedLast = std::max(changedLast, at);
    }
    if (changedLast >= changedFirst)
        emitPickedChanged(changedFirst, changedLast);
}

void PlaylistModel::setRowPicked(Row &row, bool picked)
{
    // Without this check, setting the same state twice would count the row twice.
    if (row.picked == picked)
        return;
    row.picked = picked;
    m_picked += picked ? 1 : -1;
}

void PlaylistModel::emitPickedChanged(int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, NumberColumn), index(lastRow, NumberColumn),
                     {Qt::CheckStateRole});
    emit picked_count_changed(m_picked);
}
