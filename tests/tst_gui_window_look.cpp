// The window as a careful user sees it, in both themes at the smallest and a large size, with a
// queue of cards in every status, a long history and a converter list: every single-line text
// fits its widget, every label has room for a line of its text, no visible controls overlap,
// every widget lies inside the window, emoji come from the colour emoji font at the size of the
// text beside them, and a card's controls stay in place when its status changes. After a switch
// from the other theme, every page and tab looks as the same page started in that theme. The
// same for the dialogs and message boxes. With TOLBRIN_SCREENSHOT_DIR set, each page and dialog
// is also saved as a picture there.
#include "support/gui_test_main.h"
#include "window_look.h"

using namespace window_look;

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
    checkPagesFit(theme, size, QStringLiteral("en"));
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
    QHash<QString, PageLook> started;
    {
        FilledWindow filled(to);
        filled.open(size);
        QVERIFY(!QTest::currentTestFailed());
        showEveryPage(filled.window, [&](const QString &where, QWidget *page) {
            started.insert(where, lookOf(page));
        });
        QVERIFY(!QTest::currentTestFailed());
        filled.window.close();
    }

    FilledWindow filled(from);
    MainWindow &window = filled.window;
    filled.open(size);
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
    expectNoProblems(problems);
    window.close();
}

void TestGuiWindowLook::dialogsFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    checkDialogsFit(theme, size, QStringLiteral("en"));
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
    filled.open(QSize(1280, 760));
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
