/*
 * Shows a list's entries in a modal dialog and keeps the user's picks in a PlaylistModel, which
 * the table reads through a filtering proxy. Entries come either from a PlaylistListing worker or
 * from a ready list, and both ways end in the same handlers: onSummary(), then onEntries() for
 * each batch, then onEnded(). Whatever changes the rows or the picks leads to updateCounts(),
 * which derives the button and status texts anew from the model and two flags. The worker leaves
 * the dialog through the reaper, by stopListing() when cut short and by onEnded() when it has
 * finished. After acceptance the caller reads picked_entries() and choices().
 */
#include "gui/playlist_dialog.h"

#include "core/playlist/playlist_model.h"
#include "core/worker_reaper.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

// The order matters: buildUi() hands the proxy to the view, so model and proxy exist before it,
// and updateCounts() touches the widgets, so it is connected and called only after it. The closing
// call also gives the queue button its first text, as it is created without one.
PlaylistDialog::PlaylistDialog(const QString &url, WorkerReaper &reaper, QWidget *parent)
    : QDialog(parent)
    , m_url(url)
    , m_reaper(reaper)
    , m_model(new PlaylistModel(this))
    , m_proxy(new QSortFilterProxyModel(this))
{
    setWindowTitle(tr("Download a Playlist"));
    setModal(true);
    resize(860, 640);
    m_proxy->setSourceModel(m_model);
    m_proxy->setFilterKeyColumn(PlaylistModel::TitleColumn);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    buildUi();
    connect(m_model, &PlaylistModel::picked_count_changed, this, &PlaylistDialog::updateCounts);
    // New rows change the total in the status line even when the number of picks stays the same,
    // so this signal is needed beside the one above.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &PlaylistDialog::updateCounts);
    updateCounts();
}

PlaylistDialog::~PlaylistDialog()
{
    // Covers a dialog destroyed without being closed first. After reject() or an accepted queue
    // the pointer is already null and the call does nothing.
    stopListing();
}

void PlaylistDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);

    // The list's title and uploader are the site's text: plain text only.
    m_summary = new QLabel(tr("Listing the entries…"), this);
    m_summary->setObjectName(QStringLiteral("playlist_summary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(tr("Filter by title"));
    m_filter->setAccessibleName(tr("Filter entries by title"));
    m_filter->setClearButtonEnabled(true);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Matches the text literally, so a bracket or a dot typed by the user is no pattern.
        m_proxy->setFilterFixedString(text);
        updateCounts();
    });
    layout->addWidget(m_filter);

    m_view = new QTableView(this);
    m_view->setModel(m_proxy);
    m_view->setAccessibleName(tr("Entries of the list"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    // Thousands of rows: every row as high as the first, never measured one by one.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setSectionResizeMode(PlaylistModel::NumberColumn,
                                                     QHeaderView::ResizeToContents);
    m_view->horizontalHeader()->setSectionResizeMode(PlaylistModel::TitleColumn,
                                                     QHeaderView::Stretch);
    m_view->horizontalHeader()->setSectionResizeMode(PlaylistModel::DurationColumn,
                                                     QHeaderView::ResizeToContents);
    layout->addWidget(m_view, 1);

    auto *picks = new QHBoxLayout;
    //: Picks every entry the filter shows.
    m_all = new QPushButton(tr("All"), this);
    m_all->setAccessibleName(tr("Pick every entry shown"));
    m_all->setToolTip(tr("Picks every available entry the filter shows"));
    connect(m_all, &QPushButton::clicked, this, [this] { m_model->set_picked(shownRows(), true); });
    //: Picks no entry of those the filter shows.
    m_none = new QPushButton(tr("None"), this);
    m_none->setAccessibleName(tr("Pick no entry shown"));
    m_none->setToolTip(tr("Leaves out every entry the filter shows"));
    // With a filter set, None speaks only for the rows shown, so the rule for entries still to
    // arrive is left as it is.
    connect(m_none, &QPushButton::clicked, this, [this] {
        m_model->set_picked(shownRows(), false);
        // Entries still being listed arrive unpicked once the user has chosen none.
        if (m_filter->text().isEmpty())
            m_model->set_pick_new_entries(false);
    });
    picks->addWidget(m_all);
    picks->addWidget(m_none);
    picks->addSpacing(16);
    //: Before a range of entry numbers: "Numbers 1 to 20".
    auto *rangeLabel = new QLabel(tr("Numbers"), this);
    m_from = new QSpinBox(this);
    // Both boxes start as 1 to 1 and grow in onEntries(); updateCounts() keeps them disabled until
    // there is a row.
    m_from->setRange(1, 1);
    m_from->setAccessibleName(tr("First number of the range"));
    m_to = new QSpinBox(this);
    m_to->setRange(1, 1);
    m_to->setAccessibleName(tr("Last number of the range"));
    rangeLabel->setBuddy(m_from);
    //: Between the first and the last number of a range.
    auto *toLabel = new QLabel(tr("to"), this);
    toLabel->setBuddy(m_to);
    m_pickRange = new QPushButton(tr("Pick Range"), this);
    m_pickRange->setAccessibleName(tr("Pick exactly the entries of the range"));
    m_pickRange->setToolTip(tr("Picks the available entries whose numbers lie in the range and "
                               "leaves out the others"));
    // The range goes by entry numbers and is passed to the model directly, so the title filter has
    // no part in it.
    connect(m_pickRange, &QPushButton::clicked, this,
            [this] { m_model->pick_range(m_from->value(), m_to->value()); });
    picks->addWidget(rangeLabel);
    picks->addWidget(m_from);
    picks->addWidget(toLabel);
    picks->addWidget(m_to);
    picks->addWidget(m_pickRange);
    picks->addStretch(1);
    layout->addLayout(picks);

    m_ownFolder = new QCheckBox(tr("Put the files into a folder named after the list"), this);
    m_ownFolder->setToolTip(
            tr("Creates a folder with the list's title inside the download folder"));
    m_numbered = new QCheckBox(tr("Number the files in list order (001 - Title)"), this);
    m_numbered->setToolTip(tr("Puts each entry's number in the list before its file name"));
    layout->addWidget(m_ownFolder);
    layout->addWidget(m_numbered);

    m_settings = new QLabel(this);
    m_settings->setObjectName(QStringLiteral("playlist_settings"));
    m_settings->setTextFormat(Qt::PlainText);
    m_settings->setWordWrap(true);
    m_settings->hide();
    layout->addWidget(m_settings);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("playlist_status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    //: Stops the listing and closes the dialog without queueing.
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAccessibleName(tr("Cancel and close"));
    connect(m_cancel, &QPushButton::clicked, this, &PlaylistDialog::reject);
    m_queue = new QPushButton(this);
    m_queue->setDefault(true);
    connect(m_queue, &QPushButton::clicked, this, [this] {
        // accept() does not pass through reject(), so the listing has to be stopped here. Stopping
        // it first also cuts the dialog off from the worker before the caller reads the picks.
        if (m_model->picked_count() > 0) {
            stopListing();
            accept();
        }
    });
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_queue);
    layout->addLayout(buttons);
}

// Shares m_started with show_listed(): whichever of the two is called first fills the dialog, and
// later calls of either do nothing.
void PlaylistDialog::start_listing()
{
    if (m_started)
        return;
    m_started = true;
    // Created without a parent, because the dialog does not delete it: stopListing() or onEnded()
    // passes it to the reaper. The signals are connected before start() so that no early one is
    // missed.
    m_listing = new PlaylistListing(m_url);
    connect(m_listing, &PlaylistListing::summary_known, this, &PlaylistDialog::onSummary);
    connect(m_listing, &PlaylistListing::entries_found, this, &PlaylistDialog::onEntries);
    connect(m_listing, &PlaylistListing::listing_ended, this, &PlaylistDialog::onEnded);
    m_listing->start();
    updateCounts();
}

void PlaylistDialog::show_listed(const PlaylistSummary &summary,
                                 const QList<PlaylistEntry> &entries)
{
    if (m_started)
        return;
    m_started = true;
    onSummary(summary);
    // In slices, as a listing would hand them over: the view takes each slice in one insert.
    constexpr qsizetype kSlice = 500;
    // mid() cuts the last slice short: 1200 entries arrive as 500, 500 and 200.
    for (qsizetype at = 0; at < entries.size(); at += kSlice)
        onEntries(entries.mid(at, kSlice));
    // No worker exists on this path, so onEnded() finds m_listing null and only settles the texts.
    onEnded(entries.isEmpty() ? PlaylistListing::Outcome::Empty
                              : PlaylistListing::Outcome::Complete,
            entries.isEmpty() ? tr("Playlist is empty or private.") : QString());
}

void PlaylistDialog::set_download_settings_text(const QString &text)
{
    m_settings->setText(text);
    m_settings->setVisible(!text.isEmpty());
}

// Ends a listing that may still be running. The disconnect comes first, so that what the worker
// emits while stopping no longer reaches the dialog; the exchange clears the pointer, which makes
// a second call harmless and listing() false.
void PlaylistDialog::stopListing()
{
    if (!m_listing)
        return;
    disconnect(m_listing, nullptr, this, nullptr);
    m_reaper.stop(std::exchange(m_listing, nullptr));
}

// The Cancel button, the Escape key and closing the window all come through here, so each of them
// stops the worker.
void PlaylistDialog::reject()
{
    stopListing();
    QDialog::reject();
}

void PlaylistDialog::onSummary(const PlaylistSummary &summary)
{
    // Keeps the title as it came, even empty; "Untitled list" is for display only and never
    // reaches choices().
    m_listSummary = summary;
    // One text for each combination, so that a translation can order the words as it needs.
    const QString title = summary.title.isEmpty() ? tr("Untitled list") : summary.title;
    QString text = title;
    // Both names are filled in by one arg() call, so a "%2" inside a title stays as it is. A title
    // "Mix" by "Ann" with a count of 12 reads "Mix by Ann · 12 entries"; with neither uploader nor
    // count the title stands alone.
    if (!summary.uploader.isEmpty() && summary.count)
        //: %1 is the list's title, %2 its uploader; %n counts its entries.
        text = tr("%1 by %2 · %n entries", nullptr, *summary.count).arg(title, summary.uploader);
    else if (!summary.uploader.isEmpty())
        //: %1 is the list's title, %2 its uploader.
        text = tr("%1 by %2").arg(title, summary.uploader);
    else if (summary.count)
        //: %1 is the list's title; %n counts its entries.
        text = tr("%1 · %n entries", nullptr, *summary.count).arg(title);
    m_summary->setText(text);
    setWindowTitle(tr("Download a Playlist: %1").arg(summary.title));
}

void PlaylistDialog::onEntries(const QList<PlaylistEntry> &entries)
{
    m_model->append(entries);
    const int last = entries.isEmpty() ? 0 : entries.last().index;
    // Read before the maximum is raised, since afterwards a box at its old end would no longer
    // look full. The last number follows the list only while the user leaves it at the end: after
    // 500 entries it shows 500, and once set to 20 it stays 20 when the next batch raises the
    // maximum to 1000.
    const bool wasFull = m_to->value() == m_to->maximum();
    m_from->setMaximum(std::max(m_from->maximum(), last));
    m_to->setMaximum(std::max(m_to->maximum(), last));
    if (wasFull)
        m_to->setValue(m_to->maximum());
}

// Settles the dialog for a finished listing, for both sources of entries. m_listed is set before
// updateCounts(), which would otherwise go on showing "Listing…".
void PlaylistDialog::onEnded(PlaylistListing::Outcome outcome, const QString &message)
{
    m_listed = true;
    if (m_listing) {
        disconnect(m_listing, nullptr, this, nullptr);
        // The worker has reported its end, so it is retired rather than stopped, and the pointer
        // is cleared so that a later stopListing() leaves it alone.
        m_reaper.retire(std::exchange(m_listing, nullptr));
    }
    m_endMessage = outcome == PlaylistListing::Outcome::NotAList
                           ? tr("This address is a single video, not a list.")
                           : message;
    // Replaces the waiting text only when neither a row nor a title came; a summary already shown
    // stays.
    if (m_model->rowCount() == 0 && m_listSummary.title.isEmpty())
        m_summary->setText(tr("Nothing to list"));
    updateCounts();
}

// Translates the proxy's rows to model rows, since the first row shown may be, say, row 7 of the
// model. An empty result stands for every row, so a filter that matches nothing must return
// something else: the -1 names no row and keeps "All" from picking the whole list.
QList<int> PlaylistDialog::shownRows() const
{
    if (m_filter->text().isEmpty())
        return {}; // every row
    QList<int> rows;
    rows.reserve(m_proxy->rowCount());
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        rows << m_proxy->mapToSource(m_proxy->index(row, 0)).row();
    if (rows.isEmpty())
        rows << -1; // none shown: nothing to change
    return rows;
}

void PlaylistDialog::updateCounts()
{
    const int picked = m_model->picked_count();
    m_queue->setText(tr("Queue %n Download(s)", nullptr, picked));
    m_queue->setEnabled(picked > 0);
    m_queue->setAccessibleName(m_queue->text());
    const bool ranges = m_model->rowCount() > 0;
    m_from->setEnabled(ranges);
    m_to->setEnabled(ranges);
    m_pickRange->setEnabled(ranges);
    // The order decides what the user reads: progress while the listing runs, then a message from
    // its end, and the tally only when there was no message. Before either start function has run,
    // no case applies and the line stays empty.
    if (m_started && !m_listed)
        m_status->setText(tr("Listing… %n entries so far", nullptr, m_model->rowCount()));
    else if (!m_endMessage.isEmpty())
        m_status->setText(m_endMessage);
    else if (m_listed)
        m_status->setText(tr("%1 of %n entries picked", nullptr, m_model->rowCount()).arg(picked));
}

QList<PlaylistEntry> PlaylistDialog::picked_entries() const
{
    return m_model->picked_entries();
}

DownloadService::ListChoices PlaylistDialog::choices() const
{
    DownloadService::ListChoices choices;
    choices.title = m_listSummary.title;
    // Takes the larger of the announced count and the rows received, as the listing may have been
    // stopped early or have given no count: 120 announced and 80 listed gives 120, none announced
    // and 80 listed gives 80.
    choices.count = std::max(m_listSummary.count.value_or(0), m_model->rowCount());
    choices.own_folder = m_ownFolder->isChecked();
    choices.numbered = m_numbered->isChecked();
    return choices;
}
