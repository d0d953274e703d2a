/*
 * Swaps the application's translators while it runs. install() first takes out what an earlier
 * call put in and falls back to English, then loads the program's own texts, then Qt's, and
 * switches the default locale last; current() reads the same static state.
 */
#include "gui/translations.h"

#include "core/logging.h"
#include "core/ui_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

struct Installed
{
    QString language{QStringLiteral("en")};
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed &installed()
{
    static Installed state;
    return state;
}

} // namespace

namespace translations {

bool install(const QString &language)
{
    Installed &state = installed();
    for (std::unique_ptr<QTranslator> *translator : {&state.own, &state.qt}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    // English is in force before anything below can fail, so every early return leaves the
    // language, the default locale and the translators in agreement.
    state.language = QStringLiteral("en");
    QLocale::setDefault(ui_language::locale_for(QStringLiteral("en")));
    if (!ui_language::translated().contains(language))
        return language == u"en";

    auto own = std::make_unique<QTranslator>();
    if (!own->load(QStringLiteral(":/i18n/tolbrin_") + language)) {
        qCWarning(lcMain).noquote() << QStringLiteral("No translation for ") + language +
                                               QStringLiteral(": the texts stay English");
        return false;
    }
    QCoreApplication::installTranslator(own.get());
    // The translator stays at the same address when ownership moves, so the pointer just given to
    // the application remains valid until the next install() removes it.
    state.own = std::move(own);
    // The standard buttons and dialogs; without Qt's translations installed they stay English.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        state.qt = std::move(qt);
    }
    state.language = language;
    QLocale::setDefault(ui_language::locale_for(language));
    return true;
}

QString current()
{
    return installed().language;
}

} // namespace translations
