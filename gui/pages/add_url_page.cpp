/*
 * Builds and runs the page on which the user enters a video address, previews it and sends it to
 * the download queue. The widgets are made in one build pass; restyle then sets colours and ends
 * with the responsive sizes, and both can be repeated. Validation is asynchronous: the page goes
 * busy, the download service works, and its signals bring back a preview, a list or an error. The
 * format, quality, MP3 and option controls mirror the service's choices for the next item, with
 * m_showingChoices keeping the two directions from feeding each other.
 */
#include "gui/pages/add_url_page.h"

#include "core/add_url_view.h"
#include "core/download_choices.h"
#include "core/download_service.h"
#include "core/downloader/engine_errors.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/url_services.h"
#include "core/window_layout.h"
#include "gui/app_update.h"
#include "gui/batch_download_dialog.h"
#include "gui/clipboard.h"
#include "gui/dialogs.h"
#include "gui/download_options_widget.h"
#include "gui/main_window.h"
#include "gui/playlist_dialog.h"
#include "gui/status_bar.h"
#include "gui/theme.h"
#include "gui/widget_updates.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The Validate button's texts: at the start, and once a validation has ended.
QString validateText()
{
    // Two spaces follow the glyph here and one in validateIdleText, so translators see two
    // separate texts. A change of wording has to be made in both, and in the translations of both.
    return AddUrlPage::tr("🔍  Validate URL");
}

QString validateIdleText()
{
    return AddUrlPage::tr("🔍 Validate URL");
}

// Typed in front of an address, this makes on_validate_url queue it without validation. The
// comparison is case sensitive, so "quick:" takes the normal path.
const QString kQuickPrefix = QStringLiteral("QUICK:");

} // namespace

// The connections are made before the page has any widgets. The slots behind them therefore test
// their widget pointers, and a signal that arrives early finds nothing to update.
AddUrlPage::AddUrlPage(MainWindow &window)
    : FeatureModule(window)
{
    DownloadService &downloads = window.download_service();
    connect(&downloads, &DownloadService::validation_ready, this,
            [this](const QString &url, const VideoInfo &info) {
                _on_parallel_validation_complete(info, url);
            });
    connect(&downloads, &DownloadService::validation_failed, this,
            [this](const QString &url, const QString &error, bool batch) {
                _on_parallel_validation_error(error, url, batch);
            });
    connect(&downloads, &DownloadService::preview_thumbnail_ready, this,
            &AddUrlPage::set_preview_thumbnail);
    connect(&downloads, &DownloadService::list_found, this,
            [this](const QString &url, const PlaylistSummary &summary,
                   const QList<PlaylistEntry> &entries) {
                // The order matters for the status bar: the reset clears it, clearing the preview
                // writes its own message, and the dialog's invitation to choose entries comes
                // last. Clearing also empties the URL field, since the address now belongs to the
                // dialog.
                _reset_validation_ui();
                on_clear_preview();
                open_playlist_dialog(url, summary, entries);
            });
    connect(&downloads, &DownloadService::choices_changed, this, &AddUrlPage::showChoices);
}

AddUrlPage::~AddUrlPage() = default;

DownloadService &AddUrlPage::service() const
{
    return window().download_service();
}

QString AddUrlPage::page_key() const
{
    return QStringLiteral("add_url");
}

void AddUrlPage::build()
{
    create_add_url_page();
}

// The profile is not used. The sizes come from the window's last known width and its font sizes,
// which update_add_url_responsive_layout reads for itself.
void AddUrlPage::relayout(const ResponsiveProfile &)
{
    update_add_url_responsive_layout();
}

// Builds each style sheet from the palette and gives it to the widgets that exist. Missing ones
// are skipped, so the pass can run before the build. The colours go first and the sizes last; a
// new widget with themed colours needs its entry here, or it keeps the old theme's look after a
// switch.
void AddUrlPage::restyle(const ThemePalette &palette)
{
    const bool dark = palette.dark;
    set_theme_button_glyph(dark);
    const QString style = window().get_checkbox_style();
    // The two check boxes of the page are named here, while those among the further options are
    // found by searching the whole tree below that widget. A check box added there is styled
    // without a change in this method.
    QList<QCheckBox *> boxes{m_convertToMp3Check.data(), m_clipboardToggle.data()};
    if (m_moreOptions)
        boxes << m_moreOptions->findChildren<QCheckBox *>();
    for (QCheckBox *box : std::as_const(boxes)) {
        if (box)
            set_style_sheet_if_changed(box, style);
    }
    const auto colour = [](QLabel *l, const QString &css) {
        if (l)
            set_style_sheet_if_changed(l, css);
    };
    colour(m_pageTitle,
           QStringLiteral("color: %1; font-size: 28px; font-weight: 700;").arg(palette.title));
    // The selector matches the dynamic property "class", which the three cards get when they are
    // made. A card without that property would take none of these colours.
    const QString contentCard =
            QStringLiteral("QFrame[class=\"content-card\"] { background-color: %1; border: 1px "
                           "solid %2; border-radius: 16px; padding: 24px; color: %3; }\n"
                           "QFrame[class=\"content-card\"]:hover { border-color: %4; }\n")
                    .arg(palette.card_background, palette.card_border, palette.text,
                         palette.hover_border);
    for (QFrame *card : {m_urlCard.data(), m_previewCard.data(), m_settingsCard.data()}) {
        if (card)
            set_style_sheet_if_changed(card, contentCard);
    }
    // The keyboard focus keeps its mark, as everywhere else in the window.
    const int fieldFont =
            std::max(14, window().get_ui_font_sizes().value(QStringLiteral("normal"), 11));
    // A "normal" font size of 11 gives 14 here, and 18 stays 18. The first arg() fills %1 to %3
    // together; the following calls each fill the lowest number left, so the font goes to %4 and
    // the focus colour to %5. Their order must stay as it is.
    const QString field =
            QStringLiteral("QLineEdit { background-color: %1; color: %2; border: 2px solid %3; "
                           "border-radius: 12px; padding: 12px 16px; font-size: %4px; }\n"
                           "QLineEdit:focus { border: 2px solid %5; }\n")
                    .arg(palette.input_background, palette.text, palette.input_border)
                    .arg(fieldFont)
                    .arg(palette.focus_ring);
    for (QLineEdit *edit : {m_urlInput.data(), m_outputPathEdit.data()}) {
        if (edit)
            set_style_sheet_if_changed(edit, field);
    }
    colour(m_heroTitle,
           QStringLiteral("color: %1; font-size: 26px; font-weight: 900; background: transparent;")
                   .arg(palette.strong_title));
    const QString cardTitle =
            QStringLiteral("color: %1; font-size: 18px; font-weight: 900; background: transparent;")
                    .arg(palette.strong_title);
    colour(m_previewCardTitle, cardTitle);
    colour(m_settingsCardTitle, cardTitle);
    // No font size is named for the two preview labels, here or in the caption sheet. The
    // responsive pass sets it with setFont, and a size in a style sheet would win over that font.
    colour(m_previewTitleLabel,
           QStringLiteral("color: %1; font-weight: 900; background: transparent;")
                   .arg(palette.strong_title));
    const QString caption =
            QStringLiteral("color: %1; background: transparent;").arg(palette.caption_text);
    colour(m_heroSubtitle, caption);
    colour(m_previewDetails, caption);
    // The cards' labels are given weight and colour here but no size, for the same reason: their
    // pixel sizes depend on the window's width and are set on their fonts.
    for (const InfoCard &info : std::as_const(m_infoCards)) {
        if (info.card)
            set_style_sheet_if_changed(info.card,
                                       QStringLiteral("QFrame#info_card { background-color: %1; "
                                                      "border: 1px solid %2; border-radius: 14px; "
                                                      "}")
                                               .arg(palette.card_background, palette.card_border));
        colour(info.title, QStringLiteral("color: %1; font-weight: 900; background: transparent;")
                                   .arg(palette.strong_title));
        colour(info.subtitle, caption);
        colour(info.icon, QStringLiteral("background: transparent;"));
    }
    for (QLabel *l : std::as_const(m_settingsLabels))
        colour(l, QStringLiteral("color: %1; font-size: 13px; font-weight: 900; "
                                 "background: transparent;")
                          .arg(palette.field_label));
    if (m_previewThumbnail)
        set_style_sheet_if_changed(
                m_previewThumbnail,
                QStringLiteral("QLabel#preview_thumbnail { background-color: "
                               "%1; border: 1px solid %2; border-radius: 14px; "
                               "}")
                        .arg(palette.picture_background, palette.picture_border));
    // The responsive sizes come last so that their font sizes win.
    update_add_url_responsive_layout();
}

// Builds the page from top to bottom: header, introduction, URL card, information cards, then the
// preview and settings cards side by side. After that it follows the settings, registers the page
// and brings it into the current theme and choices.
void AddUrlPage::create_add_url_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(32, 16, 32, 12);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    m_pageTitle = new QLabel(tr("Add Video URLs"), page);
    m_pageTitle->setObjectName(QStringLiteral("page_title"));
    m_pageTitle->setProperty("class", QStringLiteral("page-title"));
    header->addWidget(m_pageTitle, 1);
    m_themeButton = new QPushButton(QStringLiteral("🌙"), page);
    m_themeButton->setObjectName(QStringLiteral("theme_btn"));
    m_themeButton->setToolTip(tr("Toggle Dark Mode"));
    m_themeButton->setAccessibleName(tr("Toggle Dark Mode"));
    m_themeButton->setFixedSize(44, 44);
    m_themeButton->setCursor(Qt::PointingHandCursor);
    // This sheet is set once, during the build. On a change of theme restyle swaps the button's
    // glyph and leaves its colours alone.
    m_themeButton->setStyleSheet(QStringLiteral("QPushButton#theme_btn { border-radius: 22px; "
                                                "font-size: 20px; background-color: %1; border: "
                                                "1px solid %2; }")
                                         .arg(accent_tint(accent::blue), accent::blue));
    connect(m_themeButton, &QPushButton::clicked, this, [&w] { w.app_theme().toggle_theme(); });
    header->addWidget(m_themeButton);
    layout->addLayout(header);

    m_heroTitle = new QLabel(tr("🎬 Download Videos Faster With Tolbrin"), page);
    m_heroTitle->setObjectName(QStringLiteral("hero_title"));
    m_heroTitle->setStyleSheet(QStringLiteral("font-size: 36px; font-weight: 800;"));
    layout->addWidget(m_heroTitle);
    m_heroSubtitle = new QLabel(tr("Paste a video URL to download videos, playlists, audio, "
                                   "shorts, reels, and more."),
                                page);
    m_heroSubtitle->setObjectName(QStringLiteral("hero_subtitle"));
    m_heroSubtitle->setWordWrap(true);
    layout->addWidget(m_heroSubtitle);

    layout->addWidget(createUrlCard(page));
    m_infoRow = createInfoCards(page);
    layout->addWidget(m_infoRow);
    m_lowerRow = new QHBoxLayout;
    m_lowerRow->setSpacing(14);
    // Both cards have the same stretch factor. While the preview card is hidden the settings card
    // has the row to itself; once a video is validated the two share the width.
    m_lowerRow->addWidget(createPreviewCard(page), 1);
    m_lowerRow->addWidget(createSettingsCard(page), 1);
    layout->addLayout(m_lowerRow, 1);
    layout->addStretch(0);

    connect(&w.settings(), &Settings::changed, this, &AddUrlPage::onSettingChanged);
    w.register_page(QStringLiteral("add_url"), page);
    // These two calls come after the widgets are made, because both skip what does not exist:
    // restyle would leave later widgets uncoloured, and showChoices returns at once without its
    // combo boxes.
    update_add_url_theme();
    apply_default_choices();
}

// Holds the URL field, the busy bar, the four action buttons and the clipboard switch. The busy
// bar and the Cancel button are created hidden; enterBusyState shows them and _reset_validation_ui
// hides them again.
QWidget *AddUrlPage::createUrlCard(QWidget *page)
{
    MainWindow &w = window();
    auto *card = new QFrame(page);
    m_urlCard = card;
    card->setObjectName(QStringLiteral("url_card"));
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(4, 0, 4, 0); // the card's own padding is enough
    cardLayout->setSpacing(10);

    m_urlInput = new QLineEdit(card);
    m_urlInput->setObjectName(QStringLiteral("url_input"));
    m_urlInput->setProperty("class", QStringLiteral("modern-input"));
    m_urlInput->setPlaceholderText(
            tr("Paste video URL here (YouTube, Vimeo, TikTok, Instagram, etc.)..."));
    m_urlInput->setAccessibleName(tr("Video URL"));
    m_urlInput->setAccessibleDescription(
            tr("Enter validates the URL, or adds it to the queue once its preview is shown; "
               "Ctrl+V pastes a URL here from anywhere in the window"));
    m_urlInput->setMinimumHeight(48);
    connect(m_urlInput, &QLineEdit::returnPressed, this, [this] { on_url_entered(); });
    // Ctrl+V anywhere but in a text field, which handles it itself, pastes into this field.
    auto *paste = new QShortcut(QKeySequence::Paste, &w);
    // The shortcut's parent is the window and not the page. It therefore also works while another
    // page is shown, and paste_into_url_field then switches to this one.
    paste->setContext(Qt::WindowShortcut);
    connect(paste, &QShortcut::activated, this, [this] { paste_into_url_field(); });
    cardLayout->addWidget(m_urlInput);

    m_validateProgress = new QProgressBar(card);
    m_validateProgress->setObjectName(QStringLiteral("validate_progress"));
    // A range from 0 to 0 makes Qt draw a moving busy bar instead of a percentage, which suits a
    // validation whose progress is not known.
    m_validateProgress->setRange(0, 0);
    m_validateProgress->setTextVisible(false);
    m_validateProgress->setFixedHeight(5);
    //: The busy bar while a URL is being checked.
    m_validateProgress->setAccessibleName(tr("Validating"));
    m_validateProgress->hide();
    cardLayout->addWidget(m_validateProgress);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Each call also appends the button to the row, so the order of the calls is the order on
    // screen. An empty tip leaves the button without a tool tip, as for Cancel.
    auto makeButton = [card, buttons](const QString &name, const QString &text, const QString &tip,
                                      const QString &style) {
        auto *button = new QPushButton(text, card);
        button->setObjectName(name);
        button->setProperty("class", style);
        button->setCursor(Qt::PointingHandCursor);
        if (!tip.isEmpty())
            button->setToolTip(tip);
        buttons->addWidget(button);
        return button;
    };
    m_quickAddButton = makeButton(QStringLiteral("quick_add_button"), tr("⚡  Quick Add"),
                                  tr("Add URL without validation for faster queueing"),
                                  QStringLiteral("modern-secondary"));
    m_quickAddButton->setAccessibleName(tr("Quick Add"));
    m_validateButton = makeButton(QStringLiteral("validate_button"), validateText(),
                                  tr("Check the URL and show video details before adding"),
                                  QStringLiteral("modern-primary"));
    m_validateButton->setAccessibleName(tr("Validate URL"));
    //: Stops the validation of the URL.
    m_cancelValidateButton = makeButton(QStringLiteral("cancel_validate_button"), tr("❌  Cancel"),
                                        QString(), QStringLiteral("modern-secondary"));
    m_cancelValidateButton->setAccessibleName(tr("Cancel validation"));
    m_cancelValidateButton->hide();
    m_batchButton = makeButton(QStringLiteral("batch_button"), tr("📋  Batch Download"),
                               tr("Paste or import multiple video URLs"),
                               QStringLiteral("modern-secondary"));
    m_batchButton->setAccessibleName(tr("Batch Download"));
    connect(m_quickAddButton, &QPushButton::clicked, this, [this] { on_quick_add(); });
    connect(m_validateButton, &QPushButton::clicked, this, [this] { on_validate_url(); });
    connect(m_cancelValidateButton, &QPushButton::clicked, this,
            [this] { on_cancel_validation(); });
    connect(m_batchButton, &QPushButton::clicked, this, [this] { on_batch_download(); });

    buttons->addStretch(1);
    m_clipboardToggle = new QCheckBox(tr("📎 Monitor Clipboard"), card);
    m_clipboardToggle->setObjectName(QStringLiteral("main_clipboard_toggle"));
    m_clipboardToggle->setToolTip(tr("Automatically detect video URLs from clipboard"));
    // The stored state is set before toggled is connected. The other way round, building the page
    // would itself call toggle_clipboard_monitoring.
    m_clipboardToggle->setChecked(w.settings().monitor_clipboard());
    connect(m_clipboardToggle, &QCheckBox::toggled, this,
            [&w](bool on) { w.app_clipboard().toggle_clipboard_monitoring(on); });
    buttons->addWidget(m_clipboardToggle);
    cardLayout->addLayout(buttons);
    return card;
}

QWidget *AddUrlPage::createInfoCards(QWidget *page)
{
    auto *row = new QWidget(page);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(8, 0, 8, 0); // in line with the content cards' outer margin
    rowLayout->setSpacing(12);
    // QT_TRANSLATE_NOOP merely marks the texts for extraction and leaves them as they are; tr()
    // below looks them up when the labels are made. The context "AddUrlPage" has to equal the
    // class name that tr() searches under, or the translations are not found.
    const struct
    {
        const char *icon, *title, *subtitle;
    } texts[] = {{"📥", QT_TRANSLATE_NOOP("AddUrlPage", "Queue Ready"),
                  QT_TRANSLATE_NOOP("AddUrlPage", "Add single videos or batches")},
                 {"⚡", QT_TRANSLATE_NOOP("AddUrlPage", "Fast Validation"),
                  QT_TRANSLATE_NOOP("AddUrlPage", "Preview videos before download")},
                 {"🎵", QT_TRANSLATE_NOOP("AddUrlPage", "Flexible Formats"),
                  QT_TRANSLATE_NOOP("AddUrlPage", "Video and audio output options")}};
    for (const auto &text : texts) {
        InfoCard info;
        // Compact cards of their own: the content cards' padding would leave no room at their
        // fixed heights.
        info.card = new QFrame(row);
        info.card->setObjectName(QStringLiteral("info_card"));
        auto *cardLayout = new QHBoxLayout(info.card);
        cardLayout->setContentsMargins(12, 6, 12, 6);
        info.icon = new QLabel(QString::fromUtf8(text.icon), info.card);
        info.icon->setAlignment(Qt::AlignCenter);
        cardLayout->addWidget(info.icon);
        auto *words = new QVBoxLayout;
        words->setSpacing(0);
        info.title = new QLabel(tr(text.title), info.card);
        info.subtitle = new QLabel(tr(text.subtitle), info.card);
        words->addWidget(info.title);
        words->addWidget(info.subtitle);
        cardLayout->addLayout(words, 1);
        rowLayout->addWidget(info.card, 1);
        m_infoCards << info;
    }
    return row;
}

// The card is built with placeholder texts and hidden at the end. on_video_info_fetched fills and
// shows it; adding the video or clearing the preview hides it again.
QWidget *AddUrlPage::createPreviewCard(QWidget *page)
{
    m_previewCard = new QFrame(page);
    m_previewCard->setObjectName(QStringLiteral("preview_card"));
    m_previewCard->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(m_previewCard);
    cardLayout->setContentsMargins(4, 0, 4, 0);
    cardLayout->setSpacing(8);
    m_previewCardTitle = new QLabel(tr("📹 Video Preview"), m_previewCard);
    cardLayout->addWidget(m_previewCardTitle);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    m_previewThumbnail = new QLabel(m_previewCard);
    m_previewThumbnail->setObjectName(QStringLiteral("preview_thumbnail"));
    // This minimum is close to 16:9, as 190 × 9 / 16 is 106.9. The responsive pass later replaces
    // it with a fixed size that follows the card's width.
    m_previewThumbnail->setMinimumSize(190, 107);
    m_previewThumbnail->setAlignment(Qt::AlignCenter);
    m_previewThumbnail->setAccessibleName(tr("Video thumbnail"));
    body->addWidget(m_previewThumbnail);
    auto *buttons = new QVBoxLayout;
    m_addToQueueButton = new QPushButton(tr("➕  Add to Queue"), m_previewCard);
    m_addToQueueButton->setObjectName(QStringLiteral("add_to_queue_button"));
    m_addToQueueButton->setProperty("class", QStringLiteral("modern-primary"));
    m_addToQueueButton->setAccessibleName(tr("Add to Queue"));
    //: Clears the preview of the validated video.
    m_clearPreviewButton = new QPushButton(tr("❌  Clear"), m_previewCard);
    m_clearPreviewButton->setObjectName(QStringLiteral("clear_preview_button"));
    m_clearPreviewButton->setProperty("class", QStringLiteral("modern-secondary"));
    m_clearPreviewButton->setAccessibleName(tr("Clear preview"));
    connect(m_addToQueueButton, &QPushButton::clicked, this, [this] { on_add_to_queue(); });
    connect(m_clearPreviewButton, &QPushButton::clicked, this, [this] { on_clear_preview(); });
    buttons->addWidget(m_addToQueueButton);
    buttons->addWidget(m_clearPreviewButton);
    buttons->addStretch(1);
    body->addLayout(buttons);
    body->addStretch(1);
    cardLayout->addLayout(body);

    // Titles and channels come from the web: shown as plain text, never as markup.
    m_previewTitleLabel = new QLabel(tr("No video selected yet"), m_previewCard);
    m_previewTitleLabel->setObjectName(QStringLiteral("preview_title_label"));
    m_previewTitleLabel->setTextFormat(Qt::PlainText);
    m_previewTitleLabel->setWordWrap(true);
    m_previewTitleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardLayout->addWidget(m_previewTitleLabel);
    m_previewDetails = new QLabel(tr("Validate a URL to preview title, channel, duration, and "
                                     "thumbnail."),
                                  m_previewCard);
    m_previewDetails->setObjectName(QStringLiteral("preview_details"));
    m_previewDetails->setTextFormat(Qt::PlainText);
    m_previewDetails->setWordWrap(true);
    cardLayout->addWidget(m_previewDetails);
    cardLayout->addStretch(1);
    m_previewCard->hide();
    return m_previewCard;
}

// The controls here describe the next download. Format, quality, MP3 and further options go to the
// service through storeChoices, while the output folder goes straight into the settings.
QWidget *AddUrlPage::createSettingsCard(QWidget *page)
{
    Settings &settings = window().settings();
    auto *card = new QFrame(page);
    m_settingsCard = card;
    card->setObjectName(QStringLiteral("settings_card"));
    card->setProperty("class", QStringLiteral("content-card"));
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(4, 0, 4, 0);
    cardLayout->setSpacing(8);
    m_settingsCardTitle = new QLabel(tr("⚙️ Download Settings"), card);
    cardLayout->addWidget(m_settingsCardTitle);

    auto *choices = new QHBoxLayout;
    auto *formatColumn = new QVBoxLayout;
    auto *formatLabel = new QLabel(tr("Format"), card);
    m_formatCombo = new QComboBox(card);
    m_formatCombo->setObjectName(QStringLiteral("format_combo"));
    // The format's word is the item's data; the shown text may be translated.
    for (const QString &word : download_choices::offered_formats())
        m_formatCombo->addItem(download_choices::shown_format_entry(word), word);
    m_formatCombo->setAccessibleName(tr("Format"));
    formatLabel->setBuddy(m_formatCombo);
    formatColumn->addWidget(formatLabel);
    formatColumn->addWidget(m_formatCombo);
    auto *qualityColumn = new QVBoxLayout;
    auto *qualityLabel = new QLabel(tr("Quality"), card);
    m_qualityCombo = new QComboBox(card);
    m_qualityCombo->setObjectName(QStringLiteral("quality_combo"));
    m_qualityCombo->addItems(download_choices::initial_quality_entries());
    m_qualityCombo->setAccessibleName(tr("Quality"));
    qualityLabel->setBuddy(m_qualityCombo);
    qualityColumn->addWidget(qualityLabel);
    qualityColumn->addWidget(m_qualityCombo);
    // Both boxes are connected after their lists are filled, because the first entry added to an
    // empty box already changes its current index. From then on a new format also refills the
    // qualities, while a new quality is just stored.
    connect(m_formatCombo, &QComboBox::currentIndexChanged, this, [this] { on_format_changed(); });
    connect(m_qualityCombo, &QComboBox::currentIndexChanged, this, [this] { storeChoices(); });
    choices->addLayout(formatColumn, 1);
    choices->addLayout(qualityColumn, 1);
    cardLayout->addLayout(choices);

    auto *folderLabel = new QLabel(tr("Output Folder"), card);
    cardLayout->addWidget(folderLabel);
    auto *folderRow = new QHBoxLayout;
    m_outputPathEdit = new QLineEdit(settings.output_folder(), card);
    m_outputPathEdit->setObjectName(QStringLiteral("output_path_edit"));
    m_outputPathEdit->setProperty("class", QStringLiteral("modern-input"));
    m_outputPathEdit->setPlaceholderText(tr("Select download folder..."));
    m_outputPathEdit->setAccessibleName(tr("Output Folder"));
    folderLabel->setBuddy(m_outputPathEdit);
    // What the field holds is the setting at once; it is written to the file at exit.
    connect(m_outputPathEdit, &QLineEdit::textChanged, this, [&settings](const QString &text) {
        // If this comes back as a settings change, onSettingChanged compares the two texts before
        // it writes to the field. That comparison keeps the edit from going round in a circle.
        settings.set(QStringLiteral("default_output_dir"), text);
    });
    folderRow->addWidget(m_outputPathEdit, 1);
    //: Chooses the output folder.
    auto *browse = new QPushButton(tr("📁  Browse"), card);
    m_browseButton = browse;
    browse->setObjectName(QStringLiteral("browse_output_btn"));
    browse->setProperty("class", QStringLiteral("modern-secondary"));
    browse->setAccessibleName(tr("Browse for the output folder"));
    connect(browse, &QPushButton::clicked, this, [this] { on_browse_output_folder(); });
    folderRow->addWidget(browse);
    //: Opens the output folder in the file manager.
    auto *open = new QPushButton(tr("📂  Open"), card);
    m_openButton = open;
    open->setObjectName(QStringLiteral("open_output_btn"));
    open->setProperty("class", QStringLiteral("modern-secondary"));
    open->setAccessibleName(tr("Open the output folder"));
    connect(open, &QPushButton::clicked, this, [this] { on_open_output_folder(); });
    folderRow->addWidget(open);
    cardLayout->addLayout(folderRow);

    m_convertToMp3Check = new QCheckBox(tr("🎵 Convert to MP3 after download"), card);
    m_convertToMp3Check->setObjectName(QStringLiteral("convert_to_mp3_check"));
    // Set from the service's current choices before the connection below, so that showing the
    // state does not store it again.
    m_convertToMp3Check->setChecked(service().next_item_choices().convert_to_mp3);
    // For the items that follow; the stored default is the settings page's.
    connect(m_convertToMp3Check, &QCheckBox::toggled, this, [this] { storeChoices(); });
    auto *convertRow = new QHBoxLayout;
    convertRow->addWidget(m_convertToMp3Check);
    convertRow->addStretch(1);
    cardLayout->addLayout(convertRow);

    // More options: shut until asked for, so the card looks as it always did.
    m_moreOptionsButton = new QPushButton(tr("More options ▸"), card);
    m_moreOptionsButton->setObjectName(QStringLiteral("more_options_button"));
    m_moreOptionsButton->setCheckable(true);
    m_moreOptionsButton->setAccessibleName(tr("More download options"));
    m_moreOptionsButton->setToolTip(
            tr("Cookies, subtitles, SponsorBlock, embedding, the file name, a section and a rate "
               "limit for the downloads added next"));
    // In a scrolled area of its own, which takes the card's spare height: the options need more
    // than a small window has, and the card's other controls stay where they are.
    m_moreOptionsArea = new QScrollArea(card);
    m_moreOptionsArea->setObjectName(QStringLiteral("more_options_area"));
    m_moreOptionsArea->setFrameShape(QFrame::NoFrame);
    m_moreOptionsArea->setWidgetResizable(true);
    // Tab goes to the options inside, and the area scrolls to the one that has the focus.
    m_moreOptionsArea->setFocusPolicy(Qt::NoFocus);
    m_moreOptionsArea->setAccessibleName(tr("More download options"));
    // Created without a parent: setWidget hands it to the scroll area, which owns it from then on.
    // Its options are filled in before options_changed is connected, so the first fill does not
    // run storeChoices.
    m_moreOptions = new DownloadOptionsWidget(QDir::homePath());
    m_moreOptions->set_options(service().next_item_choices().options);
    m_moreOptions->set_cookie_test_offered(true);
    m_moreOptionsArea->setWidget(m_moreOptions);
    // The card's own background shows through.
    m_moreOptionsArea->setStyleSheet(
            QStringLiteral("QScrollArea#more_options_area, QWidget#download_options "
                           "{ background: transparent; }"));
    m_moreOptionsArea->viewport()->setAutoFillBackground(false);
    m_moreOptionsArea->hide();
    // Beside the MP3 choice: the card keeps its height while the options are shut.
    convertRow->addWidget(m_moreOptionsButton);
    cardLayout->addWidget(m_moreOptionsArea, 1);
    cardLayout->addStretch(1);
    connect(m_moreOptionsButton, &QPushButton::toggled, this, [this, cardLayout](bool open) {
        m_moreOptionsArea->setVisible(open);
        // The page's introduction and information cards make room for the options.
        for (QWidget *room : {m_infoRow.data(), static_cast<QWidget *>(m_heroTitle.data()),
                              static_cast<QWidget *>(m_heroSubtitle.data())}) {
            if (room)
                room->setVisible(!open);
        }
        // The last item of the layout is the stretch added just above. Open, it drops to 0 and the
        // options area, with factor 1, takes the spare height; shut, it returns to 1 and pushes
        // the controls up. An item appended to this layout later would become the last one and get
        // these factors instead.
        cardLayout->setStretch(cardLayout->count() - 1, open ? 0 : 1);
        m_moreOptionsButton->setText(open ? tr("More options ▾") : tr("More options ▸"));
    });
    connect(m_moreOptions, &DownloadOptionsWidget::options_changed, this,
            [this] { storeChoices(); });
    connect(m_moreOptions, &DownloadOptionsWidget::test_cookies_requested, this,
            [this] { test_cookies(); });
    connect(&service(), &DownloadService::cookie_test_finished, this,
            [this](bool worked, const QString &text) {
                if (!m_moreOptions)
                    return;
                // The running state ends before the answer is judged. An answer for outdated
                // cookies is thrown away below, but it must not leave the test marked as running.
                m_moreOptions->set_cookie_test_running(false);
                // An answer for cookies the user has since changed says nothing of the new ones.
                if (cookies_of(m_moreOptions->options()) != m_testedCookies)
                    return;
                m_moreOptions->show_cookie_test(text);
                window().show_message(text,
                                      worked ? QStringLiteral("success") : QStringLiteral("error"));
            });
    // Kept so that restyle can colour the three captions; nothing else uses the list here.
    m_settingsLabels = {formatLabel, qualityLabel, folderLabel};
    return card;
}

// The service resets its choices first and the controls are then read from it. The direct call to
// showChoices brings them into line without relying on choices_changed.
void AddUrlPage::apply_default_choices()
{
    service().apply_default_choices();
    showChoices();
}

// Copies the service's choices into the controls: format first, because it decides which qualities
// are listed, then quality, MP3 and the further options. It then stores what the controls ended up
// showing, so the service does not hold a choice that the card cannot display.
void AddUrlPage::showChoices()
{
    if (!m_formatCombo || !m_qualityCombo || !m_convertToMp3Check)
        return;
    const DownloadService::Choices choices = service().next_item_choices();
    // While this is set, storeChoices returns at once. Without it, selecting the format would
    // store the new format with the first quality, before the wanted quality has been selected.
    m_showingChoices = true;
    // Changing the format refills the qualities.
    m_formatCombo->setCurrentIndex(std::max(m_formatCombo->findData(choices.format), 0));
    // findText gives -1 for a quality that is not listed. If the format box did not change, its
    // signal did not refill the list, so the full list may still be missing; the test below finds
    // that out and refills it by hand.
    int index = m_qualityCombo->findText(choices.quality);
    // The list shown before any change of format is shorter than the format's own.
    if (index < 0 &&
        download_choices::quality_entries(selected_format()).contains(choices.quality)) {
        on_format_changed();
        index = m_qualityCombo->findText(choices.quality);
    }
    // A quality that the format does not offer leaves index at -1, which becomes 0, the first
    // entry. The call to storeChoices at the end then passes that entry to the service.
    m_qualityCombo->setCurrentIndex(std::max(index, 0));
    m_convertToMp3Check->setChecked(choices.convert_to_mp3);
    // Equal options are left alone, so a change of format or quality does not rewrite a widget in
    // which the user may be editing.
    if (m_moreOptions && m_moreOptions->options() != choices.options)
        m_moreOptions->set_options(choices.options);
    // Cleared before storeChoices is called, which would otherwise return without storing
    // anything.
    m_showingChoices = false;
    // A choice the card could not show is replaced by the one it shows.
    storeChoices();
}

// Starts from the service's present choices and overwrites the parts that the card shows, so the
// rest is kept. Without the options widget, for instance, the stored options stay as they were. It
// does nothing until the two boxes and the MP3 check box exist.
void AddUrlPage::storeChoices()
{
    if (m_showingChoices || !m_formatCombo || !m_qualityCombo || !m_convertToMp3Check)
        return;
    DownloadService::Choices choices = service().next_item_choices();
    choices.format = selected_format();
    choices.quality = selected_quality();
    choices.convert_to_mp3 = convert_to_mp3();
    if (m_moreOptions)
        choices.options = m_moreOptions->options();
    service().set_next_item_choices(choices);
}

// Replaces the list of qualities with that of the selected format and falls back to its first
// entry; a quality picked before is not carried over. A caller that wants a particular quality
// selects it afterwards, as showChoices does.
void AddUrlPage::on_format_changed()
{
    if (!m_formatCombo || !m_qualityCombo)
        return;
    const QStringList entries = download_choices::quality_entries(selected_format());
    {
        // Clearing and refilling would change the index several times, and each change would run
        // storeChoices, once with an empty quality. With the signals blocked, the finished state
        // is stored once, below.
        const QSignalBlocker blocker(m_qualityCombo);
        m_qualityCombo->clear();
        m_qualityCombo->addItems(entries);
        m_qualityCombo->setCurrentIndex(0);
    }
    storeChoices();
}

QString AddUrlPage::selected_format() const
{
    return m_formatCombo ? m_formatCombo->currentData().toString() : QStringLiteral("MP4");
}

// The quality is identified by its shown text, both here and in showChoices, whereas the format is
// identified by its item's data.
QString AddUrlPage::selected_quality() const
{
    return m_qualityCombo ? m_qualityCombo->currentText() : QString();
}

QString AddUrlPage::download_folder() const
{
    return service().download_folder();
}

// Works on the text in the field, trimmed, and tells apart three failures: no folder entered, no
// such folder, and no program that could open it. The folder is not created when it is missing.
void AddUrlPage::on_open_output_folder()
{
    MainWindow &w = window();
    const QString folder = m_outputPathEdit ? m_outputPathEdit->text().trimmed() : QString();
    if (folder.isEmpty()) {
        w.show_message(tr("No output folder selected"), QStringLiteral("warning"));
        return;
    }
    // isDir is false for a missing path and also for a path that names a file, so both get the
    // same message.
    if (!QFileInfo(folder).isDir()) {
        w.show_message(tr("Output folder does not exist"), QStringLiteral("error"));
        return;
    }
    // fromLocalFile turns the path into a proper file address. Parsed as an address directly, a
    // folder name with a character such as # in it would be cut short.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        w.show_message(tr("Error opening output folder: no file manager could open %1").arg(folder),
                       QStringLiteral("error"));
        return;
    }
    w.show_message(tr("📁 Opened output folder"), QStringLiteral("success"));
}

// Fills the field and no more. Setting the text does not emit returnPressed, so no validation
// starts until it is asked for.
void AddUrlPage::set_url(const QString &url)
{
    if (m_urlInput)
        m_urlInput->setText(url);
}

QString AddUrlPage::url() const
{
    return m_urlInput ? m_urlInput->text() : QString();
}

// Read from the settings and not from the field. The field writes each edit there at once, so the
// answer does not depend on the page having been built.
QString AddUrlPage::output_folder() const
{
    return window().settings().output_folder();
}

bool AddUrlPage::convert_to_mp3() const
{
    return m_convertToMp3Check && m_convertToMp3Check->isChecked();
}

// Brings a control into line when its setting changes elsewhere. The output folder, clipboard
// monitoring and the font size are handled; other keys are ignored.
void AddUrlPage::onSettingChanged(const QString &key)
{
    const Settings &settings = window().settings();
    if (key == u"default_output_dir") {
        // Not while the user types in it: the edit is where the change came from.
        if (m_outputPathEdit && m_outputPathEdit->text() != settings.output_folder())
            m_outputPathEdit->setText(settings.output_folder());
    } else if (key == u"monitor_clipboard") {
        if (m_clipboardToggle) {
            // Without the blocker the box would emit toggled and call toggle_clipboard_monitoring
            // again for a change that has already been made.
            const QSignalBlocker blocker(m_clipboardToggle);
            m_clipboardToggle->setChecked(settings.monitor_clipboard());
        }
    } else if (key == u"font_size") {
        // A theme change reaches the page through the theme module's refresh.
        update_add_url_theme();
    }
}

void AddUrlPage::on_browse_output_folder()
{
    MainWindow &w = window();
    const QString current = m_outputPathEdit ? m_outputPathEdit->text().trimmed() : QString();
    // The dialog opens in the folder named in the field, or in Downloads under the home folder
    // when the field is empty. The choice of start folder changes no setting.
    const QString start =
            current.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : current;
    const QString folder =
            QFileDialog::getExistingDirectory(&w, tr("Select Download Folder"), start);
    if (folder.isEmpty())
        return;
    // The field is not set here: it follows through onSettingChanged. Unlike a typed folder, a
    // folder chosen in the dialog is written to the file at once.
    w.settings().set(QStringLiteral("default_output_dir"), folder);
    w.settings().save();
    w.show_message(tr("📁 Output folder set to: %1").arg(folder), QStringLiteral("info"));
}

// Runs the full restyle with the palette of the window's current theme. It serves the events that
// do not bring a palette with them: the build, a new font size and a freshly shown preview.
void AddUrlPage::update_add_url_theme()
{
    restyle(theme_palette(is_dark_theme_name(window().current_theme())));
}

// The glyph shows what a click leads to: a sun while the theme is dark, a moon while it is light.
void AddUrlPage::set_theme_button_glyph(bool dark)
{
    if (m_themeButton)
        set_text_if_changed(m_themeButton.data(),
                            dark ? QStringLiteral("☀️") : QStringLiteral("🌙"));
}

// Sets sizes, paddings and fonts for the window's present width. The order inside is fixed by what
// depends on what: a style sheet changes a button's natural size, the folder buttons decide the
// height of the folder field, and the width of Add to Queue decides how much room the thumbnail
// has.
void AddUrlPage::update_add_url_responsive_layout()
{
    MainWindow &w = window();
    // The Validate button stands for the whole page here: without it the page has not been built
    // and there is nothing to size.
    if (!m_validateButton)
        return;
    // Before the window has a known width, 1280 is assumed, so a page built early still gets
    // sensible sizes.
    const int width = w.last_known_width() > 0 ? w.last_known_width() : 1280;
    const int buttonFont = w.get_ui_font_sizes().value(QStringLiteral("button"), 14);
    const add_url_view::Sizes sz = add_url_view::sizes_for(width, buttonFont);
    const double g = sz.growth;
    if (m_lowerRow)
        m_lowerRow->setSpacing(sz.lower_gap);

    // The four URL actions: a fixed size from their natural one, grown with the window.
    const QString actionCss =
            QStringLiteral("font-size: %1px; font-weight: 900; padding: %2px %3px; "
                           "border-radius: 10px;")
                    .arg(sz.action_font)
                    .arg(sz.action_padding_v)
                    .arg(sz.action_padding_h);
    // The numbers are least widths. A Quick Add button whose text needs 150 is treated as 160
    // wide, and one whose translated text needs 210 as 210, before the growth is applied.
    const std::pair<QPushButton *, int> actions[] = {{m_quickAddButton, 160},
                                                     {m_validateButton, 180},
                                                     {m_cancelValidateButton, 130},
                                                     {m_batchButton, 190}};
    for (const auto &[button, least] : actions) {
        if (!button)
            continue;
        set_style_sheet_if_changed(button, actionCss);
        // Asked after the style sheet is set, since font and padding are part of the hint. The
        // hint comes from the button's content and style and not from the fixed size of the last
        // pass, so repeated passes do not add up.
        const QSize hint = button->sizeHint();
        const int naturalWidth = std::max(least, hint.width());
        const int naturalHeight = std::max(42, hint.height());
        button->setFixedSize(add_url_view::grown(naturalWidth, 0.2, g),
                             add_url_view::grown(naturalHeight, 0.12, g));
    }

    const QString secondaryCss = QStringLiteral("font-size: %1px; padding: %2px %3px;")
                                         .arg(sz.secondary_font)
                                         .arg(sz.secondary_padding_v)
                                         .arg(sz.secondary_padding_h);
    for (QPushButton *button : {m_addToQueueButton.data(), m_clearPreviewButton.data(),
                                m_browseButton.data(), m_openButton.data()}) {
        if (!button)
            continue;
        set_style_sheet_if_changed(button, secondaryCss);
    }
    if (m_browseButton)
        set_text_if_changed(m_browseButton.data(), tr("📁  Browse"));
    if (m_openButton)
        set_text_if_changed(m_openButton.data(), tr("📂  Open"));
    // The two buttons stand one above the other and share one size, taken from the larger. With
    // hints 140 and 110 wide, the natural width is max(125, 140, 110) + 4 = 144; with heights of
    // 34 and 35, the natural height is 36.
    if (m_addToQueueButton && m_clearPreviewButton) {
        const QSize a = m_addToQueueButton->sizeHint();
        const QSize c = m_clearPreviewButton->sizeHint();
        const int naturalWidth = std::max({125, a.width(), c.width()}) + 4;
        const int naturalHeight = std::max({36, a.height(), c.height()});
        const QSize shared(add_url_view::grown(naturalWidth, 0.2, g),
                           add_url_view::grown(naturalHeight, 0.12, g));
        m_addToQueueButton->setFixedSize(shared);
        m_clearPreviewButton->setFixedSize(shared);
    }
    int folderRowHeight = 0;
    for (const auto &[button, least] : {std::pair<QPushButton *, int>{m_browseButton, 128},
                                        std::pair<QPushButton *, int>{m_openButton, 110}}) {
        if (!button)
            continue;
        const QSize hint = button->sizeHint();
        // The 4 extra pixels count towards the hint and not the minimum: a Browse hint of 120
        // gives max(128, 124) = 128, and one of 130 gives 134.
        const int naturalWidth = std::max(least, hint.width() + 4);
        const int naturalHeight = std::max(38, hint.height());
        button->setFixedSize(add_url_view::grown(naturalWidth, 0.2, g),
                             add_url_view::grown(naturalHeight, 0.12, g));
        // setFixedSize has already resized the button, so height() is the new value. The taller of
        // the two buttons sets the height of the folder field next to them; if neither exists, the
        // field keeps its own.
        folderRowHeight = std::max(folderRowHeight, button->height());
    }
    if (m_outputPathEdit && folderRowHeight > 0)
        m_outputPathEdit->setFixedHeight(folderRowHeight);

    // The preview by width band.
    if (m_previewTitleLabel) {
        QFont f = m_previewTitleLabel->font();
        f.setPixelSize(sz.preview_title_font);
        f.setWeight(QFont::Black);
        set_font_if_changed(m_previewTitleLabel, f);
    }
    if (m_previewDetails) {
        QFont f = m_previewDetails->font();
        f.setPixelSize(sz.preview_details_font);
        set_font_if_changed(m_previewDetails, f);
        // Keeps room for one line of text whatever the label holds: with a 13px font the label is
        // at least 20px high.
        m_previewDetails->setMinimumHeight(sz.preview_details_font + 7);
    }
    if (m_previewThumbnail && m_previewCard && m_addToQueueButton) {
        // The thumbnail shares its row with the buttons, so its width depends on the card's inner
        // width and on the button width set earlier in this pass. The picture is then scaled again
        // to the new size.
        const int inner = m_previewCard->contentsRect().width();
        const int thumbWidth = add_url_view::thumbnail_width(inner, m_addToQueueButton->width(),
                                                             sz.thumbnail_max_width);
        m_previewThumbnail->setFixedSize(thumbWidth, add_url_view::thumbnail_height(thumbWidth));
        showPreviewThumbnail();
    }

    // The information cards by the same bands.
    for (const InfoCard &info : std::as_const(m_infoCards)) {
        if (!info.card)
            continue;
        info.card->setFixedHeight(sz.info_card_height);
        QFont icon = info.icon->font();
        icon.setPixelSize(sz.info_icon_font);
        set_font_if_changed(info.icon, icon);
        // The box, unless the emoji's own face needs more. A label's size hint grows to its
        // minimum size: the box of a wider window is let go before measuring.
        info.icon->setMinimumSize(0, 0);
        info.icon->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize iconNeed = info.icon->minimumSizeHint();
        // With a box of 32 and an emoji that needs 38 by 30, the label becomes 38 by 32. A smaller
        // emoji gets the plain square.
        info.icon->setFixedSize(std::max(sz.info_icon_box, iconNeed.width()),
                                std::max(sz.info_icon_box, iconNeed.height()));
        QFont title = info.title->font();
        title.setPixelSize(sz.info_title_font);
        title.setWeight(QFont::Black);
        set_font_if_changed(info.title, title);
        QFont subtitle = info.subtitle->font();
        subtitle.setPixelSize(sz.info_subtitle_font);
        set_font_if_changed(info.subtitle, subtitle);
    }
}

// ---- Validation -------------------------------------------------------------------------------

void AddUrlPage::on_validate_url()
{
    // Sorts the address into one of several paths: the quick prefix queues it, an address with a
    // video and a list raises a question, a list opens the playlist dialog, and the rest goes to
    // the service for validation. Just that last path, and the question's answer "This Video", put
    // the page into its busy state for longer than this call.
    MainWindow &w = window();
    QString url = m_urlInput ? m_urlInput->text().trimmed() : QString();
    if (url.isEmpty()) {
        w.show_message(tr("Please enter a video URL"), QStringLiteral("warning"));
        return;
    }
    if (url.startsWith(kQuickPrefix)) {
        url = url.remove(kQuickPrefix).trimmed();
        // A list is tried first; add_url is asked when the service did not take the address as a
        // list. The field is cleared on success and keeps its text on refusal, so that the user
        // can correct it.
        if (service().queue_whole_list(url)) {
            m_urlInput->clear();
            w.show_page(QStringLiteral("queue"));
            return;
        }
        if (service().add_url(url)) {
            m_urlInput->clear();
            w.show_message(tr("✅ Added to queue (no validation)"), QStringLiteral("success"));
            w.show_page(QStringLiteral("queue"));
        }
        // Leaves in the refused case too. Otherwise an address that was meant to skip validation
        // would go on to be validated.
        return;
    }
    // A running batch blocks the validation of a single address. Waiting and active ones both
    // count: with 4 waiting and 0 active the sum is 4 and the request is turned down, before the
    // page goes busy.
    if (service().batch_import_mode() &&
        service().waiting_validation_count() + service().active_validation_count() > 0) {
        w.show_message(tr("Batch URL validation is still running. Wait for it to finish or "
                          "cancel it before validating one URL."),
                       QStringLiteral("warning"));
        return;
    }
    if (is_validation_url(url)) {
        // Asked before the test for a list, so an address that names both a video and a list is
        // put to the user and not simply opened as a list. The page is not busy while the question
        // is open.
        if (const std::optional<VideoInList> both = video_in_list(url)) {
            askVideoOrList(url, *both);
            return;
        }
        if (is_list_url(url)) {
            // Known to be a list by its address: listed at once, its first entries within a
            // moment.
            open_playlist_dialog(url);
            return;
        }
    }
    enterBusyState();
    if (!is_validation_url(url)) {
        // Back to idle first: the idle state clears the status bar, which would take the
        // message with it.
        _reset_validation_ui();
        w.show_message(tr("Please enter a valid URL starting with http:// or https://"),
                       QStringLiteral("error"));
        return;
    }
    // Returns without a result. The outcome arrives through the service's signals connected in the
    // constructor, and those handlers end the busy state.
    _queue_validation(url);
}

// Tries the cookies chosen among the further options on the address in the URL field. The answer
// comes back through cookie_test_finished, which createSettingsCard connects. Without a web
// address nothing is started: the reason is shown beside the options and in the status bar, and
// the focus moves to the field.
void AddUrlPage::test_cookies()
{
    if (!m_moreOptions || !m_urlInput)
        return;
    const QString url = m_urlInput->text().trimmed();
    if (!has_web_scheme(url)) {
        const QString text = tr("⚠️ Enter the address of a video in the URL field to test the "
                                "cookies with it.");
        m_moreOptions->show_cookie_test(text);
        window().show_message(text, QStringLiteral("warning"));
        m_urlInput->setFocus();
        return;
    }
    m_moreOptions->show_cookie_test(tr("🍪 Testing the cookies with this address…"));
    m_moreOptions->set_cookie_test_running(true);
    // Remembers which cookies are under test. The options stay editable meanwhile, and the handler
    // drops the answer if the cookies then chosen differ from these.
    m_testedCookies = cookies_of(m_moreOptions->options());
    window().show_message(tr("🍪 Testing the cookies…"), QStringLiteral("info"));
    service().test_cookies(url, m_moreOptions->options());
}

DownloadOptionsWidget *AddUrlPage::more_options() const
{
    return m_moreOptions;
}

PlaylistDialog *AddUrlPage::playlist_dialog() const
{
    return m_playlistDialog;
}

QMessageBox *AddUrlPage::video_or_list_question() const
{
    return m_videoOrList;
}

// Asks which of the two is meant and returns at once; the answer is handled in the buttons' slots.
// The address and the list's address are therefore copied into them, as the arguments are gone by
// the time a button is clicked.
void AddUrlPage::askVideoOrList(const QString &url, const VideoInList &both)
{
    MainWindow &w = window();
    // A question left open from an earlier address is closed, so that a late click on it cannot
    // act on that older address.
    if (m_videoOrList)
        m_videoOrList->close();
    auto *box = new QMessageBox(QMessageBox::Question, tr("Video or Playlist"),
                                tr("This address shows a video as part of a playlist.\n\n"
                                   "Download only this video, or choose from the whole "
                                   "playlist?"),
                                QMessageBox::NoButton, &w);
    box->setObjectName(QStringLiteral("video_or_list_question"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *video = box->addButton(tr("This Video"), QMessageBox::AcceptRole);
    video->setObjectName(QStringLiteral("this_video_button"));
    video->setAccessibleName(tr("Download only this video"));
    QPushButton *list = box->addButton(tr("Whole Playlist"), QMessageBox::ActionRole);
    list->setObjectName(QStringLiteral("whole_list_button"));
    list->setAccessibleName(tr("Choose from the whole playlist"));
    box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(video);
    // Escape counts as Cancel. Nothing is connected to that button: the page has not gone busy
    // yet, so there is no state to undo.
    box->setEscapeButton(QMessageBox::Cancel);
    w.app_dialogs().prepare_dialog(box);
    connect(video, &QPushButton::clicked, this, [this, url] {
        enterBusyState();
        _queue_validation(url);
    });
    connect(list, &QPushButton::clicked, this,
            [this, listUrl = both.list_url] { open_playlist_dialog(listUrl); });
    m_videoOrList = box;
    box->open();
}

// Serves two cases. Called with the address alone, the dialog lists the entries itself; called
// with a summary or entries from the service, it shows those. Either way the entries reach the
// queue when the dialog is accepted, with the choices made there.
void AddUrlPage::open_playlist_dialog(const QString &url, const PlaylistSummary &summary,
                                      const QList<PlaylistEntry> &listed)
{
    MainWindow &w = window();
    // Rejecting an older dialog runs its rejected handler, which reports a cancelled playlist. The
    // message for the new dialog is shown at the end of this method and so comes after it.
    if (m_playlistDialog)
        m_playlistDialog->reject();
    auto *dialog = new PlaylistDialog(url, w.worker_reaper(), &w);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const DownloadService::Choices choices = service().next_item_choices();
    const QString folder = QDir::toNativeSeparators(service().download_folder());
    // The conversion is mentioned when it is switched on and the format is not already one of the
    // offered audio formats. MP4 with the box ticked therefore reads "converted to MP3", while an
    // offered audio format with the box ticked does not.
    const bool converted =
            choices.convert_to_mp3 && !download_choices::is_offered_audio_format(choices.format);
    //: %1 is a format such as MP4, %2 a quality such as 720p, %3 the download folder.
    const QString settings = converted ? tr("Each entry downloads as %1, %2, converted to MP3 "
                                            "into %3 (the download settings of the Add URL page).")
                                       //: %1 is a format such as MP4, %2 a quality such as
                                       //: 720p, %3 the download folder.
                                       : tr("Each entry downloads as %1, %2 into %3 (the download "
                                            "settings of the Add URL page).");
    // The three values are filled in by a single arg() call. Chained calls would search the text
    // already inserted, and a folder name containing %1 or %2 would be altered.
    dialog->set_download_settings_text(settings.arg(choices.format, choices.quality, folder));
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // The dialog still exists while it emits accepted, so its picks and choices are read now
        // and handed to the service in this slot.
        const QList<PlaylistEntry> entries = dialog->picked_entries();
        const DownloadService::ListChoices list = dialog->choices();
        service().add_list_entries(entries, list);
        if (m_urlInput)
            m_urlInput->clear();
        const QString title = list.title.isEmpty() ? tr("the playlist") : list.title;
        //: %n counts the entries; %1 is the list's title.
        window().show_message(
                tr("📃 %n entries of \"%1\" go into the queue", nullptr, int(entries.size()))
                        .arg(title),
                QStringLiteral("success"));
        window().show_page(QStringLiteral("queue"));
    });
    connect(dialog, &QDialog::rejected, this, [this] {
        window().show_message(tr("Playlist download cancelled"), QStringLiteral("info"));
    });
    w.app_dialogs().prepare_dialog(dialog);
    m_playlistDialog = dialog;
    // An empty title and no entries mean that nothing has been listed yet. A list that has a title
    // but no entries counts as listed and is not fetched again here.
    if (listed.isEmpty() && summary.title.isEmpty())
        dialog->start_listing();
    else
        dialog->show_listed(summary, listed);
    dialog->open();
    w.show_message(tr("📃 Choose the entries of the playlist to download"), QStringLiteral("info"));
}

// Gives Enter its meaning by the state of the page: busy, it just says so; with a preview of the
// address in the field, it adds that video; in other cases it validates.
void AddUrlPage::on_url_entered()
{
    MainWindow &w = window();
    // The disabled Validate button serves as the sign that a validation is running; enterBusyState
    // disables it and _reset_validation_ui enables it.
    if (m_validateButton && !m_validateButton->isEnabled()) {
        w.show_message(tr("🔍 Still validating the URL, please wait."), QStringLiteral("info"));
        return;
    }
    const QString url = m_urlInput ? m_urlInput->text().trimmed() : QString();
    // A visible preview is not enough: the service must hold it for the address now in the field.
    // If the user has typed another address since, Enter validates the new one and does not add
    // the old video.
    if (m_previewCard && m_previewCard->isVisible() && service().preview_for(url)) {
        on_add_to_queue();
        return;
    }
    on_validate_url();
}

void AddUrlPage::focus_url_field()
{
    if (m_urlInput)
        m_urlInput->setFocus(Qt::OtherFocusReason);
}

// Replaces the field's whole content with the clipboard's text, trimmed, and leaves the validation
// to the user. With no text on the clipboard the page and the focus still change, but the field
// keeps what it had.
void AddUrlPage::paste_into_url_field()
{
    if (!m_urlInput)
        return;
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    // The page is shown before the field is focused, because a hidden widget cannot take the
    // keyboard focus at once.
    window().show_page(QStringLiteral("add_url"));
    m_urlInput->setFocus(Qt::ShortcutFocusReason);
    if (text.isEmpty()) {
        window().show_message(tr("📋 The clipboard holds no text to paste"), QStringLiteral("info"));
        return;
    }
    m_urlInput->setText(text);
    window().show_message(tr("📋 URL pasted: press Enter to validate it"), QStringLiteral("info"));
}

// Marks a single validation as running. Each call has to be followed by _reset_validation_ui in
// the end; until then the Validate button stays disabled and Enter in the field just asks the user
// to wait.
void AddUrlPage::enterBusyState()
{
    if (m_validateButton) {
        m_validateButton->setText(tr("🔍 Validating..."));
        m_validateButton->setEnabled(false);
    }
    if (m_cancelValidateButton)
        m_cancelValidateButton->show();
    if (m_validateProgress)
        m_validateProgress->show();
    window().show_message(tr("🔍 Validating URL, please wait."), QStringLiteral("info"), 30000);
}

// Undoes enterBusyState and may be called while the page is idle. Since it also empties the status
// bar, callers show their own message after it.
void AddUrlPage::_reset_validation_ui()
{
    if (m_validateButton) {
        m_validateButton->setText(validateIdleText());
        m_validateButton->setEnabled(true);
    }
    if (m_cancelValidateButton)
        m_cancelValidateButton->hide();
    if (m_validateProgress)
        m_validateProgress->hide();
    window().app_status_bar().clear_message();
}

void AddUrlPage::_queue_validation(const QString &url)
{
    // A URL the user typed starts afresh, whatever was cancelled before.
    service().validate(url);
}

// The address is not needed here: the service keeps the link between preview and address, and is
// asked for it when Enter is pressed or the video is added.
void AddUrlPage::_on_parallel_validation_complete(const VideoInfo &video_info, const QString &)
{
    on_video_info_fetched(video_info);
}

void AddUrlPage::_on_parallel_validation_error(const QString &error, const QString &url, bool batch)
{
    // A failure from a batch leaves the busy state alone, because the Validate and Cancel buttons
    // may at that moment belong to something else. The message to the user is chosen below for
    // both kinds.
    MainWindow &w = window();
    // The engine's words went to the log; the user gets advice.
    if (!batch)
        _reset_validation_ui();
    AppUpdate &update = w.app_update();
    // Both conditions are needed. An old engine alone does not explain, say, a lost connection,
    // and an error typical of old engines means something else when the engine is current; both of
    // those cases get the general advice.
    if (update.ytdlp_out_of_date() && failure_suggests_old_engine(error, url)) {
        // A failure an old engine typically causes: the advice is to update it, offered here.
        const QString advice = old_engine_advice(update.ytdlp_age());
        //: %1 advises what to do about an old engine.
        w.show_message(tr("⚠️ URL validation failed. %1").arg(advice),
                       QStringLiteral("warning"));
        auto *box = new QMessageBox(QMessageBox::Warning, tr("yt-dlp Is Out of Date"),
                                    tr("⚠️ URL validation failed.\n\n%1").arg(advice),
                                    QMessageBox::NoButton, &w);
        box->setObjectName(QStringLiteral("old_engine_advice_box"));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QPushButton *updateButton = box->addButton(tr("⬇ Update yt-dlp"), QMessageBox::AcceptRole);
        updateButton->setAccessibleName(tr("Update yt-dlp"));
        //: Leaves the engine as it is for now.
        box->addButton(tr("Not Now"), QMessageBox::RejectRole);
        box->setDefaultButton(updateButton);
        // The receiver is the update module, so the click starts the update there directly,
        // without passing through this page.
        connect(updateButton, &QPushButton::clicked, &update, &AppUpdate::update_engines);
        // open() does not wait for an answer, so the service's further signals are handled while
        // the box is up.
        box->open();
    } else {
        w.show_message(tr("URL validation failed. Check internet or try Quick Add."),
                       QStringLiteral("warning"));
    }
}

// Fills the preview from a finished validation. The busy state is ended first, because that clears
// the status bar, and the success message comes last. The information also goes to the further
// options, as a plain dictionary.
void AddUrlPage::on_video_info_fetched(const VideoInfo &video_info)
{
    MainWindow &w = window();
    _reset_validation_ui();
    if (m_previewTitleLabel)
        m_previewTitleLabel->setText(video_info.title);
    if (m_previewDetails)
        m_previewDetails->setText(add_url_view::details_text(video_info));
    if (m_moreOptions)
        m_moreOptions->set_video_info(video_info.to_dict());
    // The service downloads the picture, which follows (preview_thumbnail_ready).
    m_previewImage = QImage();
    showPreviewThumbnail();
    if (m_previewCard)
        m_previewCard->show();
    // Comes after the card is shown: the pass measures the card's inner width to size the
    // thumbnail, and a card that was never shown has no proper width yet.
    update_add_url_theme();
    w.show_message(tr("✅ Video validated successfully!"), QStringLiteral("success"));
}

void AddUrlPage::on_cancel_validation()
{
    service().stop_validations();
    _reset_validation_ui();
    window().show_message(tr("Validation cancelled"), QStringLiteral("warning"));
}

// ---- Adding -----------------------------------------------------------------------------------

void AddUrlPage::on_quick_add()
{
    // Queues the address without a preview. A list goes to the service as a whole; anything else
    // is added as one video. The field is cleared and the queue page opened when the service took
    // the address.
    MainWindow &w = window();
    // A text that is not empty can only have come from the field, so m_urlInput is used below
    // without another test.
    const QString url = m_urlInput ? m_urlInput->text().trimmed() : QString();
    if (url.isEmpty()) {
        w.show_message(tr("Please enter a video URL"), QStringLiteral("warning"));
        return;
    }
    if (service().queue_whole_list(url)) {
        // The service tells how the listing goes.
        m_urlInput->clear();
        w.show_page(QStringLiteral("queue"));
        return;
    }
    if (!service().add_url(url))
        return; // the queue said why
    m_urlInput->clear();
    w.show_message(tr("✅ Added to queue (no validation)"), QStringLiteral("success"));
    w.show_page(QStringLiteral("queue"));
}

// Adds the previewed video and returns the page to its empty state. With an empty field it does
// nothing, and no message is shown.
void AddUrlPage::on_add_to_queue()
{
    MainWindow &w = window();
    const QString url = m_urlInput ? m_urlInput->text().trimmed() : QString();
    if (url.isEmpty())
        return;
    // The preview's information and picture go with the URL they were validated for, and only
    // with it.
    const std::optional<QString> id = service().add_validated_url(url);
    // No id means that nothing was added. The field and the preview stay as they are, and neither
    // the success message nor the queue page is shown.
    if (!id)
        return;
    m_urlInput->clear();
    if (m_previewCard)
        m_previewCard->hide();
    w.show_message(tr("✅ Added to download queue!"), QStringLiteral("success"));
    w.show_page(QStringLiteral("queue"));
}

// Empties the field and the preview, on the page and in the service. The service has to forget it
// too, or it would still hold information for an address the user has discarded. It also runs when
// a validated address turns out to be a list.
void AddUrlPage::on_clear_preview()
{
    if (m_urlInput)
        m_urlInput->clear();
    if (m_previewCard)
        m_previewCard->hide();
    service().forget_preview();
    m_previewImage = QImage();
    showPreviewThumbnail();
    if (m_validateButton) {
        m_validateButton->setText(validateIdleText());
        m_validateButton->setEnabled(true);
    }
    window().show_message(tr("Preview cleared"), QStringLiteral("info"));
}

void AddUrlPage::on_batch_download()
{
    // exec() waits for the dialog, so it can live on the stack and its addresses can be read after
    // it has closed. Cancelling, or accepting without addresses, adds nothing.
    BatchDownloadDialog dialog(&window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList urls = dialog.get_urls();
    if (urls.isEmpty())
        return;
    _add_batch_urls(urls);
}

// Hands the addresses to the service and words the outcome by its counts. With 5 added and 2
// skipped the user gets a warning that names both; with 5 and 0, a plain success; with 0 and 3, a
// warning, and the page stays open so that the field is still at hand.
void AddUrlPage::_add_batch_urls(const QStringList &urls)
{
    MainWindow &w = window();
    const DownloadService::BulkAdd result = service().add_urls(urls);
    const int added = int(result.added.size());
    const int skipped = result.skipped;
    // This branch is for input that held lists and nothing else to report. The entries are not
    // known yet, so the message counts the lists.
    if (result.lists > 0 && added == 0 && skipped == 0) {
        w.show_message(tr("📃 Listing %n playlist(s): their entries go into the queue as they "
                          "are found",
                          nullptr, result.lists),
                       QStringLiteral("success"));
        w.show_page(QStringLiteral("queue"));
    } else if (added > 0) {
        if (skipped > 0)
            //: %n counts the URLs added, %1 those skipped.
            w.show_message(tr("✅ Added %n URL(s). ⚠️ Skipped %1 duplicate/skipped URL(s).",
                              nullptr, added)
                                   .arg(skipped),
                           QStringLiteral("warning"));
        else
            w.show_message(
                    tr("✅ Added %n URL(s). Downloads will start automatically.", nullptr, added),
                    QStringLiteral("success"));
        w.show_page(QStringLiteral("queue"));
    } else {
        w.show_message(
                tr("⚠️ No new URLs added. %n duplicate/skipped URL(s).", nullptr, skipped),
                QStringLiteral("warning"));
    }
}

// ---- Preview ----------------------------------------------------------------------------------

bool AddUrlPage::preview_visible() const
{
    // Asks whether the card is shown within its parent, so the answer stays true while another
    // page covers this one. isVisible would be false then.
    return m_previewCard && m_previewCard->isVisibleTo(m_previewCard->parentWidget());
}

QString AddUrlPage::preview_title() const
{
    return m_previewTitleLabel ? m_previewTitleLabel->text() : QString();
}

QString AddUrlPage::preview_details() const
{
    return m_previewDetails ? m_previewDetails->text() : QString();
}

// Keeps the picture at the size it came in. Each change of layout scales from this copy and not
// from the last scaled one, so repeated resizing does not blur it.
void AddUrlPage::set_preview_thumbnail(const QImage &image)
{
    m_previewImage = image;
    showPreviewThumbnail();
}

void AddUrlPage::showPreviewThumbnail()
{
    if (!m_previewThumbnail)
        return;
    // Without a picture the label shows a glyph in its place. This is the state after a build,
    // after clearing and until a new preview's picture arrives.
    if (m_previewImage.isNull()) {
        m_previewThumbnail->setPixmap(QPixmap());
        m_previewThumbnail->setText(QStringLiteral("🎬"));
        return;
    }
    // The picture keeps its shape and fits inside the label: 480 by 360 in a label of 320 by 180
    // becomes 240 by 180, centred by the label's alignment.
    m_previewThumbnail->setPixmap(QPixmap::fromImage(m_previewImage.scaled(
            m_previewThumbnail->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
