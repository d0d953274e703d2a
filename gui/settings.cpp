/*
 * Carries settings between the store, the controls of the settings page and the running program.
 * One table of key and control pairs serves all directions: fillControls() shows a configuration,
 * storeControls() reads the page back, and onSettingChanged() follows a single key changed
 * elsewhere. set_config() takes in a configuration and applies it, while save_all_settings()
 * checks the page, stores it, writes the file and then applies logging, cache, font and theme. The
 * page's widgets are reached through m_ui, which may be unset, as may single controls in it, so
 * the code tests both before use.
 */
#include "gui/settings.h"

#include "core/downloader/download_options.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "core/ui_language.h"
#include "core/update/engine_updater.h"
#include "core/utils/cache_manager.h"
#include "gui/clipboard.h"
#include "gui/download_options_widget.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/settings_page.h"
#include "gui/theme.h"
#include "gui/translations.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// The rotating file the Advanced tab switches on: 5 MiB, five older files, whatever the
// start-up size settings hold.
constexpr qint64 kRuntimeLogBytes = 5242880;
constexpr int kRuntimeLogFiles = 5;

// Only builds the path; whether the folder exists is not checked. It is the starting point of the
// folder dialog when the field is empty, and the folder a reset puts into the page.
QString homeDownloads()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
}

// A stored theme name as the theme drop-down's items carry it: "Dark_Theme" -> "dark_theme".
QString themeKeyOf(const QString &stored)
{
    // Empty parts are dropped, so doubled or trailing underscores vanish as well: "Dark__Theme_"
    // also gives "dark_theme".
    QStringList words = stored.split(u'_', Qt::SkipEmptyParts);
    for (QString &word : words)
        word = word.toLower();
    return words.join(u'_');
}

} // namespace

AppSettings::AppSettings(MainWindow &window)
    : FeatureModule(window)
{
}

AppSettings::~AppSettings() = default;

// ---- Configuration hand-over ------------------------------------------------------------------

void AppSettings::loadSettings()
{
    MainWindow &w = window();
    QSettings &store = w.window_state_store();
    // Until a configuration has been received the flag would not be the user's own choice, so the
    // stored geometry is left alone.
    const bool remember =
            m_configReceived && w.settings().flag(QStringLiteral("remember_window_state"));
    if (remember && store.contains(QStringLiteral("window_geometry"))) {
        w.restoreGeometry(store.value(QStringLiteral("window_geometry")).toByteArray());
        // Raises each side on its own to at least 1100 by 700: a stored 900 by 800 window opens as
        // 1100 by 800.
        if (w.width() < 1100 || w.height() < 700)
            w.resize(std::max(w.width(), 1100), std::max(w.height(), 700));
    }
    if (m_ui)
        fillControls(w.settings().config());
    qCInfo(lcSettings) << "Settings loaded successfully";
}

// The steps depend on their order. The store is replaced first, because the theme, the page and
// the log line read from it; m_configReceived is set before loadSettings(), which would otherwise
// skip the window geometry; the size constraints come last, so that they act on the restored
// geometry.
void AppSettings::set_config(const Config &config)
{
    MainWindow &w = window();
    // Every feature hears of the values that differ from what it showed so far.
    w.settings().replace(config);
    m_configReceived = true;
    qCInfo(lcSettings) << "Applied max concurrent downloads from config: "
                       << w.settings().max_concurrent_downloads();
    w.add_url_page().apply_default_choices();
    w.app_theme().apply_enhanced_theme(w.settings().theme());
    loadSettings();
    w.apply_responsive_window_constraints(true);
}

void AppSettings::_apply_pending_config()
{
    MainWindow &w = window();
    // Only ever switches monitoring on; when the setting is off, nothing is called.
    if (w.settings().monitor_clipboard())
        w.app_clipboard().toggle_clipboard_monitoring(true);
}

void AppSettings::_save_config_change()
{
    window().settings().save();
}

// ---- Controls and settings --------------------------------------------------------------------

namespace {

// Each control of the page and the key it shows, in tab order.
struct Binding
{
    // The key names the value both in the configuration and in the default table, so one string is
    // enough to read, store and fall back.
    QString key;
    QWidget *control;
};

// Built afresh on each call from the page's current pointers, any of which may be null, so callers
// test control first. A new setting needs just a row here to be filled, stored and followed,
// provided its control is a check box, spin box, drop-down or line edit and its key has a default.
// The download options and the two engine source drop-downs are not in the table and have code of
// their own.
QList<Binding> bindings(const SettingsPageWidgets &ui)
{
    return {
            {QStringLiteral("default_output_dir"), ui.output_path},
            {QStringLiteral("check_for_updates"), ui.check_updates},
            {QStringLiteral("auto_update_engines"), ui.auto_update_engines},
            {QStringLiteral("max_concurrent_downloads"), ui.max_downloads},
            {QStringLiteral("auto_start_downloads"), ui.auto_start},
            {QStringLiteral("remember_queue"), ui.remember_queue},
            {QStringLiteral("default_format"), ui.default_format},
            {QStringLiteral("default_quality"), ui.default_quality},
            {QStringLiteral("convert_to_mp3"), ui.convert_mp3},
            {QStringLiteral("theme"), ui.theme},
            {QStringLiteral("font_size"), ui.font_size},
            {QStringLiteral("language"), ui.language},
            {QStringLiteral("remember_window_state"), ui.remember_window},
            {QStringLiteral("minimize_to_tray"), ui.minimize_tray},
            {QStringLiteral("completion_notification"), ui.completion_notification},
            {QStringLiteral("monitor_clipboard"), ui.clipboard_toggle},
            {QStringLiteral("auto_add_clipboard"), ui.auto_add_toggle},
            {QStringLiteral("network_timeout"), ui.timeout},
            {QStringLiteral("retry_attempts"), ui.retry},
            {QStringLiteral("debug_logging"), ui.debug_logging},
            {QStringLiteral("save_logs"), ui.save_logs},
            {QStringLiteral("cache_enabled"), ui.cache_enabled},
            {QStringLiteral("cache_retention_days"), ui.cache_retention},
            {QStringLiteral("proxy_enabled"), ui.proxy_enabled},
            {QStringLiteral("proxy_url"), ui.proxy_url},
            {QStringLiteral("user_agent"), ui.user_agent},
            {QStringLiteral("custom_ytdlp_args"), ui.custom_args},
    };
}

// Shows value (the key table's default when it is missing or of the wrong kind) in a control.
// A spin box bounds it to its range; a text with no matching item leaves a drop-down as it is.
void showValue(const Binding &binding, const QJsonValue &value)
{
    // The default is looked up by the same key and converted to whatever the control needs, so a
    // missing or mistyped value still shows something sensible.
    const QJsonValue fallback = default_config().value(binding.key);
    if (auto *box = qobject_cast<QCheckBox *>(binding.control)) {
        box->setChecked(config_flag(value, fallback.toBool()));
    } else if (auto *spin = qobject_cast<QSpinBox *>(binding.control)) {
        spin->setValue(config_whole_number(value, fallback.toInt()));
    } else if (auto *combo = qobject_cast<QComboBox *>(binding.control)) {
        QString text = value.isString() ? value.toString() : fallback.toString();
        // A drop-down whose items carry the stored values (the theme, the language) shows its
        // value's item.
        const bool byValue = combo->itemData(0).isValid();
        // The items carry lower-case keys and findData() compares exactly, so a stored
        // "Dark_Theme" would find no item without this step.
        if (binding.key == u"theme")
            text = themeKeyOf(text);
        const int index = byValue ? combo->findData(text) : combo->findText(text);
        // An unknown text gives -1, which would clear the drop-down if it were set.
        if (index >= 0)
            combo->setCurrentIndex(index);
    } else if (auto *edit = qobject_cast<QLineEdit *>(binding.control)) {
        const QString text = value.isString() ? value.toString() : fallback.toString();
        // Setting the same text again would move the cursor and drop the undo history of the
        // field.
        if (edit->text() != text)
            edit->setText(text);
    }
}

// The reverse of showValue(), and the two have to agree on how each kind of control holds its
// value. A control of any other kind gives a null value.
QJsonValue valueOf(const Binding &binding)
{
    if (auto *box = qobject_cast<QCheckBox *>(binding.control))
        return box->isChecked();
    if (auto *spin = qobject_cast<QSpinBox *>(binding.control))
        return spin->value();
    if (auto *combo = qobject_cast<QComboBox *>(binding.control)) {
        // The same test on the first item as in showValue(): item data is stored where the items
        // carry it, the visible text otherwise. If the tests differed, a saved choice could not be
        // found again when the page is filled.
        if (combo->itemData(0).isValid())
            return combo->currentData().toString();
        return combo->currentText();
    }
    if (auto *edit = qobject_cast<QLineEdit *>(binding.control))
        return edit->text();
    return {};
}

} // namespace

// Changes the controls only, not the store, so it can show the live configuration as well as the
// defaults of a reset, which count only once they are saved.
void AppSettings::fillControls(const Config &source)
{
    for (const Binding &binding : bindings(*m_ui)) {
        if (binding.control)
            showValue(binding, source.value(binding.key));
    }
    // These options form one JSON object behind a widget of its own, which does not fit the one
    // key, one control table.
    if (m_ui->download_options)
        m_ui->download_options->set_options(DownloadOptions::from_json(
                source.value(QStringLiteral("default_download_options")).toObject()));
}

// Hands the page's values to Settings without checking them; save_all_settings() does the check
// beforehand and the writing to disk afterwards.
void AppSettings::storeControls()
{
    Settings &settings = window().settings();
    for (const Binding &binding : bindings(*m_ui)) {
        // Monitoring is switched through the clipboard module, which stores the choice.
        if (binding.control && binding.key != u"monitor_clipboard")
            settings.set(binding.key, valueOf(binding));
    }
    if (m_ui->download_options)
        settings.set(QStringLiteral("default_download_options"),
                     m_ui->download_options->options().to_json());
}

void AppSettings::onSettingChanged(const QString &key)
{
    if (!m_ui)
        return;
    // A setting changed elsewhere (the Add URL page's folder, theme and clipboard switches, the
    // first-use folder) shows here at once, so a later Save never writes an older value back.
    // Only the control of that key follows; edits not yet saved in the others stay.
    for (const Binding &binding : bindings(*m_ui)) {
        if (binding.key == key && binding.control) {
            // Without the blocker the control would announce the new value as if the user had
            // edited it. It lasts for this one update and is released at the end of the block.
            const QSignalBlocker blocker(binding.control);
            showValue(binding, window().settings().value(key));
        }
    }
    // The options widget is not in the table, so its key is followed separately.
    if (key == u"default_download_options" && m_ui->download_options) {
        const QSignalBlocker blocker(m_ui->download_options);
        m_ui->download_options->set_options(
                DownloadOptions::from_json(window().settings().value(key).toObject()));
    }
    // A theme change reaches the page through the theme module's refresh.
}

// ---- Actions ----------------------------------------------------------------------------------

void AppSettings::browse_settings_output_dir()
{
    if (!m_ui || !m_ui->output_path)
        return;
    // A field holding only spaces counts as empty and the dialog then starts in the usual
    // downloads folder. The chosen folder goes into the field alone and is stored with the next
    // Save; cancelling returns an empty string and leaves the field as it was.
    const QString current = m_ui->output_path->text().trimmed();
    const QString folder =
            QFileDialog::getExistingDirectory(&window(), tr("Select Default Download Directory"),
                                              current.isEmpty() ? homeDownloads() : current);
    if (!folder.isEmpty())
        m_ui->output_path->setText(folder);
}

void AppSettings::open_log_folder()
{
    MainWindow &w = window();
    const QString folder = PathManager::logs_dir();
    // mkpath() creates missing parent folders too and succeeds when the folder is already there,
    // so the folder can be opened before any log has been written.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        w.show_message(tr("Error opening log folder: cannot create %1").arg(folder),
                       QStringLiteral("error"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        w.show_message(tr("Error opening log folder: no file manager could open %1").arg(folder),
                       QStringLiteral("error"));
        return;
    }
    w.show_message(tr("📁 Opened log folder"), QStringLiteral("success"));
}

// Returns true only when the settings passed the check and reached the file;
// reset_settings_to_defaults() relies on that for its own message. A failed check leaves before
// anything has been changed, whereas a failed write is reported after the new values are already
// in use.
bool AppSettings::save_all_settings()
{
    if (!m_ui)
        return false;
    MainWindow &w = window();
    Settings &settings = w.settings();
    // A proxy or arguments that cannot be used are never stored: every engine run would stop on
    // them. Nothing is saved until they are mended.
    if (const QString problem = optionsProblem(true); !problem.isEmpty()) {
        // Brings the tab with the faulty field to the front. It is found by object name, so the
        // tabs may be reordered freely, and the loop condition also covers a page without tabs.
        for (int i = 0; m_ui->tabs && i < m_ui->tabs->count(); ++i) {
            if (m_ui->tabs->widget(i)->objectName() == u"settings_tab_options")
                m_ui->tabs->setCurrentIndex(i);
        }
        w.show_message(tr("%1 Nothing was saved.").arg(problem), QStringLiteral("error"));
        return false;
    }
    // The queue page follows the concurrency setting, the Add URL page the output folder.
    storeControls();
    w.add_url_page().apply_default_choices();
    // Has to come before the save, because this call stores the monitoring choice that
    // storeControls() leaves out. A missing switch counts as off.
    w.app_clipboard().toggle_clipboard_monitoring(m_ui->clipboard_toggle &&
                                                  m_ui->clipboard_toggle->isChecked());
    // Written before the cache clean-up, which reads the retention from the file.
    QString error;
    // The result is only kept here, since the steps below apply the values now held in memory
    // whether or not the file could be written.
    const bool saved = settings.save(&error);
    _apply_advanced_runtime_settings();
    _apply_cache_runtime_settings();
    // The limits hold for the font in use and leave the stored number alone: a stored 30 is shown
    // at 22 points, a stored 8 at 10.
    apply_saved_font_size(std::clamp(settings.font_size(), 10, 22));
    w.app_theme().apply_enhanced_theme(settings.theme());
    update_settings_responsive_layout();
    scheduleResponsiveLayout();
    if (!saved) {
        qCWarning(lcSettings).noquote() << QStringLiteral("Error saving settings: ") + error;
        w.show_message(tr("Error saving settings: %1").arg(error), QStringLiteral("error"));
        return false;
    }
    // The window's texts are made in one language; another takes effect at the next start.
    if (ui_language::resolve(settings.value(QStringLiteral("language")).toString()) !=
        translations::current()) {
        w.show_message(tr("💾 Settings saved. The new language takes effect the next "
                          "time Tolbrin starts."),
                       QStringLiteral("success"));
        return true;
    }
    w.show_message(tr("💾 Settings saved successfully!"), QStringLiteral("success"));
    return true;
}

void AppSettings::reset_settings_to_defaults()
{
    if (!m_ui)
        return;
    MainWindow &w = window();
    // No is the default button, so pressing Enter by habit changes nothing.
    const auto answer = QMessageBox::question(
            &w, tr("Reset Settings"),
            tr("Are you sure you want to reset all settings to their default values?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The store keeps an empty folder as its default; the page offers the usual one.
    Config defaults = default_config();
    defaults.insert(QStringLiteral("default_output_dir"), homeDownloads());
    // The defaults go through the controls and an ordinary save, so they are checked, stored and
    // applied just like values the user typed. If that save fails, its own message stays and the
    // reset is not announced.
    fillControls(defaults);
    if (save_all_settings())
        w.show_message(tr("🔄 Settings reset to defaults"), QStringLiteral("info"));
}

// Brings logging in line with the stored settings. The level is set first and applies with or
// without a file; after that the file is detached, kept or attached.
void AppSettings::_apply_advanced_runtime_settings()
{
    const Settings &settings = window().settings();
    const bool debug = settings.flag(QStringLiteral("debug_logging"));
    logging::set_level(debug ? logging::Level::Debug : logging::Level::Info);
    if (!settings.flag(QStringLiteral("save_logs"))) {
        logging::detach_file_output();
        // Logged after the detach, so this line goes to the remaining outputs and not to the file
        // just given up.
        qCInfo(lcSettings) << "File logging disabled by Advanced settings.";
        return;
    }
    // A file already in use is kept, so repeated saves neither reopen it nor change its size
    // limits.
    if (!logging::current_log_file().isEmpty())
        return;
    const QString folder = PathManager::logs_dir();
    QString error;
    // A failure is only logged and the save goes on; as no file is attached then, the next save
    // tries again.
    if (!logging::attach_file_output(folder, kRuntimeLogBytes, kRuntimeLogFiles, &error)) {
        qCWarning(lcSettings).noquote()
                << QStringLiteral("Could not enable file logging: ") + error;
        return;
    }
    qCInfo(lcSettings).noquote() << QStringLiteral("File logging enabled by Advanced settings: ") +
                                            logging::current_log_file();
}

// Runs on every save. With the cache switched off all cached files are removed each time; with it
// on, only the expired ones are.
void AppSettings::_apply_cache_runtime_settings()
{
    CacheManager *cache = get_cache_manager();
    if (!cache) {
        qCWarning(lcSettings) << "Error applying cache settings: no cache manager";
        return;
    }
    if (!window().settings().flag(QStringLiteral("cache_enabled"))) {
        const int cleared = cache->clear_all_cache();
        qCInfo(lcSettings).noquote() << QStringLiteral("Cache disabled. Cleared ") +
                                                QString::number(cleared) +
                                                QStringLiteral(" cached file(s).");
        return;
    }
    cache->cleanup_expired_cache();
}

void AppSettings::apply_saved_font_size(int font_size)
{
    MainWindow &w = window();
    // Starts from a copy of the current application font, so family and style stay and only the
    // size changes.
    QFont font = QApplication::font();
    font.setPointSize(font_size);
    QApplication::setFont(font);
    w.update();
    qCInfo(lcSettings) << "Applied runtime font size: " << font_size;
    w.apply_responsive_window_constraints(true);
    // Repeats the constraints once control is back in the event loop, when the events set off by
    // the font change have had their turn. The window is the timer's context, so the call is
    // dropped if the window is gone by then.
    QTimer::singleShot(0, &w, [&w] { w.apply_responsive_window_constraints(true); });
    scheduleResponsiveLayout();
}

// Lays the page out twice more, as soon as the event loop runs and again 150 milliseconds later,
// to catch widgets that take their final size late. With this object as context, neither call
// outlives it.
void AppSettings::scheduleResponsiveLayout()
{
    QTimer::singleShot(0, this, [this] { update_settings_responsive_layout(); });
    QTimer::singleShot(150, this, [this] { update_settings_responsive_layout(); });
}

void AppSettings::show_engine_status(const QString &summary, const QString &details, bool checking)
{
    if (!m_ui)
        return;
    if (m_ui->engine_status_label)
        m_ui->engine_status_label->setText(summary);
    if (m_ui->engine_details_label)
        m_ui->engine_details_label->setText(details);
    if (m_ui->recheck_engines_button) {
        m_ui->recheck_engines_button->setText(checking ? tr("🔍 Checking...")
                                                       : tr("🔍 Recheck Engines"));
        m_ui->recheck_engines_button->setEnabled(!checking);
    }
    // The button sizes are renewed after the text has changed, since the two captions differ in
    // length.
    _apply_settings_fixed_button_sizes();
}

void AppSettings::show_update_check_running(bool running)
{
    if (!m_ui || m_ui->tools_action_buttons.isEmpty())
        return;
    // The update check is taken to be the first of the action buttons, so the order in which the
    // page fills that list matters.
    QPushButton *button = m_ui->tools_action_buttons.first();
    if (!button)
        return;
    button->setText(running ? tr("🔄 Checking...") : tr("🔄 Check for Updates"));
    button->setEnabled(!running);
    _apply_settings_fixed_button_sizes();
}

void AppSettings::show_engine_report(const EngineStatusReport &report)
{
    if (!m_ui)
        return;
    // Lines and items are paired by position and the shorter list sets the end: with three lines
    // and five items the last two items are not shown, and a line without an item keeps its old
    // text.
    for (int i = 0; i < m_ui->engine_lines.size() && i < report.items.size(); ++i) {
        if (QLabel *line = m_ui->engine_lines.at(i))
            line->setText(engine_item_line(report.items.at(i)));
    }
    if (m_ui->update_ytdlp_button)
        m_ui->update_ytdlp_button->setVisible(report.ytdlp_out_of_date);
    if (m_ui->engine_python_note)
        m_ui->engine_python_note->setVisible(!report.python3_available);
    showEngineSourceChoices();
}

// Both drop-downs are set by position, so their items must keep this order: "releases" is 1,
// "manifest" 2 and any other source 0; for the channel, "nightly" is 1 and anything else 0. An
// unknown or empty value thus shows the first item.
void AppSettings::showEngineSourceChoices()
{
    if (!m_ui || !m_ui->engine_source || !m_ui->ytdlp_channel)
        return;
    const Settings &settings = window().settings();
    const QString source = settings.text(QStringLiteral("engine_source"));
    m_ui->engine_source->setCurrentIndex(source == u"releases" ? 1 : source == u"manifest" ? 2 : 0);
    m_ui->ytdlp_channel->setCurrentIndex(
            settings.text(QStringLiteral("ytdlp_channel")) == u"nightly" ? 1 : 0);
}

void AppSettings::log_clipboard_activity(const QString &line)
{
    // Lines that arrive while there is no log widget are dropped, not kept for later.
    if (m_ui && m_ui->clipboard_log)
        m_ui->clipboard_log->appendPlainText(line);
}
