/*
 * Shows the options of a download as a form and turns them into a DownloadOptions value and back.
 * The controls hold the state: shownOptions() reads them as they stand, problem() names the first
 * thing wrong with them, and options() gives a version with the unusable parts removed. An edit
 * goes through onEdited(), which calls refresh() to update what depends on other controls and then
 * emits options_changed. set_options() fills the controls without that signal, and
 * set_video_info() supplies the facts about a video that the checks, the name preview and the list
 * of offered languages draw on.
 */
#include "gui/download_options_widget.h"

#include "core/utils/file_utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The cookies choice's data: "" none, "file", or a browser's name.
const QString kCookiesFile = QStringLiteral("file");

// The name is the key stored in the options and on the check box; the title is only for display. A
// changed name would no longer match the categories in options stored under the old one.
struct Category
{
    const char *name;
    const char *title;
};

// The titles are translated where the boxes are made.
constexpr Category kCategories[] = {
        //: SponsorBlock's segment categories, as SponsorBlock names them.
        {"sponsor", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Sponsor")},
        {"selfpromo", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Self-promotion")},
        {"interaction", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Interaction reminder")},
        {"intro", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Intro")},
        {"outro", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Outro")},
        //: A SponsorBlock category: a recap or preview of other parts of the video.
        {"preview", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Preview")},
        {"filler", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Filler")},
        {"music_offtopic", QT_TRANSLATE_NOOP("DownloadOptionsWidget", "Music: off-topic")},
};

// Sets the accessible name and tool tip and returns the same pointer with its own type, so that a
// widget can be made, described and assigned in one expression.
template<typename Widget>
Widget *described(Widget *widget, const QString &name, const QString &tip)
{
    widget->setAccessibleName(name);
    widget->setToolTip(tip);
    return widget;
}

} // namespace

DownloadOptionsWidget::DownloadOptionsWidget(const QString &home, QWidget *parent)
    : QWidget(parent)
    , m_home(home)
{
    // buildUi() has to come first, since the two calls after it use the widgets it makes. There is
    // no video information yet, so the row of offered languages starts hidden and the name preview
    // shows its example.
    setObjectName(QStringLiteral("download_options"));
    buildUi();
    showOfferedLanguages();
    refresh();
}

void DownloadOptionsWidget::buildUi()
{
    // Two forms, side by side where the width allows and one above the other otherwise: what
    // concerns the download's source and file on the left, what is cut from or put into the
    // media on the right.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Starts with the forms stacked; arrangeColumns() picks the direction as soon as the widget
    // gets a size.
    m_columns = new QBoxLayout(QBoxLayout::TopToBottom);
    m_columns->setSpacing(18);
    outer->addLayout(m_columns);
    const auto makeForm = [] {
        auto *form = new QFormLayout;
        form->setContentsMargins(0, 0, 0, 0);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return form;
    };
    m_sourceForm = makeForm();
    m_mediaForm = makeForm();
    m_columns->addLayout(m_sourceForm, 3);
    m_columns->addLayout(m_mediaForm, 2);
    // The rows below go into the source form until this pointer is moved to the media form at the
    // SponsorBlock part.
    QFormLayout *form = m_sourceForm;

    // Cookies: the browsers found here, or a file.
    m_cookies = described(new QComboBox(this), tr("Cookies"),
                          tr("Cookies let the engine download what needs a signed-in browser "
                             "(sign-in, members-only, age and bot checks)"));
    m_cookies->setObjectName(QStringLiteral("cookies_box"));
    //: No cookies for the download.
    m_cookies->addItem(tr("None"), QString());
    // The browser's own name is the item's data and is what ends up in the options; the title is
    // only shown.
    for (const QString &browser : installed_cookie_browsers(m_home))
        m_cookies->addItem(tr("From %1").arg(cookie_browser_title(browser)), browser);
    // This entry has to stay the last one, because set_options() inserts a browser that is not
    // listed just before the end.
    m_cookies->addItem(tr("From a cookies.txt file"), kCookiesFile);
    m_cookiesFile = described(new QLineEdit(this), tr("Cookies file"),
                              tr("A cookies.txt file in the Netscape format, exported from a "
                                 "browser; it is read by the engine, never copied"));
    m_cookiesFile->setObjectName(QStringLiteral("cookies_file_edit"));
    //: Chooses a cookies file.
    m_cookiesBrowse = described(new QPushButton(tr("Browse..."), this), tr("Choose a cookies file"),
                                tr("Choose the cookies.txt file"));
    connect(m_cookiesBrowse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, tr("Choose a Cookies File"), m_home,
                                                          tr("Cookies (*.txt);;All (*)"));
        // The path is empty when the file dialog is cancelled, and the path already entered is
        // then kept.
        if (!file.isEmpty())
            m_cookiesFile->setText(file);
    });
    m_testCookies = described(new QPushButton(tr("Test cookies"), this), tr("Test cookies"),
                              tr("Ask the engine for the video in the URL field with these "
                                 "cookies and tell whether it worked"));
    m_testCookies->setObjectName(QStringLiteral("test_cookies_button"));
    // Hidden until set_cookie_test_offered(true) is called; refresh() controls the visibility from
    // then on.
    m_testCookies->hide();
    // The click is only passed on as a signal. Whoever runs the test reports back through
    // set_cookie_test_running() and show_cookie_test().
    connect(m_testCookies, &QPushButton::clicked, this,
            &DownloadOptionsWidget::test_cookies_requested);
    auto *cookiesRow = new QHBoxLayout;
    cookiesRow->addWidget(m_cookies, 1);
    cookiesRow->addWidget(m_testCookies);
    form->addRow(tr("Cookies:"), cookiesRow);
    // Kept as a member because refresh() shows and hides the whole row by its layout.
    m_cookiesFileRow = new QHBoxLayout;
    m_cookiesFileRow->addWidget(m_cookiesFile, 1);
    m_cookiesFileRow->addWidget(m_cookiesBrowse);
    form->addRow(QString(), m_cookiesFileRow);
    m_cookieResult = new QLabel(this);
    m_cookieResult->setObjectName(QStringLiteral("cookie_test_result"));
    // Plain text, so that markup in a test result is shown as it is and not interpreted.
    m_cookieResult->setTextFormat(Qt::PlainText);
    m_cookieResult->setWordWrap(true);
    form->addRow(m_cookieResult);
    // A row can only be hidden once it is in the form, so this has to follow addRow().
    form->setRowVisible(m_cookieResult, false);

    // Subtitles.
    m_subtitles = described(new QLineEdit(this), tr("Subtitle languages"),
                            tr("The languages of the subtitles to download, separated by commas "
                               "(for example: en, de); empty for none"));
    m_subtitles->setObjectName(QStringLiteral("subtitle_languages_edit"));
    m_captions =
            described(new QCheckBox(tr("Automatic captions"), this), tr("Automatic captions too"),
                      tr("Also the captions the site makes automatically"));
    //: Puts the subtitles into the downloaded file.
    m_embedSubtitles = described(new QCheckBox(tr("Embed"), this), tr("Embed subtitles"),
                                 tr("Put the subtitles into the file (MP4, MKV, WEBM) instead of "
                                    "beside it"));
    m_srt = described(new QCheckBox(tr("As SRT"), this), tr("Subtitles as SRT"),
                      tr("Convert the subtitles to SRT"));
    form->addRow(tr("Subtitles:"), m_subtitles);
    auto *subtitleRow = new QHBoxLayout;
    subtitleRow->addWidget(m_captions);
    subtitleRow->addWidget(m_embedSubtitles);
    subtitleRow->addWidget(m_srt);
    subtitleRow->addStretch(1);
    form->addRow(QString(), subtitleRow);
    m_offeredLanguages = new QLabel(this);
    m_offeredLanguages->setObjectName(QStringLiteral("offered_subtitle_languages"));
    m_offeredLanguages->setTextFormat(Qt::PlainText);
    m_offeredLanguages->setWordWrap(true);
    form->addRow(QString(), m_offeredLanguages);
    form->setRowVisible(m_offeredLanguages, false);

    // The file's name.
    m_fileName = described(new QComboBox(this), tr("File name"),
                           tr("How the downloaded file is named; it always stays in the "
                              "download folder"));
    m_fileName->setObjectName(QStringLiteral("file_name_box"));
    //: A way to name the downloaded file: by the video's title alone.
    m_fileName->addItem(tr("Title"), QString());
    // The data strings are the preset names stored in the options. The first entry carries an
    // empty one, so an empty preset means the title alone, and "custom" is the one that the rest
    // of this class compares with to bring in the template.
    m_fileName->addItem(tr("Title [id]"), QStringLiteral("title_id"));
    m_fileName->addItem(tr("Uploader - Title"), QStringLiteral("uploader_title"));
    m_fileName->addItem(tr("Upload date - Title"), QStringLiteral("date_title"));
    m_fileName->addItem(tr("Custom template"), QStringLiteral("custom"));
    m_template = described(new QLineEdit(this), tr("File name template"),
                           tr("The engine's template, for example %(title)s [%(id)s]"));
    m_template->setObjectName(QStringLiteral("file_name_template_edit"));
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("file_name_preview"));
    // Titles come from the video's page and may hold characters that look like markup, so the
    // preview is plain text.
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setWordWrap(true);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(m_fileName);
    nameRow->addWidget(m_template, 1);
    form->addRow(tr("File name:"), nameRow);
    form->addRow(QString(), m_preview);

    // A section and a rate.
    m_sectionStart = described(new QLineEdit(this), tr("Section start"),
                               tr("Download from this time on (for example 1:30); empty for the "
                                  "start"));
    m_sectionStart->setObjectName(QStringLiteral("section_start_edit"));
    m_sectionEnd = described(new QLineEdit(this), tr("Section end"),
                             tr("Download up to this time (for example 2:45); empty for the end"));
    m_sectionEnd->setObjectName(QStringLiteral("section_end_edit"));
    auto *sectionRow = new QHBoxLayout;
    sectionRow->addWidget(m_sectionStart, 1);
    //: Between the start and the end of a section: "1:30 to 2:45".
    auto *to = new QLabel(tr("to"), this);
    to->setBuddy(m_sectionEnd);
    sectionRow->addWidget(to);
    sectionRow->addWidget(m_sectionEnd, 1);
    form->addRow(tr("Section:"), sectionRow);
    m_rate = described(new QLineEdit(this), tr("Rate limit"),
                       tr("The most bytes a second the download may take (for example 500K or "
                          "2M); empty for no limit"));
    m_rate->setObjectName(QStringLiteral("rate_limit_edit"));
    form->addRow(tr("Rate limit:"), m_rate);

    // SponsorBlock.
    form = m_mediaForm;
    m_sponsorblock = described(new QComboBox(this), tr("SponsorBlock"),
                               tr("Segments the SponsorBlock community marked: removed from the "
                                  "file, or marked as chapters"));
    m_sponsorblock->setObjectName(QStringLiteral("sponsorblock_box"));
    //: SponsorBlock not used.
    m_sponsorblock->addItem(tr("Off"), QStringLiteral("off"));
    // set_options() selects these entries by position, with 0 for off, 1 for remove and 2 for
    // mark, so a change of order here has to be made there too.
    m_sponsorblock->addItem(tr("Remove segments"), QStringLiteral("remove"));
    m_sponsorblock->addItem(tr("Mark as chapters"), QStringLiteral("mark"));
    form->addRow(tr("SponsorBlock:"), m_sponsorblock);
    auto *categories = new QGridLayout;
    categories->setContentsMargins(0, 0, 0, 0);
    int at = 0;
    for (const Category &category : kCategories) {
        const QString title = tr(category.title);
        auto *box = described(new QCheckBox(title, this), tr("SponsorBlock category %1").arg(title),
                              tr("Segments of the kind \"%1\"").arg(title));
        box->setObjectName(QStringLiteral("sponsorblock_") + QLatin1String(category.name));
        // The key is kept on the box itself, as its text is translated and cannot be mapped back.
        // shownOptions(), set_options() and category_box() all read this property.
        box->setProperty("category", QLatin1String(category.name));
        // Fills two columns row by row: the box at index 5 goes to row 2, column 1, and the eight
        // categories take four rows.
        categories->addWidget(box, at / 2, at % 2);
        m_categories << box;
        ++at;
    }
    form->addRow(QString(), categories);

    // Embedding.
    m_thumbnail = described(new QCheckBox(tr("Thumbnail"), this), tr("Embed the thumbnail"),
                            tr("Put the thumbnail into the file (cover art for audio formats "
                               "that take one)"));
    m_metadata = described(new QCheckBox(tr("Metadata"), this), tr("Embed the metadata"),
                           tr("Put the title, uploader, date and description into the file"));
    m_chapters = described(new QCheckBox(tr("Chapters"), this), tr("Embed the chapters"),
                           tr("Put the video's chapters into the file"));
    auto *embedRow = new QHBoxLayout;
    embedRow->addWidget(m_thumbnail);
    embedRow->addWidget(m_metadata);
    embedRow->addWidget(m_chapters);
    embedRow->addStretch(1);
    form->addRow(tr("Embed:"), embedRow);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("download_options_problem"));
    m_problem->setTextFormat(Qt::PlainText);
    m_problem->setWordWrap(true);
    // Placed below both forms rather than in one of them, so the message has the full width in
    // either arrangement.
    outer->addWidget(m_problem);
    outer->addStretch(1);

    // The signals are connected last on purpose. Adding the first item to an empty combo box
    // already changes its current index, and refresh() would then use widgets that did not exist
    // yet.
    for (QComboBox *box : {m_cookies, m_sponsorblock, m_fileName})
        connect(box, &QComboBox::currentIndexChanged, this, &DownloadOptionsWidget::onEdited);
    // textChanged also fires when the text is set by code, unlike textEdited. The Browse button
    // relies on that, and it is why set_options() has to raise m_showing.
    for (QLineEdit *edit :
         {m_cookiesFile, m_subtitles, m_template, m_sectionStart, m_sectionEnd, m_rate})
        connect(edit, &QLineEdit::textChanged, this, &DownloadOptionsWidget::onEdited);
    QList<QCheckBox *> boxes{m_captions,  m_embedSubtitles, m_srt,
                             m_thumbnail, m_metadata,       m_chapters};
    boxes << m_categories;
    for (QCheckBox *box : std::as_const(boxes))
        connect(box, &QCheckBox::toggled, this, &DownloadOptionsWidget::onEdited);
    // A new cookies choice has not been tested yet.
    connect(m_cookies, &QComboBox::currentIndexChanged, this, [this] { show_cookie_test({}); });
    // This also applies to changes made by set_options(), so a result never stays beside cookies
    // it was not obtained with.
    connect(m_cookiesFile, &QLineEdit::textChanged, this, [this] { show_cookie_test({}); });
}

void DownloadOptionsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeColumns();
}

void DownloadOptionsWidget::arrangeColumns()
{
    // Side by side once both forms fit in their width; the margin keeps a width near the
    // threshold from switching back and forth as a scroll bar comes and goes.
    const int needed = m_sourceForm->minimumSize().width() + m_mediaForm->minimumSize().width() +
                       m_columns->spacing();
    // With forms of 400 and 300 px and a spacing of 18, the columns need 718. Stacked forms wait
    // for 742 before they move side by side, and then stay so down to 718; at 730 the present
    // arrangement is kept.
    const int threshold = side_by_side() ? needed : needed + 24;
    const QBoxLayout::Direction wanted =
            width() >= threshold ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Leaving early when nothing changes matters, as a new direction can lead to another resize
    // and so back to this method.
    if (m_columns->direction() == wanted)
        return;
    m_columns->setDirection(wanted);
    // A scroll area sizes its content by the minimum it had when it last looked: it is told to
    // look again, or the other arrangement's height stays.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        // Only the nearest enclosing scroll area is told. The event is posted rather than sent, so
        // it is handled after the current resize has finished, and the event queue takes ownership
        // of it.
        if (auto *area = qobject_cast<QScrollArea *>(up)) {
            QCoreApplication::postEvent(area, new QEvent(QEvent::LayoutRequest));
            break;
        }
    }
}

bool DownloadOptionsWidget::side_by_side() const
{
    // The layout's direction is the only record of the arrangement, so there is no separate flag
    // to keep in step with it.
    return m_columns->direction() == QBoxLayout::LeftToRight;
}

void DownloadOptionsWidget::set_cookie_test_offered(bool offered)
{
    // Like the running state below, this is only stored here; refresh() works out from both what
    // the button looks like.
    m_cookieTestOffered = offered;
    refresh();
}

void DownloadOptionsWidget::set_cookie_test_running(bool running)
{
    m_cookieTestRunning = running;
    refresh();
}

// An empty result hides the row, which is how a change of the cookies choice clears an old answer.
void DownloadOptionsWidget::show_cookie_test(const QString &result)
{
    m_cookieResult->setText(result);
    m_sourceForm->setRowVisible(m_cookieResult, !result.isEmpty());
}

// Compares with the untranslated key, such as "intro", and returns null when no box has it.
QCheckBox *DownloadOptionsWidget::category_box(const QString &category) const
{
    for (QCheckBox *box : m_categories) {
        if (box->property("category").toString() == category)
            return box;
    }
    return nullptr;
}

// Reads the controls without judging them; text is trimmed, but it may still be unusable. Both
// problem() and options() start from here, so a new control has to be read here to take effect.
DownloadOptions DownloadOptionsWidget::shownOptions() const
{
    DownloadOptions options;
    // Three cases: the file entry brings its path along, other data that is not empty is a
    // browser's name, and empty data leaves the cookies fields at their defaults.
    const QString cookies = m_cookies->currentData().toString();
    if (cookies == kCookiesFile) {
        options.cookies = DownloadOptions::Cookies::File;
        options.cookies_file = m_cookiesFile->text().trimmed();
    } else if (!cookies.isEmpty()) {
        options.cookies = DownloadOptions::Cookies::Browser;
        options.cookies_browser = cookies;
    }
    // Splitting skips empty parts but not blank ones, so each part is trimmed and tested again.
    // The text "en, de,, en" gives en and de: the empty part and the repeated en are dropped, and
    // the order typed is kept.
    for (const QString &language : m_subtitles->text().split(u',', Qt::SkipEmptyParts)) {
        if (!language.trimmed().isEmpty() &&
            !options.subtitle_languages.contains(language.trimmed()))
            options.subtitle_languages << language.trimmed();
    }
    options.automatic_captions = m_captions->isChecked();
    options.embed_subtitles = m_embedSubtitles->isChecked();
    options.subtitles_as_srt = m_srt->isChecked();
    const QString sponsorblock = m_sponsorblock->currentData().toString();
    options.sponsorblock = sponsorblock == u"remove" ? DownloadOptions::SponsorBlock::Remove
                           : sponsorblock == u"mark" ? DownloadOptions::SponsorBlock::Mark
                                                     : DownloadOptions::SponsorBlock::Off;
    // The categories come out in the order of kCategories. Ticked boxes are collected even while
    // SponsorBlock is off, and options() clears them later.
    for (QCheckBox *box : m_categories) {
        if (box->isChecked())
            options.sponsorblock_categories << box->property("category").toString();
    }
    options.embed_thumbnail = m_thumbnail->isChecked();
    options.embed_metadata = m_metadata->isChecked();
    options.embed_chapters = m_chapters->isChecked();
    options.file_name_preset = m_fileName->currentData().toString();
    // The template field keeps its text while another preset is chosen, so it is read only when it
    // applies.
    if (options.file_name_preset == u"custom")
        options.file_name_template = m_template->text().trimmed();
    options.section_start = m_sectionStart->text().trimmed();
    options.section_end = m_sectionEnd->text().trimmed();
    options.rate_limit = m_rate->text().trimmed();
    return options;
}

// Returns the message for the first problem found, in the order of the checks below, or an empty
// string when there is none.
QString DownloadOptionsWidget::problem() const
{
    // The raw options are checked here and not those from options(), which has already dropped the
    // parts that this method should report.
    const DownloadOptions shown = shownOptions();
    if (shown.cookies == DownloadOptions::Cookies::File && shown.cookies_file.isEmpty())
        return tr("Choose the cookies file, or no cookies.");
    // The languages are checked by a trip through JSON: if the list comes back different,
    // something in it was not accepted. The message quotes the text as typed, so that the user can
    // find the mistake.
    if (const QString languages = m_subtitles->text();
        DownloadOptions::from_json(shown.to_json()).subtitle_languages != shown.subtitle_languages)
        return tr("The subtitle languages must be codes such as en, de or pt-BR: %1")
                .arg(languages.trimmed());
    if (shown.sponsorblock != DownloadOptions::SponsorBlock::Off &&
        shown.sponsorblock_categories.isEmpty())
        return tr("Choose at least one SponsorBlock category.");
    if (shown.file_name_preset == u"custom") {
        if (const QString why = file_name_template_problem(shown.file_name_template);
            !why.isEmpty())
            return why;
    }
    // Stays empty until a video with a known duration is set, so that a missing or null value is
    // not taken for a length of 0 seconds.
    std::optional<double> duration;
    if (const QVariant known = m_info.value(QStringLiteral("duration"));
        known.isValid() && !known.isNull())
        duration = known.toDouble();
    if (const QString why = section_problem(shown.section_start, shown.section_end, duration);
        !why.isEmpty())
        return why;
    // An empty field means no limit and is not parsed.
    if (!shown.rate_limit.isEmpty() && !parse_rate_limit(shown.rate_limit))
        return tr("The rate limit must be a number of bytes a second, such as 500K or 2M.");
    return {};
}

// The result can be used even while problem() reports something, so a caller that wants to stop on
// bad input has to ask problem() itself.
DownloadOptions DownloadOptionsWidget::options() const
{
    // What cannot be used is left out, each part on its own.
    DownloadOptions options = DownloadOptions::from_json(shownOptions().to_json());
    // These two steps keep the mode and the categories consistent. Remove with no box ticked
    // becomes Off, and Off with Intro ticked loses its list, so categories are present exactly
    // when the mode is not Off.
    if (options.sponsorblock_categories.isEmpty())
        options.sponsorblock = DownloadOptions::SponsorBlock::Off;
    if (options.sponsorblock == DownloadOptions::SponsorBlock::Off)
        options.sponsorblock_categories.clear();
    if (options.file_name_preset == u"custom" &&
        !file_name_template_problem(options.file_name_template).isEmpty()) {
        // An unusable template falls back to the empty preset, which names the file by its title.
        options.file_name_preset.clear();
        options.file_name_template.clear();
    }
    if (options.file_name_preset != u"custom")
        options.file_name_template.clear();
    return options;
}

// Fills every control from the options. While m_showing is set, the changes still run through
// onEdited() and refresh() but are not announced, so the caller gets no options_changed for values
// it passed in itself.
void DownloadOptionsWidget::set_options(const DownloadOptions &options)
{
    m_showing = true;
    QString cookies;
    if (options.cookies == DownloadOptions::Cookies::File)
        cookies = kCookiesFile;
    else if (options.cookies == DownloadOptions::Cookies::Browser)
        cookies = options.cookies_browser;
    int index = m_cookies->findData(cookies);
    // With the entries None, one browser and the file, the count is 3, so the new browser goes in
    // at index 2 and the file entry moves to 3. The added entry stays in the list for as long as
    // the widget lives.
    if (index < 0 && !cookies.isEmpty()) {
        // A browser chosen before whose profile is not found now stays offered.
        m_cookies->insertItem(m_cookies->count() - 1,
                              tr("From %1").arg(cookie_browser_title(cookies)), cookies);
        index = m_cookies->findData(cookies);
    }
    m_cookies->setCurrentIndex(std::max(index, 0));
    m_cookiesFile->setText(options.cookies_file);
    m_subtitles->setText(options.subtitle_languages.join(QStringLiteral(", ")));
    m_captions->setChecked(options.automatic_captions);
    m_embedSubtitles->setChecked(options.embed_subtitles);
    m_srt->setChecked(options.subtitles_as_srt);
    // The numbers are the positions of the entries as buildUi() adds them.
    m_sponsorblock->setCurrentIndex(
            options.sponsorblock == DownloadOptions::SponsorBlock::Remove ? 1
            : options.sponsorblock == DownloadOptions::SponsorBlock::Mark ? 2
                                                                          : 0);
    // Boxes that are not in the list are unticked. Options taken from options() while SponsorBlock
    // was off have no categories, so setting them again clears the ticks.
    for (QCheckBox *box : std::as_const(m_categories))
        box->setChecked(
                options.sponsorblock_categories.contains(box->property("category").toString()));
    m_thumbnail->setChecked(options.embed_thumbnail);
    m_metadata->setChecked(options.embed_metadata);
    m_chapters->setChecked(options.embed_chapters);
    // findData() gives -1 for a preset that is not in the list, and the first entry, the title
    // alone, is then chosen.
    m_fileName->setCurrentIndex(std::max(m_fileName->findData(options.file_name_preset), 0));
    m_template->setText(options.file_name_template);
    m_sectionStart->setText(options.section_start);
    m_sectionEnd->setText(options.section_end);
    m_rate->setText(options.rate_limit);
    // This has to be reached on every path through the method, or later edits by the user would go
    // unannounced.
    m_showing = false;
    refresh();
}

// Replaces all that was known about the previous video; an empty map brings back the example name.
// No options_changed is emitted, although a new duration can change what problem() says about the
// section.
void DownloadOptionsWidget::set_video_info(const QVariantMap &info)
{
    m_info = info;
    showOfferedLanguages();
    refresh();
}

// Common slot of all the option controls. The dependent widgets are brought up to date before the
// signal goes out, so its receivers find the form in its new state.
void DownloadOptionsWidget::onEdited()
{
    refresh();
    if (!m_showing)
        emit options_changed();
}

// Works out from the current choices what is visible, enabled and shown in the labels. It changes
// no option's value, so it cannot trigger onEdited() again and may be called at any time after
// buildUi().
void DownloadOptionsWidget::refresh()
{
    const bool file = m_cookies->currentData().toString() == kCookiesFile;
    // Hidden rows take no room: a form keeps the spacing of a row whose widgets are hidden.
    m_sourceForm->setRowVisible(m_cookiesFileRow, file);
    m_testCookies->setVisible(m_cookieTestOffered);
    // A test needs cookies to test, and the None entry has empty data; a test under way also
    // blocks a second one.
    m_testCookies->setEnabled(!m_cookieTestRunning &&
                              !m_cookies->currentData().toString().isEmpty());
    const bool sponsor = m_sponsorblock->currentData().toString() != u"off";
    // Disabled boxes keep their ticks, so switching SponsorBlock off and on again brings back the
    // same selection.
    for (QCheckBox *box : std::as_const(m_categories))
        box->setEnabled(sponsor);
    const bool custom = m_fileName->currentData().toString() == u"custom";
    m_template->setVisible(custom);

    // The preview uses the filtered options, so with an unusable template it shows the title-based
    // name that would really apply, while the problem label says why.
    const DownloadOptions options = this->options();
    QVariantMap sample = m_info;
    if (sample.isEmpty())
        //: The file name preview's example, before a video is validated.
        sample = {{QStringLiteral("title"), tr("Video title")},
                  {QStringLiteral("id"), QStringLiteral("abc123")},
                  {QStringLiteral("uploader"), tr("Uploader")},
                  {QStringLiteral("upload_date"), QStringLiteral("20240131")}};
    // Sanitizing the stem here shows the name with the characters a file name can have, not the
    // raw title.
    const QString name = FileUtils::sanitize_filename(download_file_stem(options, sample));
    m_preview->setText(tr("File name: %1").arg(name));
    m_problem->setText(problem());
    m_problem->setVisible(!m_problem->text().isEmpty());
}

void DownloadOptionsWidget::showOfferedLanguages()
{
    // What the validated video offers, subtitles and automatic captions apart; a long list is cut
    // on the label and whole in its tool tip.
    QStringList shown;
    QStringList whole;
    const auto offer = [&](const QString &key, const QString &kind) {
        const QStringList languages = m_info.value(key).toStringList();
        if (languages.isEmpty())
            return;
        constexpr int kShown = 12;
        // Up to 12 languages are shown in full. With 15, the label lists the first 12 followed by
        // "and 3 more", while the tool tip has all 15.
        QString text = languages.mid(0, kShown).join(QStringLiteral(", "));
        if (languages.size() > kShown)
            //: %1 is a cut list of languages; %n counts those left out.
            text = tr("%1 and %n more", nullptr, int(languages.size() - kShown)).arg(text);
        // Both lists get their entry together, so a line of the label and the same line of the
        // tool tip are about the same kind.
        shown << kind.arg(text);
        whole << kind.arg(languages.join(QStringLiteral(", ")));
    };
    offer(QStringLiteral("subtitle_languages"), tr("Subtitles offered: %1"));
    offer(QStringLiteral("caption_languages"), tr("Automatic captions offered: %1"));
    // Each kind that has languages takes a line of its own. When neither has, both texts are empty
    // and the row is hidden, so that it leaves no gap in the form.
    m_offeredLanguages->setText(shown.join(u'\n'));
    m_offeredLanguages->setToolTip(whole.join(u'\n'));
    m_sourceForm->setRowVisible(m_offeredLanguages, !shown.isEmpty());
}
