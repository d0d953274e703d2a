/*
 * Builds the converter page and runs its two background jobs: scanning a folder for media files
 * and converting the listed files. Chosen paths go into m_files, and _update_converter_file_list()
 * turns that list into rows and decides whether Start is enabled, so it follows each change of the
 * list. A run works from a copy of the list; the worker's signals drive the progress card, and its
 * final report takes converted files off the list. m_worker and m_scan mark a running job, and
 * signals from a worker that is no longer the current one are ignored. m_runToken does the same
 * for delayed timers left by an earlier run.
 */
#include "gui/pages/converter_page.h"

#include "core/converter_folder_scan_worker.h"
#include "core/downloader/conversion_worker.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/worker_reaper.h"
#include "gui/main_window.h"
#include "gui/widget_updates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

using converter_view::FileRecord;

namespace {

// Texts shown again after a change: translated where they are set (ConvertFormat::tr).
const char *const kCancelText = QT_TRANSLATE_NOOP("ConvertFormat", "⛔  Cancel Conversion");
const char *const kAddFolderText = QT_TRANSLATE_NOOP("ConvertFormat", "📂 Add Folder");
// The settings key shared by the output field and the file dialogs: the folder stored last is also
// where the next dialog opens.
const QString kLastOutputKey = QStringLiteral("last_converter_output");

// A tool tip that shows outside text as it is, never as markup.
QString plainToolTip(const QString &text)
{
    // Escaping turns a name such as "a<b>.mp4" into text that cannot open a tag, and pre-wrap
    // keeps the line breaks and runs of spaces that rich text would otherwise fold together.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

// Gives the style sheet of one button, chosen by its object name, so the name passed here must
// equal the one set on the widget or the rules match nothing.
QString buttonStyle(const QString &name, const ActionColours &colours, int font_px,
                    const QString &padding)
{
    // The order of the arg() calls matters. The first call fills %1 to %7 in one pass, the number
    // then takes the lowest marker left, which is %8, and the last call fills %9 and %10. A new
    // marker has to be numbered with this sequence in mind.
    return QStringLiteral("QPushButton#%1 { background-color: %2; color: %5; border: 2px "
                          "solid transparent; border-radius: 9px; padding: %9; font-size: %8px; "
                          "font-weight: 800; }"
                          "QPushButton#%1:hover { background-color: %3; }"
                          "QPushButton#%1:pressed { background-color: %4; }"
                          "QPushButton#%1:focus { border: 2px solid %6; }"
                          "QPushButton#%1:disabled { background-color: %7; color: %10; }")
            .arg(name, colours.base, colours.hover, colours.pressed, fixed_colour::on_colour,
                 action_colour::focus, action_colour::disabled)
            .arg(font_px)
            .arg(padding, action_colour::disabled_text);
}

} // namespace

ConvertFormat::ConvertFormat(MainWindow &window)
    : FeatureModule(window)
{
}

// The stop has to happen here as well as at the window's shutdown, because the workers have no
// parent object that would end them together with the page.
ConvertFormat::~ConvertFormat()
{
    // The window stops every worker before its modules go; whatever is left ends in the reaper.
    stop_workers();
}

// ---- The page ---------------------------------------------------------------------------------

QString ConvertFormat::page_key() const
{
    return QStringLiteral("converter");
}

void ConvertFormat::build()
{
    create_converter_page();
}

// The profile is not used: the button sizes come from the window's last known width and its font
// settings.
void ConvertFormat::relayout(const ResponsiveProfile &)
{
    update_converter_responsive_layout();
}

void ConvertFormat::restyle(const ThemePalette &)
{
    // The page reads the theme from the window, so that its other passes (a font size change,
    // the file list, a conversion's status) draw in the same colours.
    refresh_converter_theme();
}

// Creates the widgets from top to bottom, connects them, and ends with the passes that fill and
// style them. Those passes touch nearly every member, so they have to stay after the last widget
// is made; widgets are owned by their Qt parents, and the members just point at them.
void ConvertFormat::create_converter_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    m_page = page;
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("converter_page_scroll"));
    scroll->setAccessibleName(tr("File Converter"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("converter_content"));
    m_content = content;
    scroll->setWidget(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);

    m_title = new QLabel(tr("🎵 File Converter"), content);
    m_title->setObjectName(QStringLiteral("page_title"));
    m_title->setProperty("class", QStringLiteral("page-title"));
    m_title->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);

    // Makes a titled card and returns it with its inner layout; the caller fills the layout and
    // adds the card to the page. The object names set here are what the style sheet in
    // applyPageStyle() selects, so renaming one means changing both places.
    const auto makeCard = [this, content](const QString &name, const QString &title) {
        auto *card = new QFrame(content);
        card->setObjectName(QStringLiteral("converter_card"));
        card->setAccessibleName(name);
        m_cards << card;
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(18, 14, 18, 14);
        inner->setSpacing(10);
        auto *heading = new QLabel(title, card);
        heading->setObjectName(QStringLiteral("converter_card_title"));
        heading->setTextFormat(Qt::PlainText);
        m_cardTitles << heading;
        inner->addWidget(heading);
        return std::pair{card, inner};
    };
    // The buddy ties the label to its field for assistive tools. The field must exist before the
    // label is made, which is why the labels are created after the combo boxes and the path field.
    const auto fieldLabel = [this](const QString &text, QWidget *parent, QWidget *buddy) {
        auto *label = new QLabel(text, parent);
        label->setObjectName(QStringLiteral("converter_field_label"));
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(buddy);
        m_fieldLabels << label;
        return label;
    };

    // Selection.
    auto [selection, selectionLayout] =
            makeCard(tr("Select Media Files"), tr("📁 Select Media Files"));
    auto *toolbar = new QHBoxLayout;
    toolbar->setSpacing(10);
    // The object name given here is read back in update_converter_responsive_layout() to build the
    // button's own style sheet, so it has to be unique on the page.
    const auto toolButton = [selection](const QString &text, const char *name,
                                        const QString &accessible) {
        auto *button = new QPushButton(text, selection);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(accessible);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        return button;
    };
    m_addFilesButton = toolButton(tr("📁 Add Files"), "converter_add_files_btn", tr("Add Files"));
    m_addFolderButton =
            toolButton(tr(kAddFolderText), "converter_add_folder_btn", tr("Add Folder"));
    //: Empties the converter's list of files
    m_clearButton =
            toolButton(tr("🗑️ Clear All"), "converter_clear_files_btn", tr("Clear All"));
    toolbar->addWidget(m_addFilesButton);
    toolbar->addWidget(m_addFolderButton);
    toolbar->addWidget(m_clearButton);
    toolbar->addStretch(1);
    selectionLayout->addLayout(toolbar);
    connect(m_addFilesButton, &QPushButton::clicked, this, [this] { add_converter_files(); });
    connect(m_addFolderButton, &QPushButton::clicked, this, [this] { add_converter_folder(); });
    connect(m_clearButton, &QPushButton::clicked, this, [this] { clear_converter_files(); });

    m_fileScroll = new QScrollArea(selection);
    m_fileScroll->setObjectName(QStringLiteral("converter_file_scroll"));
    m_fileScroll->setAccessibleName(tr("Files to convert"));
    m_fileScroll->setWidgetResizable(false); // the rows are placed by placeFileRows()
    m_fileScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_fileScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_fileScroll->setMinimumHeight(170);
    m_fileScroll->setMaximumHeight(220);
    m_fileContainer = new QWidget(m_fileScroll);
    m_fileContainer->setObjectName(QStringLiteral("converter_file_container"));
    m_fileScroll->setWidget(m_fileContainer);
    m_fileViewport = m_fileScroll->viewport();
    // A resized viewport changes both the width of the rows and how many of them fit, so
    // eventFilter() places them again.
    m_fileViewport->installEventFilter(this);
    // The rows are a small reused set, so a scroll step has to move them to the files now in sight
    // and rewrite their texts.
    connect(m_fileScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { placeFileRows(); });
    m_emptyLabel = new QLabel(
            tr("📂 No media files selected yet\nAdd video or audio files to begin conversion."),
            selection);
    m_emptyLabel->setObjectName(QStringLiteral("converter_empty_label"));
    m_emptyLabel->setTextFormat(Qt::PlainText);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    // The same minimum height as the scroll area it changes places with, so that the card does not
    // shrink when the first file arrives.
    m_emptyLabel->setMinimumHeight(170);
    selectionLayout->addWidget(m_emptyLabel);
    selectionLayout->addWidget(m_fileScroll);
    layout->addWidget(selection);

    // Settings.
    auto [settingsCard, settingsLayout] =
            makeCard(tr("Conversion Settings"), tr("⚙️ Conversion Settings"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    m_formatCombo = new QComboBox(settingsCard);
    m_formatCombo->setObjectName(QStringLiteral("converter_format_combo"));
    m_formatCombo->setProperty("class", QStringLiteral("modern-combo"));
    m_formatCombo->setAccessibleName(tr("Output Format"));
    m_formatCombo->addItems(converter_view::output_formats());
    m_formatCombo->setCurrentText(QStringLiteral("MP4"));
    m_qualityCombo = new QComboBox(settingsCard);
    m_qualityCombo->setObjectName(QStringLiteral("converter_quality_combo"));
    m_qualityCombo->setProperty("class", QStringLiteral("modern-combo"));
    m_qualityCombo->setAccessibleName(tr("Quality"));
    m_outputPath = new QLineEdit(settingsCard);
    m_outputPath->setObjectName(QStringLiteral("converter_output_path"));
    m_outputPath->setProperty("class", QStringLiteral("modern-input"));
    m_outputPath->setAccessibleName(tr("Output Folder"));
    m_outputPath->setPlaceholderText(
            tr("Select the folder where converted files will be saved..."));
    m_browseButton = new QPushButton(tr("📂 Browse"), settingsCard);
    m_browseButton->setObjectName(QStringLiteral("converter_browse_btn"));
    m_browseButton->setAccessibleName(tr("Browse for the output folder"));
    //: Opens the output folder in the file manager
    m_openButton = new QPushButton(tr("📁 Open"), settingsCard);
    m_openButton->setObjectName(QStringLiteral("converter_open_btn"));
    m_openButton->setAccessibleName(tr("Open the output folder"));
    for (QPushButton *button : {m_browseButton.data(), m_openButton.data()}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }
    grid->addWidget(fieldLabel(tr("Output Format"), settingsCard, m_formatCombo), 0, 0);
    grid->addWidget(fieldLabel(tr("Quality"), settingsCard, m_qualityCombo), 0, 1);
    grid->addWidget(fieldLabel(tr("Output Folder"), settingsCard, m_outputPath), 0, 2);
    grid->addWidget(m_formatCombo, 1, 0);
    grid->addWidget(m_qualityCombo, 1, 1);
    auto *folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(m_outputPath, 1);
    folderRow->addWidget(m_browseButton);
    folderRow->addWidget(m_openButton);
    grid->addLayout(folderRow, 1, 2);
    // The spare width is shared 2:2:7. Of 1100 pixels the format and quality columns get about 200
    // each and the folder column about 700, since paths need the room.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 7);
    settingsLayout->addLayout(grid);
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(24);
    m_keepOriginal = new QCheckBox(tr("🎬 Keep original files"), settingsCard);
    m_keepOriginal->setObjectName(QStringLiteral("converter_keep_original"));
    m_keepOriginal->setAccessibleName(tr("Keep original files"));
    m_keepOriginal->setChecked(true);
    m_overwrite = new QCheckBox(tr("🔄 Overwrite existing files"), settingsCard);
    m_overwrite->setObjectName(QStringLiteral("converter_overwrite"));
    m_overwrite->setAccessibleName(tr("Overwrite existing files"));
    boxes->addWidget(m_keepOriginal);
    boxes->addWidget(m_overwrite);
    boxes->addStretch(1);
    settingsLayout->addLayout(boxes);
    layout->addWidget(settingsCard);
    // Connected after the formats were added and MP4 was chosen, so those steps do not reach the
    // handler; the first list of qualities is filled by the direct call near the end of this
    // method.
    connect(m_formatCombo, &QComboBox::currentTextChanged, this,
            [this] { on_converter_format_changed(); });
    connect(m_browseButton, &QPushButton::clicked, this, [this] { browse_converter_output(); });
    connect(m_openButton, &QPushButton::clicked, this, [this] { open_converter_output_folder(); });
    // Covers a folder typed by hand; set_output_folder() stores those that come from a dialog or a
    // scan. An emptied field is not stored, so the last folder stays known to the dialogs, and an
    // unchanged one causes no needless save when the field merely loses the focus.
    connect(m_outputPath, &QLineEdit::editingFinished, this, [this] {
        const QString folder = m_outputPath->text().trimmed();
        if (!folder.isEmpty() && folder != window().settings().text(kLastOutputKey)) {
            window().settings().set(kLastOutputKey, folder);
            window().settings().save();
        }
    });

    // Progress.
    auto [progressCard, progressLayout] =
            makeCard(tr("Conversion Progress"), tr("🔄 Conversion Progress"));
    m_progressCard = progressCard;
    // Replaces the name makeCard() gave it, so that the progress card can be addressed on its own.
    // The style sheet lists both names in its card rule, which keeps the look the same.
    m_progressCard->setObjectName(QStringLiteral("conversion_progress_card"));
    m_progressBar = new QProgressBar(progressCard);
    m_progressBar->setObjectName(QStringLiteral("conversion_progress_bar"));
    m_progressBar->setAccessibleName(tr("Conversion progress"));
    m_progressBar->setFixedHeight(14);
    m_progressBar->setTextVisible(false);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    progressLayout->addWidget(m_progressBar);
    m_statusLabel = new QLabel(tr("Ready to convert"), progressCard);
    m_statusLabel->setObjectName(QStringLiteral("conversion_status_label"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    progressLayout->addWidget(m_statusLabel);
    m_progressCard->hide();
    layout->addWidget(progressCard);

    // Start and Cancel.
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_startButton = new QPushButton(tr("🎵 Start Conversion"), content);
    m_startButton->setObjectName(QStringLiteral("convert_start_btn"));
    m_startButton->setAccessibleName(tr("Start Conversion"));
    m_cancelButton = new QPushButton(tr(kCancelText), content);
    m_cancelButton->setObjectName(QStringLiteral("convert_cancel_btn"));
    m_cancelButton->setAccessibleName(tr("Cancel Conversion"));
    m_cancelButton->setToolTip(tr("Stop the current conversion without closing the app"));
    for (QPushButton *button : {m_startButton.data(), m_cancelButton.data()}) {
        button->setFixedHeight(40);
        button->setMinimumWidth(185);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    m_cancelButton->hide();
    layout->addLayout(actions);
    layout->addStretch(1);
    connect(m_startButton, &QPushButton::clicked, this, [this] { start_conversion(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel_conversion(); });

    // A theme change reaches the page through the theme module's refresh.
    connect(&w.settings(), &Settings::changed, this, [this](const QString &key) {
        // The changed signal reports every key, and restyling the whole page is costly, so other
        // keys are passed over. Text sizes sit inside the style sheets, which is why a new size
        // needs the sheets built again.
        if (key != u"font_size")
            return;
        applyPageStyle();
        _update_converter_file_list();
        if (m_progressCard && m_progressCard->isVisible())
            restyleStatusLabel();
        update_converter_responsive_layout();
    });

    // Fills the quality box for the first time, as the format box had its value before the signal
    // was connected.
    on_converter_format_changed();
    applyPageStyle();
    _update_converter_file_list();
    // The key is the one page_key() returns; the two have to stay equal for the window to mean the
    // same page by both.
    w.register_page(QStringLiteral("converter"), page);
    update_converter_responsive_layout();
}

// Can be called before the page is built, when there is nothing to draw. The layout pass runs now
// to avoid a visible delay and once more from the event loop; with this object as the timer's
// context, the second pass is dropped if the page goes first.
void ConvertFormat::refresh_converter_theme()
{
    if (!m_content)
        return;
    applyPageStyle();
    _update_converter_file_list();
    if (m_progressCard && m_progressCard->isVisible())
        restyleStatusLabel();
    update_converter_responsive_layout();
    // Again once the restyled widgets have their new size hints.
    QTimer::singleShot(0, this, [this] { update_converter_responsive_layout(); });
}

// Builds one style sheet for the whole content widget from the current theme and font sizes. It
// reaches child widgets by object name, including file rows that are made later, so a new row
// needs no styling of its own.
void ConvertFormat::applyPageStyle()
{
    if (!m_content)
        return;
    const ThemePalette &c = theme_palette(is_dark_theme_name(window().current_theme()));
    const QMap<QString, int> fonts = window().get_ui_font_sizes();
    // The second arguments are the sizes used when the window's map lacks the entry.
    const int normal = fonts.value(QStringLiteral("normal"), 11);
    const int card = fonts.value(QStringLiteral("card"), 13);
    const int button = fonts.value(QStringLiteral("button"), 14);
    // The markers are filled in number order: four colours for %1 to %4, the card size for %5, the
    // normal size for %6, the row colour for %7, the small size for %8 and the progress colours
    // for %9 and %10. The small size is one under normal but at least 9: a normal size of 11 gives
    // 10, and 9 stays 9 instead of dropping to 8.
    QString sheet =
            QStringLiteral("QWidget#converter_content { background: transparent; }"
                           "QFrame#converter_card, QFrame#conversion_progress_card { "
                           "background-color: %1; border: 1px solid %2; border-radius: 14px; }"
                           "QLabel#converter_card_title { color: %3; font-size: %5px; "
                           "font-weight: 800; background: transparent; border: none; }"
                           "QLabel#converter_field_label { color: %4; font-size: %6px; "
                           "font-weight: 700; background: transparent; border: none; }"
                           "QScrollArea#converter_file_scroll { background: transparent; border: "
                           "1px solid %2; border-radius: 10px; }"
                           "QWidget#converter_file_container { background: transparent; }"
                           "QFrame#converter_file_row { background-color: %7; border: 1px solid "
                           "%2; border-radius: 10px; }"
                           "QFrame#converter_file_row QLabel { background: transparent; border: "
                           "none; color: %3; }"
                           "QLabel#converter_file_name { font-size: %6px; font-weight: 800; }"
                           "QLabel#converter_file_info { color: %4; font-size: %8px; }"
                           "QProgressBar#conversion_progress_bar { background-color: %9; border: "
                           "none; border-radius: 7px; }"
                           "QProgressBar#conversion_progress_bar::chunk { background-color: "
                           "%10; border-radius: 7px; }")
                    .arg(c.card_background, c.card_border, c.text, c.hint_text)
                    .arg(card)
                    .arg(normal)
                    .arg(c.list_row)
                    .arg(std::max(9, normal - 1))
                    .arg(c.progress_track, accent::green);
    // These button rules are part of the page's sheet, while the three toolbar buttons carry
    // sheets of their own, because their font and padding also depend on the window's width.
    sheet += buttonStyle(QStringLiteral("converter_remove_btn"), action_colour::red, normal,
                         QStringLiteral("4px 12px"));
    for (const char *name : {"converter_browse_btn", "converter_open_btn"})
        sheet += buttonStyle(QLatin1String(name), action_colour::blue, normal + 1,
                             QStringLiteral("10px 14px"));
    sheet += buttonStyle(QStringLiteral("convert_start_btn"), action_colour::green, button,
                         QStringLiteral("6px 18px"));
    sheet += buttonStyle(QStringLiteral("convert_cancel_btn"), action_colour::red, button,
                         QStringLiteral("6px 18px"));
    m_content->setStyleSheet(sheet);
    const QString checkboxes = window().get_checkbox_style();
    m_keepOriginal->setStyleSheet(checkboxes);
    m_overwrite->setStyleSheet(checkboxes);
    if (m_progressCard && m_progressCard->isVisible())
        restyleStatusLabel();
}

// The label has its own sheet, separate from the page's, so a change of theme has to be passed to
// it in addition to the page's sheet.
void ConvertFormat::restyleStatusLabel()
{
    m_statusLabel->setStyleSheet(
            QStringLiteral("QLabel { color: %1; font-size: 14px; background: transparent; "
                           "border: none; }")
                    .arg(theme_palette(is_dark_theme_name(window().current_theme())).text));
}

// Sizes the three toolbar buttons from the window's width, the font settings and their own texts.
// As the sizes are fixed, this has to run again after a button's text changes, or the new text
// would be squeezed into the old width; the folder scan does so when it renames its button.
void ConvertFormat::update_converter_responsive_layout()
{
    if (!m_addFilesButton)
        return;
    MainWindow &w = window();
    const QMap<QString, int> fonts = w.get_ui_font_sizes();
    const QJsonValue configured = w.settings().value(QStringLiteral("font_size"));
    // A setting that is missing or not a number is passed on as "no value", leaving the choice to
    // toolbar_look(), instead of becoming a font size of 0.
    const std::optional<int> fontSize =
            configured.isDouble() ? std::optional<int>(configured.toInt()) : std::nullopt;
    const std::optional<int> buttonFont =
            fonts.contains(QStringLiteral("button"))
                    ? std::optional<int>(fonts.value(QStringLiteral("button")))
                    : std::nullopt;
    // Until the window has reported a width, 1280 pixels are assumed.
    const int width = w.last_known_width() > 0 ? w.last_known_width() : 1280;
    const converter_view::ToolbarLook look =
            converter_view::toolbar_look(width, fontSize, buttonFont);
    // The number is the button's least width, handed to toolbar_button_width() together with its
    // size hint. The colours are held by reference, which works because the table does not outlive
    // this call.
    const struct
    {
        QPushButton *button;
        int minimum;
        const ActionColours &colours;
    } buttons[] = {{m_addFilesButton, 96, action_colour::blue},
                   {m_addFolderButton, 104, action_colour::violet},
                   {m_clearButton, 94, action_colour::slate}};
    for (const auto &b : buttons) {
        // The style comes first because font and padding change the size hint read below. The
        // replacement makes these buttons heavier than the others built by buttonStyle() and
        // relies on that function writing exactly "font-weight: 800".
        b.button->setStyleSheet(buttonStyle(b.button->objectName(), b.colours, look.font_px,
                                            QStringLiteral("%1px %2px")
                                                    .arg(look.padding_vertical)
                                                    .arg(look.padding_horizontal))
                                        .replace(QStringLiteral("font-weight: 800"),
                                                 QStringLiteral("font-weight: 900")));
        // Lifts the fixed size set by the previous pass before the button is measured and fixed
        // again.
        b.button->setMinimumSize(0, 0);
        b.button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize hint = b.button->sizeHint();
        b.button->setFixedSize(converter_view::toolbar_button_width(look, b.minimum, hint.width()),
                               converter_view::toolbar_button_height(look, hint.height()));
    }
}

// ---- The file list ------------------------------------------------------------------------------

namespace {

// A row and the gap below it take 64 pixels, and the list has a margin of 8 on each side. Row 2,
// counted from 0, starts at 8 + 2 * 64 = 136 and ends at 194, so three rows need a container 202
// pixels high.
constexpr int kRowHeight = 58;
constexpr int kRowGap = 6;
constexpr int kListMargin = 8;

} // namespace

// Makes an empty row that stands for no particular file; placeFileRows() gives it a file, a
// position and texts, and does so again at each scroll step. The container owns the widgets, and
// the returned record refers to them.
ConvertFormat::FileRow ConvertFormat::makeFileRow()
{
    FileRow r;
    r.row = new QFrame(m_fileContainer);
    r.row->setObjectName(QStringLiteral("converter_file_row"));
    auto *layout = new QHBoxLayout(r.row);
    layout->setContentsMargins(12, 6, 10, 6);
    layout->setSpacing(10);
    auto *icon = new QLabel(QStringLiteral("🎬"), r.row);
    icon->setTextFormat(Qt::PlainText);
    layout->addWidget(icon);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    r.name = new QLabel(r.row);
    r.name->setObjectName(QStringLiteral("converter_file_name"));
    r.name->setTextFormat(Qt::PlainText);
    r.name->setWordWrap(false);
    // A long name is cut at the row's edge; the tool tip shows it whole.
    r.name->setMinimumWidth(1);
    r.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    words->addWidget(r.name);
    r.info = new QLabel(r.row);
    r.info->setObjectName(QStringLiteral("converter_file_info"));
    r.info->setTextFormat(Qt::PlainText);
    words->addWidget(r.info);
    layout->addLayout(words, 1);
    //: Takes one file off the converter's list
    r.remove = new QPushButton(tr("Remove"), r.row);
    r.remove->setObjectName(QStringLiteral("converter_remove_btn"));
    r.remove->setToolTip(tr("Remove file from conversion list"));
    r.remove->setCursor(Qt::PointingHandCursor);
    r.remove->setAutoDefault(false);
    layout->addWidget(r.remove);
    QPushButton *remove = r.remove;
    // The row is looked up by its button at the moment of the click, because the same button
    // serves different files as the list scrolls. An index captured here would go stale and take
    // the wrong file off the list.
    connect(remove, &QPushButton::clicked, this, [this, remove] {
        for (const FileRow &row : std::as_const(m_rows)) {
            if (row.remove == remove) {
                _remove_converter_file(row.index);
                // Leaves at once, since the removal has placed the rows again and so changed the
                // very entries this loop walks over.
                return;
            }
        }
    });
    return r;
}

// Shows a list of any length with just enough row widgets to cover the viewport: the container
// gets the full height for the scroll bar's sake, and the few rows are moved to where the view is.
// It has to run after each change of the files, the scroll position or the viewport's size.
void ConvertFormat::placeFileRows()
{
    if (!m_fileScroll || !m_fileContainer)
        return;
    const int pitch = kRowHeight + kRowGap;
    const int width = m_fileScroll->viewport()->width();
    const int total = int(m_files.size());
    // Resized before the scroll position is read, because a shorter container can lower the scroll
    // bar's value; that also calls this method again through valueChanged. The last row has no gap
    // after it, hence the subtraction, and an empty list gets height 0.
    m_fileContainer->resize(width, total > 0 ? 2 * kListMargin + total * pitch - kRowGap : 0);
    const int top = m_fileScroll->verticalScrollBar()->value();
    // The first file in sight. At scroll position 200 this is (200 - 8) / 64 = 3, the row that
    // starts at 200; inside the top margin it is 0.
    const int first = std::max(0, (top - kListMargin) / pitch);
    // Two rows more than fit whole, for those cut off at the top and bottom edges. A viewport of
    // 170 pixels gives 170 / 64 + 2 = 4 rows.
    const int inSight = m_fileScroll->viewport()->height() / pitch + 2;
    // Rows are added when more are needed and kept when fewer are; the surplus is hidden in the
    // loop below. A list of one file makes one row, however tall the viewport is.
    while (m_rows.size() < std::min(inSight, total)) {
        m_rows << makeFileRow();
        // Tab reaches a row's button after the list (or the row above), where it is seen, not
        // after the page's last control.
        QWidget *before = m_rows.size() == 1 ? static_cast<QWidget *>(m_fileScroll)
                                             : m_rows.at(m_rows.size() - 2).remove;
        QWidget::setTabOrder(before, m_rows.last().remove);
    }
    // Looked up once for the rows in sight: this runs at every step of a scroll.
    const QString unknownFile = tr("Unknown file");
    const QString infoForm = tr("Size: %1   •   Status: %2");
    //: The accessible name of a file's Remove button; %1 is the file's name
    const QString removeForm = tr("Remove %1");
    for (int k = 0; k < m_rows.size(); ++k) {
        FileRow &r = m_rows[k];
        // Row k stands for file first + k. With 5 files, first at 3 and 4 rows, the first two rows
        // show files 3 and 4 and the other two are hidden. Their index becomes -1, which
        // _remove_converter_file() turns away.
        const int index = first + k;
        if (index >= total) {
            r.index = -1;
            r.row->hide();
            continue;
        }
        const FileRecord &record = m_files.at(index);
        const QString name = record.name.isEmpty() ? unknownFile : record.name;
        r.index = index;
        r.row->setGeometry(kListMargin, kListMargin + index * pitch, width - 2 * kListMargin,
                           kRowHeight);
        r.name->setText(converter_view::display_text(name));
        r.name->setToolTip(plainToolTip(name));
        // Both texts go in with one arg() call, so a percent sign in the size or status cannot be
        // taken for a marker.
        r.info->setText(infoForm.arg(record.size, record.status));
        // Names the file, because a screen reader would otherwise announce a column of identical
        // Remove buttons.
        r.remove->setAccessibleName(removeForm.arg(converter_view::display_text(name)));
        r.row->show();
    }
}

bool ConvertFormat::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the viewport kept aside: the scroll area may be half destroyed when its
    // viewport's last events arrive.
    if (m_fileViewport && watched == m_fileViewport && event->type() == QEvent::Resize)
        placeFileRows();
    return FeatureModule::eventFilter(watched, event);
}

// Brings the view in step with m_files and has to be called after each change of it: the rows hold
// indexes into the list, and Start depends on whether it is empty. Before the page is built it
// does nothing.
void ConvertFormat::_update_converter_file_list()
{
    if (!m_fileScroll)
        return;
    // Styled also while hidden, so that it shows in the current theme when the list empties.
    const ThemePalette &p = theme_palette(is_dark_theme_name(window().current_theme()));
    set_style_sheet_if_changed(
            m_emptyLabel,
            QStringLiteral("QLabel { color: %1; background-color: %2; border: 2px dashed %3; "
                           "border-radius: 10px; padding: 16px; font-size: 14px; }")
                    .arg(p.empty_list_text, p.empty_list_background, p.empty_list_border));
    if (m_files.isEmpty()) {
        m_fileScroll->hide();
        m_emptyLabel->show();
    } else {
        m_emptyLabel->hide();
        m_fileScroll->show();
    }
    // Places the rows with the viewport's present size. If showing the scroll area changes that
    // size later, the resize event places them again.
    placeFileRows();
    updateStartEnabled();
}

void ConvertFormat::updateStartEnabled()
{
    // One run at a time: a worker whose thread still runs keeps Start disabled, also after a
    // per-file error or the safety restore of Cancel.
    if (m_startButton)
        m_startButton->setEnabled(!m_files.isEmpty() && !conversion_running());
}

bool ConvertFormat::conversion_running() const
{
    // The worker is set when a run starts and cleared when its thread has ended, not when the
    // final report arrives. For a short time after that report or after Cancel a run therefore
    // still counts as running.
    return m_worker != nullptr;
}

bool ConvertFormat::scan_running() const
{
    return m_scan != nullptr;
}

QString ConvertFormat::output_folder() const
{
    return m_outputPath ? m_outputPath->text() : QString();
}

// Sets the field and saves the setting together, so that a folder chosen for the user outlives the
// session. setText() does not emit editingFinished, so the field's own handler does not store it a
// second time.
void ConvertFormat::set_output_folder(const QString &folder)
{
    if (m_outputPath)
        m_outputPath->setText(folder);
    window().settings().set(kLastOutputKey, folder);
    window().settings().save();
}

// Replaces the qualities with those of the chosen format and selects the entry that comes with
// them. A quality chosen earlier is not carried over, since the entries of one format need not
// exist in another.
void ConvertFormat::on_converter_format_changed()
{
    if (!m_qualityCombo || !m_formatCombo)
        return;
    const converter_view::QualityChoice choice =
            converter_view::qualities_for(m_formatCombo->currentText());
    m_qualityCombo->clear();
    m_qualityCombo->addItems(choice.entries);
    m_qualityCombo->setCurrentText(choice.selected);
}

void ConvertFormat::add_converter_files()
{
    QStringList chosen;
    // A chooser function, when set, takes the place of the modal dialog; the rest of the method is
    // the same for both.
    if (m_filesChooser) {
        chosen = m_filesChooser();
    } else {
        chosen = QFileDialog::getOpenFileNames(&window(), tr("Select Media Files"),
                                               window().settings().text(kLastOutputKey),
                                               converter_view::file_dialog_filter());
    }
    if (chosen.isEmpty())
        return;
    // Remembers where the new records begin. With 3 files listed and 2 added, the first new one is
    // at index 3, and its folder becomes the output folder if the field is empty. This relies on
    // new files being appended at the end.
    const qsizetype before = m_files.size();
    const int added = converter_view::append_new(m_files, chosen, true);
    if (added > 0 && m_outputPath->text().trimmed().isEmpty())
        set_output_folder(QFileInfo(m_files.at(before).path).absolutePath());
    _update_converter_file_list();
    if (added > 0)
        window().show_message(tr("📁 Added %n file(s) for conversion", nullptr, added),
                              QStringLiteral("success"));
    else
        window().show_message(tr("These files are already in the Converter list."),
                              QStringLiteral("info"));
}

// Starts a scan in a thread of its own and returns; the files arrive later through the completed
// signal. Whatever the result, the button is given back by the handler of the thread's end, so
// that part must not depend on success.
void ConvertFormat::add_converter_folder()
{
    const QString title = tr("Select Folder with Media Files");
    const QString start = window().settings().text(kLastOutputKey);
    const QString folder = m_folderChooser
                                   ? m_folderChooser(title, start)
                                   : QFileDialog::getExistingDirectory(&window(), title, start);
    if (folder.isEmpty())
        return;
    // Checked after the dialog has closed, so that a scan begun while it was open is noticed too.
    // A second scan would take over m_scan, and the results of the first would then be ignored.
    if (scan_running()) {
        window().show_message(tr("A media-folder scan is already running."),
                              QStringLiteral("warning"));
        return;
    }
    m_addFolderButton->setEnabled(false);
    m_addFolderButton->setText(tr("🔎 Scanning..."));
    update_converter_responsive_layout();
    window().show_message(tr("🔎 Scanning the selected folder for media files..."),
                          QStringLiteral("info"));
    // The worker has no parent: this page keeps the pointer until the thread has ended and then
    // hands the worker to the reaper. A running QThread must not be destroyed.
    auto *scan = new ConverterFolderScanWorker(folder, converter_view::input_extensions());
    m_scan = scan;
    // Signals from another thread are queued and may arrive after stop_workers() has let go of
    // this scan. Comparing with m_scan drops them, and the same test guards the other two
    // connections.
    connect(scan, &ConverterFolderScanWorker::scan_completed, this,
            [this, scan](const QString &scanned, const QStringList &paths) {
                if (scan == m_scan)
                    _on_converter_folder_scan_completed(scanned, paths);
            });
    connect(scan, &ConverterFolderScanWorker::scan_failed, this,
            [this, scan](const QString &error) {
                if (scan == m_scan)
                    _on_converter_folder_scan_failed(error);
            });
    connect(scan, &QThread::finished, this, [this, scan] {
        if (scan == m_scan)
            _on_converter_folder_scan_worker_finished();
    });
    scan->start(QThread::LowPriority);
}

// Unlike adding single files, a scan that adds something replaces the output folder even if the
// field already has one. When nothing is added, the message tells apart a folder whose files are
// already listed and one without media files.
void ConvertFormat::_on_converter_folder_scan_completed(const QString &folder,
                                                        const QStringList &discovered_files)
{
    const int added = converter_view::append_new(m_files, discovered_files, false);
    if (added > 0)
        set_output_folder(folder);
    _update_converter_file_list();
    if (added > 0)
        window().show_message(tr("📂 Added %n media file(s) from folder\n📁 Output folder set to: %1",
                                 nullptr, added)
                                      .arg(folder),
                              QStringLiteral("success"));
    else if (!discovered_files.isEmpty())
        window().show_message(
                tr("All supported media files from this folder are already in the Converter list."),
                QStringLiteral("info"));
    else
        window().show_message(tr("No supported media files were found in the selected folder."),
                              QStringLiteral("warning"));
}

// Reports the error and nothing more; the button comes back when the thread's end is handled.
void ConvertFormat::_on_converter_folder_scan_failed(const QString &error_message)
{
    window().show_message(
            tr("Error scanning folder: %1").arg(converter_view::one_line(error_message)),
            QStringLiteral("error"));
}

// Runs after success and failure alike. The scan is handed to the reaper and its pointer cleared
// before folder_scan_ended is emitted, so a receiver sees scan_running() as false and may start
// another scan.
void ConvertFormat::_on_converter_folder_scan_worker_finished()
{
    if (m_scan)
        window().worker_reaper().retire(m_scan);
    m_scan = nullptr;
    if (m_addFolderButton) {
        m_addFolderButton->setEnabled(true);
        m_addFolderButton->setText(tr(kAddFolderText));
        update_converter_responsive_layout();
    }
    emit folder_scan_ended();
}

// Can be used during a run: the worker converts the files it was given at the start, so emptying
// this list does not stop it.
void ConvertFormat::clear_converter_files()
{
    if (m_files.isEmpty()) {
        window().show_message(tr("No files to clear"), QStringLiteral("info"));
        return;
    }
    m_files.clear();
    _update_converter_file_list();
    window().show_message(tr("🗑️ Cleared all files from converter"), QStringLiteral("info"));
}

// An index outside the list is ignored, which covers the -1 of a hidden row. The record is taken
// out as a copy because its name is still needed for the message after the list has been redrawn.
void ConvertFormat::_remove_converter_file(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    const FileRecord removed = m_files.takeAt(index);
    _update_converter_file_list();
    window().show_message(tr("🗑️ Removed %1").arg(converter_view::display_text(removed.name)),
                          QStringLiteral("info"));
}

// The dialog opens at the first of these that is not empty: the field's text, the folder stored
// last, and the Downloads folder in the user's home. Closing the dialog without a choice changes
// nothing.
void ConvertFormat::browse_converter_output()
{
    QString start = m_outputPath->text().trimmed();
    if (start.isEmpty())
        start = window().settings().text(kLastOutputKey);
    if (start.isEmpty())
        start = QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
    const QString title = tr("Select Output Folder for Converted Files");
    const QString folder = m_folderChooser
                                   ? m_folderChooser(title, start)
                                   : QFileDialog::getExistingDirectory(&window(), title, start);
    if (folder.isEmpty())
        return;
    set_output_folder(folder);
    window().show_message(tr("📁 Output folder set to: %1").arg(folder), QStringLiteral("info"));
}

// Works from the field's present text, and gives each way of failing its own message: no folder
// entered, no such directory, and no program that would open it.
void ConvertFormat::open_converter_output_folder()
{
    const QString folder = m_outputPath->text().trimmed();
    if (folder.isEmpty()) {
        window().show_message(tr("No converter output folder selected"), QStringLiteral("warning"));
        return;
    }
    if (!QFileInfo(folder).isDir()) {
        window().show_message(tr("Converter output folder does not exist"),
                              QStringLiteral("error"));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        window().show_message(
                tr("Error opening converter output folder: no file manager could open %1")
                        .arg(folder),
                QStringLiteral("error"));
        return;
    }
    window().show_message(tr("📁 Opened converter output folder"), QStringLiteral("success"));
}

// ---- A run
// ----------------------------------------------------------------------------------------

void ConvertFormat::start_conversion()
{
    // Everything that can refuse the run is checked first, while the page is still unchanged, so
    // each early return leaves the buttons and the progress card as they were. After that the
    // run's records are reset, the worker is connected and then started.
    MainWindow &w = window();
    if (m_files.isEmpty()) {
        w.show_message(tr("No files selected for conversion"), QStringLiteral("warning"));
        return;
    }
    if (conversion_running()) {
        w.show_message(tr("The previous conversion is still ending. Please wait a moment and "
                          "start again."),
                       QStringLiteral("warning"));
        return;
    }
    QString folder = m_outputPath->text().trimmed();
    if (folder.isEmpty()) {
        w.show_message(tr("Please select an output folder for converted files"),
                       QStringLiteral("info"));
        // Gives the user one chance to pick a folder. The field is read again afterwards, and if
        // it is still empty the choice was cancelled and the start is dropped without a further
        // message.
        browse_converter_output();
        folder = m_outputPath->text().trimmed();
        if (folder.isEmpty())
            return;
    }
    // mkpath() also creates missing parent folders, so a path typed by hand need not exist yet.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        w.show_message(tr("Cannot create output folder: %1").arg(folder), QStringLiteral("error"));
        return;
    }
    {
        // A folder that takes no new file fails every conversion alike: said once, up front.
        QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tolbrin-write-check-XXXXXX")));
        // Opening creates a real file with a unique name, which tests writing directly instead of
        // reading permissions. The block around it ends the object's life, and with it the file,
        // before the worker starts.
        if (!probe.open()) {
            w.show_message(tr("Cannot write to output folder: %1").arg(folder),
                           QStringLiteral("error"));
            return;
        }
    }
    w.show_message(tr("📁 Converting files to: %1").arg(folder), QStringLiteral("info"));

    // Marks the timers of earlier runs as outdated. If run 4 has finished and its timer to hide
    // the card fires during run 5, the tokens differ and the card stays.
    ++m_runToken;
    m_progressCard->show();
    restyleStatusLabel();
    // A range of 0 to 0 makes the bar show activity without a percentage until the worker reports
    // real progress.
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
    setStatus(tr("🔄 Preparing conversion..."));
    m_startButton->hide();
    // Disabled directly, because updateStartEnabled() would enable it at this point: the list has
    // files and m_worker is not yet set. Hiding alone would not do, as an error during the run
    // shows the button again.
    m_startButton->setEnabled(false);
    m_cancelButton->show();
    setCancelButtonIdle();
    m_cancelling = false;

    QList<ConversionFile> files;
    m_runPaths.clear();
    // m_runPaths keeps the order of the files given to the worker, so that a file number in its
    // reports can be turned back into a path. The paths are made absolute, the form in which the
    // final report compares them with the list.
    for (const FileRecord &record : std::as_const(m_files)) {
        files.append({record.path, record.name});
        m_runPaths << QFileInfo(record.path).absoluteFilePath();
    }
    m_runCurrent = 0;
    m_runConverted.clear();
    m_runFailed.clear();
    // The format, quality and check boxes are read once here, so changing them during a run
    // affects the next run and not this one.
    auto *worker = new FileConversionWorker(files, folder, m_formatCombo->currentText(),
                                            m_qualityCombo->currentText(),
                                            m_keepOriginal->isChecked(), m_overwrite->isChecked());
    // Set before the thread starts, since the handlers below accept signals from the current
    // worker alone.
    m_worker = worker;
    connect(worker, &FileConversionWorker::progress_updated, this,
            [this, worker](int current, double percent, int total) {
                if (worker == m_worker)
                    _update_conversion_progress(current, percent, total);
            });
    connect(worker, &FileConversionWorker::file_converted, this,
            [this, worker](const QString &input, const QString &output) {
                if (worker == m_worker)
                    _on_file_converted(input, output);
            });
    connect(worker, &FileConversionWorker::conversion_finished, this,
            [this, worker](int converted, int failed, int skipped) {
                if (worker == m_worker)
                    _on_conversion_finished(converted, failed, skipped);
            });
    connect(worker, &FileConversionWorker::error_occurred, this,
            [this, worker](const QString &message) {
                if (worker == m_worker)
                    _on_conversion_error(message);
            });
    connect(worker, &QThread::finished, this,
            [this, worker] { onConversionThreadFinished(worker); });
    // Started after the connections are made; a report sent before them would be lost.
    worker->start(QThread::LowPriority);
    w.show_message(tr("🎵 Starting file conversion..."), QStringLiteral("info"));
}

// The real end of a run, however it went. Until the thread has finished, the worker must stay
// alive and Start disabled, so both are settled here and not when the final report arrives.
void ConvertFormat::onConversionThreadFinished(FileConversionWorker *worker)
{
    if (worker != m_worker)
        return; // already handed to the reaper
    window().worker_reaper().retire(worker);
    // Cleared before updateStartEnabled() and the signal below, as both depend on
    // conversion_running() being false by then.
    m_worker = nullptr;
    m_cancelling = false;
    if (m_cancelButton && m_cancelButton->isVisible()) {
        // The run ended without its final report (a critical error): offer Start again.
        m_cancelButton->hide();
        setCancelButtonIdle();
        m_startButton->show();
    }
    updateStartEnabled();
    emit conversion_thread_ended();
}

// The label shows a shortened single line. The tool tip carries the whole text if it has more than
// 400 characters or a line break, and is emptied otherwise, so that the tip of an earlier message
// does not linger.
void ConvertFormat::setStatus(const QString &text)
{
    m_statusLabel->setText(converter_view::one_line(text, 400));
    m_statusLabel->setToolTip(text.size() > 400 || text.contains(u'\n') ? plainToolTip(text)
                                                                        : QString());
}

// Undoes what cancel_conversion() does to the button, so that the next run finds it enabled and
// with its usual text.
void ConvertFormat::setCancelButtonIdle()
{
    m_cancelButton->setEnabled(true);
    m_cancelButton->setText(tr(kCancelText));
}

// The file number counts from 1 and is kept because _on_conversion_error() uses it to find the
// file an error belongs to. With no total, or no progress in the present file yet, the bar shows
// activity instead of a value.
void ConvertFormat::_update_conversion_progress(int current_file, double progress, int total_files)
{
    m_runCurrent = current_file;
    if (total_files <= 0) {
        m_progressBar->setRange(0, 0);
        setStatus(tr("Preparing conversion..."));
        return;
    }
    if (progress <= 0) {
        m_progressBar->setRange(0, 0);
    } else {
        m_progressBar->setRange(0, 100);
        // The fraction is cut off, here and in the text below: 42.9 is shown as 42.
        m_progressBar->setValue(int(progress));
    }
    if (m_cancelling)
        return; // "Cancelling…" stays until the run has ended
    setStatus(tr("🔄 Converting file %1 of %2... %3%")
                      .arg(current_file)
                      .arg(total_files)
                      .arg(int(progress)));
}

void ConvertFormat::_on_file_converted(const QString &file_path, const QString &output_path)
{
    // Collected during the run and used by the final report to take these files off the list. The
    // list itself is left alone until then.
    m_runConverted.insert(QFileInfo(file_path).absoluteFilePath());
    setStatus(tr("✅ Converted: %1").arg(QFileInfo(output_path).fileName()));
    window().show_message(
            tr("✅ Converted: %1")
                    .arg(converter_view::display_text(QFileInfo(file_path).fileName())),
            QStringLiteral("success"));
}

void ConvertFormat::_on_conversion_error(const QString &error_message)
{
    // The message names the file it is about, so several failures in one run read apart.
    QString message = error_message;
    // The number counts from 1, so 2 stands for m_runPaths.at(1). Before the first progress report
    // it is 0: the error then belongs to no file, and it is shown without a name and marks nothing
    // as failed.
    if (m_runCurrent >= 1 && m_runCurrent <= m_runPaths.size()) {
        const QString path = m_runPaths.at(m_runCurrent - 1);
        m_runFailed.insert(path);
        const QString name = QFileInfo(path).fileName();
        // A message that already begins with the file's name is left alone, to avoid "a.mp4:
        // a.mp4: ...".
        if (!message.startsWith(name))
            //: A file's name, then what went wrong with its conversion
            message = tr("%1: %2").arg(name, message);
    }
    setStatus(tr("Error: %1").arg(message));
    // The run goes on with the next file: Cancel stays offered for it, and Start returns, but
    // enabled only once the worker's thread has ended.
    m_startButton->show();
    updateStartEnabled();
    window().show_message(tr("Conversion error: %1").arg(converter_view::one_line(message)),
                          QStringLiteral("error"));
}

// Takes the worker's last report. A finished run sorts the list by outcome; a cancelled one leaves
// it untouched, so the files can be started again.
void ConvertFormat::_on_conversion_finished(int successful_count, int failed_count,
                                            int skipped_count)
{
    MainWindow &w = window();
    // The worker is asked, since a request to cancel and the end of the last file can cross.
    // Without a worker the run counts as cancelled.
    const bool cancelled = !m_worker || m_worker->is_cancelled();
    const quint64 token = m_runToken;
    // Ends the activity display; a value set while the range is 0 to 0 would not show as a
    // percentage.
    m_progressBar->setRange(0, 100);
    if (cancelled) {
        m_progressBar->setValue(0);
        setStatus(tr("⛔ Conversion cancelled"));
        w.show_message(tr("⛔ Conversion cancelled safely"), QStringLiteral("warning"));
        // Leaves the message readable for two seconds. The card stays if a newer run has begun
        // meanwhile or the thread has not ended.
        QTimer::singleShot(2000, this, [this, token] {
            if (token == m_runToken && !conversion_running())
                m_progressCard->hide();
        });
    } else {
        m_progressBar->setValue(100);
        setStatus(tr("Conversion finished: %1 converted, %2 skipped, %3 failed")
                          .arg(successful_count)
                          .arg(skipped_count)
                          .arg(failed_count));
        // The converted files leave the list; those that failed or were skipped stay, marked,
        // so that they can be looked at and tried again.
        QList<FileRecord> kept;
        // Compares by absolute path with the run's records. If a, b and c were run, a was
        // converted and b failed, and d was added meanwhile, the list becomes b "Failed", c
        // "Skipped (output exists)" and d unchanged, as d is in none of the records.
        for (FileRecord record : std::as_const(m_files)) {
            const QString path = QFileInfo(record.path).absoluteFilePath();
            if (m_runConverted.contains(path))
                continue;
            if (m_runFailed.contains(path))
                //: A file's status in the converter's list
                record.status = tr("Failed");
            else if (m_runPaths.contains(path))
                //: A file's status in the converter's list
                record.status = tr("Skipped (output exists)");
            kept << record;
        }
        m_files = kept;
        _update_converter_file_list();
        // One message for the whole run, by order of weight: a converted file brings the success
        // message even if others failed. Two skipped files and one failed give the failure
        // message, because the hint about existing files needs a run without failures.
        if (successful_count > 0)
            w.show_message(tr("🎉 %n file(s) converted successfully", nullptr, successful_count),
                           QStringLiteral("success"));
        else if (skipped_count > 0 && failed_count == 0)
            w.show_message(
                    tr("⚠️ Output file already exists. Choose another folder, rename the "
                       "file, or enable overwrite."),
                    QStringLiteral("warning"));
        else if (failed_count > 0)
            w.show_message(
                    tr("⚠️ Conversion finished with %n failed file(s)", nullptr, failed_count),
                    QStringLiteral("warning"));
        QTimer::singleShot(5000, this, [this, token] {
            if (token == m_runToken && !conversion_running())
                m_progressCard->hide();
        });
    }
    m_startButton->show();
    m_cancelButton->hide();
    setCancelButtonIdle();
    // The thread is usually still ending at this moment, so Start appears disabled and is enabled
    // when onConversionThreadFinished() has cleared the worker.
    updateStartEnabled();
}

// Asks the worker to stop and returns without waiting; the buttons change back when its final
// report arrives. A second call during the same cancel is ignored, and m_cancelling keeps progress
// reports from overwriting the status text.
void ConvertFormat::cancel_conversion()
{
    if (!m_worker || m_cancelling)
        return;
    m_cancelling = true;
    setStatus(tr("⛔ Cancelling conversion — please wait..."));
    m_cancelButton->setEnabled(false);
    m_cancelButton->setText(tr("⛔  Cancelling..."));
    m_worker->cancel();
    window().show_message(tr("⛔ Cancelling conversion..."), QStringLiteral("warning"));
    const quint64 token = m_runToken;
    // A fallback for a worker that takes long to end: after five seconds the buttons are put back,
    // unless a newer run has started in the meantime.
    QTimer::singleShot(5000, this, [this, token] {
        if (token == m_runToken)
            _restore_converter_buttons();
    });
}

// Gives the page its idle look without claiming that the run is over: updateStartEnabled() keeps
// Start disabled while the worker's thread still runs.
void ConvertFormat::_restore_converter_buttons()
{
    if (!m_startButton)
        return;
    m_startButton->show();
    updateStartEnabled();
    m_cancelButton->hide();
    setCancelButtonIdle();
    m_progressCard->hide();
}

// Hands both workers to the reaper and forgets them. Signals still queued from them then fail the
// comparison with m_worker or m_scan and are dropped, and a second call finds nothing left to
// stop.
void ConvertFormat::stop_workers()
{
    WorkerReaper &reaper = window().worker_reaper();
    if (m_worker) {
        // cancel() stops ffmpeg at once; the worker removes the partial output and ends.
        reaper.stop(m_worker.data());
        m_worker = nullptr;
    }
    if (m_scan) {
        reaper.stop(m_scan.data());
        m_scan = nullptr;
    }
}
