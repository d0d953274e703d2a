// The queue card as a user sees it: which buttons each status offers, what the buttons send,
// outside text shown as plain text, and the look following the theme.
#include "gui/components/download_item_widget.h"
#include "support/gui_test_main.h"

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Looks a button up by its accessible name as it stands now, so one whose name changes with the
// status is found only under its present name. Hidden buttons are found too; null means that no
// button of the card has that name.
QToolButton *button(DownloadItemWidget &card, const QString &name)
{
    const QList<QToolButton *> buttons = card.findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        if (b->accessibleName() == name)
            return b;
    }
    return nullptr;
}

// Asks isVisibleTo rather than isVisible, so the answer depends on the card's own hiding of its
// buttons and not on a window being on screen. The names are sorted so that a comparison doesn't
// depend on the order in which the buttons were created.
QStringList visibleButtons(DownloadItemWidget &card)
{
    QStringList names;
    const QList<QToolButton *> buttons = card.findChildren<QToolButton *>();
    for (QToolButton *b : buttons) {
        if (b->isVisibleTo(&card))
            names << b->accessibleName();
    }
    names.sort();
    return names;
}

// Matches the raw text of the label, markup characters included, and returns the first hit even if
// it is hidden. Null means that no label starts with the prefix.
QLabel *labelStartingWith(DownloadItemWidget &card, const QString &prefix)
{
    const QList<QLabel *> labels = card.findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (label->text().startsWith(prefix))
            return label;
    }
    return nullptr;
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row of its table. Each test builds its own card, so no status, position or offer carries over
// from one test or row to the next.
class TestGuiDownloadItemWidget : public QObject
{
    Q_OBJECT

private slots:
    void buttons_follow_the_status_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("buttons");
        const QString moves = QStringLiteral("Move Down in Queue,Move Up in Queue");
        // Adds the two move buttons, which every row expects, and sorts the result as
        // visibleButtons does. For the waiting row this gives Cancel Download, Move Down in Queue,
        // Move Up in Queue, Pause Download. The comma is the separator, so a button name in these
        // lists can't contain one.
        const auto list = [&](const QString &extra) {
            QStringList names = QString(extra + u',' + moves).split(u',');
            names.sort();
            return names;
        };
        QTest::newRow("waiting") << 1 << list("Cancel Download,Pause Download");
        QTest::newRow("downloading") << 3 << list("Cancel Download,Pause Download");
        QTest::newRow("complete") << 5 << list("Open Download Folder,Remove from Queue");
        QTest::newRow("paused") << 6 << list("Cancel Download,Resume Download");
        QTest::newRow("cancelled") << 7 << list("Remove from Queue,Retry Download");
        QTest::newRow("error") << 8 << list("Remove from Queue,Retry Download");
    }
    void buttons_follow_the_status()
    {
        QFETCH(int, code);
        QFETCH(QStringList, buttons);
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        card.show();
        card.update_status(code);
        QCOMPARE(card.status(), code);
        QCOMPARE(visibleButtons(card), buttons);
    }

    // The pause button is offered only where it acts; a held download's reads Start and acts.
    void pause_enabled_only_where_it_acts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("enabled");
        // This row and the last one share status 1 and differ only in the held flag, so the status
        // alone doesn't decide whether the button is enabled.
        QTest::newRow("waiting") << 1 << false << false;
        QTest::newRow("fetching") << 2 << false << false;
        QTest::newRow("downloading") << 3 << false << true;
        QTest::newRow("converting") << 4 << false << true;
        QTest::newRow("paused") << 6 << false << true;
        QTest::newRow("held, waiting") << 1 << true << true;
    }
    void pause_enabled_only_where_it_acts()
    {
        QFETCH(int, code);
        QFETCH(bool, held);
        QFETCH(bool, enabled);
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        card.set_held(held);
        card.update_status(code);
        const QList<QToolButton *> buttons = card.findChildren<QToolButton *>();
        QToolButton *pause = nullptr;
        // Searched by its face, since the accessible name varies with the state: either symbol
        // identifies the same button, whatever it is called at the moment.
        for (QToolButton *b : buttons) {
            if (b->text() == QStringLiteral("⏸") || b->text() == QStringLiteral("▶"))
                pause = b;
        }
        QVERIFY(pause);
        QCOMPARE(pause->isEnabled(), enabled);
    }

    // Converting names the format being made, also when it arrives after the status.
    void converting_names_the_format()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        auto *status = card.findChild<QLabel *>(QStringLiteral("card_status"));
        QVERIFY(status);
        card.update_status(4);
        // No format has been given yet, so the card falls back to MP3.
        QCOMPARE(status->text(), QStringLiteral("🔄 Converting to MP3"));
        // Arrives while status 4 is already showing, so the label has to be rewritten at once and
        // not only at the next status change.
        card.update_format_info(QStringLiteral("WAV"), QStringLiteral("Best"), false);
        QCOMPARE(status->text(), QStringLiteral("🔄 Converting to WAV"));
        card.update_status(3);
        QCOMPARE(status->text(), QStringLiteral("⬇️ Downloading"));
        // The format outlives the change to status 3 and back: WAV is named again without a second
        // update_format_info.
        card.update_status(4);
        QCOMPARE(status->text(), QStringLiteral("🔄 Converting to WAV"));
    }

    void pause_face_turns_into_resume_and_back()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        card.update_status(6);
        QToolButton *pause = button(card, QStringLiteral("Resume Download"));
        QVERIFY(pause);
        QCOMPARE(pause->text(), QStringLiteral("▶"));
        QCOMPARE(pause->toolTip(), QStringLiteral("Resume Download"));
        // The pointer fetched under the Resume name is used again below, so the card has to
        // relabel the same button and not replace it with another.
        card.update_status(3);
        QCOMPARE(pause->text(), QStringLiteral("⏸"));
        QCOMPARE(pause->accessibleName(), QStringLiteral("Pause Download"));
    }

    void transfer_figures_only_while_moving_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("shown");
        QTest::newRow("waiting") << 1 << false;
        QTest::newRow("downloading") << 3 << true;
        QTest::newRow("converting") << 4 << true;
        QTest::newRow("paused") << 6 << false;
        QTest::newRow("complete") << 5 << false;
    }
    void transfer_figures_only_while_moving()
    {
        QFETCH(int, code);
        QFETCH(bool, shown);
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        card.show();
        // The transfer row is made when a status first shows it.
        QLabel *speed = labelStartingWith(card, QStringLiteral("⚡"));
        QVERIFY(!speed || !speed->isVisibleTo(&card));
        card.update_status(code);
        // Looked up again because the first search may have returned null, if the label didn't
        // exist before the status was set.
        speed = labelStartingWith(card, QStringLiteral("⚡"));
        // A missing label and a hidden one both count as not shown, so the waiting row passes in
        // either case.
        QCOMPARE(speed && speed->isVisibleTo(&card), shown);
    }

    void completion_fills_the_bar_with_its_own_text()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        QProgressBar *bar = card.findChild<QProgressBar *>();
        QVERIFY(bar);
        // Kept from before completion, to show at the end that the finished bar has a different
        // look.
        const QString running = bar->styleSheet();
        // A value below the range is held at 0.
        card.update_progress(-4);
        QCOMPARE(bar->value(), 0);
        // The fraction is cut off, not rounded: 99.7 gives 99, so the bar doesn't look full before
        // the download is complete.
        card.update_progress(99.7);
        QCOMPARE(bar->value(), 99);
        QCOMPARE(bar->format(), QStringLiteral("%p%"));
        // Completion replaces the %p placeholder, which Qt fills with the percentage, by a fixed
        // text.
        card.update_status(5);
        QCOMPARE(bar->format(), QStringLiteral("✅ Complete"));
        QVERIFY(bar->styleSheet() != running);
    }

    void buttons_send_the_download_id()
    {
        DownloadItemWidget card(QStringLiteral("video_7_3"));
        // Move Up is disabled on a new card and at position 1, and click() on a disabled button
        // emits nothing. Position 2 lets that row send its signal.
        card.set_queue_position(2);
        // Each with a status that shows it: Open Folder, Retry and Remove are made then.
        const QList<std::tuple<QString, int, void (DownloadItemWidget::*)(const QString &)>>
                actions{
                        {QStringLiteral("Pause Download"), 3,
                         &DownloadItemWidget::pause_resume_clicked},
                        {QStringLiteral("Cancel Download"), 1, &DownloadItemWidget::cancel_clicked},
                        {QStringLiteral("Move Up in Queue"), 1,
                         &DownloadItemWidget::move_up_clicked},
                        {QStringLiteral("Move Down in Queue"), 1,
                         &DownloadItemWidget::move_down_clicked},
                        {QStringLiteral("Open Download Folder"), 5,
                         &DownloadItemWidget::open_folder_clicked},
                        {QStringLiteral("Retry Download"), 7, &DownloadItemWidget::retry_clicked},
                        {QStringLiteral("Remove from Queue"), 7,
                         &DownloadItemWidget::remove_clicked},
                };
        // One card passes through all the statuses in turn. The status is set before the button is
        // looked up, because the name and the presence of a button depend on it, and the new spy
        // in each round counts just that round's click.
        for (const auto &[name, code, signal] : actions) {
            card.update_status(code);
            QSignalSpy spy(&card, signal);
            QToolButton *b = button(card, name);
            QVERIFY2(b, qPrintable(name));
            b->click();
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toString(), QStringLiteral("video_7_3"));
        }
    }

    // After a failure that cookies mend: the offer beside Retry, named for its cookies, in the
    // card's tab order after the buttons before it, gone with the next status.
    void cookies_offer_beside_retry_data()
    {
        // The enum travels through the table as an int and is cast back when the offer is built.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("firefox")
                << int(DownloadOptions::Cookies::Browser) << "firefox"
                << "🍪 Use cookies from Firefox"
                << "Retry this download with the cookies of your signed-in browser (Firefox)";
        QTest::newRow("chrome")
                << int(DownloadOptions::Cookies::Browser) << "chrome"
                << "🍪 Use cookies from Google Chrome"
                << "Retry this download with the cookies of your signed-in browser (Google Chrome)";
        QTest::newRow("a cookies file")
                << int(DownloadOptions::Cookies::File) << ""
                << "🍪 Use a cookies file…"
                << "Retry this download with the cookies of your signed-in browser, from a "
                   "cookies.txt file exported from it";
    }
    void cookies_offer_beside_retry()
    {
        QFETCH(int, kind);
        QFETCH(QString, browser);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        DownloadItemWidget card(QStringLiteral("video_4_1"));
        card.show();
        card.update_status(8);
        // The failure status by itself brings no offer; it has to be handed to the card through
        // offer_cookies.
        QVERIFY(!card.cookie_offer());
        const CookieOffer offer{DownloadOptions::Cookies(kind), browser};
        card.offer_cookies(offer);
        // Made after the cookies offer, yet its button is expected before the cookies button in
        // the tab order below, so that order must not follow the order of these calls.
        card.offer_engine_update(true);
        QCOMPARE(card.cookie_offer(), offer);
        QToolButton *cookies = button(card, tip);
        QVERIFY(cookies && cookies->isVisibleTo(&card));
        QCOMPARE(cookies->text(), text);
        QCOMPARE(cookies->toolTip(), tip);
        QCOMPARE(cookies->focusPolicy(), Qt::StrongFocus);
        // Tab goes through the visible buttons in their order, this one last.
        QStringList order;
        QWidget *at = &card;
        // The focus chain is a ring that starts and ends at the card, hence the test at the bottom
        // of the loop: checked at the top, it would stop before the first step. Buttons hidden in
        // this status are part of the chain as well and are skipped.
        do {
            at = at->nextInFocusChain();
            if (qobject_cast<QToolButton *>(at) && at->isVisibleTo(&card))
                order << at->accessibleName();
        } while (at != &card);
        QCOMPARE(order,
                 (QStringList{QStringLiteral("Move Up in Queue"),
                              QStringLiteral("Move Down in Queue"),
                              QStringLiteral("Retry Download"), QStringLiteral("Remove from Queue"),
                              QStringLiteral("Update yt-dlp"), tip}));
        QSignalSpy clicked(&card, &DownloadItemWidget::use_cookies_clicked);
        cookies->click();
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toString(), QStringLiteral("video_4_1"));
        // The retry's status, or any next one, takes the offer away.
        card.update_status(8);
        // The old pointer is still used here and below: the button is hidden and later shown
        // again, not deleted. Setting status 8 a second time clears the offer although the status
        // doesn't change.
        QVERIFY(!cookies->isVisibleTo(&card));
        QVERIFY(!card.cookie_offer());
        card.offer_cookies(offer);
        QVERIFY(cookies->isVisibleTo(&card));
        // An empty offer withdraws the button without a change of status.
        card.offer_cookies(std::nullopt);
        QVERIFY(!cookies->isVisibleTo(&card));
    }

    void position_enables_moving_up()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        QToolButton *up = button(card, QStringLiteral("Move Up in Queue"));
        // No position has been set yet, and the button is disabled just as it is at position 1,
        // where nothing is ahead of the card.
        QVERIFY(!up->isEnabled());
        card.set_queue_position(3);
        QVERIFY(up->isEnabled());
        QVERIFY(labelStartingWith(card, QStringLiteral("3")));
        card.set_queue_position(1);
        QVERIFY(!up->isEnabled());
    }

    void outside_text_is_plain()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        const QString title = QStringLiteral("<b>Bold</b> & <a href='x'>link</a>");
        card.update_video_info({{QStringLiteral("title"), title}});
        // Finds the label only if its text begins with the title exactly as given, so escaping the
        // tags or the ampersand would make the search fail.
        QLabel *shown = labelStartingWith(card, title);
        QVERIFY(shown);
        // The format has to be set explicitly: QLabel's default, AutoText, would take a title with
        // such tags for rich text and render it.
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(card.video_info().value(QStringLiteral("title")).toString(), title);
    }

    void theme_restyles_buttons_and_speed()
    {
        DownloadItemWidget card(QStringLiteral("video_1_0"));
        // Comes first because the speed label, dereferenced below, may not exist until a status
        // shows the transfer figures.
        card.update_status(3);
        card.update_speed(2e6, QStringLiteral("1.9 MB/s"));
        QToolButton *cancel = button(card, QStringLiteral("Cancel Download"));
        QToolButton *pause = button(card, QStringLiteral("Pause Download"));
        QLabel *speed = labelStartingWith(card, QStringLiteral("⚡"));
        // The buttons take their looks from the card's sheet, by their kind.
        const QString pauseKind = pause->property("queue_button_type").toString();
        QVERIFY(!pauseKind.isEmpty());
        QVERIFY(cancel->property("queue_button_type").toString() != pauseKind);
        // The kind is a dynamic property that the sheet's selector matches, so the button and the
        // sheet have to agree on its value, in both themes.
        const QString rule = QStringLiteral("QToolButton[queue_button_type=\"%1\"]").arg(pauseKind);
        QVERIFY(card.styleSheet().contains(rule));
        const QString lightCard = card.styleSheet();
        const QString lightSpeed = speed->styleSheet();
        card.refresh_queue_action_button_style({}, QStringLiteral("dark_theme"));
        QVERIFY(card.styleSheet() != lightCard);
        QVERIFY(card.styleSheet().contains(rule));
        QVERIFY(speed->styleSheet() != lightSpeed);
        // The restyling changes only the look: the text and the number passed to update_speed are
        // both still there.
        QCOMPARE(speed->text(), QStringLiteral("⚡ 1.9 MB/s"));
        QCOMPARE(card.current_speed(), 2e6);
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiDownloadItemWidget)
#include "tst_gui_download_item_widget.moc"
