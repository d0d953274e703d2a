#include "core/ui_language.h"

namespace ui_language {

const QStringList &choices()
{
    static const QStringList values{QStringLiteral("system"), QStringLiteral("en"),
                                    QStringLiteral("de"), QStringLiteral("es")};
    return values;
}

const QStringList &translated()
{
    static const QStringList values{QStringLiteral("de"), QStringLiteral("es")};
    return values;
}

QString resolve(const QString &choice, const QLocale &system)
{
    if (choice != u"system" && choices().contains(choice))
        return choice;
    // The first of the system's preferred languages that Tolbrin speaks; English is among them
    // as the source language, so a system that prefers English to German gets English.
    for (const QString &name : system.uiLanguages()) {
        const QString language = name.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
        if (language == u"en" || translated().contains(language))
            return language;
    }
    return QStringLiteral("en");
}

QLocale locale_for(const QString &language, const QLocale &system)
{
    // The system's own conventions where it speaks the language (en_GB keeps its dates),
    // otherwise the language's usual ones.
    if (QLocale::languageToCode(system.language()) == language)
        return system;
    if (language == u"de")
        return QLocale(QLocale::German, QLocale::Germany);
    if (language == u"es")
        return QLocale(QLocale::Spanish, QLocale::Spain);
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace ui_language
