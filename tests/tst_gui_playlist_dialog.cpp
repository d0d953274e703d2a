// The playlist dialog against the scripted fake engine: entries shown while they are listed, the
// picks (filter, all and none over what the filter shows, a range), the two choices, Cancel
// stopping the listing engine, and a listing's failure in plain words.
#include "core/playlist/playlist_model.h"
#include "core/worker_reaper.h"
#include "gui/playlist_dialog.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>

// Each test writes a script for the engine, opens a dialog on it and waits for the listing to
// reach the wanted state. The reaper is declared before the dialog in each, so it outlives the
// dialog that holds on to it.
class TestGuiPlaylistDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Overwrites one file each time. It must run before start_listing(), as the engine takes the
    // script from its environment when it starts.
    void setScript(const QString &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("script.txt"));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(path));
    }

    // A flat listing of count entries titled "Entry n", in the engine's format.
    QString writeListing(int count)
    {
        QByteArray lines;
        for (int i = 1; i <= count; ++i) {
            // Numbers run from 1, so "Entry 3" sits in row 2. Entry 3 alone has a duration, 75
            // seconds, and the others have null there. The list's title holds markup on purpose,
            // to show that the dialog does not interpret it.
            const QJsonObject entry{
                    {"_type", "url"},
                    {"url", QStringLiteral("https://vimeo.com/%1").arg(i)},
                    {"title", QStringLiteral("Entry %1").arg(i)},
                    {"duration", i == 3 ? QJsonValue(75) : QJsonValue()},
                    {"playlist_index", i},
                    {"playlist_count", count},
                    {"playlist_title", "Clips <b>bold</b>"},
                    {"playlist_uploader", "Someone"},
            };
            // The compact form has no line breaks of its own, which keeps one entry to a line.
            lines += QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
        }
        const QString path = m_dir.filePath(QStringLiteral("listing.jsonl"));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(lines);
        return path;
    }

    // The numbers of the picked entries in the order the dialog returns them, for comparison with
    // a plain list.
    static QList<int> pickedNumbers(const PlaylistDialog &dialog)
    {
        QList<int> numbers;
        for (const PlaylistEntry &entry : dialog.picked_entries())
            numbers << entry.index;
        return numbers;
    }

private slots:
    void init() { QVERIFY(link_fake_engine(QStringLiteral("yt-dlp"))); }

    // Runs after every test and fails it when an engine process is still alive after ten seconds.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 10000); }

    void pick_and_queue()
    {
        setScript(QStringLiteral("cat %1\n").arg(writeListing(120)));
        WorkerReaper reaper;
        PlaylistDialog dialog(QStringLiteral("https://vimeo.com/list"), reaper);
        dialog.show();
        dialog.start_listing();
        // start_listing() returns while the engine still runs, so the end is waited for before
        // anything is counted.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.listing(), 15000);
        QCOMPARE(dialog.model().rowCount(), 120);
        // The site's words are shown as they are, never as markup.
        QCOMPARE(dialog.summary_label()->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.summary_label()->text(),
                 QStringLiteral("Clips <b>bold</b> by Someone · 120 entries"));
        QCOMPARE(dialog.status_label()->text(), QStringLiteral("120 of 120 entries picked"));
        QCOMPARE(dialog.queue_button()->text(), QStringLiteral("Queue 120 Download(s)"));
        QCOMPARE(dialog.range_to()->value(), 120);

        // None and All act on what the filter shows.
        dialog.filter_edit()->setText(QStringLiteral("entry 1"));
        // Counted in the view's own model, which the filter narrows, while the dialog's model
        // keeps its 120 rows. The lower-case text finds "Entry 1", so case does not matter.
        const int shown = dialog.entry_view()->model()->rowCount();
        QCOMPARE(shown, 1 + 10 + 21); // 1, 10-19, 100-120
        QTest::mouseClick(dialog.none_button(), Qt::LeftButton);
        // 32 entries are shown and lose their pick, so 88 stay picked.
        QCOMPARE(dialog.model().picked_count(), 120 - shown);
        // The filter now shows nothing, so All has nothing to act on and the count stays at 88.
        dialog.filter_edit()->setText(QStringLiteral("no such title"));
        QTest::mouseClick(dialog.all_button(), Qt::LeftButton);
        QCOMPARE(dialog.model().picked_count(), 120 - shown);
        // Without clearing the filter, None would again reach no entry.
        dialog.filter_edit()->clear();
        QTest::mouseClick(dialog.none_button(), Qt::LeftButton);
        QCOMPARE(dialog.model().picked_count(), 0);
        QVERIFY(!dialog.queue_button()->isEnabled());

        // Both ends belong to the range, and nothing was picked before, so 3 to 5 gives exactly
        // three entries.
        dialog.range_from()->setValue(3);
        dialog.range_to()->setValue(5);
        QTest::mouseClick(dialog.range_button(), Qt::LeftButton);
        QCOMPARE(pickedNumbers(dialog), (QList<int>{3, 4, 5}));
        // Row 2 is entry 3, whose 75 seconds read as 1:15.
        QCOMPARE(dialog.entry_view()->model()->index(2, PlaylistModel::DurationColumn).data(),
                 QVariant(QStringLiteral("1:15")));
        QCOMPARE(dialog.status_label()->text(), QStringLiteral("3 of 120 entries picked"));

        dialog.folder_box()->setChecked(true);
        dialog.number_box()->setChecked(true);
        QVERIFY(dialog.queue_button()->isEnabled());
        QTest::mouseClick(dialog.queue_button(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The choices are read after the dialog was accepted. The title is handed on with its
        // markup characters unchanged.
        const DownloadService::ListChoices choices = dialog.choices();
        QCOMPARE(choices.title, QStringLiteral("Clips <b>bold</b>"));
        QCOMPARE(choices.count, 120);
        QVERIFY(choices.own_folder && choices.numbered);
        QVERIFY(reaper.wait_all(QDeadlineTimer(10000)));
    }

    // Cancel while the engine still lists stops it; nothing is queued.
    void cancel_stops_the_listing()
    {
        const QString pid = m_dir.filePath(QStringLiteral("listing.pid"));
        // The engine notes its process id, lists 30 entries and then hangs, so the listing cannot
        // end before the test cancels it.
        setScript(QStringLiteral("pidfile %1\ncat %2\nhang\n").arg(pid, writeListing(30)));
        WorkerReaper reaper;
        PlaylistDialog dialog(QStringLiteral("https://vimeo.com/list"), reaper);
        dialog.show();
        dialog.start_listing();
        // Waits for the rows, as the end of this listing would never come.
        QTRY_COMPARE_WITH_TIMEOUT(dialog.model().rowCount(), 30, 15000);
        QVERIFY(dialog.listing());
        QCOMPARE(dialog.status_label()->text(), QStringLiteral("Listing… 30 entries so far"));
        // While it lists, None also leaves out the entries still to come.
        QTest::mouseClick(dialog.none_button(), Qt::LeftButton);
        QCOMPARE(dialog.model().picked_count(), 0);
        // Escape rejects a QDialog, the same way out as its Cancel.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The dialog stops listing at once, while the engine's process may take a moment to die.
        // That is why the reaper and the process id are checked with a wait.
        QVERIFY(!dialog.listing());
        QVERIFY(reaper.wait_all(QDeadlineTimer(10000)));
        QTRY_VERIFY(process_gone(read_pid(pid)));
    }

    void a_failed_listing_says_why()
    {
        // The message goes to the error output and the exit code is 1, so the listing ends without
        // a single entry.
        setScript(QStringLiteral("eprint ERROR: [generic] None: <i>HTTP Error 404</i>\nexit 1\n"));
        WorkerReaper reaper;
        PlaylistDialog dialog(QStringLiteral("https://vimeo.com/list"), reaper);
        dialog.show();
        dialog.start_listing();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.listing(), 15000);
        QCOMPARE(dialog.status_label()->textFormat(), Qt::PlainText);
        QCOMPARE(dialog.status_label()->text(),
                 QStringLiteral("Error listing the playlist: ERROR: [generic] None: <i>HTTP Error "
                                "404</i>"));
        QCOMPARE(dialog.summary_label()->text(), QStringLiteral("Nothing to list"));
        // With no entries there is nothing to queue and no range to pick, so both buttons stay
        // off.
        QVERIFY(!dialog.queue_button()->isEnabled());
        QVERIFY(!dialog.range_button()->isEnabled());
        QVERIFY(reaper.wait_all(QDeadlineTimer(10000)));
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiPlaylistDialog)
#include "tst_gui_playlist_dialog.moc"
