/*
 * Turns pasted text into a checked list of web addresses in two stages. Each edit runs
 * _on_text_changed, which only counts the addresses and disables Add to Queue. The Validate button
 * runs _validate_urls, which cuts the list to the limit, checks it, stores the passing addresses
 * in urls and enables Add to Queue. That button is wired straight to accept(), so its enabled
 * state is the gate between unchecked text and the caller.
 */
#include "gui/batch_download_dialog.h"

#include "core/batch_urls.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/url_services.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The placeholder's example links, one a line.
const QStringList kExampleLinks{
        QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"),
        QStringLiteral("https://vimeo.com/76979871"),
        QStringLiteral("https://www.tiktok.com/@scout2015/video/6718335390845095173"),
        QStringLiteral("https://www.instagram.com/p/CwN8Jz6sJ1X/"),
};

} // namespace

BatchDownloadDialog::BatchDownloadDialog(QWidget *parent)
    : QDialog(parent)
{
    // Read before applyStyle(), which picks its colours by this flag.
    is_dark_theme = _detect_dark_theme();
    setWindowTitle(tr("Batch Download"));
    setModal(true);
    resize(1100, 780);
    setMinimumSize(1000, 700);
    buildUi();
    applyStyle();
    if (auto *window = qobject_cast<MainWindow *>(parent); window && is_dark_theme)
        window->app_dialogs().prepare_dialog(this);
}

bool BatchDownloadDialog::_detect_dark_theme() const
{
    // The window's current theme; without a window the dialog is light.
    if (const auto *window = qobject_cast<const MainWindow *>(parentWidget())) {
        const QString theme = window->current_theme();
        // A window that reports an empty theme name is treated as light.
        return is_dark_theme_name(theme.isEmpty() ? QStringLiteral("light_theme") : theme);
    }
    return false;
}

void BatchDownloadDialog::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(20);

    auto *title = new QLabel(tr("📥 Batch Download"), this);
    title->setObjectName(QStringLiteral("batch_title"));
    layout->addWidget(title);

    auto *instructions = new QLabel(this);
    instructions->setObjectName(QStringLiteral("batch_instructions"));
    instructions->setTextFormat(Qt::RichText);
    instructions->setWordWrap(true);
    instructions->setText(tr(
            "<b>Supported Sites</b><br>YouTube, Instagram, TikTok, Facebook, Vimeo<br>Spotify, X, "
            "Twitch, SoundCloud, Dailymotion<br>and hundreds more sites supported by yt-dlp.<br>"
            "<br><b>Batch Limit:</b> Maximum 100 URLs per batch.<br>For larger imports use: "
            "<b>Import / Export → Import URLs File</b>"));
    layout->addWidget(instructions);

    url_count_label = new QLabel(batch_urls::count_label_text(0), this);
    url_count_label->setObjectName(QStringLiteral("url_count_label"));
    layout->addWidget(url_count_label);

    url_text = new QPlainTextEdit(this);
    url_text->setObjectName(QStringLiteral("url_text"));
    url_text->setMinimumHeight(360);
    // Tab leaves the editor instead of inserting a tab character; without this the tab order set
    // below could not be followed from the keyboard.
    url_text->setTabChangesFocus(true);
    url_text->setAccessibleName(tr("Video URLs"));
    url_text->setAccessibleDescription(tr("Paste video URLs, one per line"));
    //: %1 is a list of example addresses, one a line.
    url_text->setPlaceholderText(tr("Paste video URLs here, one per line...\n\nExample:\n%1")
                                         .arg(kExampleLinks.join(u'\n')));
    url_count_label->setBuddy(url_text);
    // The slot writes to info_label and two of the buttons, which are created further down, so any
    // initial text must be set only after they exist.
    connect(url_text, &QPlainTextEdit::textChanged, this, [this] { _on_text_changed(); });
    layout->addWidget(url_text, 1);

    info_label = new QLabel(batch_urls::empty_info_text(), this);
    info_label->setObjectName(QStringLiteral("info_label"));
    info_label->setTextFormat(Qt::PlainText);
    info_label->setWordWrap(true);
    layout->addWidget(info_label);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    validate_btn = new QPushButton(tr("🔍 Validate URLs"), this);
    validate_btn->setObjectName(QStringLiteral("validate_btn"));
    validate_btn->setAccessibleName(tr("Validate URLs"));
    validate_btn->setEnabled(false);
    add_btn = new QPushButton(tr("➕ Add to Queue"), this);
    add_btn->setObjectName(QStringLiteral("add_btn"));
    add_btn->setAccessibleName(tr("Add to Queue"));
    add_btn->setEnabled(false);
    //: Closes the batch dialog without adding anything.
    cancel_btn = new QPushButton(tr("Cancel"), this);
    cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
    cancel_btn->setAccessibleName(tr("Cancel"));
    for (QPushButton *button : {validate_btn, add_btn, cancel_btn}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them unintentionally.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    }
    connect(validate_btn, &QPushButton::clicked, this, [this] { _validate_urls(); });
    connect(add_btn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_btn, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);

    setTabOrder(url_text, validate_btn);
    setTabOrder(validate_btn, add_btn);
    setTabOrder(add_btn, cancel_btn);
    url_text->setFocus();
}

// Builds one sheet from pieces, each with its own arg() list, so the numbering starts again at %1
// in each piece that has places to fill. The # selectors match the object names given in
// buildUi(); renaming one there silently drops its rule here.
void BatchDownloadDialog::applyStyle()
{
    const ThemePalette &c = theme_palette(is_dark_theme);
    QString sheet;
    sheet += QStringLiteral("QDialog { background-color: %1; }").arg(c.page_background);
    sheet += QStringLiteral("QLabel { color: %1; background: transparent; }").arg(c.text);
    sheet += QStringLiteral("QLabel#batch_title { font-size: 28px; font-weight: 900; }");
    sheet += QStringLiteral("QLabel#batch_instructions { background-color: %1; border: 1px solid "
                            "%2; border-radius: 16px; padding: 22px; font-size: 15px; "
                            "font-weight: 650; }")
                     .arg(c.card_background, c.card_border);
    sheet += QStringLiteral("QLabel#url_count_label { font-size: 16px; font-weight: 900; }");
    sheet += QStringLiteral("QLabel#info_label { color: %1; background-color: %2; border: 1px "
                            "solid %3; border-radius: 10px; padding: 10px 14px; font-size: 14px; "
                            "font-weight: 800; }")
                     .arg(c.secondary_text, c.card_background, c.card_border);
    sheet += QStringLiteral("QPlainTextEdit#url_text { background-color: %1; color: %2; border: "
                            "2px solid %3; border-radius: 12px; padding: 10px; font-size: 14px; "
                            "selection-background-color: %4; }"
                            "QPlainTextEdit#url_text:focus { border: 2px solid %4; }")
                     .arg(c.input_background, c.text, c.input_border, c.input_focus);
    // Takes exactly three colour stops, as a reference to an array of that size, and spreads them
    // diagonally from the top left to the bottom right corner with the middle one at 45 percent.
    const auto gradient = [](const QString(&stops)[3]) {
        return QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:0.45 %2, "
                              "stop:1 %3)")
                .arg(stops[0], stops[1], stops[2]);
    };
    // Where two state rules are equally specific the later one wins: a button both hovered and
    // focused gets the 2px focus border, and the disabled look comes last.
    sheet += QStringLiteral("QPushButton { color: white; font-size: 15px; font-weight: 900; "
                            "border-radius: 12px; padding: 14px 22px; min-height: 34px; "
                            "background: %1; border: 1px solid %2; }"
                            "QPushButton:hover { background: %3; border: 1px solid %4; }"
                            "QPushButton:focus { border: 2px solid %4; }"
                            "QPushButton:disabled { background: %5; color: %6; border: 1px solid "
                            "%7; }")
                     .arg(gradient(c.button_stops), c.button_border, gradient(c.button_hover_stops),
                          c.hover_border, c.inactive_button_background, c.inactive_button_text,
                          c.inactive_button_border);
    setStyleSheet(sheet);
}

QStringList BatchDownloadDialog::_extract_urls_from_text(const QString &text)
{
    return extract_urls_from_text(text);
}

bool BatchDownloadDialog::_is_basic_video_url(const QString &url)
{
    return is_batch_service_url(url);
}

void BatchDownloadDialog::_on_text_changed()
{
    const QString text = url_text->toPlainText();
    // Text of nothing but whitespace counts as empty and returns the dialog to its opening state,
    // with the validated list dropped.
    if (text.trimmed().isEmpty()) {
        urls.clear();
        info_label->setText(batch_urls::empty_info_text());
        validate_btn->setEnabled(false);
        add_btn->setEnabled(false);
        url_count_label->setText(batch_urls::count_label_text(0));
        return;
    }
    // The count is not capped here: 120 addresses give n = 120, and only validation cuts the list.
    // With n = 0, text without any address, both buttons are off.
    const int n = int(_extract_urls_from_text(text).size());
    url_count_label->setText(batch_urls::count_label_text(n));
    info_label->setText(batch_urls::live_info_text(n));
    validate_btn->setEnabled(n > 0);
    // Every edit needs a new validation.
    add_btn->setEnabled(false);
}

void BatchDownloadDialog::showInformation(const QString &title, const QString &text)
{
    // Addresses come from outside: shown as plain text.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    // exec() returns only when the box is closed, so a validation in progress waits here.
    box.exec();
}

void BatchDownloadDialog::_validate_urls()
{
    const QString text = url_text->toPlainText();
    if (text.trimmed().isEmpty())
        return;
    info_label->setText(tr("🔍 Validating URLs..."));
    QStringList picked = _extract_urls_from_text(text);
    if (picked.isEmpty()) {
        // Drops the result of an earlier successful validation, so that a failed one leaves no
        // list behind.
        urls.clear();
        info_label->setText(tr("❌ No valid video URLs found"));
        add_btn->setEnabled(false);
        return;
    }
    // Exactly 100 addresses pass untouched. With 130 the box is given 130, the first 100 are kept
    // in their order and the last 30 are dropped.
    if (picked.size() > MAX_BATCH_URLS) {
        showInformation(tr("Tolbrin Batch Limit"), batch_urls::limit_box_text(int(picked.size())));
        picked = picked.mid(0, MAX_BATCH_URLS);
        // Rewrites the editor to show what is validated, one address a line. This emits
        // textChanged at once, so _on_text_changed runs inside this call and resets the count, the
        // info text and the Add button; the result text and the enabling of that button must
        // therefore come later.
        url_text->setPlainText(picked.join(u'\n'));
    }
    const qsizetype n = picked.size();
    for (qsizetype i = 0; i < n; ++i)
        info_label->setText(tr("🔍 Validating URL %1/%2...").arg(i + 1).arg(n));
    const batch_urls::Validation result = batch_urls::validate(picked);
    // When no address passes, the info text is the only report: the function returns before the
    // results box.
    if (result.valid.isEmpty()) {
        urls.clear();
        info_label->setText(tr("❌ No valid video URLs found"));
        add_btn->setEnabled(false);
        return;
    }
    // Replaces the earlier list instead of adding to it. Failures do not block the rest: with 3
    // valid and 2 failed addresses, urls holds the 3, the box is built from the 2 and Add to Queue
    // is still enabled.
    urls = result.valid;
    info_label->setText(batch_urls::validation_info_text(int(result.valid.size()),
                                                         int(result.failures.size())));
    if (!result.failures.isEmpty())
        showInformation(tr("URL Validation Results"),
                        batch_urls::results_box_text(result.failures));
    // Last step, reached only with at least one valid address and after the results box is closed.
    add_btn->setEnabled(true);
}
