// "download_history.json" as the history store loads it, then every entry as the history page,
// the statistics page and the CSV export read it. What loads is written back and must read back the
// same.

#include "core/history_manager.h"
#include "core/history_records.h"
#include "core/statistics_figures.h"
#include "fuzz_support.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    // Input goes through a real file because the manager takes a path, not bytes.
    const QString path = QDir(fuzz::scratch_folder()).filePath(QLatin1String(history::kFileName));
    {
        // The inner block closes the file, and so flushes it, before the manager opens the same
        // path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(fuzz::bytes(data, size)) != qint64(size))
            return 0;
    }
    HistoryList entries;
    {
        // The entries are copied out while the manager still exists; nothing below goes through
        // its pointer.
        HistoryManager manager(nullptr, path);
        entries = *manager.get_all_entries();
    }
    // The shortest entry, "{}", takes two bytes, so the input's size bounds the count: 10 bytes
    // allow at most 1 + 5 = 6.
    FUZZ_CHECK(entries.size() <= 1 + qsizetype(size) / 2);

    const QByteArray saved = history::serialize(entries);
    QJsonParseError error;
    const QJsonDocument reread = QJsonDocument::fromJson(saved, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError && reread.isArray());
    const QJsonArray array = reread.array();
    FUZZ_CHECK(array.size() == entries.size());
    // Order counts too: entry i must come back at index i. The size check above keeps both lookups
    // in range.
    for (qsizetype i = 0; i < entries.size(); ++i)
        FUZZ_CHECK(array.at(i).toObject() == entries.at(i));

    history_csv(entries);
    const statistics::HistoryFigures figures = statistics::summarize_history(entries);
    FUZZ_CHECK(figures.bytes >= 0 && figures.completed + figures.failed <= figures.total);
    statistics::downloads_texts(figures);
    statistics::storage_texts(figures);
    for (const statistics::ActivityRow &row : statistics::recent_activity(entries))
        statistics::activity_status_colour(row.status, false);
    // A fixed day, so that a replayed input meets the same date filters whenever it runs.
    const QDate today(2025, 3, 1);
    for (const HistoryEntry &entry : entries) {
        const QStringList cells = history_row_cells(entry);
        // The fixed indexes 0, 1 and 4 used below rely on a row having one cell per column.
        FUZZ_CHECK(cells.size() == history_columns().size());
        history_title(entry.value(QStringLiteral("title")).toString());
        history_status_colour(cells.at(4), true);
        const QDate day = history_date(cells.at(0));
        if (day.isValid())
            iso_week_name(day);
        // The search text comes from the row itself, up to eight characters of cell 1, so it can
        // match.
        for (const QString &choice : history_filter_choices())
            history_row_matches(cells, cells.at(1).left(8), choice, today);
    }
    fuzz::empty_scratch();
    return 0;
}
