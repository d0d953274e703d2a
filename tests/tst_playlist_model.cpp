// The model of a listed list: entries appended in batches, what a view shows of them, and the
// picks (all, none, a range, one by one), unavailable entries never picked; checked by Qt's own
// model tester.
#include "core/playlist/playlist_model.h"
#include "support/test_main.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// count entries numbered from first; every entry whose number is in unavailable is so marked.
QList<PlaylistEntry> entries(int first, int count, const QList<int> &unavailable = {})
{
    QList<PlaylistEntry> list;
    for (int n = first; n < first + count; ++n) {
        PlaylistEntry entry;
        entry.index = n;
        entry.url = QStringLiteral("https://vimeo.com/%1").arg(n);
        entry.title = QStringLiteral("Entry %1").arg(n);
        entry.available = !unavailable.contains(n);
        list << entry;
    }
    return list;
}

// Gives the numbers of the picked entries, which start at 1, while the model's rows start at 0; in
// these tests row 0 holds entry 1.
QList<int> pickedNumbers(const PlaylistModel &model)
{
    QList<int> numbers;
    for (const PlaylistEntry &entry : model.picked_entries())
        numbers << entry.index;
    return numbers;
}

} // namespace

// Drives the model directly, without a view or an engine. Most tests attach Qt's model tester
// before the first change, so that every insertion, change and reset that follows is checked for
// consistent signals.
class TestPlaylistModel : public QObject
{
    Q_OBJECT

private slots:
    void batches_and_what_a_view_shows()
    {
        PlaylistModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy picked(&model, &PlaylistModel::picked_count_changed);
        // Entry 2 arrives unavailable; the other two are picked on arrival, as that is the model's
        // initial setting.
        model.append(entries(1, 3, {2}));
        QList<PlaylistEntry> more = entries(4, 2);
        // Without a title, the view has to fall back to the file name in the address.
        more[0].title.clear();
        more[0].url = QStringLiteral("http://127.0.0.1/feed/clip.mp4#__youtubedl_smuggle=x");
        // The fraction is dropped and minutes are not carried into hours: 3723 seconds are 62 * 60
        // + 3, shown as 62:03.
        more[1].duration = 3723.9;
        model.append(more);
        // An empty batch must not announce an insertion, which is why only two are counted below.
        model.append({});
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.available_count(), 4);
        QCOMPARE(model.picked_count(), 4);
        // The signal carries the new total of picks, not the difference.
        QCOMPARE(picked.last().at(0).toInt(), 4);

        QCOMPARE(model.data(model.index(0, PlaylistModel::NumberColumn)).toInt(), 1);
        QCOMPARE(model.data(model.index(0, PlaylistModel::TitleColumn)).toString(),
                 QStringLiteral("Entry 1"));
        QCOMPARE(model.data(model.index(3, PlaylistModel::TitleColumn)).toString(),
                 QStringLiteral("clip.mp4"));
        QCOMPARE(model.data(model.index(4, PlaylistModel::DurationColumn)).toString(),
                 QStringLiteral("62:03"));
        QCOMPARE(model.data(model.index(0, PlaylistModel::DurationColumn)).toString(), QString());

        // The unavailable entry is shown, not picked, not pickable.
        const QModelIndex unavailable = model.index(1, PlaylistModel::NumberColumn);
        QVERIFY(!model.is_picked(1));
        QVERIFY(!(model.flags(unavailable) & Qt::ItemIsEnabled));
        QVERIFY(!(model.flags(unavailable) & Qt::ItemIsUserCheckable));
        // A refused change returns false, so a view cannot check the box of an unavailable entry
        // even by writing to the model directly.
        QVERIFY(!model.setData(unavailable, Qt::Checked, Qt::CheckStateRole));
        QVERIFY(model.data(model.index(1, PlaylistModel::TitleColumn), Qt::ToolTipRole)
                        .toString()
                        .startsWith(QStringLiteral("Unavailable")));
        QCOMPARE(pickedNumbers(model), (QList<int>{1, 3, 4, 5}));

        // Clearing also announces the new count of 0, so that whoever follows the signal does not
        // keep the old total.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.picked_count(), 0);
        QCOMPARE(picked.last().at(0).toInt(), 0);
    }

    void picks()
    {
        PlaylistModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.append(entries(1, 10, {5}));
        // Attached after the append, so it counts only the notices caused by picking.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.set_all_picked(false);
        QCOMPARE(model.picked_count(), 0);
        QCOMPARE(changed.size(), 1); // one notice for all rows

        // The bounds are entry numbers and both are included; entry 5 is unavailable and is left
        // out.
        model.pick_range(7, 3); // either order
        QCOMPARE(pickedNumbers(model), (QList<int>{3, 4, 6, 7}));
        // A range replaces the earlier picks instead of adding to them, and is cut at the last
        // entry: 9 to 12 of ten entries picks 9 and 10.
        model.pick_range(9, 12);
        QCOMPARE(pickedNumbers(model), (QList<int>{9, 10}));

        // The check box belongs to the number column; the same change on the title column is
        // refused below.
        QVERIFY(model.setData(model.index(0, PlaylistModel::NumberColumn), Qt::Checked,
                              Qt::CheckStateRole));
        QVERIFY(!model.setData(model.index(0, PlaylistModel::TitleColumn), Qt::Checked,
                               Qt::CheckStateRole));
        // Unlike a range, this changes only the rows named: row 8 is entry 9, picked already, and
        // row 1 is entry 2, which joins 1, 9 and 10.
        model.set_picked({8, 1, 99, -1}, true); // rows, not numbers; rows outside are ignored
        QCOMPARE(pickedNumbers(model), (QList<int>{1, 2, 9, 10}));
        model.set_picked({8, 9}, false);
        QCOMPARE(pickedNumbers(model), (QList<int>{1, 2}));

        model.set_all_picked(true);
        // Ten entries less the unavailable one.
        QCOMPARE(model.picked_count(), 9);
        changed.clear();
        model.set_all_picked(true); // nothing changes, nothing is said
        QCOMPARE(changed.size(), 0);
    }

    // New entries can arrive unpicked (the user chose "None" while the listing ran).
    void entries_arriving_after_none_stay_unpicked()
    {
        PlaylistModel model;
        model.append(entries(1, 2));
        model.set_all_picked(false);
        // Clearing the picks covers only the entries already there; this setting decides how later
        // ones arrive.
        model.set_pick_new_entries(false);
        model.append(entries(3, 2));
        QCOMPARE(model.picked_count(), 0);
        // Turning it on again affects later arrivals only: entries 1 to 4 stay unpicked and just 5
        // is picked.
        model.set_pick_new_entries(true);
        model.append(entries(5, 1));
        QCOMPARE(pickedNumbers(model), QList<int>{5});
    }

    void thousands_of_entries()
    {
        PlaylistModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Each batch of 500 holds one unavailable entry, numbered 7, 507 and so on up to 4507,
        // which leaves 4990 of 5000 to pick.
        for (int batch = 0; batch < 10; ++batch)
            model.append(entries(batch * 500 + 1, 500, {batch * 500 + 7}));
        QCOMPARE(model.rowCount(), 5000);
        QCOMPARE(model.picked_count(), 4990);
        // The range spans 1000 entries, of which 1007 and 1507 are unavailable, so 998 are picked.
        model.pick_range(1001, 2000);
        QCOMPARE(model.picked_count(), 998);
        QCOMPARE(model.picked_entries().first().index, 1001);
        QCOMPARE(model.picked_entries().last().index, 2000);
    }
};

TOLBRIN_TEST_MAIN(TestPlaylistModel)
#include "tst_playlist_model.moc"
