// The window in German and Spanish. In German, whose words run longest, every page, settings tab,
// dialog and message box passes the look checks of tst_gui_window_look in both themes at the
// smallest and a large size. In both, a walk over all of them in English and in the language
// finds no text that is still English, but data and the words a language shares with English.
// With TOLBRIN_SCREENSHOT_DIR set, the German pages and dialogs are saved as pictures there.
#include "support/gui_test_main.h"
#include "window_look.h"

using namespace window_look;

class TestGuiTranslatedLook : public QObject
{
    Q_OBJECT

private slots:
    void germanPagesFit_data();
    void germanPagesFit();
    void germanDialogsFit_data();
    void germanDialogsFit();
    void everyTextIsTranslated();
};

// A sanitizer build checks what the window does, not its layout, which is the same in every
// build: it looks at the smallest size only, and walks German alone.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kEverySize = false;
#else
constexpr bool kEverySize = true;
#endif

void TestGuiTranslatedLook::germanPagesFit_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QSize>("size");
    for (const char *theme : {"light_theme", "dark_theme"}) {
        QTest::addRow("%s 1280x760", theme) << QString::fromLatin1(theme) << QSize(1280, 760);
        if (kEverySize)
            QTest::addRow("%s 1920x1080", theme) << QString::fromLatin1(theme) << QSize(1920, 1080);
    }
}

void TestGuiTranslatedLook::germanPagesFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    checkPagesFit(theme, size, QStringLiteral("de"));
}

// Dialogs size themselves: each theme once, each window size once.
void TestGuiTranslatedLook::germanDialogsFit_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QSize>("size");
    QTest::newRow("light_theme 1280x760") << "light_theme" << QSize(1280, 760);
    if (kEverySize)
        QTest::newRow("dark_theme 1920x1080") << "dark_theme" << QSize(1920, 1080);
}

void TestGuiTranslatedLook::germanDialogsFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    checkDialogsFit(theme, size, QStringLiteral("de"));
}

namespace {

// Every text of a filled window in a language, from its pages, settings tabs, status bar,
// dialogs and message boxes.
TextsByPlace textsOfTheWindow(const QString &language)
{
    TextsByPlace texts;
    FilledWindow filled(QStringLiteral("light_theme"), language);
    MainWindow &window = filled.window;
    filled.open(QSize(1280, 760));
    if (QTest::currentTestFailed())
        return {};
    collectTexts(&window, QStringLiteral("window"), texts);
    showEveryPage(window, [&](const QString &where, QWidget *page) {
        collectTexts(page, where, texts);
        collectTexts(window.statusBar(), where + QStringLiteral(", status bar"), texts);
    });
    showEveryDialog(window, [&](QWidget *dialog, const QString &name) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        collectTexts(dialog, name, texts);
    });
    window.close();
    return texts;
}

// The texts of translated that are still what english shows at the same place: neither data,
// nor a word the language shares with English (its file translates it as itself), nor a
// message box's standard buttons, which are Qt's own.
QStringList stillEnglish(const TextsByPlace &english, const TextsByPlace &translated,
                         const QString &language)
{
    QList<QRegularExpression> sameForms;
    for (const QString &source : sameWords(language)) {
        QString pattern = QRegularExpression::escape(source);
        // escape() has put a backslash before each "%"; a value filled in is any text.
        pattern.replace(QRegularExpression(QStringLiteral("\\\\?%(\\d|n)")), QStringLiteral(".*"));
        sameForms << QRegularExpression(QRegularExpression::anchoredPattern(pattern));
    }
    const auto isSameWord = [&sameForms](const QString &text) {
        return std::any_of(
                sameForms.cbegin(), sameForms.cend(),
                [&text](const QRegularExpression &form) { return form.match(text).hasMatch(); });
    };
    QStringList found;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        const auto there = translated.constFind(it.key());
        if (there == translated.cend() || *there != it.value() || isData(it.value()) ||
            isSameWord(it.value()) || it.key().contains(QLatin1String("qt_msgbox_buttonbox")))
            continue;
        found << language + u' ' + it.key() + QStringLiteral(": \"") + it.value() + u'"';
    }
    return found;
}

} // namespace

// The window walked once in English, then in German and in Spanish: no text is still English.
void TestGuiTranslatedLook::everyTextIsTranslated()
{
    QVERIFY(QDir::setCurrent(build_dir()));
    const TextsByPlace english = textsOfTheWindow(QStringLiteral("en"));
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(english.size() > 1000);
    QStringList untranslated;
    const QStringList languages = kEverySize
                                          ? QStringList{QStringLiteral("de"), QStringLiteral("es")}
                                          : QStringList{QStringLiteral("de")};
    for (const QString &language : languages) {
        const TextsByPlace translated = textsOfTheWindow(language);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(translated.size() > 1000);
        untranslated += stillEnglish(english, translated, language);
    }
    for (const QString &text : std::as_const(untranslated))
        qWarning().noquote() << text;
    QVERIFY2(untranslated.isEmpty(),
             qPrintable(QStringLiteral("%1 texts are still English").arg(untranslated.size())));
}

TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiTranslatedLook)
#include "tst_gui_translated_look.moc"
