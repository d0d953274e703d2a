#include "gui/pages/add_url_page.h"

#include "core/logging.h"
#include "core/window_layout.h"
#include "gui/clipboard.h"
#include "gui/main_window.h"
#include "gui/theme.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool AddUrlPage::_is_video_url(const QString &url)
{
    return is_video_url(url);
}

void AddUrlPage::create_add_url_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 28, 32, 28);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Add Video URL"), page);
    title->setObjectName(QStringLiteral("page_title"));
    header->addWidget(title, 1);
    auto *themeButton = new QPushButton(QStringLiteral("🌙"), page);
    themeButton->setObjectName(QStringLiteral("theme_btn"));
    themeButton->setToolTip(QStringLiteral("Switch between light and dark theme"));
    themeButton->setFixedSize(44, 44);
    themeButton->setCursor(Qt::PointingHandCursor);
    themeButton->setStyleSheet(QStringLiteral("QPushButton#theme_btn { border-radius: 22px; "
                                              "font-size: 20px; background-color: "
                                              "rgba(37, 99, 235, 0.14); border: 1px solid "
                                              "#2563eb; }"));
    QObject::connect(themeButton, &QPushButton::clicked, &w,
                     [&w] { w.app_theme().toggle_theme(); });
    header->addWidget(themeButton);
    layout->addLayout(header);

    auto *card = new QFrame(page);
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setSpacing(10);

    auto *urlLabel = new QLabel(QStringLiteral("🔗 Video URL"), card);
    urlLabel->setObjectName(QStringLiteral("settings_label"));
    cardLayout->addWidget(urlLabel);
    url_input = new QLineEdit(card);
    url_input->setObjectName(QStringLiteral("url_input"));
    url_input->setProperty("class", QStringLiteral("modern-input"));
    url_input->setPlaceholderText(QStringLiteral("Paste or drop a video URL here (https://...)"));
    cardLayout->addWidget(url_input);

    auto *folderLabel = new QLabel(QStringLiteral("📁 Output folder"), card);
    folderLabel->setObjectName(QStringLiteral("settings_label"));
    cardLayout->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    output_path_edit = new QLineEdit(card);
    output_path_edit->setObjectName(QStringLiteral("output_path_edit"));
    output_path_edit->setProperty("class", QStringLiteral("modern-input"));
    output_path_edit->setPlaceholderText(QStringLiteral("Folder for downloaded files"));
    folderRow->addWidget(output_path_edit, 1);
    auto *browse = new QPushButton(QStringLiteral("📁 Browse"), card);
    browse->setObjectName(QStringLiteral("browse_output_button"));
    browse->setProperty("class", QStringLiteral("modern-secondary"));
    QObject::connect(browse, &QPushButton::clicked, &w, [this] { browseOutputFolder(); });
    folderRow->addWidget(browse);
    cardLayout->addLayout(folderRow);

    auto *options = new QHBoxLayout;
    convert_to_mp3_check = new QCheckBox(QStringLiteral("🎵 Convert to MP3"), card);
    convert_to_mp3_check->setObjectName(QStringLiteral("convert_to_mp3_check"));
    options->addWidget(convert_to_mp3_check);
    main_clipboard_toggle = new QCheckBox(QStringLiteral("📎 Monitor Clipboard"), card);
    main_clipboard_toggle->setObjectName(QStringLiteral("main_clipboard_toggle"));
    QObject::connect(main_clipboard_toggle, &QCheckBox::toggled, &w,
                     [&w](bool on) { w.app_clipboard().toggle_clipboard_monitoring(on); });
    options->addWidget(main_clipboard_toggle);
    options->addStretch(1);
    cardLayout->addLayout(options);
    for (QCheckBox *box : {convert_to_mp3_check.data(), main_clipboard_toggle.data()})
        box->setStyleSheet(w.get_checkbox_style());

    auto *note = new QLabel(QStringLiteral("🚧 Checking, previewing and queueing URLs are not "
                                           "built yet on this page."),
                            card);
    note->setObjectName(QStringLiteral("add_url_note"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel#add_url_note { background: transparent; "
                                       "font-size: 13px; }"));
    cardLayout->addWidget(note);

    layout->addWidget(card);
    layout->addStretch(1);
    w.register_page(QStringLiteral("add_url"), page);
}

void AddUrlPage::update_add_url_responsive_layout() {}

void AddUrlPage::browseOutputFolder()
{
    MainWindow &w = window();
    const QString start = output_path_edit ? output_path_edit->text() : QString();
    const QString folder =
            QFileDialog::getExistingDirectory(&w, QStringLiteral("Select Output Folder"), start);
    if (folder.isEmpty() || !output_path_edit)
        return;
    output_path_edit->setText(folder);
    w.config().insert(QStringLiteral("default_output_dir"), folder);
    w._save_config_change();
    w.show_message(QStringLiteral("📁 Output folder set to: ") + folder, QStringLiteral("success"));
}
