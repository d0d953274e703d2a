/*
 * Shows the download service's queue as a column of cards and turns presses on the page and its
 * cards into calls to that service. The service holds the items and their order, while this class
 * keeps one card per id in m_cards. A press goes to a slot, the slot calls the service, and the
 * cards are added, dropped, reordered or updated when the service's signals come back. The
 * constructor makes the card list and connects the signals, so cards can collect before build()
 * puts the list into a scroll area. Handlers look cards up by id and must cope with finding none.
 */
#include "gui/pages/queue_page.h"

#include "core/download_service.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/engine_errors.h"
#include "core/history_records.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/window_layout.h"
#include "gui/app_update.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/status_bar.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A download whose engine moves data (the speed label's business).
bool isMoving(const std::optional<DownloadStatus> &status)
{
    // An empty optional equals neither value, so an id the service does not know counts as not
    // moving.
    return status == DownloadStatus::DOWNLOADING || status == DownloadStatus::CONVERTING;
}

// The folder a path names: a file's folder, a folder itself; empty for anything else.
QString folderOf(const QString &path)
{
    // Blank paths are dropped before the file system is asked, so an unset candidate simply yields
    // no folder.
    if (path.trimmed().isEmpty())
        return {};
    // QFileInfo looks at the disk, so a path that no longer exists is neither file nor folder. A
    // deleted "/v/a.mp4" gives an empty result even when "/v" is still there; the caller then
    // tries its next candidate.
    const QFileInfo info(path);
    if (info.isFile())
        return info.absolutePath();
    if (info.isDir())
        return info.absoluteFilePath();
    return {};
}

// Rounds to the nearest whole number and, in the default rounding mode, takes halves to the even
// neighbour: 15.5 becomes 16, while 18.5 becomes 18. The pixel sizes on this page go through it.
int roundEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace

// The card list is made here without a parent, not in build(), because addCard needs the list and
// its layout as soon as the service reports an item.
QueuePage::QueuePage(MainWindow &window)
    : FeatureModule(window)
    , m_cardList(new QWidget)
{
    m_cardList->setObjectName(QStringLiteral("queue_card_list"));
    m_cardLayout = new QVBoxLayout(m_cardList);
    m_cardLayout->setContentsMargins(4, 4, 4, 10);
    m_cardLayout->setSpacing(22);
    m_emptyLabel = new QLabel(tr("🎬 No Downloads Yet\n\nAdd a video URL or import a batch file to "
                                 "start downloading."),
                              m_cardList);
    m_emptyLabel->setObjectName(QStringLiteral("queue_empty_label"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_cardLayout->addWidget(m_emptyLabel);
    // The stretch takes the spare height, so a few cards stay at the top instead of spreading out.
    // It must remain the last entry of the layout.
    m_cardLayout->addStretch(1);
    connectService();
    // Items the service already holds (a restored queue) get their cards too.
    const QStringList ids = service().ids();
    for (int i = 0; i < ids.size(); ++i)
        addCard(ids.at(i), i);
}

// Once create_queue_page has handed the list to the scroll area, it has a parent that deletes it,
// and deleting it here as well would be wrong. Only a list that never reached a page is freed.
QueuePage::~QueuePage()
{
    // Until the page is built, the card list belongs to this module.
    if (m_cardList && !m_cardList->parent())
        delete m_cardList.data();
}

DownloadService &QueuePage::service() const
{
    return window().download_service();
}

// Meant to run once, from the constructor: a second call would connect everything again and create
// two cards per added item. The connections use this object as their context, so they end with it.
void QueuePage::connectService()
{
    DownloadService *queue = &service();
    connect(queue, &DownloadService::item_added, this, &QueuePage::addCard);
    connect(queue, &DownloadService::item_removed, this, &QueuePage::removeCard);
    // The details of the move are ignored; relayoutCards reads the whole order from the service
    // again.
    connect(queue, &DownloadService::item_moved, this, [this] { relayoutCards(); });
    // This connection is made before the one to refreshSpeedText for the same signal, and Qt calls
    // them in that order: the card changes first, then the speed label.
    connect(queue, &DownloadService::item_status_changed, this,
            [this](const QString &id, int status) {
                if (DownloadItemWidget *c = card(id))
                    c->update_status(status);
            });
    connect(queue, &DownloadService::item_progress, this,
            [this](const QString &id, const DownloadProgress &progress) {
                if (DownloadItemWidget *c = card(id)) {
                    c->update_progress(progress.progress_percentage);
                    c->update_speed(progress.speed_bytes_per_sec, progress.formatted_speed);
                    // An unknown remaining time is passed on as 0 seconds, together with the text
                    // the report carries.
                    c->update_eta(progress.eta_seconds.value_or(0), progress.formatted_eta);
                }
                // A report that arrives after its download was paused or cancelled tells
                // nothing that moves now.
                if (!progress.formatted_speed.isEmpty() && isMoving(service().status(id)))
                    window().app_status_bar().set_download_speed_text(QStringLiteral("⚡ ") +
                                                                      progress.formatted_speed);
            });
    // The speed label shows what moves now: idle as soon as nothing downloads or converts
    // (after Pause, Cancel, Cancel All, Clear All as after the last download's end).
    connect(queue, &DownloadService::item_status_changed, this, &QueuePage::refreshSpeedText);
    // The second connection to item_removed. Removing the only moving download must also clear the
    // speed label, which removeCard does not do.
    connect(queue, &DownloadService::item_removed, this, &QueuePage::refreshSpeedText);
    connect(queue, &DownloadService::item_info, this, &QueuePage::onInfo);
    connect(queue, &DownloadService::to_be_queued_changed, this, &QueuePage::showWaitingCount);
    connect(queue, &DownloadService::item_thumbnail, this,
            [this](const QString &id, const QImage &image) {
                if (DownloadItemWidget *c = card(id))
                    c->set_thumbnail(image);
            });
    connect(queue, &DownloadService::item_finished, this, &QueuePage::onFinished);
    connect(queue, &DownloadService::item_failed, this,
            [this](const QString &id, const QString &, const QString &details) {
                if (DownloadItemWidget *c = card(id)) {
                    // The options the download ran with help to explain the failure. If the
                    // service has no configuration for the id, default options stand in.
                    const std::optional<DownloadConfiguration> config = service().config(id);
                    const DownloadOptions used = config ? config->options : DownloadOptions();
                    // May come back empty for a failure that is not recognised. The card then gets
                    // an empty summary and advice, but still the raw details.
                    std::optional<EngineFailure> known = describe_engine_failure(details, used);
                    // A failure an old engine typically causes, while yt-dlp is out of date:
                    // the advice is to update it, and the card offers to.
                    const AppUpdate &update = window().app_update();
                    // Both conditions must hold: yt-dlp is out of date, and the failure is of a
                    // kind an old engine causes. With a current yt-dlp the second test is not even
                    // run.
                    const bool oldEngine = update.ytdlp_out_of_date() &&
                                           failure_suggests_old_engine(
                                                   details, config ? config->video_url : QString());
                    // The update advice replaces whatever advice was found, but a recognised
                    // summary is kept. An unrecognised failure first gets a general summary, since
                    // there must be a value before its advice can be set.
                    if (oldEngine) {
                        if (!known)
                            known = EngineFailure{tr("The site could not be read."), {}};
                        known->advice = old_engine_advice(update.ytdlp_age());
                    }
                    c->show_failure(known ? known->summary : QString(),
                                    known ? known->advice : QString(), details);
                    // Called with false as well as true, so every failure states anew whether the
                    // offer applies.
                    c->offer_engine_update(oldEngine);
                    // A sign-in, members-only, age or bot check: the cookies of a signed-in
                    // browser may get it.
                    c->offer_cookies(cookie_offer(details, used, QDir::homePath()));
                }
                // Other downloads may still be running, and then the label is left for their
                // progress reports to update.
                if (service().active_count() == 0)
                    window().app_status_bar().set_download_speed_text(tr("⚡ Idle"));
            });
    connect(queue, &DownloadService::message, this,
            [this](const QString &text, const QString &kind) {
                window().show_message(text, kind);
            });
    connect(queue, &DownloadService::item_hold_changed, this, [this](const QString &id, bool held) {
        if (DownloadItemWidget *c = card(id))
            c->set_held(held);
    });
}

QString QueuePage::page_key() const
{
    return QStringLiteral("queue");
}

void QueuePage::build()
{
    create_queue_page();
}

// The profile is not used: the sizes come from the window's last known width and the font size
// setting.
void QueuePage::relayout(const ResponsiveProfile &)
{
    update_queue_responsive_layout();
}

// The palette passed in is not used either. The styling reads the window's current theme, so that
// must already be the new one when this is called.
void QueuePage::restyle(const ThemePalette &)
{
    update_empty_state_styling();
    refresh_queue_action_button_styles();
}

// Builds the page around the card list that already exists, then registers it with the window
// under the same key that page_key() returns.
void QueuePage::create_queue_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    page->setObjectName(QStringLiteral("queue_page"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(20);
    auto *title = new QLabel(tr("Download Queue"), page);
    title->setObjectName(QStringLiteral("page_title"));
    title->setProperty("class", QStringLiteral("page-title"));
    layout->addWidget(title);
    layout->addWidget(buildButtons(page));
    layout->addWidget(buildWaitingBar(page));
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("queue_scroll"));
    scroll->setAccessibleName(tr("Download queue"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list follow the width of the viewport. Without it the list would keep its own size
    // and the cards would not stretch with the window.
    scroll->setWidgetResizable(true);
    // The selector names this one scroll area, so the transparent background is not inherited by
    // the cards inside it.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#queue_scroll { background: transparent; }"));
    m_cardList->setAttribute(Qt::WA_StyledBackground, false);
    // The scroll area takes ownership of the list here, which is what the destructor checks for.
    scroll->setWidget(m_cardList);
    layout->addWidget(scroll, 1);
    w.register_page(QStringLiteral("queue"), page);
    update_queue_responsive_layout();
    // A second pass once control is back in the event loop, for a window width that has changed
    // since the pass above. With this object as context, the call is dropped if the page module is
    // gone by then.
    QTimer::singleShot(0, this, [this] { update_queue_responsive_layout(); });
}

// Lays out the bulk actions from a table, so a new action needs just a row there and a slot
// without parameters.
QWidget *QueuePage::buildButtons(QWidget *page)
{
    auto *box = new QWidget(page);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // One row of the table: the name serves as key and as the stem of the object name, and the
    // slot is a member function of this class.
    struct Action
    {
        const char *name;
        QString text;
        QString tip;
        void (QueuePage::*slot)();
    };
    const Action actions[] = {
            {"start_all", tr("▶️ Start All"), tr("Start all queued downloads"),
             &QueuePage::start_all_downloads},
            {"pause_all", tr("⏸️ Pause All"), tr("Pause all active downloads"),
             &QueuePage::pause_all_downloads},
            {"resume_all", tr("⏯️ Resume All"), tr("Resume all paused downloads"),
             &QueuePage::resume_all_downloads},
            {"cancel_all", tr("⏹️ Cancel All"), tr("Cancel all downloads"),
             &QueuePage::cancel_all_downloads},
            {"clear_completed", tr("🗑️ Clear Completed"), tr("Remove completed downloads"),
             &QueuePage::clear_completed_downloads},
            {"clear_all", tr("🗑️ Clear All"), tr("Clear entire queue"),
             &QueuePage::clear_all_downloads},
    };
    int index = 0;
    for (const Action &action : actions) {
        auto *button = new QPushButton(action.text, box);
        // The object name is built from the key: "start_all" becomes "start_all_button".
        button->setObjectName(QLatin1String(action.name) + QStringLiteral("_button"));
        button->setProperty("class", QStringLiteral("modern-primary"));
        button->setToolTip(action.tip);
        // Assistive tools read out the tip, not the button text with its symbol.
        button->setAccessibleName(action.tip);
        button->setMinimumWidth(145);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, action.slot);
        // Fills rows of three: index 4, "clear_completed", lands in row 1, column 1. The equal
        // stretch below keeps the three columns equally wide.
        grid->addWidget(button, index / 3, index % 3);
        grid->setColumnStretch(index % 3, 1);
        // Kept by name so that update_queue_responsive_layout can resize and restyle the buttons
        // later.
        m_buttons.insert(QLatin1String(action.name), button);
        ++index;
    }
    return box;
}

// The bar tells how many list entries wait for a place in the queue and offers to drop them. It
// takes up space only while there are some.
QWidget *QueuePage::buildWaitingBar(QWidget *page)
{
    m_waitingBar = new QWidget(page);
    m_waitingBar->setObjectName(QStringLiteral("queue_waiting_bar"));
    auto *row = new QHBoxLayout(m_waitingBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_waitingLabel = new QLabel(m_waitingBar);
    m_waitingLabel->setObjectName(QStringLiteral("queue_waiting_label"));
    m_waitingLabel->setTextFormat(Qt::PlainText);
    m_waitingLabel->setWordWrap(true);
    m_waitingCancel = new QPushButton(tr("Cancel Waiting Entries"), m_waitingBar);
    m_waitingCancel->setObjectName(QStringLiteral("cancel_waiting_button"));
    m_waitingCancel->setToolTip(tr("Drop the list entries that wait for a place in the queue"));
    m_waitingCancel->setAccessibleName(m_waitingCancel->toolTip());
    m_waitingCancel->setCursor(Qt::PointingHandCursor);
    connect(m_waitingCancel, &QPushButton::clicked, this, &QueuePage::cancel_waiting_entries);
    row->addWidget(m_waitingLabel, 1);
    row->addWidget(m_waitingCancel);
    // Changes of the count that came before the bar existed were ignored, so the current one is
    // fetched now. This has to follow the creation of the label, which a count above zero writes
    // to.
    showWaitingCount(service().to_be_queued_count());
    return m_waitingBar;
}

void QueuePage::showWaitingCount(int count)
{
    // The signal is connected in the constructor, so it can arrive before the page has been built.
    if (!m_waitingBar)
        return;
    m_waitingBar->setVisible(count > 0);
    // At zero the old text simply stays in the hidden bar. One entry has a wording of its own; for
    // more, tr() puts the count in place of %n.
    if (count > 0)
        m_waitingLabel->setText(
                count == 1 ? tr("📃 1 more list entry waits to be queued: it follows as soon as a "
                                "place in the queue frees up.")
                           : tr("📃 %n more list entries wait to be queued: they follow in list "
                                "order as places in the queue free up.",
                                nullptr, count));
}

// Null until buildWaitingBar has run; the same goes for the cancel button below.
QLabel *QueuePage::waiting_label() const
{
    return m_waitingLabel;
}

QPushButton *QueuePage::waiting_cancel_button() const
{
    return m_waitingCancel;
}

void QueuePage::cancel_waiting_entries()
{
    const int count = service().to_be_queued_count();
    // Nothing is left to drop, so no question is asked; the bar is hidden in case it still showed
    // an older count.
    if (count == 0) {
        showWaitingCount(0);
        return;
    }
    // The count serves only the wording of the question. It may change while the dialog is open,
    // which does no harm as the call below does not use it.
    if (_ask_queue_confirmation(tr("Cancel Waiting Entries"),
                                tr("Drop the %n list entries that wait to be queued?\n\nThe "
                                   "downloads already in the queue stay.",
                                   nullptr, count)) != QMessageBox::Yes)
        return;
    service().cancel_to_be_queued();
}

// Scales the buttons with the window and the font setting, then refreshes the empty label, the
// card style sheet and the cards' own buttons, which depend on the same two values.
void QueuePage::update_queue_responsive_layout()
{
    MainWindow &w = window();
    // Growth by width: 0 up to 1280 pixels, 1 from 1920 on, and 0.5 at 1600.
    const double g = std::clamp((w.last_known_width() - 1280) / 640.0, 0.0, 1.0);
    const int fontSize = clamp_font_size(w.settings().font_size());
    // Growth by font size: 0 at 11 or less, 1 at 22 or more.
    const double f = std::clamp((fontSize - 11) / 11.0, 0.0, 1.0);
    // With a width of 1600 and a font size of 22 (g 0.5, f 1) this gives a font of 15 + 1 + 6 =
    // 22, a height of 42 + 3 + 14 = 59, a radius of 10 and a padding of 14.
    const int buttonFont = roundEven(15 + 2 * g + 6 * f);
    const int buttonHeight = roundEven(42 + 6 * g + 14 * f);
    const int radius = roundEven(9 + 2 * g);
    const int padding = roundEven(12 + 4 * g);
    for (const QPointer<QPushButton> &button : std::as_const(m_buttons)) {
        if (!button)
            continue;
        // The height is fixed here, which is why the style sheet sets only a sideways padding.
        button->setFixedHeight(buttonHeight);
        button->setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; font-weight: 900;"
                                             " border-radius: %2px; padding: 0px %3px; }")
                                      .arg(buttonFont)
                                      .arg(radius)
                                      .arg(padding));
    }
    update_empty_state_styling();
    refresh_queue_action_button_styles();
}

// Styles the empty label and also the sheet shared by all cards, so both a change of size and a
// change of theme have to come through here.
void QueuePage::update_empty_state_styling()
{
    if (!m_emptyLabel)
        return;
    MainWindow &w = window();
    // The same two scales as in update_queue_responsive_layout; change them together, or the label
    // and the buttons will grow at different rates.
    const double g = std::clamp((w.last_known_width() - 1280) / 640.0, 0.0, 1.0);
    const int fontSize = clamp_font_size(w.settings().font_size());
    const double f = std::clamp((fontSize - 11) / 11.0, 0.0, 1.0);
    const ThemePalette &palette = theme_palette(is_dark_theme_name(w.current_theme()));
    const int labelFont = roundEven(18 + 2 * g + 6 * f);
    // For g 0.5 and f 1 this is 240 + 20 + 50 = 310 pixels.
    m_emptyLabel->setMinimumHeight(roundEven(240 + 40 * g + 50 * f));
    // The three colours fill %1 to %3 in one step; each number after them fills the lowest marker
    // left, so the order of the calls matters.
    m_emptyLabel->setStyleSheet(
            QStringLiteral("QLabel#queue_empty_label { background: %1; color: %2;"
                           " border: 2px dashed %3; border-radius: 18px; font-size: %4px;"
                           " font-weight: 800; padding: %5px; margin: %6px; }")
                    .arg(palette.empty_queue_background, palette.empty_queue_text,
                         palette.empty_queue_border)
                    .arg(labelFont)
                    .arg(roundEven(60 + 12 * g + 5 * f))
                    .arg(roundEven(12 + 8 * g)));
    if (m_cardList) {
        const QString cards =
                DownloadItemWidget::style_sheet_for(w.get_ui_font_sizes(), w.current_theme());
        // Setting a style sheet makes Qt restyle every widget below the list, which is costly with
        // many cards, so an unchanged sheet is not set again.
        if (m_cardList->styleSheet() != cards)
            m_cardList->setStyleSheet(cards);
    }
}

// Each card also has button styling that the shared sheet does not deliver, so the cards are
// visited one by one.
void QueuePage::refresh_queue_action_button_styles()
{
    MainWindow &w = window();
    const QMap<QString, int> fonts = w.get_ui_font_sizes();
    for (const QPointer<DownloadItemWidget> &c : std::as_const(m_cards)) {
        if (c)
            c->refresh_queue_action_button_style(fonts, w.current_theme());
    }
}

// Makes no card itself: addCard does that when the service reports the new item. The same holds
// for the simple variant, which takes the service's bulk path.
std::optional<QString> QueuePage::add_url_to_queue(const QString &url,
                                                   std::optional<QVariantMap> known_info)
{
    return service().add_url(url, std::move(known_info));
}

std::optional<QString> QueuePage::add_url_to_queue_simple(const QString &url,
                                                          std::optional<QVariantMap> known_info)
{
    return service().add_url_bulk(url, std::move(known_info));
}

// Creates the card for an item at its place in the queue and fills it from the service, so a
// restored item starts with its real state. The place is clamped to the cards present, the new one
// included: with three cards, an index of 7 becomes 2 and the card goes to layout slot 3, just
// before the stretch.
void QueuePage::addCard(const QString &id, int index)
{
    MainWindow &w = window();
    // The list carries the cards' style sheet (kept in step by update_queue_responsive_layout).
    if (m_cardList->styleSheet().isEmpty())
        m_cardList->setStyleSheet(
                DownloadItemWidget::style_sheet_for(w.get_ui_font_sizes(), w.current_theme()));
    auto *c =
            new DownloadItemWidget(id, m_cardList, w.get_ui_font_sizes(), w.current_theme(), true);
    // Has to come before the card is put into the layout, because the clamp there counts the new
    // card as well.
    m_cards.insert(id, c);
    if (const std::optional<DownloadConfiguration> config = service().config(id))
        c->update_format_info(config->format_option, config->quality_option,
                              config->convert_to_mp3);
    // What is known of it, else the placeholder of its add.
    c->update_video_info(service().video_info(id));
    if (const std::optional<DownloadStatus> status = service().status(id))
        c->update_status(to_code(*status));
    c->set_held(service().is_held(id));
    connect(c, &DownloadItemWidget::pause_resume_clicked, this,
            &QueuePage::on_download_pause_resume);
    connect(c, &DownloadItemWidget::cancel_clicked, this, &QueuePage::on_download_cancel);
    connect(c, &DownloadItemWidget::open_folder_clicked, this, &QueuePage::on_download_open_folder);
    connect(c, &DownloadItemWidget::retry_clicked, this, &QueuePage::on_download_retry);
    connect(c, &DownloadItemWidget::remove_clicked, this, &QueuePage::on_download_remove);
    connect(c, &DownloadItemWidget::delete_pressed, this, &QueuePage::onDeletePressed);
    connect(c, &DownloadItemWidget::move_up_clicked, this, &QueuePage::on_download_move_up);
    connect(c, &DownloadItemWidget::move_down_clicked, this, &QueuePage::on_download_move_down);
    connect(c, &DownloadItemWidget::update_engine_clicked, this,
            [this] { window().app_update().update_engines(); });
    connect(c, &DownloadItemWidget::use_cookies_clicked, this, &QueuePage::onUseCookies);
    // Cards sit between the empty label (first) and the trailing stretch (last).
    m_cardLayout->insertWidget(1 + std::clamp(index, 0, int(m_cards.size()) - 1), c);
    // A new card shifts the numbers of those behind it, and the former last card can now move
    // down, so all positions are set again.
    update_queue_positions();
    update_queue_display();
}

void QueuePage::removeCard(const QString &id)
{
    // The card leaves the map at once, so card() no longer finds it, but it is deleted later: the
    // removal can start from the card's own button, and the card must outlive the signal it is
    // still sending.
    if (QPointer<DownloadItemWidget> c = m_cards.take(id))
        c->deleteLater();
    update_queue_positions();
    update_queue_display();
}

// Puts the cards into the service's order. All are taken out of the layout first, since inserting
// among cards still in their old places would shift the slots. They remain children of the list
// and keep what they show.
void QueuePage::relayoutCards()
{
    const QStringList ids = service().ids();
    for (const QString &id : ids) {
        if (DownloadItemWidget *c = card(id))
            m_cardLayout->removeWidget(c);
    }
    // Slot 0 belongs to the empty label, even while that is hidden. An id without a card uses up
    // no slot.
    int at = 1;
    for (const QString &id : ids) {
        if (DownloadItemWidget *c = card(id))
            m_cardLayout->insertWidget(at++, c);
    }
    update_queue_positions();
    update_queue_display();
}

void QueuePage::update_queue_positions()
{
    const QStringList ids = service().ids();
    for (int i = 0; i < ids.size(); ++i) {
        if (DownloadItemWidget *c = card(ids.at(i))) {
            // Positions shown to the user start at 1. The last card cannot move down: with three
            // items, i = 2 gives 3 < 3, which is false.
            c->set_queue_position(i + 1);
            c->set_move_down_enabled(i + 1 < ids.size());
        }
    }
}

void QueuePage::update_queue_display()
{
    if (!m_emptyLabel)
        return;
    // During a batch import an empty queue leaves the label as it is, so it does not appear in the
    // middle of the import.
    if (!m_cards.isEmpty())
        m_emptyLabel->hide();
    else if (!service().batch_import_mode())
        m_emptyLabel->show();
}

void QueuePage::onInfo(const QString &id, const QVariantMap &info)
{
    DownloadItemWidget *c = card(id);
    // An empty report must not wipe the title and details the card already shows.
    if (!c || info.isEmpty())
        return;
    c->update_video_info(info);
}

// Writes only the idle text, and only when no item downloads or converts; speeds come from the
// progress reports.
void QueuePage::refreshSpeedText()
{
    const QStringList ids = service().ids();
    for (const QString &id : ids) {
        if (isMoving(service().status(id)))
            return; // its next progress report gives the speed
    }
    window().app_status_bar().set_download_speed_text(tr("⚡ Idle"));
}

void QueuePage::onFinished(const QString &id, const QVariantMap &result)
{
    const QString folder = _resolve_download_folder_path(id, result);
    // The card remembers the folder, which makes it the first candidate the next time, when the
    // worker may be gone.
    if (DownloadItemWidget *c = card(id); c && !folder.isEmpty())
        c->set_download_path(folder);
    if (service().active_count() == 0)
        window().app_status_bar().set_download_speed_text(tr("⚡ Idle"));
}

// Collects paths from the most specific to the most general and returns the first that leads to an
// existing folder. If the finished file was deleted, its path yields nothing and the search goes
// on, for example to the configured output folder. The result is empty only when no candidate
// works.
QString QueuePage::_resolve_download_folder_path(const QString &video_id, const QVariantMap &result)
{
    QStringList candidates;
    if (DownloadItemWidget *c = card(video_id))
        candidates << c->download_path();
    // There may be no worker for the id, for instance for a download that is not running.
    if (const DownloadWorker *worker = service().worker(video_id))
        candidates << worker->final_file_path() << worker->downloaded_file_path();
    candidates << result_paths(result);
    if (const std::optional<DownloadConfiguration> config = service().config(video_id))
        candidates << config->output_path;
    candidates << service().download_folder();
    for (const QString &candidate : std::as_const(candidates)) {
        const QString folder = folderOf(candidate);
        if (!folder.isEmpty())
            return folder;
    }
    return {};
}

// Blocks until the user answers, but in an event loop of its own, so service signals are still
// handled meanwhile. Cards can vanish during the question: callers should hold on to ids, not card
// pointers.
QMessageBox::StandardButton QueuePage::_ask_queue_confirmation(const QString &title,
                                                               const QString &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                    &window());
    // Enter alone therefore does not confirm, and closing the box counts as No too.
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    return QMessageBox::StandardButton(box.exec());
}

void QueuePage::start_all_downloads()
{
    service().start_all();
}

void QueuePage::pause_all_downloads()
{
    service().pause_all();
}

void QueuePage::resume_all_downloads()
{
    service().resume_all();
}

void QueuePage::cancel_all_downloads()
{
    if (_ask_queue_confirmation(tr("Cancel All Downloads"),
                                tr("Are you sure you want to cancel all downloads?")) !=
        QMessageBox::Yes)
        return;
    // URL validations still running or waiting stop with it.
    service().cancel_all();
}

// Asks no question, unlike Cancel All and Clear All.
void QueuePage::clear_completed_downloads()
{
    service().clear_completed();
}

void QueuePage::clear_all_downloads()
{
    if (_ask_queue_confirmation(tr("Clear All Downloads"),
                                tr("Are you sure you want to clear the entire download queue?\n\n"
                                   "This will cancel active downloads and remove all queue "
                                   "items.")) != QMessageBox::Yes)
        return;
    service().clear_all();
}

// One card signal serves both directions; the service decides whether to pause or resume.
void QueuePage::on_download_pause_resume(const QString &video_id)
{
    service().pause_resume(video_id);
}

void QueuePage::on_download_cancel(const QString &video_id)
{
    service().cancel(video_id);
}

void QueuePage::on_download_open_folder(const QString &video_id)
{
    MainWindow &w = window();
    const QString folder = _resolve_download_folder_path(video_id);
    // The folder existed when it was resolved; this catches one that has disappeared since.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        w.show_message(tr("Download folder not found"), QStringLiteral("warning"));
        return;
    }
    // fromLocalFile turns the path into a proper file URL; in a bare Windows path the drive letter
    // would be taken for the scheme. A false result means the desktop found nothing to open it
    // with.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        //: %1: the folder
        w.show_message(tr("Error opening folder: no file manager could open %1").arg(folder),
                       QStringLiteral("error"));
        return;
    }
    w.show_message(tr("📁 Opened download folder"), QStringLiteral("success"));
}

void QueuePage::on_download_retry(const QString &video_id)
{
    // The new item shows "Retrying download..." until it knows more.
    service().retry(video_id);
}

void QueuePage::onUseCookies(const QString &video_id)
{
    DownloadItemWidget *c = card(video_id);
    // The offer is copied out of the card, so it remains valid if the card is deleted while the
    // file dialog is open.
    const std::optional<CookieOffer> offer = c ? c->cookie_offer() : std::nullopt;
    if (!offer)
        return;
    // Cookies from a browser need no further input, so the retry starts at once. The other kind
    // needs a file, and cancelling that dialog leaves the item as it was.
    if (offer->kind == DownloadOptions::Cookies::Browser) {
        service().retry_with_cookies(video_id, offer->kind, offer->browser);
        return;
    }
    const QString file =
            QFileDialog::getOpenFileName(&window(), tr("Choose a Cookies File"), QDir::homePath(),
                                         //: File dialog filters: keep "(*.txt)", "(*)" and ";;"
                                         tr("Cookies (*.txt);;All (*)"));
    // The card may have gone while the dialog was open; the queue refuses an unknown id.
    if (!file.isEmpty())
        service().retry_with_cookies(video_id, offer->kind, file);
}

void QueuePage::on_download_remove(const QString &video_id)
{
    service().remove(video_id);
}

// Removal by key press. Unlike on_download_remove, it asks before dropping unfinished work and
// reports what it did.
void QueuePage::onDeletePressed(const QString &video_id)
{
    const std::optional<DownloadStatus> status = service().status(video_id);
    if (!status)
        return;
    // Anything outside these three states counts as unfinished, a running conversion included.
    const bool over = *status == DownloadStatus::COMPLETED ||
                      *status == DownloadStatus::CANCELLED || *status == DownloadStatus::ERROR;
    // A download that is not over is cancelled by its removal: asked first, as Cancel All is.
    if (!over) {
        if (_ask_queue_confirmation(tr("Remove Download"),
                                    tr("This download has not finished. Cancel it and remove it "
                                       "from the queue?")) != QMessageBox::Yes)
            return;
        service().remove(video_id);
        window().show_message(tr("🛑 Download cancelled and removed from the queue"),
                              QStringLiteral("info"));
        return;
    }
    service().remove(video_id);
    window().show_message(tr("🗑️ Removed from the queue"), QStringLiteral("info"));
}

// The cards change places only when the service reports the move, through relayoutCards.
void QueuePage::on_download_move_up(const QString &video_id)
{
    service().move_up(video_id);
}

void QueuePage::on_download_move_down(const QString &video_id)
{
    service().move_down(video_id);
}

// Returns null for an unknown id or a card already deleted, so callers have to check. The pointer
// should not be kept past a return to the event loop.
DownloadItemWidget *QueuePage::card(const QString &video_id) const
{
    return m_cards.value(video_id);
}

// The speeds last shown by the cards, in queue order. Converting items are left out, although the
// speed label counts them as moving.
QList<double> QueuePage::card_speeds() const
{
    QList<double> speeds;
    const QStringList ids = service().ids();
    for (const QString &id : ids) {
        // A finished or paused card keeps the last speed it showed.
        if (service().status(id) != DownloadStatus::DOWNLOADING)
            continue;
        if (const DownloadItemWidget *c = card(id))
            speeds.append(c->current_speed());
    }
    return speeds;
}

// Asks the service, not the map of cards, as the service decides what is in the queue.
bool QueuePage::has_item(const QString &video_id) const
{
    return service().contains(video_id);
}

// Gives what the card holds, which can differ from the service's record because onInfo ignores
// empty reports. Without a card the map is empty.
QVariantMap QueuePage::item_video_info(const QString &video_id) const
{
    const DownloadItemWidget *c = card(video_id);
    return c ? c->video_info() : QVariantMap();
}

bool QueuePage::item_has_thumbnail(const QString &video_id) const
{
    const DownloadItemWidget *c = card(video_id);
    return c && c->has_thumbnail();
}

QStringList QueuePage::item_ids() const
{
    return service().ids();
}

int QueuePage::item_count() const
{
    return service().item_count();
}

int QueuePage::active_download_count() const
{
    return service().active_count();
}

int QueuePage::worker_count() const
{
    return service().worker_count();
}

// May be null, as _resolve_download_folder_path allows for; check it before use.
DownloadWorker *QueuePage::download_worker(const QString &video_id) const
{
    return service().worker(video_id);
}
