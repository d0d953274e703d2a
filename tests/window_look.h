#pragma once

// What the window-look tests share: a window filled with cards in every status, a long history and
// a converter list; the walks over every page, tab and dialog; the checks of what a careful user
// sees (texts that fit, no overlaps, emoji from the emoji font, focus frames); and the texts a
// person reads, for the translation checks. Included by one test program each.
#include "core/config_manager.h"
#include "core/downloader/download_status.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/app_update.h"
#include "gui/application.h"
#include "gui/batch_download_dialog.h"
#include "gui/components/download_item_widget.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "gui/pages/converter_page.h"
#include "gui/pages/history_page.h"
#include "gui/pages/import_export_page.h"
#include "gui/pages/queue_page.h"
#include "gui/theme.h"
#include "gui/translations.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

namespace window_look {

// Whether a widget lies in a scrolled area, where it may be outside the window's rectangle.
inline bool insideScrollArea(QWidget *widget, QWidget *root)
{
    for (QWidget *w = widget->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(w))
            return true;
    return false;
}

// Widgets whose single-line text does not fit, or that stick out of the window.
inline QStringList clippedWidgets(QWidget *root)
{
    QStringList problems;
    const QRect inside = root->rect();
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(root) || !widget->isVisible() || widget->isWindow())
            continue;
        const QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
        QString text;
        bool tooNarrow = false;
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && !label->wordWrap() && !label->text().isEmpty()) {
            text = label->text();
            // A pixel or two less than the hint clips nothing a user can see.
            tooNarrow = label->width() < label->minimumSizeHint().width() - 2 ||
                        label->height() < label->fontMetrics().height();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            tooNarrow = button->width() < button->sizeHint().width() - 2;
        } else {
            continue;
        }
        if (tooNarrow || (!inside.contains(area) && !insideScrollArea(widget, root)))
            problems << QStringLiteral("%1 \"%2\" %3x%4 at %5,%6, needs %7x%8")
                                .arg(widget->objectName(), text)
                                .arg(area.width())
                                .arg(area.height())
                                .arg(area.x())
                                .arg(area.y())
                                .arg(widget->minimumSizeHint().width())
                                .arg(widget->minimumSizeHint().height());
    }
    return problems;
}

inline bool isControl(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return !label->text().isEmpty();
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
           qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
           qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QProgressBar *>(widget) ||
           qobject_cast<QAbstractItemView *>(widget);
}

inline QString describe(QWidget *widget)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        text = button->text();
    return QStringLiteral("%1 %2 \"%3\"")
            .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                 text.left(40));
}

// Visible sibling controls whose rectangles overlap by more than a pixel or two.
inline QStringList overlappingSiblings(QWidget *root)
{
    QStringList problems;
    QList<QWidget *> parents = root->findChildren<QWidget *>();
    parents.prepend(root);
    for (QWidget *parent : parents) {
        if (!parent->isVisible())
            continue;
        QList<QWidget *> controls;
        for (QObject *child : parent->children())
            if (auto *w = qobject_cast<QWidget *>(child);
                w && !w->isWindow() && w->isVisible() && isControl(w))
                controls << w;
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QRect common =
                        controls.at(i)->geometry().intersected(controls.at(j)->geometry());
                if (common.width() > 2 && common.height() > 2)
                    problems << describe(controls.at(i)) + QStringLiteral(" and ") +
                                        describe(controls.at(j));
            }
    }
    return problems;
}

// The plain text a label or button shows.
inline QString shownText(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label)
        return {};
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText();
    }
    return label->text();
}

inline bool pictographRange(char32_t c)
{
    return (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Emoji the colour emoji font has that a visible text draws from another font (a small
// monochrome symbol), or smaller than the capital letters beside them.
inline QStringList badEmoji(QWidget *root)
{
    QStringList problems;
    QFont emojiFont(QStringLiteral("Noto Color Emoji"));
    const QRawFont emoji = QRawFont::fromFont(emojiFont);
    if (!emoji.isValid() || emoji.familyName() != u"Noto Color Emoji")
        return problems; // nothing to compare with on this system
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        const QString text = shownText(widget);
        for (const char32_t c : text.toUcs4()) {
            if (!pictographRange(c) || !emoji.supportsCharacter(c))
                continue;
            const QString one = QString::fromUcs4(&c, 1);
            QTextLayout layout(one, widget->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            const QString family = runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
            const qreal height = runs.isEmpty() ? 0 : runs.first().boundingRect().height();
            const qreal capitals = QFontMetricsF(widget->font()).capHeight();
            if (family != emoji.familyName() || height < capitals)
                problems << QStringLiteral("%1: %2 from %3, %4 px high beside %5 px capitals")
                                    .arg(describe(widget), one, family)
                                    .arg(height)
                                    .arg(capitals);
        }
    }
    problems.removeDuplicates();
    return problems;
}

// Visible labels with text whose contents (what is left inside their margins, border and
// padding) are shorter than a line of their font: the text is cut off. Word-wrapped labels too.
inline QStringList shortLabels(QWidget *root)
{
    QStringList problems;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int room = label->contentsRect().height();
        const int line = label->fontMetrics().height();
        // A pixel less clips nothing a user can see.
        if (room < line - 1)
            problems << QStringLiteral("%1 shows %2 px of a %3 px line")
                                .arg(describe(label))
                                .arg(room)
                                .arg(line);
    }
    return problems;
}

// Everything a careful user would notice on a window or dialog.
inline QStringList lookProblems(QWidget *root)
{
    return clippedWidgets(root) + shortLabels(root) + overlappingSiblings(root) + badEmoji(root);
}

// A widget named by the way to it from the root: class, object name and place among its
// siblings of that class, at every step. The same in two windows built alike.
inline QString pathOf(QWidget *widget, QWidget *root)
{
    QStringList steps;
    for (QWidget *w = widget; w && w != root; w = w->parentWidget()) {
        int place = 0;
        for (QObject *sibling : w->parent()->children()) {
            if (sibling == w)
                break;
            place += sibling->metaObject() == w->metaObject() ? 1 : 0;
        }
        steps.prepend(QStringLiteral("%1#%2[%3]")
                              .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                              .arg(place));
    }
    return steps.join(u'/');
}

// What the check after a switch compares: every widget's own style sheet and every visible
// label's text and size, by the way to the widget from the page.
struct PageLook
{
    QHash<QString, QString> sheets;
    QHash<QString, std::pair<QString, QSize>> labels;
};

inline PageLook lookOf(QWidget *page)
{
    PageLook look;
    const QList<QWidget *> widgets = page->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        const QString path = pathOf(widget, page);
        look.sheets.insert(path, widget->styleSheet());
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->isVisible())
            look.labels.insert(path, {label->text(), label->contentsRect().size()});
    }
    return look;
}

// How a page after a switch differs from the same page started in that theme: a style sheet not
// the same, or a label with the same text that has less room.
inline QStringList differences(const PageLook &switched, const PageLook &started)
{
    QStringList problems;
    for (auto it = started.sheets.cbegin(); it != started.sheets.cend(); ++it) {
        const auto found = switched.sheets.constFind(it.key());
        if (found != switched.sheets.cend() && *found != it.value())
            problems << QStringLiteral("%1 has the style sheet \"%2\" instead of \"%3\"")
                                .arg(it.key(), found->left(160), it.value().left(160));
    }
    for (auto it = started.labels.cbegin(); it != started.labels.cend(); ++it) {
        const auto found = switched.labels.constFind(it.key());
        if (found == switched.labels.cend() || found->first != it->first)
            continue;
        const QSize now = found->second;
        const QSize before = it->second;
        if (now.height() < before.height() - 1 || now.width() < before.width() - 2)
            problems << QStringLiteral("%1 \"%2\" has %3x%4 for its text, started %5x%6")
                                .arg(it.key(), it->first.left(40))
                                .arg(now.width())
                                .arg(now.height())
                                .arg(before.width())
                                .arg(before.height());
    }
    return problems;
}

// Shows every page, then every further tab of the settings page, and calls look with a name for
// what is shown ("queue", "settings, Engines") and the page's widget.
inline void showEveryPage(MainWindow &window,
                          const std::function<void(const QString &, QWidget *)> &look)
{
    for (const char *key :
         {"add_url", "queue", "converter", "statistics", "history", "import_export", "settings"}) {
        window.show_page(QLatin1String(key));
        QCoreApplication::processEvents();
        look(QLatin1String(key), window.page_widget(QLatin1String(key)));
        // The Add URL page once more with its More options open, as a user sets them.
        if (qstrcmp(key, "add_url") == 0) {
            auto *more = window.findChild<QPushButton *>(QStringLiteral("more_options_button"));
            QVERIFY(more);
            more->setChecked(true);
            QCoreApplication::processEvents();
            look(QStringLiteral("add_url, More options"), window.page_widget(QLatin1String(key)));
            more->setChecked(false);
            QCoreApplication::processEvents();
        }
    }
    auto *tabs = window.findChild<QTabWidget *>();
    QVERIFY(tabs);
    for (int i = 1; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // The Engines tab as it stays: with each engine's line and, for the fake's old yt-dlp,
        // the update beside it, once the check its first show started has reported.
        if (tabs->tabText(i) == QStringLiteral("Engines"))
            QTRY_VERIFY_WITH_TIMEOUT(!window.app_update().engine_check_running(), 60000);
        look(QStringLiteral("settings, %1").arg(tabs->tabText(i)), tabs->widget(i));
    }
    tabs->setCurrentIndex(0);
}

inline bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// Pixels of a widget's picture near a colour.
inline int pixelsNear(QWidget *widget, QColor colour)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, 60) ? 1 : 0;
    return count;
}

inline void save(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

inline constexpr DownloadStatus kStatuses[] = {
        DownloadStatus::WAITING, DownloadStatus::FETCHING,   DownloadStatus::DOWNLOADING,
        DownloadStatus::PAUSED,  DownloadStatus::CONVERTING, DownloadStatus::COMPLETED,
        DownloadStatus::ERROR,   DownloadStatus::CANCELLED};

// Puts a card into a status with what that status shows.
inline void putInStatus(DownloadItemWidget *card, DownloadStatus status, int n)
{
    card->update_status(to_code(status));
    switch (status) {
    case DownloadStatus::DOWNLOADING:
    case DownloadStatus::CONVERTING:
        card->update_progress(status == DownloadStatus::CONVERTING ? 100.0 : 10.0 + 7 * n);
        card->update_speed(2.5e6 + 1e5 * n, QStringLiteral("2.%1 MB/s").arg(n));
        card->update_eta(95.0 + n, QStringLiteral("1m %1s").arg(35 + n));
        break;
    case DownloadStatus::PAUSED:
        card->update_progress(42.0);
        break;
    case DownloadStatus::COMPLETED:
        card->update_progress(100.0);
        break;
    default:
        break;
    }
}

// The window's language while it exists: installed before its first text is made, English again
// after it.
struct LanguageScope
{
    explicit LanguageScope(const QString &language)
    {
        if (!translations::install(language))
            qWarning("no translation for %s", qPrintable(language));
    }
    ~LanguageScope() { translations::install(QStringLiteral("en")); }
    Q_DISABLE_COPY_MOVE(LanguageScope)
};

// A window with a queue of two cards in every status, a history of 300 entries and a
// converter list of twelve files.
struct FilledWindow
{
    LanguageScope language;
    // Under the test's HOME: the next window, reading the configuration this one saves, creates
    // its output folder again, and the HOME goes with the test program.
    QTemporaryDir media{QDir::home().filePath(QStringLiteral("look-media-XXXXXX"))};
    MainWindow window;
    QStringList cardIds;

    ~FilledWindow()
    {
        window.close();
        if (!QTest::qWaitFor([this] { return window.pending_worker_count() == 0; }, 20000))
            qWarning("download workers still running");
    }

    explicit FilledWindow(const QString &theme, const QString &language = QStringLiteral("en"))
        : language(language)
    {
        Config config = load_enhanced_configuration();
        config.insert(QStringLiteral("theme"), theme);
        config.insert(QStringLiteral("auto_start_downloads"), true);
        window.set_config(config);
        window.settings().set(QStringLiteral("default_output_dir"), media.path());
        window.settings().set(QStringLiteral("first_run"), false);
    }

    // Shows the window, sizes it once its pages are built (it fits itself to its screen while
    // it starts) and fills it.
    void open(const QSize &size)
    {
        window.show();
        QTRY_COMPARE(window.page_keys().size(), 7);
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        fill();
    }

    // The downloads that start run the fake engine, which hangs: the cards show the statuses
    // given here, and nothing the engine says changes them.
    void fill()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        qputenv("TOLBRIN_FAKE_SCRIPT_TEXT", "hang");
        QueuePage &queue = window.queue_page();
        for (int n = 0; n < 2 * int(std::size(kStatuses)); ++n) {
            const QString title =
                    n % 2 == 0 ? QStringLiteral("Clip %1 of the look test").arg(n)
                               : QStringLiteral("A much longer video title that runs well past "
                                                "the width of a card, number %1")
                                         .arg(n);
            const QVariantMap info{{QStringLiteral("id"), QStringLiteral("look%1").arg(n)},
                                   {QStringLiteral("title"), title},
                                   {QStringLiteral("duration"), 60 * n + 7},
                                   {QStringLiteral("filesize"), 1048576LL * (n + 3)},
                                   {QStringLiteral("webpage_url"),
                                    QStringLiteral("https://vimeo.com/4242%1").arg(n)}};
            const std::optional<QString> id =
                    queue.add_url_to_queue(QStringLiteral("https://vimeo.com/4242%1").arg(n), info);
            QVERIFY(id);
            cardIds << *id;
        }
        // The first downloads start at once; their workers report that before they hang.
        QTRY_COMPARE(queue.active_download_count(), 2);
        QTRY_VERIFY(queue.card(cardIds.at(0))->status() != to_code(DownloadStatus::WAITING));
        QTRY_VERIFY(queue.card(cardIds.at(1))->status() != to_code(DownloadStatus::WAITING));
        for (int n = 0; n < cardIds.size(); ++n)
            putInStatus(queue.card(cardIds.at(n)), kStatuses[n / 2], n);
        const char *statuses[] = {"Completed", "Failed", "Cancelled", "completed"};
        for (int i = 0; i < 300; ++i)
            window.history_manager().add_entry(history::make_entry(
                    QStringLiteral("History entry %1 %2")
                            .arg(i)
                            .arg(i % 7 ? "" : "with a title long enough to fill the column"),
                    QStringLiteral("%1.%2 MB").arg(i % 90).arg(i % 10),
                    QLatin1String(i % 3 ? "MP4" : "MP3"), QLatin1String(statuses[i % 4]),
                    QStringLiteral("/home/user/Videos/entry_%1.mp4").arg(i)));
        QStringList files;
        for (int i = 0; i < 12; ++i) {
            const QString path = media.filePath(
                    QStringLiteral("converter input %1.%2").arg(i).arg(i % 2 ? "mp4" : "webm"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(1024 * (i + 1), 'x'));
            files << path;
        }
        window.convert_format().set_files_chooser([files] { return files; });
        window.convert_format().add_converter_files();
        QCOMPARE(window.convert_format().converter_files().size(), 12);
    }
};

// ---- Translations ---------------------------------------------------------------------------

// Every text a person reads in a window, by where it is: the way to the widget from the root, as
// pathOf() names it, and which text.
using TextsByPlace = QMap<QString, QString>;

inline void collectTexts(QWidget *root, const QString &where, TextsByPlace &texts)
{
    const auto keep = [&](QWidget *widget, const QString &which, const QString &text) {
        if (!text.trimmed().isEmpty())
            texts.insert(where + u':' + pathOf(widget, root) + u'.' + which, text);
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        keep(widget, QStringLiteral("tip"), widget->toolTip());
        keep(widget, QStringLiteral("name"), widget->accessibleName());
        keep(widget, QStringLiteral("description"), widget->accessibleDescription());
        if (widget->isWindow())
            keep(widget, QStringLiteral("title"), widget->windowTitle());
        if (auto *label = qobject_cast<QLabel *>(widget))
            keep(widget, QStringLiteral("text"), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            keep(widget, QStringLiteral("text"), button->text());
        else if (auto *edit = qobject_cast<QLineEdit *>(widget))
            keep(widget, QStringLiteral("placeholder"), edit->placeholderText());
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            keep(widget, QStringLiteral("placeholder"), plain->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                keep(widget, QStringLiteral("item %1").arg(i), combo->itemText(i));
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                keep(widget, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
                keep(widget, QStringLiteral("tab tip %1").arg(i), tabs->tabToolTip(i));
            }
        }
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && view->model()) {
            for (int i = 0; i < view->model()->columnCount(); ++i)
                keep(widget, QStringLiteral("header %1").arg(i),
                     view->model()->headerData(i, Qt::Horizontal).toString());
        }
    }
}

// Texts that are data, the same in every language: no letters at all, addresses and paths, the
// formats, qualities and the names of programs, and what the test itself put into the window.
inline bool isData(const QString &text)
{
    // A lone letter-like symbol ("ℹ️") is no word.
    static const QRegularExpression letters(QStringLiteral("\\p{L}"));
    if (text.count(letters) < 2)
        return true;
    static const QRegularExpression data(QStringLiteral(
            "^[\\s\\p{So}\\p{Sk}\\p{Mn}\\p{P}]*("
            "https?://\\S*|/\\S*|~\\S*|"
            "((MP4|MKV|WEBM|MP3|M4A|WAV|FLAC|OPUS|AAC|OGG|WMA|MOV|AVI|FLV|WMV|MPEG|TS|\\d+p|"
            "\\d+kbps)( \\(\\w+\\))?( [•→] )?)+|"
            "Tolbrin.*|yt-dlp.*|FFmpeg|FFprobe|Deno|ffmpeg|ffprobe|deno|Firefox|Chromium|"
            "English|Deutsch|Español|SponsorBlock|"
            "[\\d.,:\\s]+(B|KB|MB|GB|KiB|MiB|GiB)(/s)?|\\d+[smh]( \\d+[smh])*"
            ")[\\s\\p{So}\\p{P}]*$"));
    if (data.match(text).hasMatch())
        return true;
    for (const char *marker :
         {"look test", "History entry", "converter input", "look-media",
          "A much longer video title", "entry_", "tolbrin-test", "The yt-dlp", "The ffmpeg",
          "The ffprobe", "The deno", "system package", "2023.03.04"}) {
        if (text.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

// The language's finished translations that are the source word itself ("Format", "Playlist"):
// the same text in both windows is right for them.
inline QSet<QString> sameWords(const QString &language)
{
    QSet<QString> same;
    QFile file(QDir(source_dir())
                       .filePath(QStringLiteral("translations/tolbrin_%1.ts").arg(language)));
    if (!file.open(QIODevice::ReadOnly))
        return same;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const bool finished = xml.attributes().value(QStringLiteral("type")).isEmpty();
            const QString translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (finished && translation == source)
                same.insert(source);
        } else if (xml.name() == u"numerusform" && xml.readElementText() == source) {
            same.insert(source);
        }
    }
    return same;
}

// Opens every dialog and message box the window has, one after another, and calls look with each
// while it shows and a name for it ("about", "clear_all_box").
inline void showEveryDialog(MainWindow &window,
                            const std::function<void(QWidget *, const QString &)> &look)
{
    std::unique_ptr<QDialog> about = window.app_dialogs().create_about_dialog();
    about->show();
    look(about.get(), QStringLiteral("about"));
    about->close();

    BatchDownloadDialog batch(&window);
    batch.show();
    look(&batch, QStringLiteral("batch_dialog"));
    batch.close();

    bool seen = false;
    on_next_modal<QDialog>([&](QDialog *dialog) {
        look(dialog, QStringLiteral("import_choice_dialog"));
        seen = true;
        dialog->reject();
    });
    QCOMPARE(window.import_export_page()._show_batch_import_choice_dialog(250, 312.5),
             QStringLiteral("cancel"));
    QVERIFY(seen);

    QList<EngineItem> engines;
    for (const char *name : {"yt-dlp", "ffmpeg", "ffprobe", "deno"})
        engines << EngineItem{
                QLatin1String(name),
                QStringLiteral("The %1 engine").arg(name),
                qstrcmp(name, "deno") != 0,
                qstrcmp(name, "deno") ? QStringLiteral("2023.03.04") : QStringLiteral("missing"),
                qstrcmp(name, "deno") ? QStringLiteral("/usr/bin/%1").arg(name) : QString(),
                QLatin1String(name),
                qstrcmp(name, "deno") ? QStringLiteral("system package") : QString(),
                {},
                false};
    QPointer<QDialog> health = window.app_update()._show_engine_results_dialog(engines, false, {});
    QVERIFY(health);
    look(health, QStringLiteral("engine_health_dialog"));
    health->close();
    QTRY_VERIFY(!health);

    // The confirmations: Clear All and Cancel All on the queue, Clear History.
    const struct
    {
        const char *name;
        std::function<void()> ask;
    } confirmations[] = {
            {"clear_all_box", [&] { window.queue_page().clear_all_downloads(); }},
            {"cancel_all_box", [&] { window.queue_page().cancel_all_downloads(); }},
            {"clear_history_box", [&] { window.history_page().clear_download_history(); }},
    };
    for (const auto &confirmation : confirmations) {
        seen = false;
        const QString name = QLatin1String(confirmation.name);
        on_next_modal<QMessageBox>([&, name](QMessageBox *box) {
            look(box, name);
            seen = true;
            box->button(QMessageBox::No)->click();
        });
        confirmation.ask();
        QVERIFY2(seen, confirmation.name);
    }
}

// The start of the screenshots' names: "light_theme_1280x760_", "de_dark_theme_1920x1080_".
inline QString screenshotPrefix(const QString &theme, const QSize &size, const QString &language)
{
    return QStringLiteral("%1%2_%3x%4_")
            .arg(language == u"en" ? QString() : language + u'_', theme)
            .arg(size.width())
            .arg(size.height());
}

// Fails the test with the problems found, each listed once, when there are any.
inline void expectNoProblems(QStringList problems)
{
    if (QTest::currentTestFailed())
        return;
    problems.removeDuplicates();
    for (const QString &problem : std::as_const(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
}

// Every page and settings tab of a filled window in a theme, size and language: what
// lookProblems() finds, with screenshots when TOLBRIN_SCREENSHOT_DIR is set.
inline void checkPagesFit(const QString &theme, const QSize &size, const QString &language)
{
    QVERIFY(QDir::setCurrent(build_dir()));
    FilledWindow filled(theme, language);
    MainWindow &window = filled.window;
    filled.open(size);
    QVERIFY(!QTest::currentTestFailed());
    const QString prefix = screenshotPrefix(theme, size, language);
    QStringList problems;
    showEveryPage(window, [&](const QString &where, QWidget *) {
        for (const QString &problem : lookProblems(&window))
            problems << where + QStringLiteral(": ") + problem;
        save(&window, prefix + QString(where).remove(u',').replace(u' ', u'_').toLower());
    });
    expectNoProblems(problems);
    window.close();
}

// The same for every dialog and message box.
inline void checkDialogsFit(const QString &theme, const QSize &size, const QString &language)
{
    QVERIFY(QDir::setCurrent(build_dir()));
    FilledWindow filled(theme, language);
    MainWindow &window = filled.window;
    filled.open(size);
    QVERIFY(!QTest::currentTestFailed());
    const QString prefix = screenshotPrefix(theme, size, language);
    QStringList problems;
    showEveryDialog(window, [&](QWidget *dialog, const QString &name) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        for (const QString &problem : lookProblems(dialog))
            problems << name + QStringLiteral(": ") + problem;
        save(dialog, prefix + name);
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(window.queue_page().item_count(), 16);
    expectNoProblems(problems);
    window.close();
}

} // namespace window_look
