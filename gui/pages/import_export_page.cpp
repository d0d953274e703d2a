/*
 * Shows the page that fills the download queue from a text file of URLs and writes the queue back
 * to one. An import picks a file, reads it on a worker thread, and returns to the window's thread
 * through a queued signal; the result is then checked, cut to the session limit and, for longer
 * lists, put to the user in a modal dialog. Both ways in, validation and quick add, end in the
 * download service, which owns the queue and reports quick-add progress back through signals. An
 * export goes the other way, from the service's items to a file replaced in one step. The widgets
 * are built once and then restyled in place whenever the width, theme or font size changes.
 */
#include "gui/pages/import_export_page.h"

#include "core/download_service.h"
#include "core/import_export_view.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/url_services.h"
#include "core/window_layout.h"
#include "core/worker_reaper.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"

#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The cards' accents: blue for the import, purple for the export, amber for the safety note;
// the features' check marks in green.
const QString &kImportAccent = accent::blue;
const QString &kExportAccent = accent::purple;
const QString &kCheckColour = accent::green;
const QString &kAmber = accent::amber;

// Shared by the open and the save chooser. The text is looked up through the page class's tr(), so
// this free function uses the same translation context as the page.
QString fileFilters()
{
    return ImportExportPage::tr("Text Files (*.txt);;All Files (*)");
}

// Builds a style-sheet gradient from the top left corner to the bottom right, with the middle
// colour at 45 % of the way. The parameter is a reference to an array of exactly three strings, so
// a palette entry with another number of stops does not compile.
QString gradient(const QString (&stops)[3])
{
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:0.45 %2, "
                          "stop:1 %3)")
            .arg(stops[0], stops[1], stops[2]);
}

// The rule is written for QLabel and clears background and border, so that a label inside a styled
// card does not draw a box of its own. With 13 and 600 it gives "font-size: 13px; font-weight:
// 600". Further declarations go in through extra, which lands inside the braces and so has to end
// in its own semicolon.
QString labelStyle(const QString &colour, int px, int weight, const QString &extra = {})
{
    return QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: "
                          "transparent; border: none; %4 }")
            .arg(colour)
            .arg(px)
            .arg(weight)
            .arg(extra);
}

// The modal choice between validating an imported list and adding it at once.
class BatchImportChoiceDialog final : public QDialog
{
public:
    // Builds the whole dialog; the caller then runs exec() and asks choice() for the answer. The
    // count and the estimate are only displayed, and threads is both shown and used to pick the
    // plural form of the validation text.
    BatchImportChoiceDialog(MainWindow &window, int url_count, double estimated_time, int threads)
        : QDialog(&window)
    {
        setObjectName(QStringLiteral("batch_import_choice_dialog"));
        setWindowTitle(ImportExportPage::tr("Batch URL Import"));
        setModal(true);
        resize(900, 620);
        setMinimumSize(850, 580);
        const bool dark = is_dark_theme_name(window.current_theme());
        const ThemePalette &c = theme_palette(dark);
        // The window's map may lack a key, so every lookup through the lambda below names a
        // fallback size in pixels.
        QMap<QString, int> fonts = window.get_ui_font_sizes();
        const auto font = [&fonts](const char *key, int fallback) {
            return fonts.value(QLatin1String(key), fallback);
        };
        const int titleFont = font("title", 17);
        const int subtitleFont = font("subtitle", 13);
        const int cardFont = font("card", 13);
        const int infoFont = font("info", 12);
        const int normalFont = font("normal", 11);

        // The order of the arg() calls matters, as each call fills the lowest numbers still open:
        // the three colours take %1 to %3, the font size %4, and the last call %5 to %10. %8
        // stands in two rules, so the hover border and the focus border share one colour. A new
        // placeholder has to be numbered to fit this sequence.
        setStyleSheet(QStringLiteral(
                              "QDialog { background-color: %1; }"
                              "QFrame#choice_card { background-color: %2; border: 1px solid %3; "
                              "border-radius: 16px; }"
                              "QPushButton { color: white; font-size: %4px; font-weight: 900; "
                              "border-radius: 10px; padding: 12px 24px; min-height: 42px; "
                              "background: %5; border: 1px solid %6; }"
                              "QPushButton:hover { background: %7; border: 1px solid %8; }"
                              "QPushButton:focus { border: 2px solid %8; }"
                              "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:1, "
                              "y2:1, stop:0 %9, stop:1 %10); }")
                              .arg(c.page_background, c.card_background, c.card_border)
                              .arg(normalFont)
                              .arg(gradient(c.button_stops), c.button_border,
                                   gradient(c.button_hover_stops), c.hover_border,
                                   c.pressed_stops[0], c.pressed_stops[1]));

        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(28, 24, 28, 24);
        layout->setSpacing(16);
        // Adds a framed card below the ones made before it and returns its inner layout. The order
        // of the calls is therefore the order on screen, and the object name is what the
        // QFrame#choice_card rule above selects.
        const auto card = [this, layout] {
            auto *frame = new QFrame(this);
            frame->setObjectName(QStringLiteral("choice_card"));
            auto *inner = new QVBoxLayout(frame);
            inner->setContentsMargins(22, 18, 22, 18);
            inner->setSpacing(10);
            layout->addWidget(frame);
            return inner;
        };
        // The format is set explicitly rather than left to Qt's detection, so that a plain text is
        // not drawn as markup and only texts with <b> and <br> pass true.
        const auto label = [this](const QString &text, const QString &style, bool rich) {
            auto *l = new QLabel(text, this);
            l->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
            l->setWordWrap(true);
            l->setStyleSheet(style);
            return l;
        };

        QVBoxLayout *header = card();
        auto *headline = label(ImportExportPage::tr("TOLBRIN BATCH URL IMPORT"),
                               labelStyle(c.text, titleFont, 900), false);
        headline->setAlignment(Qt::AlignCenter);
        header->addWidget(headline);
        auto *found = label(
                ImportExportPage::tr("Found %n valid URLs ready to import", nullptr, url_count),
                labelStyle(c.secondary_text, subtitleFont, 600), false);
        found->setObjectName(QStringLiteral("choice_found_label"));
        found->setAlignment(Qt::AlignCenter);
        header->addWidget(found);

        QVBoxLayout *options = card();
        options->addWidget(label(ImportExportPage::tr("⚙ Choose Processing Method"),
                                 labelStyle(c.text, titleFont, 900), false));
        //: %1 is the estimated number of seconds; %n counts the parallel validations.
        auto *validateText = label(
                ImportExportPage::tr("🔍 <b>Validate All</b><br>Checks each URL before adding it "
                                     "to the queue. This is safer for large imports and helps "
                                     "Tolbrin show titles and thumbnails earlier.<br>Estimated "
                                     "time: <b>~%1 seconds</b> with <b>%n</b> parallel threads.",
                                     nullptr, threads)
                        .arg(QString::number(estimated_time, 'f', 1)),
                labelStyle(c.text, cardFont, 500), true);
        validateText->setObjectName(QStringLiteral("choice_validate_text"));
        options->addWidget(validateText);
        options->addWidget(
                label(ImportExportPage::tr("⚡ <b>Quick Add All</b><br>Adds the URLs to the queue "
                                           "quickly without pre-validation. The downloader will "
                                           "fetch video information when each item starts.<br>"
                                           "Estimated time: <b>~2 seconds</b>."),
                      labelStyle(c.text, cardFont, 500), true));

        QVBoxLayout *note = card();
        note->addWidget(label(ImportExportPage::tr("Tolbrin processes imported URLs in controlled "
                                                   "batches so the app stays responsive while "
                                                   "validation and queue creation run."),
                              labelStyle(c.secondary_text, infoFont, 500), false));
        layout->addStretch(1);

        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(14);
        // One row per button. The object name and the choice word are fixed identifiers and stay
        // untranslated; onFileRead compares the choice word, so a change here needs the same
        // change there. The accessible name leaves out the emoji of the visible text.
        const struct
        {
            const char *name;
            QString text, accessible, choice;
        } choices[] = {{"validate_all_button", ImportExportPage::tr("🔍 Validate All"),
                        ImportExportPage::tr("Validate All"), QStringLiteral("validate")},
                       {"quick_add_all_button", ImportExportPage::tr("⚡ Quick Add All"),
                        ImportExportPage::tr("Quick Add All"), QStringLiteral("quick_add")},
                       //: Closes the import choice without importing.
                       {"cancel_button", ImportExportPage::tr("Cancel"),
                        ImportExportPage::tr("Cancel"), QStringLiteral("cancel")}};
        for (const auto &choice : choices) {
            auto *button = new QPushButton(choice.text, this);
            button->setObjectName(QLatin1String(choice.name));
            button->setAccessibleName(choice.accessible);
            // A push button in a QDialog is auto-default unless told otherwise, and Enter would
            // then press one. With this off, an accidental Enter does not start an import.
            button->setAutoDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            // A copy for the lambda: the choices array is gone when the constructor returns, long
            // before the button can be clicked.
            const QString answer = choice.choice;
            // Every button accepts the dialog, Cancel included, so the result of exec() does not
            // tell the answers apart; only the stored word does.
            connect(button, &QPushButton::clicked, this, [this, answer] {
                m_choice = answer;
                accept();
            });
            buttons->addWidget(button, 1);
        }
        layout->addLayout(buttons);
        if (dark)
            window.app_dialogs().prepare_dialog(this);
    }

    // "cancel" unless a button closed the dialog.
    QString choice() const { return m_choice; }

private:
    // Escape and the window's close button leave this value untouched, which makes them equal to
    // pressing Cancel.
    QString m_choice{QStringLiteral("cancel")};
};

} // namespace

// The service's signals are connected here and not in create_import_export_page(), so quick-add
// messages appear even before the page's widgets exist.
ImportExportPage::ImportExportPage(MainWindow &window)
    : FeatureModule(window)
{
    DownloadService &downloads = window.download_service();
    connect(&downloads, &DownloadService::quick_add_progress, this, [this](int done, int total) {
        //: Progress of a quick add: URLs added so far of all.
        this->window().show_message(tr("⚡ Adding URLs... %1/%2").arg(done).arg(total),
                                    QStringLiteral("info"));
    });
    connect(&downloads, &DownloadService::quick_add_finished, this, [this](int count) {
        // A quick add that added nothing shows no success message and leaves the user on the
        // current page.
        if (count <= 0)
            return;
        this->window().show_message(tr("⚡ Quick added %n URLs to queue", nullptr, count),
                                    QStringLiteral("success"));
        this->window().show_page(QStringLiteral("queue"));
    });
}

// A read may still be going on. The reader was created as a child of this page, so it is handed to
// the reaper here, before the QObject base starts deleting children.
ImportExportPage::~ImportExportPage()
{
    stop_reader();
}

// Gives up the read in progress, if there is one. Clearing m_reader also makes the result handler
// ignore a result that was already queued, because it compares its own reader with this field.
void ImportExportPage::stop_reader()
{
    if (!m_reader)
        return;
    // Never waited for here: a read of a FIFO ends within a poll of the stop, and the window's
    // close waits for the reaper against its one deadline.
    window().worker_reaper().stop(m_reader.data());
    m_reader = nullptr;
}

bool ImportExportPage::_is_basic_video_url(const QString &url)
{
    return is_quick_service_url(url);
}

// ---- The page ---------------------------------------------------------------------------------

QString ImportExportPage::page_key() const
{
    return QStringLiteral("import_export");
}

void ImportExportPage::build()
{
    create_import_export_page();
}

// The profile is ignored: the layout method asks the window for its last known width and works out
// the sizes itself.
void ImportExportPage::relayout(const ResponsiveProfile &)
{
    update_import_export_responsive_layout();
}

// The palette is ignored too, since the same method looks up the current theme. A restyle thus
// also recalculates the sizes, which the styled texts depend on.
void ImportExportPage::restyle(const ThemePalette &)
{
    update_import_export_responsive_layout();
}

// Builds the widgets, connects them, registers the page and only then applies sizes and colours.
// The widgets get their fonts and margins in update_import_export_responsive_layout(), not here.
// Meant to run once: another call would add a second connection to the settings.
void ImportExportPage::create_import_export_page()
{
    MainWindow &w = window();
    auto *page = new QWidget(&w);
    m_page = page;
    m_pageLayout = new QVBoxLayout(page);

    m_title = new QLabel(tr("Import / Export"), page);
    m_title->setObjectName(QStringLiteral("page_title"));
    m_title->setProperty("class", QStringLiteral("page-title"));
    m_pageLayout->addWidget(m_title);
    m_subtitle = new QLabel(tr("Move large URL batches into Tolbrin or save the current "
                               "download queue as a reusable TXT backup."),
                            page);
    m_subtitle->setObjectName(QStringLiteral("import_export_subtitle"));
    m_subtitle->setWordWrap(true);
    m_pageLayout->addWidget(m_subtitle);

    m_cardRow = new QHBoxLayout;
    // The buttons are reached by index below, 0 for the import and 1 for the export, so the list
    // has to start empty and be filled in that order.
    m_cards.clear();
    m_cards << makeActionCard(page, kImportAccent, QStringLiteral("📥"), tr("TXT BATCH INPUT"),
                              tr("Import URLs"),
                              tr("Select a TXT file containing video links and add them to "
                                 "Tolbrin with validation or Quick Add."),
                              {tr("Up to 100 valid URLs per import session"),
                               tr("Choose validation or faster Quick Add")},
                              tr("📁  Import URLs from File"), QStringLiteral("import_urls_button"));
    m_cards << makeActionCard(page, kExportAccent, QStringLiteral("📤"), tr("QUEUE BACKUP"),
                              tr("Export Queue"),
                              tr("Save every queued URL to a portable TXT file for backup, "
                                 "migration, or importing again later."),
                              {tr("Simple human-readable TXT backup"),
                               tr("Re-import the saved URLs whenever needed")},
                              tr("💾  Export Current Queue"), QStringLiteral("export_queue_button"));
    // The visible texts begin with an emoji; a screen reader gets the words alone.
    m_cards[0].button->setAccessibleName(tr("Import URLs from File"));
    m_cards[1].button->setAccessibleName(tr("Export Current Queue"));
    connect(m_cards[0].button, &QPushButton::clicked, this, [this] { import_urls_from_file(); });
    connect(m_cards[1].button, &QPushButton::clicked, this, [this] { export_queue(); });
    // Equal stretch factors keep the two cards the same width whatever their texts.
    for (const ActionCard &card : std::as_const(m_cards))
        m_cardRow->addWidget(card.card, 1);
    m_pageLayout->addLayout(m_cardRow);
    m_pageLayout->addWidget(makeSafetyCard(page));
    // Takes up the spare height, so the cards stay at the top instead of being pulled apart.
    m_pageLayout->addStretch(1);

    // A theme change reaches the page through the theme module's refresh.
    connect(&w.settings(), &Settings::changed, this, [this](const QString &key) {
        if (key == u"font_size")
            update_import_export_responsive_layout();
    });
    w.register_page(QStringLiteral("import_export"), page);
    update_import_export_responsive_layout();
    // Runs the layout once more from the event loop, when the events pending from the build have
    // had their turn and the button size hints and window width can be read afresh. With this as
    // the context object, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { update_import_export_responsive_layout(); });
}

// Creates one card and returns its widgets, so that the layout method can restyle them later; Qt's
// parent chain owns them, not the returned struct. The accent colour is stored as well, because a
// later restyle needs it again.
ImportExportPage::ActionCard
ImportExportPage::makeActionCard(QWidget *parent, const QString &accent, const QString &icon,
                                 const QString &eyebrow, const QString &heading,
                                 const QString &description, const QStringList &features,
                                 const QString &button_text, const QString &button_name)
{
    ActionCard c;
    c.accent_colour = accent;
    c.card = new QFrame(parent);
    c.card->setObjectName(QStringLiteral("import_export_card"));
    c.card->setProperty("class", QStringLiteral("content-card"));
    auto *outer = new QVBoxLayout(c.card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    c.accent = new QFrame(c.card);
    c.accent->setObjectName(QStringLiteral("card_accent"));
    // The strip has to stay item 0 and the body item 1 of this layout: the layout method fetches
    // the body with itemAt(1) to set its margins. The zero outer margins let the strip reach the
    // card's edges.
    outer->addWidget(c.accent);
    auto *body = new QVBoxLayout;
    outer->addLayout(body, 1);

    auto *head = new QHBoxLayout;
    head->setSpacing(14);
    c.icon = new QLabel(icon, c.card);
    c.icon->setAlignment(Qt::AlignCenter);
    head->addWidget(c.icon);
    auto *words = new QVBoxLayout;
    words->setSpacing(2);
    c.eyebrow = new QLabel(eyebrow, c.card);
    c.heading = new QLabel(heading, c.card);
    words->addWidget(c.eyebrow);
    words->addWidget(c.heading);
    head->addLayout(words, 1);
    body->addLayout(head);

    c.description = new QLabel(description, c.card);
    c.description->setWordWrap(true);
    body->addWidget(c.description);
    for (const QString &feature : features) {
        auto *line = new QLabel(c.card);
        line->setTextFormat(Qt::RichText);
        // The label is rich text so that the check mark can have its own colour, hence the
        // escaping: a "<" or "&" in a translated feature would otherwise be read as markup.
        // Passing both values in one arg() call also keeps a "%1" inside the feature text from
        // being replaced.
        line->setText(QStringLiteral("<span style=\"color: %1;\">✓</span>&nbsp;&nbsp;%2")
                              .arg(kCheckColour, feature.toHtmlEscaped()));
        // Without this the label's text, which is markup, would be the only source for its
        // accessible name.
        line->setAccessibleName(feature);
        c.features << line;
        body->addWidget(line);
    }
    // Pushes the button to the bottom, so that the buttons of two cards of equal height line up
    // even when their descriptions wrap to different numbers of lines.
    body->addStretch(1);
    c.button = new QPushButton(button_text, c.card);
    c.button->setObjectName(button_name);
    c.button->setProperty("class", QStringLiteral("modern-primary"));
    c.button->setCursor(Qt::PointingHandCursor);
    body->addWidget(c.button, 0, Qt::AlignLeft);
    return c;
}

// Fills all the m_safety fields and the badge in one go. The layout method relies on that: it
// tests m_safetyCard alone before using the others.
QWidget *ImportExportPage::makeSafetyCard(QWidget *parent)
{
    m_safetyCard = new QFrame(parent);
    m_safetyCard->setObjectName(QStringLiteral("import_safety_card"));
    m_safetyCard->setProperty("class", QStringLiteral("content-card"));
    m_safetyLayout = new QHBoxLayout(m_safetyCard);
    m_safetyIcon = new QLabel(QStringLiteral("⚡"), m_safetyCard);
    m_safetyIcon->setAlignment(Qt::AlignCenter);
    m_safetyLayout->addWidget(m_safetyIcon);
    auto *words = new QVBoxLayout;
    words->setSpacing(4);
    m_safetyTitle = new QLabel(tr("Batch Import Safety"), m_safetyCard);
    m_safetyText = new QLabel(tr("Tolbrin imports a maximum of 100 valid URLs per session. When a "
                                 "file contains more, only the first 100 are used so the "
                                 "interface remains responsive and stable."),
                              m_safetyCard);
    m_safetyText->setWordWrap(true);
    words->addWidget(m_safetyTitle);
    words->addWidget(m_safetyText);
    m_safetyLayout->addLayout(words, 1);
    //: A badge in two lines: the most URLs an import takes, then these words.
    m_limitBadge = new QLabel(tr("100\nURL MAXIMUM"), m_safetyCard);
    m_limitBadge->setObjectName(QStringLiteral("import_limit_badge"));
    m_limitBadge->setAlignment(Qt::AlignCenter);
    m_safetyLayout->addWidget(m_limitBadge);
    return m_safetyCard;
}

// Recalculates every size from the window's width and the font size setting, and every colour from
// the current theme, then writes them to the existing widgets. It creates nothing and so can be
// called again at any time; before the page is built it returns at once.
void ImportExportPage::update_import_export_responsive_layout()
{
    if (!m_page || !m_pageLayout)
        return;
    MainWindow &w = window();
    int width = w.last_known_width();
    // The window may not know its width yet, for instance while the page is being built; 1280 then
    // stands in until a later call finds a real one.
    if (width <= 0)
        width = 1280;
    const import_export_view::Sizes s = import_export_view::sizes(width, w.settings().font_size());
    const ThemePalette &c = theme_palette(is_dark_theme_name(w.current_theme()));

    m_pageLayout->setContentsMargins(s.margin_sides, s.margin_top, s.margin_sides, s.margin_bottom);
    m_pageLayout->setSpacing(s.page_spacing);
    if (m_cardRow)
        m_cardRow->setSpacing(s.card_gap);
    if (m_title)
        m_title->setStyleSheet(QStringLiteral("color: %1;").arg(c.title));
    if (m_subtitle)
        m_subtitle->setStyleSheet(labelStyle(c.text, s.subtitle_font, 500));

    for (const ActionCard &card : std::as_const(m_cards)) {
        if (!card.card)
            continue;
        // At least the table's height; more when the text needs it (a larger font, the
        // card's padding).
        card.card->setMinimumHeight(s.card_height);
        // Relies on the item order set in makeActionCard: 0 is the accent strip, 1 the body. The
        // casts skip the margins if either layout is of another kind.
        if (auto *outer = qobject_cast<QVBoxLayout *>(card.card->layout())) {
            if (auto *body = qobject_cast<QVBoxLayout *>(outer->itemAt(1)->layout())) {
                body->setContentsMargins(s.card_margin_sides, s.card_margin_vertical,
                                         s.card_margin_sides, s.card_margin_vertical);
                body->setSpacing(s.card_spacing);
            }
        }
        card.accent->setFixedHeight(s.accent_height);
        card.accent->setStyleSheet(QStringLiteral("QFrame#card_accent { background-color: %1; "
                                                  "border: none; border-top-left-radius: 12px; "
                                                  "border-top-right-radius: 12px; }")
                                           .arg(card.accent_colour));
        card.icon->setFixedSize(s.icon_badge, s.icon_badge);
        // The corner radius is a third of the badge in whole pixels, so a badge of 50 gets a
        // radius of 16. The background is a faint tint of the colour that the border uses at full
        // strength.
        card.icon->setStyleSheet(
                QStringLiteral("QLabel { font-size: %1px; background-color: %2; "
                               "border: 1px solid %3; border-radius: %4px; }")
                        .arg(s.icon_font)
                        .arg(accent_tint(card.accent_colour, 0.14), card.accent_colour)
                        .arg(s.icon_badge / 3));
        card.eyebrow->setStyleSheet(labelStyle(card.accent_colour, s.eyebrow_font, 900,
                                               QStringLiteral("letter-"
                                                              "spacing: 1px;")));
        card.heading->setStyleSheet(labelStyle(c.title, s.card_title_font, 900));
        card.description->setStyleSheet(labelStyle(c.text, s.description_font, 500));
        // Keeps room for one line of text: a font of 13 px gives a minimum of 20 px. Wrapped text
        // can still grow beyond it.
        card.description->setMinimumHeight(s.description_font + 7);
        for (const QPointer<QLabel> &feature : card.features) {
            if (feature)
                feature->setStyleSheet(labelStyle(c.text, s.feature_font, 600));
        }
        // Set before the size is worked out below, because sizeHint() measures the text with this
        // font size and padding.
        card.button->setStyleSheet(QStringLiteral("QPushButton { font-size: %1px; font-weight: "
                                                  "900; padding: 6px 18px; border-radius: 10px; "
                                                  "}")
                                           .arg(s.button_font));
        // The table's size, unless the styled text needs more.
        card.button->setMinimumSize(0, 0);
        // The previous pass ended in setFixedSize(), which ties both limits to the old size. They
        // are opened again before the hint is read, so the button can shrink as well as grow.
        card.button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Width and height are decided separately. With a table size of 220 x 48 and a hint of 260
        // x 40, the button becomes 260 x 48, so a long translation is not cut off.
        card.button->setFixedSize(std::max(s.button_width, card.button->sizeHint().width()),
                                  std::max(s.button_height, card.button->sizeHint().height()));
    }

    if (m_safetyCard) {
        m_safetyCard->setMinimumHeight(s.safety_height);
        m_safetyLayout->setContentsMargins(s.safety_margin_sides, s.safety_margin_vertical,
                                           s.safety_margin_sides, s.safety_margin_vertical);
        m_safetyLayout->setSpacing(s.safety_spacing);
        m_safetyIcon->setFixedSize(s.safety_icon_badge, s.safety_icon_badge);
        // The icon is drawn at 82 % of the card icons' font size, rounded to whole pixels: 20
        // gives 16.4 and so 16. As in the cards, the radius is a third of the badge.
        m_safetyIcon->setStyleSheet(
                QStringLiteral("QLabel { color: %1; font-size: %2px; background-color: %3; "
                               "border: 1px solid %4; border-radius: %5px; }")
                        .arg(kAmber)
                        .arg(round_half_even(0.82 * s.icon_font))
                        .arg(accent_tint(kAmber, 0.16), accent_tint(kAmber, 0.55))
                        .arg(s.safety_icon_badge / 3));
        m_safetyTitle->setStyleSheet(labelStyle(c.title, s.safety_title_font, 900));
        m_safetyText->setStyleSheet(labelStyle(c.secondary_text, s.safety_text_font, 500));
        m_limitBadge->setFixedSize(s.badge_width, s.badge_height);
        m_limitBadge->setStyleSheet(
                QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: 900; "
                               "background-color: %3; border: 2px solid %4; border-radius: 12px; "
                               "}")
                        .arg(kAmber)
                        .arg(s.badge_font)
                        .arg(accent_tint(kAmber, 0.12), accent_tint(kAmber, 0.55)));
    }
}

// ---- Import -----------------------------------------------------------------------------------

void ImportExportPage::import_urls_from_file()
{
    MainWindow &w = window();
    // One read at a time: m_reader names the current one, and a second would replace it and make
    // the first one's result be ignored.
    if (m_reader) {
        w.show_message(tr("An import file is still being read"), QStringLiteral("warning"));
        return;
    }
    // A chooser set in m_openChooser takes the place of the file dialog. Both return an empty path
    // for "nothing chosen", which ends the import without a message.
    const QString path = m_openChooser
                                 ? m_openChooser()
                                 : QFileDialog::getOpenFileName(&w, tr("Import URLs from File"),
                                                                QString(), fileFilters());
    if (path.isEmpty())
        return;

    // Read on a thread of its own: a file of any size, or a FIFO, leaves the window responsive.
    auto *reader = new UrlImportReader(path, this);
    m_reader = reader;
    // Connected before start(), so that a quick read cannot finish unheard. The queued connection
    // runs the handler on the page's thread, where widgets may be touched, with a copy of the
    // result that lives until the handler returns.
    connect(
            reader, &UrlImportReader::file_read, this,
            [this, reader, path](const url_import::ReadResult &result) {
                // A result can still be in the event queue after stop_reader() has let its reader
                // go. The captured pointer is only compared at this point, not followed, so it
                // does not matter whether that reader still exists.
                if (m_reader != reader)
                    return;
                // Cleared before onFileRead(), which can stay in a dialog for as long as the user
                // likes; the read itself is over and must no longer count as running.
                m_reader = nullptr;
                // Deleted by the reaper once its thread has ended, which is about now.
                window().worker_reaper().retire(reader);
                qCInfo(lcImportExportPage).noquote()
                        << QStringLiteral("Read import file %1: %2 lines, %3 valid URLs")
                                   .arg(path)
                                   .arg(result.lines)
                                   .arg(result.valid);
                onFileRead(result);
            },
            Qt::QueuedConnection);
    w.show_message(tr("📂 Reading URLs from file..."), QStringLiteral("info"));
    reader->start();
}

// Sorts out the ways a read can end before anything is queued: cancelled, failed, no candidates,
// no valid URL, too many, and then the choice of method. Each return on the way leaves the queue
// unchanged.
void ImportExportPage::onFileRead(const url_import::ReadResult &result)
{
    MainWindow &w = window();
    // Checked first and without a message: a cancelled read is not an error, and its counts would
    // wrongly lead to "No URLs found".
    if (result.cancelled)
        return;
    if (!result.error.isEmpty()) {
        w.show_message(tr("Error importing URLs: %1").arg(result.error), QStringLiteral("error"));
        return;
    }
    for (const QString &note : result.skip_notes)
        qCWarning(lcImportExportPage).noquote() << QStringLiteral("Skipped ") + note;
    // The notes may cover only part of the skipped lines. With 30 lines skipped and 10 notes, the
    // log gets the ten notes and then this total; when each line has its note the total is left
    // out.
    if (result.skipped_lines > result.skip_notes.size())
        qCWarning(lcImportExportPage).noquote()
                << QStringLiteral("Skipped %1 lines in all for their length")
                           .arg(result.skipped_lines);
    // Two separate messages: here the file held nothing that looked like a URL, while below it
    // held some but none was accepted.
    if (result.candidates == 0) {
        w.show_message(tr("No URLs found in file"), QStringLiteral("warning"));
        return;
    }
    if (result.valid == 0) {
        w.show_message(tr("No valid video URLs found in file"), QStringLiteral("warning"));
        return;
    }
    QStringList urls = result.urls;
    // Compares the count for the whole file, not the length of the list, so the user is told the
    // real number. If the limit is 100 and the file has 250 valid URLs, the message says 250 and
    // the first 100 go on.
    if (result.valid > url_import::MAX_IMPORT_URLS) {
        //: %n counts the valid URLs of the file; %1 is the most an import takes.
        const QString text = tr("⚠️ Your file contains %n valid URLs.\n\n"
                                "Tolbrin safely limits imports to %1 URLs per session to keep the "
                                "application responsive and stable.\n\n"
                                "Only the FIRST %1 URLs will be imported.\n\n"
                                "The remaining URLs will be ignored for this import.\n\n"
                                "You can import the remaining URLs in another session.\n\n"
                                "Do you want to continue?",
                                nullptr, int(result.valid))
                                     .arg(url_import::MAX_IMPORT_URLS);
        QMessageBox box(QMessageBox::Warning, tr("Large Batch — Tolbrin"), text,
                        QMessageBox::Yes | QMessageBox::Cancel, &w);
        box.setObjectName(QStringLiteral("large_batch_box"));
        box.setTextFormat(Qt::PlainText);
        // Enter and Escape both lead to Cancel, so cutting the list short takes a deliberate Yes.
        box.setDefaultButton(QMessageBox::Cancel);
        if (box.exec() != QMessageBox::Yes)
            return;
        urls = urls.mid(0, url_import::MAX_IMPORT_URLS);
    }
    // Counted after the cut, so the question, the estimate and the queue messages speak of what
    // will really be imported.
    const int n = int(urls.size());
    // A list exactly as long as the threshold is not asked about and goes straight to validation.
    if (n > url_import::ASK_ABOVE_URLS) {
        const double estimate = url_import::estimated_validation_seconds(
                n, w.download_service().max_info_fetches());
        const QString choice = _show_batch_import_choice_dialog(n, estimate);
        if (choice == u"quick_add") {
            quick_add_urls(urls);
            return;
        }
        // Anything but the two known words stops the import, which covers "cancel" and the dialog
        // being closed.
        if (choice != u"validate")
            return;
    }
    startValidatedImport(urls);
}

// Blocks in the dialog's own event loop until it closes. The dialog lives on the stack, so its
// choice can still be read after exec(). The thread count comes from max_info_fetches(), the same
// source the caller used for the estimate, so the number and the time shown belong together.
QString ImportExportPage::_show_batch_import_choice_dialog(int url_count, double estimated_time)
{
    MainWindow &w = window();
    BatchImportChoiceDialog dialog(w, url_count, estimated_time,
                                   w.download_service().max_info_fetches());
    dialog.exec();
    return dialog.choice();
}

// Reached with a short list directly, or with a longer one after the user chose validation. The
// message goes out first, then the list goes to the service, and the queue page opens to show the
// items as they arrive.
void ImportExportPage::startValidatedImport(const QStringList &urls)
{
    MainWindow &w = window();
    const int n = int(urls.size());
    // A time is given only above this threshold; a list at or below it gets the short message.
    if (n > url_import::ESTIMATE_ABOVE_URLS) {
        const double estimate = url_import::estimated_validation_seconds(
                n, w.download_service().max_info_fetches());
        //: %n counts the URLs; %1 is the estimated number of seconds.
        w.show_message(
                tr("📥 Queued %n URLs for parallel validation\n⏱️ Estimated time: %1 seconds",
                   nullptr, n)
                        .arg(QString::number(estimate, 'f', 1)),
                QStringLiteral("info"));
    } else {
        w.show_message(tr("📥 Validating %n URLs...", nullptr, n), QStringLiteral("info"));
    }
    // Each URL that validates is queued with what was learnt about it; new items start
    // staggered until the list has drained.
    w.download_service().validate_batch(urls);
    w.show_page(QStringLiteral("queue"));
}

// A list handed over while an earlier quick add is running still goes to the service, but the user
// is not moved to another page for it. The constructor's handlers report the progress and the end.
void ImportExportPage::quick_add_urls(const QStringList &urls)
{
    MainWindow &w = window();
    // The queue page shows the items arriving; the progress goes to the status bar.
    if (!w.download_service().quick_add_running())
        w.show_page(QStringLiteral("queue"));
    w.download_service().quick_add_urls(urls);
}

// The service holds the state of a quick add. This method and the getters after it ask it afresh,
// so the page has no copy that could fall out of step.
bool ImportExportPage::quick_add_running() const
{
    return window().download_service().quick_add_running();
}

int ImportExportPage::quick_add_waiting() const
{
    return window().download_service().quick_add_waiting();
}

int ImportExportPage::quick_add_count() const
{
    return window().download_service().quick_add_count();
}

int ImportExportPage::quick_add_total() const
{
    return window().download_service().quick_add_total();
}

// ---- Export -----------------------------------------------------------------------------------

void ImportExportPage::export_queue()
{
    MainWindow &w = window();
    // Pointer to const: the export reads the queue and cannot alter it.
    const DownloadService *queue = &w.download_service();
    // Checked before the chooser opens, so the user is not asked for a file name when there is
    // nothing to write.
    if (queue->item_count() == 0) {
        w.show_message(tr("No downloads in queue to export"), QStringLiteral("info"));
        return;
    }
    const QString proposed = QStringLiteral("download_queue.txt");
    const QString path = m_saveChooser ? m_saveChooser(proposed)
                                       : QFileDialog::getSaveFileName(&w, tr("Export Queue"),
                                                                      proposed, fileFilters());
    if (path.isEmpty())
        return;
    // Each item's own address, not the engine's stream address (which expires). Written to a
    // temporary file and renamed over the target only when complete.
    QSaveFile file(path);
    // With the Text flag, the "\n" written below becomes the platform's own line ending, "\r\n" on
    // Windows.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        w.show_message(tr("Error exporting queue: %1").arg(file.errorString()),
                       QStringLiteral("error"));
        return;
    }
    // Adding order, whatever order the queue page shows, so importing the file again brings the
    // URLs back in the sequence they were first added.
    const QStringList ids = queue->ids_in_adding_order();
    for (const QString &id : ids) {
        // The service returns no configuration for an id it cannot resolve; that item is passed
        // over and the rest are still exported.
        const std::optional<DownloadConfiguration> config = queue->config(id);
        if (!config)
            continue;
        // The format is one URL per line. Trimming removes line breaks at the ends; an address
        // with one in the middle would be read back as two entries, so it is left out, as is an
        // empty one.
        const QString url = config->video_url.trimmed();
        if (url.isEmpty() || url.contains(u'\n') || url.contains(u'\r'))
            continue;
        // The result of write() needs no check of its own: QSaveFile remembers a failed write, and
        // commit() then returns false.
        file.write(url.toUtf8());
        file.write("\n");
    }
    // Until this succeeds a file already at the path keeps its old content, so a full disk, for
    // example, costs the user the new export but not the previous one.
    if (!file.commit()) {
        w.show_message(tr("Error exporting queue: %1").arg(file.errorString()),
                       QStringLiteral("error"));
        return;
    }
    w.show_message(tr("📤 Queue exported to %1").arg(path), QStringLiteral("success"));
}
