#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class DownloadOptionsWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

// The widgets of the settings page, built by AppSettings and used only by it.
struct SettingsPageWidgets
{
    // A QPointer watches its widget without owning it: it turns null when the widget is destroyed,
    // and clearing this struct deletes nothing. Test a member before using it.
    QPointer<QWidget> page;
    QPointer<QTabWidget> tabs;
    QPointer<QWidget> footer;
    QPointer<QPushButton> reset_button;
    QPointer<QPushButton> save_button;

    // The controls bound to configuration keys.
    QPointer<QLineEdit> output_path;
    QPointer<QCheckBox> check_updates;
    QPointer<QCheckBox> auto_update_engines;
    QPointer<QSpinBox> max_downloads;
    QPointer<QCheckBox> auto_start;
    QPointer<QCheckBox> remember_queue;
    QPointer<QComboBox> default_format;
    QPointer<QComboBox> default_quality;
    QPointer<QCheckBox> convert_mp3;
    QPointer<QComboBox> theme;
    QPointer<QSpinBox> font_size;
    QPointer<QComboBox> language;
    QPointer<QCheckBox> remember_window;
    QPointer<QCheckBox> minimize_tray;
    QPointer<QCheckBox> completion_notification;
    QPointer<QCheckBox> clipboard_toggle;
    QPointer<QCheckBox> auto_add_toggle;
    QPointer<QSpinBox> timeout;
    QPointer<QSpinBox> retry;
    QPointer<QCheckBox> debug_logging;
    QPointer<QCheckBox> save_logs;
    QPointer<QCheckBox> cache_enabled;
    QPointer<QSpinBox> cache_retention;
    // The Options tab: the defaults of the download options, and the connection.
    QPointer<QScrollArea> options_area;
    QPointer<DownloadOptionsWidget> download_options;
    QPointer<QCheckBox> proxy_enabled;
    QPointer<QLineEdit> proxy_url;
    QPointer<QLineEdit> user_agent;
    QPointer<QLineEdit> custom_args;
    QPointer<QLabel> connection_problem;

    QPointer<QPlainTextEdit> clipboard_log;
    QPointer<QLabel> engine_status_label;
    QPointer<QLabel> engine_details_label;
    QPointer<QPushButton> recheck_engines_button;
    QPointer<QPushButton> update_engines_button;
    QPointer<QPushButton> restore_engine_button;
    QPointer<QPushButton> update_ytdlp_button;
    QPointer<QLabel> engine_python_note;
    QPointer<QComboBox> engine_source;
    QPointer<QComboBox> ytdlp_channel;
    // yt-dlp, FFmpeg, FFprobe, Deno: version, source and age.
    QList<QPointer<QLabel>> engine_lines;
    // A destroyed button leaves a null entry here instead of shortening the list, so indexes stay
    // valid but each entry needs its own null test.
    QList<QPointer<QPushButton>> tools_action_buttons;

    // For the layout passes.
    struct Tab
    {
        // The tab's name in code ("downloads"), whatever language its title is shown in.
        QString key;
        QPointer<QVBoxLayout> layout;
    };
    QList<Tab> tab_layouts;
    QList<QPointer<QFrame>> cards;
    QList<QPointer<QVBoxLayout>> card_bodies;
    QList<QPointer<QFrame>> engine_cards;
};
