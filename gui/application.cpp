/*
 * Sets the application-wide look and reports errors that nothing else caught. notify() wraps Qt's
 * event delivery and passes an escaping exception to handle_exception, which logs it and then
 * shows a box. report_startup_failure does the same for start-up errors but can fall back to the
 * console. apply_modern_application_style sets names, font, style and palette and finally the
 * sheet from application_stylesheet; it needs an existing application object.
 */
#include "gui/application.h"

#include "core/app_info.h"
#include "core/logging.h"
#include "core/theme_manager.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QPalette>
#include <QStyleFactory>

#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {

// Returns a readable name, for example std::runtime_error for St13runtime_error, or the mangled
// name if demangling fails.
QString demangledTypeName(const std::type_info &type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void *)> name(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : type.name());
}

void printLine(const QString &text)
{
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    // Flushed at once so that the line is out even if the process ends abruptly afterwards.
    std::fflush(stdout);
}

} // namespace

TolbrinApplication::TolbrinApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool TolbrinApplication::notify(QObject *receiver, QEvent *event)
{
    // Catching by reference lets typeid see the thrown object's dynamic type, so a
    // std::runtime_error is reported as such and not as std::exception. Anything not derived from
    // std::exception offers no text and gets an empty message. In both cases the event counts as
    // not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handle_exception(demangledTypeName(typeid(e)), QString::fromUtf8(e.what()));
    } catch (...) {
        handle_exception(QStringLiteral("unknown exception"), QString());
    }
    return false;
}

void handle_exception(const QString &type_name, const QString &message)
{
    const QString line =
            QStringLiteral("Uncaught exception: ") + type_name + QStringLiteral(": ") + message;
    // Logged before the box, which blocks until the user closes it and needs an application object
    // to be shown at all.
    TOLBRIN_LOG_CRITICAL(lcMain).noquote() << line;
    if (!QApplication::instance())
        return;
    // The log has the English line above; the box says it in the user's language. An exception
    // thrown by a handler inside the box's own event loop reaches notify() again.
    const QString shown = QCoreApplication::translate("Application", "Uncaught exception: %1: %2")
                                  .arg(type_name, message);
    QMessageBox::critical(
            nullptr,
            QCoreApplication::translate("Application", "Critical Error - %1")
                    .arg(app_info::APP_NAME),
            QCoreApplication::translate("Application",
                                        "A critical error occurred:\n\n%1\n\nPlease check the "
                                        "log file for details and report this issue.")
                    .arg(shown));
}

void report_startup_failure(const QString &error_text)
{
    TOLBRIN_LOG_CRITICAL(lcMain).noquote()
            << QStringLiteral("💥 Critical startup error: ") + error_text;
    // Before the application object exists there is no box to show: the console gets it.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // A QCoreApplication without widgets takes this branch too, because the cast looks for a
        // QApplication.
        printLine(
                QCoreApplication::translate("Application", "💥 CRITICAL ERROR: %1").arg(error_text));
        return;
    }
    QMessageBox::critical(
            nullptr,
            QCoreApplication::translate("Application", "Critical Error - %1")
                    .arg(app_info::APP_NAME),
            QCoreApplication::translate("Application",
                                        "💥 A critical error occurred during startup:\n\n%1\n\n📋 "
                                        "Please check the log file for more details.\n🐛 If this "
                                        "persists, please report this issue.")
                    .arg(error_text));
}

// The seven numbered places are filled in one pass in the order of the arg() list, so %1 is the
// accent colour wherever it occurs. They are all fixed colours: the sheet is the same for the
// light and the dark theme.
QString application_stylesheet()
{
    using namespace fixed_colour;
    return QStringLiteral(R"(
QToolTip {
    background-color: %1;
    color: %2;
    border: none;
    border-radius: 6px;
    padding: 6px 10px;
    font-size: 12px;
}
QScrollBar:vertical {
    width: 8px;
    background: %3;
    border-radius: 4px;
}
QScrollBar::handle:vertical {
    background: %4;
    border-radius: 4px;
}
QScrollBar::handle:vertical:hover {
    background: %1;
}
QMessageBox {
    background-color: %5;
    color: %6;
    border: 1px solid %7;
    border-radius: 12px;
}
QMessageBox QLabel {
    color: %6;
}
QMessageBox QPushButton {
    background-color: %1;
    color: %2;
    border-radius: 6px;
    padding: 8px 16px;
}
QProgressBar {
    background-color: %3;
    border: 1px solid %7;
    border-radius: 6px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: %1;
    border-radius: 5px;
}
)")
            .arg(base_accent, on_colour, base_surface, base_handle, base_background, base_text,
                 base_line);
}

void apply_modern_application_style(QApplication &app, const Config &config)
{
    QApplication::setApplicationName(app_info::APP_NAME);
    QApplication::setApplicationVersion(app_info::APP_VERSION);
    QApplication::setOrganizationName(app_info::ORGANIZATION_NAME);
    QApplication::setOrganizationDomain(app_info::ORGANIZATION_DOMAIN);

    // The first family of the list the system has; Liberation Sans is Arial's twin on Linux.
    QFont font(QStringLiteral("sans-serif"));
    for (const char *family : {"Segoe UI", "SF Pro Display", "Helvetica Neue", "Arial",
                               "Liberation Sans", "sans-serif"}) {
        // QFont accepts a name that is not installed, so QFontInfo is asked which family was
        // really matched. Where the system answers Arial with Liberation Sans, the names differ,
        // Arial is passed over and the next entry matches. Without any match the generic
        // sans-serif stays.
        QFont candidate{QLatin1String(family)};
        if (QFontInfo(candidate).family() == QLatin1String(family)) {
            font = candidate;
            break;
        }
    }
    // Emoji come from a colour emoji font placed straight after the text family: a character
    // the text family lacks is looked up there before in the system's fallbacks, where a font
    // such as DejaVu Sans would answer with a small monochrome symbol.
    for (const char *family : {"Noto Color Emoji", "Segoe UI Emoji", "Apple Color Emoji"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family))) {
            // setFamilies replaces the whole list, so the text family is repeated in front;
            // QFontInfo gives its real name even for the generic sans-serif.
            font.setFamilies({QFontInfo(font).family(), QLatin1String(family)});
            break;
        }
    }
    // Set after the family loop, where assigning the candidate replaces the whole font and would
    // discard a size or weight set earlier.
    font.setPointSize(config_whole_number(config.value(QStringLiteral("font_size")), 11));
    font.setWeight(QFont::Normal);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);

    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);

    // Four palette roles follow the configured theme: Window, WindowText, Text and ButtonText. The
    // others set below are fixed colours in both themes.
    const ThemePalette &theme =
            theme_palette(is_dark_theme_name(config.value(QStringLiteral("theme")).toString()));
    const QColor text(theme.text);
    const QColor accentColour(fixed_colour::base_accent);
    const QColor onAccent(fixed_colour::on_colour);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(theme.page_background));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(fixed_colour::base_background));
    palette.setColor(QPalette::AlternateBase, QColor(fixed_colour::base_surface));
    palette.setColor(QPalette::ToolTipBase, accentColour);
    palette.setColor(QPalette::ToolTipText, onAccent);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(fixed_colour::base_surface));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, onAccent);
    palette.setColor(QPalette::Link, accentColour);
    palette.setColor(QPalette::Highlight, accentColour);
    palette.setColor(QPalette::HighlightedText, onAccent);
    QApplication::setPalette(palette);

    // A rule of this sheet overrides the palette for the widgets it matches; a sheet set on a
    // single dialog in turn overrides this one.
    app.setStyleSheet(application_stylesheet());
}
