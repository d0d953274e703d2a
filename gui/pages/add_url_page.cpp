#include "gui/pages/add_url_page.h"

#include "core/download_choices.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/window_layout.h"
#include "gui/clipboard.h"
#include "gui/main_window.h"
#include "gui/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

bool AddUrlPage::_is_video_url(const QString &url)
{
    return is_video_url(url);
}

void AddUrlPage::create_add_url_page()
{
    MainWindow &w = window();
    Settings &settings = w.settings();
    auto *page = new QWidget(&w);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Add Video URL"), page);
    title->setObjectName(QStringLiteral("page_title"));
    header->addWidget(title, 1);
    m_themeButton = new QPushButton(page);
    m_themeButton->setObjectName(QStringLiteral("theme_btn"));
    m_themeButton->setToolTip(QStringLiteral("Switch between light and dark theme"));
    m_themeButton->setAccessibleName(QStringLiteral("Switch theme"));
    m_themeButton->setFixedSize(44, 44);
    m_themeButton->setCursor(Qt::PointingHandCursor);
    m_themeButton->setStyleSheet(QStringLiteral("QPushButton#theme_btn { border-radius: 22px; "
                                                "font-size: 20px; background-color: "
                                                "rgba(37, 99, 235, 0.14); border: 1px solid "
                                                "#2563eb; }"));
    connect(m_themeButton, &QPushButton::clicked, this, [&w] { w.app_theme().toggle_theme(); });
    header->addWidget(m_themeButton);
    layout->addLayout(header);

    auto *card = new QFrame(page);
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(10);

    auto *urlLabel = new QLabel(QStringLiteral("🔗 Video URL"), card);
    urlLabel->setObjectName(QStringLiteral("settings_label"));
    cardLayout->addWidget(urlLabel);
    m_urlInput = new QLineEdit(card);
    m_urlInput->setObjectName(QStringLiteral("url_input"));
    m_urlInput->setProperty("class", QStringLiteral("modern-input"));
    m_urlInput->setPlaceholderText(QStringLiteral("Paste or drop a video URL here (https://...)"));
    m_urlInput->setAccessibleName(QStringLiteral("Video URL"));
    urlLabel->setBuddy(m_urlInput);
    cardLayout->addWidget(m_urlInput);

    auto *options = new QHBoxLayout;
    m_clipboardToggle = new QCheckBox(QStringLiteral("📎 Monitor Clipboard"), card);
    m_clipboardToggle->setObjectName(QStringLiteral("main_clipboard_toggle"));
    m_clipboardToggle->setChecked(settings.monitor_clipboard());
    connect(m_clipboardToggle, &QCheckBox::toggled, this,
            [&w](bool on) { w.app_clipboard().toggle_clipboard_monitoring(on); });
    options->addWidget(m_clipboardToggle);
    options->addStretch(1);
    cardLayout->addLayout(options);

    auto *note = new QLabel(QStringLiteral("🚧 Checking, previewing and queueing URLs are not "
                                           "built yet on this page."),
                            card);
    note->setObjectName(QStringLiteral("add_url_note"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel#add_url_note { background: transparent; "
                                       "font-size: 13px; }"));
    cardLayout->addWidget(note);

    layout->addWidget(card);
    layout->addWidget(createSettingsCard(page));
    layout->addStretch(1);
    connect(&settings, &Settings::changed, this, &AddUrlPage::onSettingChanged);
    refreshThemeStyle();
    w.register_page(QStringLiteral("add_url"), page);
}

QWidget *AddUrlPage::createSettingsCard(QWidget *page)
{
    Settings &settings = window().settings();
    auto *card = new QFrame(page);
    card->setObjectName(QStringLiteral("settings_card"));
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("⚙️ Download Settings"), card);
    title->setObjectName(QStringLiteral("settings_label"));
    cardLayout->addWidget(title);

    auto *choices = new QHBoxLayout;
    auto *formatColumn = new QVBoxLayout;
    auto *formatLabel = new QLabel(QStringLiteral("Format"), card);
    m_formatCombo = new QComboBox(card);
    m_formatCombo->setObjectName(QStringLiteral("format_combo"));
    m_formatCombo->addItems(download_choices::format_entries());
    m_formatCombo->setAccessibleName(QStringLiteral("Format"));
    formatLabel->setBuddy(m_formatCombo);
    formatColumn->addWidget(formatLabel);
    formatColumn->addWidget(m_formatCombo);
    auto *qualityColumn = new QVBoxLayout;
    auto *qualityLabel = new QLabel(QStringLiteral("Quality"), card);
    m_qualityCombo = new QComboBox(card);
    m_qualityCombo->setObjectName(QStringLiteral("quality_combo"));
    m_qualityCombo->addItems(download_choices::initial_quality_entries());
    m_qualityCombo->setAccessibleName(QStringLiteral("Quality"));
    qualityLabel->setBuddy(m_qualityCombo);
    qualityColumn->addWidget(qualityLabel);
    qualityColumn->addWidget(m_qualityCombo);
    connect(m_formatCombo, &QComboBox::currentIndexChanged, this, [this] { on_format_changed(); });
    choices->addLayout(formatColumn, 1);
    choices->addLayout(qualityColumn, 1);
    cardLayout->addLayout(choices);

    auto *folderLabel = new QLabel(QStringLiteral("Output Folder"), card);
    cardLayout->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    m_outputPathEdit = new QLineEdit(settings.output_folder(), card);
    m_outputPathEdit->setObjectName(QStringLiteral("output_path_edit"));
    m_outputPathEdit->setProperty("class", QStringLiteral("modern-input"));
    m_outputPathEdit->setPlaceholderText(QStringLiteral("Select download folder..."));
    m_outputPathEdit->setAccessibleName(QStringLiteral("Output Folder"));
    folderLabel->setBuddy(m_outputPathEdit);
    // What the user types is the setting at once; it is written to the file at exit.
    connect(m_outputPathEdit, &QLineEdit::textEdited, this, [&settings](const QString &text) {
        settings.set(QStringLiteral("default_output_dir"), text);
    });
    folderRow->addWidget(m_outputPathEdit, 1);
    auto *browse = new QPushButton(QStringLiteral("📁  Browse"), card);
    browse->setObjectName(QStringLiteral("browse_output_btn"));
    browse->setProperty("class", QStringLiteral("modern-secondary"));
    browse->setAccessibleName(QStringLiteral("Browse for the output folder"));
    connect(browse, &QPushButton::clicked, this, [this] { on_browse_output_folder(); });
    folderRow->addWidget(browse);
    auto *open = new QPushButton(QStringLiteral("📂  Open"), card);
    open->setObjectName(QStringLiteral("open_output_btn"));
    open->setProperty("class", QStringLiteral("modern-secondary"));
    open->setAccessibleName(QStringLiteral("Open the output folder"));
    connect(open, &QPushButton::clicked, this, [this] { on_open_output_folder(); });
    folderRow->addWidget(open);
    cardLayout->addLayout(folderRow);

    m_convertToMp3Check = new QCheckBox(QStringLiteral("🎵 Convert to MP3 after download"), card);
    m_convertToMp3Check->setObjectName(QStringLiteral("convert_to_mp3_check"));
    m_convertToMp3Check->setChecked(settings.flag(QStringLiteral("convert_to_mp3")));
    cardLayout->addWidget(m_convertToMp3Check);
    return card;
}

void AddUrlPage::on_format_changed()
{
    if (!m_formatCombo || !m_qualityCombo)
        return;
    const QStringList entries = download_choices::quality_entries(selected_format());
    m_qualityCombo->clear();
    m_qualityCombo->addItems(entries);
    m_qualityCombo->setCurrentIndex(0);
}

QString AddUrlPage::selected_format() const
{
    return m_formatCombo ? download_choices::format_word(m_formatCombo->currentText())
                         : QStringLiteral("MP4");
}

QString AddUrlPage::selected_quality() const
{
    return m_qualityCombo ? m_qualityCombo->currentText() : QString();
}

QString AddUrlPage::download_folder() const
{
    const QString folder = m_outputPathEdit ? m_outputPathEdit->text().trimmed() : QString();
    return folder.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : folder;
}

void AddUrlPage::on_open_output_folder()
{
    MainWindow &w = window();
    const QString folder = m_outputPathEdit ? m_outputPathEdit->text().trimmed() : QString();
    if (folder.isEmpty()) {
        w.show_message(QStringLiteral("No output folder selected"), QStringLiteral("warning"));
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        w.show_message(QStringLiteral("Output folder does not exist"), QStringLiteral("error"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        w.show_message(QStringLiteral("Error opening output folder: no file manager could open ") +
                               folder,
                       QStringLiteral("error"));
        return;
    }
    w.show_message(QStringLiteral("📁 Opened output folder"), QStringLiteral("success"));
}

void AddUrlPage::update_add_url_responsive_layout() {}

void AddUrlPage::set_url(const QString &url)
{
    if (m_urlInput)
        m_urlInput->setText(url);
}

QString AddUrlPage::url() const
{
    return m_urlInput ? m_urlInput->text() : QString();
}

QString AddUrlPage::output_folder() const
{
    return window().settings().output_folder();
}

bool AddUrlPage::convert_to_mp3() const
{
    return m_convertToMp3Check && m_convertToMp3Check->isChecked();
}

void AddUrlPage::onSettingChanged(const QString &key)
{
    const Settings &settings = window().settings();
    if (key == u"default_output_dir") {
        // Not while the user types in it: the edit is where the change came from.
        if (m_outputPathEdit && m_outputPathEdit->text() != settings.output_folder())
            m_outputPathEdit->setText(settings.output_folder());
    } else if (key == u"monitor_clipboard") {
        if (m_clipboardToggle) {
            const QSignalBlocker blocker(m_clipboardToggle);
            m_clipboardToggle->setChecked(settings.monitor_clipboard());
        }
    } else if (key == u"convert_to_mp3") {
        if (m_convertToMp3Check) {
            const QSignalBlocker blocker(m_convertToMp3Check);
            m_convertToMp3Check->setChecked(settings.flag(QStringLiteral("convert_to_mp3")));
        }
    } else if (key == u"theme" || key == u"font_size") {
        refreshThemeStyle();
    }
}

void AddUrlPage::refreshThemeStyle()
{
    MainWindow &w = window();
    if (m_themeButton)
        m_themeButton->setText(is_dark_theme_name(w.current_theme()) ? QStringLiteral("☀️")
                                                                     : QStringLiteral("🌙"));
    const QString style = w.get_checkbox_style();
    for (QCheckBox *box : {m_convertToMp3Check.data(), m_clipboardToggle.data()}) {
        if (box)
            box->setStyleSheet(style);
    }
}

void AddUrlPage::on_browse_output_folder()
{
    MainWindow &w = window();
    const QString current = m_outputPathEdit ? m_outputPathEdit->text().trimmed() : QString();
    const QString start =
            current.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : current;
    const QString folder =
            QFileDialog::getExistingDirectory(&w, QStringLiteral("Select Download Folder"), start);
    if (folder.isEmpty())
        return;
    w.settings().set(QStringLiteral("default_output_dir"), folder);
    w._save_config_change();
    w.show_message(QStringLiteral("📁 Output folder set to: ") + folder, QStringLiteral("info"));
}
