// The window as a careful user sees it, in both themes at the smallest and a large size, with a
// queue of cards in every status, a long history and a converter list: every single-line text
// fits its widget, every label has room for a line of its text, no visible controls overlap,
// every widget lies inside the window, emoji come from the colour emoji font at the size of the
// text beside them, and a card's controls stay in place when its status changes. After a switch
// from the other theme, every page and tab looks as the same page started in that theme. The
// same for the dialogs and message boxes. With TOLBRIN_SCREENSHOT_DIR set, each page and dialog
// is also saved as a picture there.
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
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"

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
#include <QMessageBox>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRawFont>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// Whether a widget lies in a scrolled area, where it may be outside the window's rectangle.
bool insideScrollArea(QWidget *widget, QWidget *root)
{
    for (QWidget *w = widget->parentWidget(); w && w != root; w = w->parentWidget())
        if (qobject_cast<QAbstractScrollArea *>(w))
            return true;
    return false;
}

// Widgets whose single-line text does not fit, or that stick out of the window.
QStringList clippedWidgets(QWidget *root)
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

bool isControl(QWidget *widget)
{
    if (auto *label = qobject_cast<QLabel *>(widget))
        return !label->text().isEmpty();
    return qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget) ||
           qobject_cast<QComboBox *>(widget) || qobject_cast<QAbstractSpinBox *>(widget) ||
           qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QProgressBar *>(widget) ||
           qobject_cast<QAbstractItemView *>(widget);
}

QString describe(QWidget *widget)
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
QStringList overlappingSiblings(QWidget *root)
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
QString shownText(QWidget *widget)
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

bool pictographRange(char32_t c)
{
    return (c >= 0x2190 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF);
}

// Emoji the colour emoji font has that a visible text draws from another font (a small
// monochrome symbol), or smaller than the capital letters beside them.
QStringList badEmoji(QWidget *root)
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
QStringList shortLabels(QWidget *root)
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
QStringList lookProblems(QWidget *root)
{
    return clippedWidgets(root) + shortLabels(root) + overlappingSiblings(root) + badEmoji(root);
}

// A widget named by the way to it from the root: class, object name and place among its
// siblings of that class, at every step. The same in two windows built alike.
QString pathOf(QWidget *widget, QWidget *root)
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

PageLook lookOf(QWidget *page)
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
QStringList differences(const PageLook &switched, const PageLook &started)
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
void showEveryPage(MainWindow &window, const std::function<void(const QString &, QWidget *)> &look)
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

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// Pixels of a widget's picture near a colour.
int pixelsNear(QWidget *widget, QColor colour)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, 60) ? 1 : 0;
    return count;
}

void save(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Runs the action on the next modal widget of type T once it shows.
template<typename T>
void onNextModal(std::function<void(T *)> action)
{
    QTimer::singleShot(0, qApp, [action] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(modal);
        else
            onNextModal<T>(action);
    });
}

const DownloadStatus kStatuses[] = {DownloadStatus::WAITING,     DownloadStatus::FETCHING,
                                    DownloadStatus::DOWNLOADING, DownloadStatus::PAUSED,
                                    DownloadStatus::CONVERTING,  DownloadStatus::COMPLETED,
                                    DownloadStatus::ERROR,       DownloadStatus::CANCELLED};

// Puts a card into a status with what that status shows.
void putInStatus(DownloadItemWidget *card, DownloadStatus status, int n)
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

// A window with a queue of two cards in every status, a history of 300 entries and a
// converter list of twelve files.
struct FilledWindow
{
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

    explicit FilledWindow(const QString &theme)
    {
        Config config = load_enhanced_configuration();
        config.insert(QStringLiteral("theme"), theme);
        config.insert(QStringLiteral("auto_start_downloads"), true);
        window.set_config(config);
        window.settings().set(QStringLiteral("default_output_dir"), media.path());
        window.settings().set(QStringLiteral("first_run"), false);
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

} // namespace

class TestGuiWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void pagesFit_data();
    void pagesFit();
    void pagesLookAsStartedAfterASwitch_data();
    void pagesLookAsStartedAfterASwitch();
    void dialogsFit_data() { pagesFit_data(); }
    void dialogsFit();
    void emojiComeFromTheEmojiFont();
    void cardsKeepTheirPlace_data() { themes_data(); }
    void cardsKeepTheirPlace();
    void aboutDialogFits_data();
    void aboutDialogFits();
    void themes_data();
    void focusIsVisible_data() { themes_data(); }
    void focusIsVisible();
    void tickedBoxShowsTick_data() { themes_data(); }
    void tickedBoxShowsTick();
};

void TestGuiWindowLook::pagesFit_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QSize>("size");
    for (const char *theme : {"light_theme", "dark_theme"}) {
        QTest::addRow("%s 1280x760", theme) << QString::fromLatin1(theme) << QSize(1280, 760);
        QTest::addRow("%s 1920x1080", theme) << QString::fromLatin1(theme) << QSize(1920, 1080);
    }
}

void TestGuiWindowLook::pagesFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    QVERIFY(QDir::setCurrent(build_dir()));
    FilledWindow filled(theme);
    MainWindow &window = filled.window;
    window.show();
    QTRY_COMPARE(window.page_keys().size(), 7);
    // Sized once the pages are built: the window fits itself to its screen while it starts.
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    filled.fill();
    QVERIFY(!QTest::currentTestFailed());
    const QString prefix =
            QStringLiteral("%1_%2x%3_").arg(theme).arg(size.width()).arg(size.height());
    QStringList problems;
    showEveryPage(window, [&](const QString &where, QWidget *) {
        for (const QString &problem : lookProblems(&window))
            problems << where + QStringLiteral(": ") + problem;
        save(&window, prefix + QString(where).remove(u',').replace(u' ', u'_').toLower());
    });
    QVERIFY(!QTest::currentTestFailed());
    problems.removeDuplicates();
    for (const QString &problem : problems)
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    window.close();
}

void TestGuiWindowLook::pagesLookAsStartedAfterASwitch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QSize>("size");
    // A laptop's screen, where the settings page's cards have the least room to spare.
    QTest::newRow("light to dark, 1366x768") << "light_theme"
                                             << "dark_theme" << QSize(1366, 768);
    QTest::newRow("dark to light, 1366x768") << "dark_theme"
                                             << "light_theme" << QSize(1366, 768);
}

// A page hidden during a switch takes the new look later; it must then look as the same page does
// in a window started in that theme, its layout included.
void TestGuiWindowLook::pagesLookAsStartedAfterASwitch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QSize, size);
    QVERIFY(QDir::setCurrent(build_dir()));
    const auto open = [&size](FilledWindow &filled) {
        filled.window.show();
        QTRY_COMPARE(filled.window.page_keys().size(), 7);
        filled.window.resize(size);
        QTRY_COMPARE(filled.window.size(), size);
        filled.fill();
    };

    QHash<QString, PageLook> started;
    {
        FilledWindow filled(to);
        open(filled);
        QVERIFY(!QTest::currentTestFailed());
        showEveryPage(filled.window, [&](const QString &where, QWidget *page) {
            started.insert(where, lookOf(page));
        });
        QVERIFY(!QTest::currentTestFailed());
        filled.window.close();
    }

    FilledWindow filled(from);
    MainWindow &window = filled.window;
    open(filled);
    QVERIFY(!QTest::currentTestFailed());
    // Every page seen once in the first theme, then the switch from the Add URL page.
    showEveryPage(window, [](const QString &, QWidget *) {});
    QVERIFY(!QTest::currentTestFailed());
    window.show_page(QStringLiteral("add_url"));
    window.app_theme().apply_enhanced_theme(to);
    QTRY_COMPARE(window.app_theme().pending_page_restyles(), 0);
    QStringList problems;
    const QString prefix =
            QStringLiteral("switched_%1_%2x%3_").arg(to).arg(size.width()).arg(size.height());
    showEveryPage(window, [&](const QString &where, QWidget *page) {
        for (const QString &problem :
             lookProblems(&window) + differences(lookOf(page), started.value(where)))
            problems << where + QStringLiteral(": ") + problem;
        save(&window, prefix + QString(where).remove(u',').replace(u' ', u'_').toLower());
    });
    QVERIFY(!QTest::currentTestFailed());
    problems.removeDuplicates();
    for (const QString &problem : problems)
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    window.close();
}

void TestGuiWindowLook::dialogsFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    QVERIFY(QDir::setCurrent(build_dir()));
    FilledWindow filled(theme);
    MainWindow &window = filled.window;
    window.show();
    QTRY_COMPARE(window.page_keys().size(), 7);
    // Sized once the pages are built: the window fits itself to its screen while it starts.
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    filled.fill();
    QVERIFY(!QTest::currentTestFailed());
    const QString prefix =
            QStringLiteral("%1_%2x%3_").arg(theme).arg(size.width()).arg(size.height());
    QStringList problems;
    const auto look = [&](QWidget *dialog, const QString &name) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCoreApplication::processEvents();
        for (const QString &problem : lookProblems(dialog))
            problems << name + QStringLiteral(": ") + problem;
        save(dialog, prefix + name);
    };

    std::unique_ptr<QDialog> about = window.app_dialogs().create_about_dialog();
    about->show();
    look(about.get(), QStringLiteral("about"));
    about->close();

    BatchDownloadDialog batch(&window);
    batch.show();
    look(&batch, QStringLiteral("batch_dialog"));
    batch.close();

    bool seen = false;
    onNextModal<QDialog>([&](QDialog *dialog) {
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
        onNextModal<QMessageBox>([&, name](QMessageBox *box) {
            look(box, name);
            seen = true;
            box->button(QMessageBox::No)->click();
        });
        confirmation.ask();
        QVERIFY2(seen, confirmation.name);
    }
    QCOMPARE(window.queue_page().item_count(), 16);
    problems.removeDuplicates();
    for (const QString &problem : problems)
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    window.close();
}

// The application font draws emoji in colour at the height of the text beside them; a label
// that takes its symbols from DejaVu Sans (small and monochrome) is what the check reports.
void TestGuiWindowLook::emojiComeFromTheEmojiFont()
{
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
        QSKIP("no colour emoji font on this system");
    QWidget window;
    auto *label = new QLabel(QStringLiteral("⚡ Quick Add ⚙ 🔍 Validate"), &window);
    label->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 800;"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList problems = badEmoji(&window);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    // The glyph is about as tall as the text: at least its capitals, at most its line.
    QTextLayout layout(QStringLiteral("⚡"), label->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QCOMPARE(runs.size(), 1);
    const qreal height = runs.first().boundingRect().height();
    QVERIFY2(height >= label->fontMetrics().capHeight() &&
                     height <= label->fontMetrics().height() * 1.2,
             qPrintable(QString::number(height)));

    QFont dejaVu(QStringLiteral("DejaVu Sans"));
    dejaVu.setPixelSize(20);
    label->setStyleSheet({});
    label->setFont(dejaVu);
    problems = badEmoji(&window);
    QCOMPARE(problems.size(), 2); // ⚡ and ⚙; 🔍 is only in the emoji font
}

// A card's size, its title and the buttons two statuses share keep their place when the status
// changes; the move buttons never move.
void TestGuiWindowLook::cardsKeepTheirPlace()
{
    QFETCH(QString, theme);
    QVERIFY(QDir::setCurrent(build_dir()));
    FilledWindow filled(theme);
    MainWindow &window = filled.window;
    window.show();
    QTRY_COMPARE(window.page_keys().size(), 7);
    window.resize(1280, 760);
    QTRY_COMPARE(window.size(), QSize(1280, 760));
    filled.fill();
    QVERIFY(!QTest::currentTestFailed());
    window.show_page(QStringLiteral("queue"));
    DownloadItemWidget *card = window.queue_page().card(filled.cardIds.at(2));
    QVERIFY(card);
    QHash<QString, QRect> places; // by accessible name, in card coordinates
    QSize cardSize;
    QStringList problems;
    const auto record = [&](const QString &status) {
        QCoreApplication::processEvents();
        if (cardSize.isEmpty())
            cardSize = card->size();
        else if (card->size() != cardSize)
            problems << QStringLiteral("%1: card %2x%3, first %4x%5")
                                .arg(status)
                                .arg(card->width())
                                .arg(card->height())
                                .arg(cardSize.width())
                                .arg(cardSize.height());
        QList<QWidget *> parts = card->findChildren<QWidget *>();
        for (QWidget *part : parts) {
            if (!part->isVisible())
                continue;
            QString key = part->accessibleName();
            if (part->objectName() == u"card_title" || part->objectName() == u"card_status")
                key = part->objectName();
            if (key.isEmpty())
                continue;
            const QRect place(part->mapTo(card, QPoint(0, 0)), part->size());
            const auto known = places.constFind(key);
            if (known == places.constEnd())
                places.insert(key, place);
            else if (*known != place)
                problems << QStringLiteral("%1: %2 at %3,%4 %5x%6, before at %7,%8 %9x%10")
                                    .arg(status, key)
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(place.width())
                                    .arg(place.height())
                                    .arg(known->x())
                                    .arg(known->y())
                                    .arg(known->width())
                                    .arg(known->height());
        }
    };
    int n = 0;
    for (const DownloadStatus status : kStatuses) {
        putInStatus(card, status, n++);
        record(card->findChild<QLabel *>(QStringLiteral("card_status"))->text());
        save(card, QStringLiteral("card_%1_%2").arg(theme).arg(to_code(status)));
    }
    for (const QString &problem : problems)
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    window.close();
}

void TestGuiWindowLook::aboutDialogFits_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("light 11") << "light_theme" << 11;
    QTest::newRow("dark 11") << "dark_theme" << 11;
    QTest::newRow("dark 22") << "dark_theme" << 22;
}

void TestGuiWindowLook::aboutDialogFits()
{
    QFETCH(QString, theme);
    QFETCH(int, fontSize);
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    config.insert(QStringLiteral("font_size"), fontSize);
    MainWindow window;
    window.set_config(config);
    window.show();
    std::unique_ptr<QDialog> about = window.app_dialogs().create_about_dialog();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tolbrin"));
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    const QStringList problems = clippedWidgets(about.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    save(about.get(), QStringLiteral("about_%1_%2").arg(theme).arg(fontSize));
    const QList<QFrame *> cards = about->findChildren<QFrame *>(QStringLiteral("about_card"));
    QCOMPARE(cards.size(), 4);
    for (QFrame *card : cards) {
        // The accent bar lies within the card's rounded outline (corner radius 14).
        auto *bar = card->findChild<QFrame *>(QStringLiteral("about_accent_bar"));
        QVERIFY(bar);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(card->rect()), 14, 14);
        const QRectF barArea(bar->geometry());
        for (const QPointF corner :
             {barArea.topLeft(), barArea.topRight() + QPointF(-1, 0),
              barArea.bottomLeft() + QPointF(0, -1), barArea.bottomRight() + QPointF(-1, -1)})
            QVERIFY2(outline.contains(corner + QPointF(0.5, 0.5)),
                     qPrintable(QStringLiteral("bar corner %1,%2 outside the card")
                                        .arg(corner.x())
                                        .arg(corner.y())));
        // No large empty area under the card's content.
        int contentBottom = 0;
        for (QWidget *child : card->findChildren<QWidget *>())
            if (child->isVisible() && child != bar)
                contentBottom = std::max(contentBottom,
                                         child->mapTo(card, QPoint(0, 0)).y() + child->height());
        QVERIFY2(card->height() - contentBottom <= 100,
                 qPrintable(QStringLiteral("%1 px empty under the content")
                                    .arg(card->height() - contentBottom)));
    }
    about->close();
    window.close();
}

void TestGuiWindowLook::themes_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light_theme";
    QTest::newRow("dark") << "dark_theme";
}

void TestGuiWindowLook::focusIsVisible()
{
    QFETCH(QString, theme);
    QVERIFY(QDir::setCurrent(build_dir()));
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    MainWindow window;
    window.set_config(config);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor ring(focus_ring_colour(theme == u"dark_theme"));
    // The URL field, a main button, a check box and a sidebar button, each with and without focus.
    for (const char *name :
         {"url_input", "validate_button", "main_clipboard_toggle", "nav_button_queue"}) {
        auto *widget = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        window.findChild<QWidget *>(QStringLiteral("theme_btn"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!widget->hasFocus());
        const int without = pixelsNear(widget, ring);
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
        const int with = pixelsNear(widget, ring);
        save(widget, QStringLiteral("focus_%1_%2").arg(theme, QLatin1String(name)));
        // The mark runs round the widget: at least its two long sides.
        QVERIFY2(with - without >= 2 * (widget->width() - 40),
                 qPrintable(QStringLiteral("%1: %2 ring pixels with focus, %3 without")
                                    .arg(QLatin1String(name))
                                    .arg(with)
                                    .arg(without)));
    }
    window.close();
}

void TestGuiWindowLook::tickedBoxShowsTick()
{
    QFETCH(QString, theme);
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    MainWindow window;
    window.set_config(config);
    QCheckBox box(QStringLiteral("x"));
    box.setStyleSheet(window.get_checkbox_style());
    box.setChecked(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    save(&box, QStringLiteral("ticked_%1").arg(theme));
    // The ticked box is filled with the accent colour; the tick is white within that fill.
    const QColor accent(theme == u"dark_theme" ? QStringLiteral("#22c55e")
                                               : QStringLiteral("#2c5aa0"));
    const QImage image = box.grab().toImage();
    QRect fill;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), accent, 30))
                fill |= QRect(x, y, 1, 1);
    QVERIFY(fill.width() >= 16 && fill.height() >= 16);
    int white = 0;
    for (int y = fill.top(); y <= fill.bottom(); ++y)
        for (int x = fill.left(); x <= fill.right(); ++x)
            white += near(image.pixelColor(x, y), Qt::white, 90) ? 1 : 0;
    QVERIFY2(white >= 12, qPrintable(QStringLiteral("%1 tick pixels").arg(white)));
}

TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiWindowLook)

#include "tst_gui_window_look.moc"
