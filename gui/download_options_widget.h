#pragma once

#include "core/downloader/download_options.h"

#include <QVariantMap>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The download options as controls: cookies (none, a browser whose profile exists here, or a
// cookies.txt file), subtitles, SponsorBlock, embedding, the file's name with a preview, a
// section and a rate limit. Used under the Add URL page's "More options" for the items added
// next, and on the settings page for the defaults. Every control has an accessible name and a
// tool tip; a choice that cannot be used is said in plain words below the controls and left out
// of options() until it is mended.
class DownloadOptionsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadOptionsWidget)

public:
    // home: where the browsers' profile folders are looked for.
    explicit DownloadOptionsWidget(const QString &home, QWidget *parent = nullptr);

    DownloadOptions options() const;
    // Shows options without reporting options_changed.
    void set_options(const DownloadOptions &options);
    // What a validation learnt of the video: the file name's preview and the section's check
    // against the duration follow it.
    void set_video_info(const QVariantMap &info);
    // Why the current choices cannot all be used; empty when they can.
    QString problem() const;
    // "Test cookies" beside the cookies choice (where a URL to test them with is at hand); it
    // asks for the test through test_cookies_requested.
    void set_cookie_test_offered(bool offered);
    // While a test runs, "Test cookies" waits for its answer.
    void set_cookie_test_running(bool running);
    // What a cookie test found, below the cookies choice; empty hides it. A new cookies choice
    // clears it.
    void show_cookie_test(const QString &result);
    // The two forms side by side (a wide place) rather than one above the other.
    bool side_by_side() const;

    // The controls, for keyboard and test access.
    QComboBox *cookies_box() const { return m_cookies; }
    QPushButton *test_cookies_button() const { return m_testCookies; }
    QLabel *cookie_test_label() const { return m_cookieResult; }
    QLabel *offered_languages_label() const { return m_offeredLanguages; }
    QLineEdit *cookies_file_edit() const { return m_cookiesFile; }
    QLineEdit *subtitle_edit() const { return m_subtitles; }
    QCheckBox *captions_box() const { return m_captions; }
    QCheckBox *embed_subtitles_box() const { return m_embedSubtitles; }
    QCheckBox *srt_box() const { return m_srt; }
    QComboBox *sponsorblock_box() const { return m_sponsorblock; }
    QCheckBox *category_box(const QString &category) const;
    QCheckBox *thumbnail_box() const { return m_thumbnail; }
    QCheckBox *metadata_box() const { return m_metadata; }
    QCheckBox *chapters_box() const { return m_chapters; }
    QComboBox *file_name_box() const { return m_fileName; }
    QLineEdit *template_edit() const { return m_template; }
    QLabel *file_name_preview() const { return m_preview; }
    QLineEdit *section_start_edit() const { return m_sectionStart; }
    QLineEdit *section_end_edit() const { return m_sectionEnd; }
    QLineEdit *rate_edit() const { return m_rate; }
    QLabel *problem_label() const { return m_problem; }

signals:
    void options_changed();
    void test_cookies_requested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    // The controls as options, whether usable or not.
    DownloadOptions shownOptions() const;
    void onEdited();
    void refresh();
    void arrangeColumns();
    void showOfferedLanguages();

    const QString m_home;
    QVariantMap m_info;
    bool m_showing{false};
    bool m_cookieTestOffered{false};
    bool m_cookieTestRunning{false};

    QBoxLayout *m_columns{nullptr};
    QFormLayout *m_sourceForm{nullptr};
    QFormLayout *m_mediaForm{nullptr};

    QComboBox *m_cookies{nullptr};
    QLineEdit *m_cookiesFile{nullptr};
    QPushButton *m_cookiesBrowse{nullptr};
    QHBoxLayout *m_cookiesFileRow{nullptr};
    QPushButton *m_testCookies{nullptr};
    QLabel *m_cookieResult{nullptr};
    QLabel *m_offeredLanguages{nullptr};
    QLineEdit *m_subtitles{nullptr};
    QCheckBox *m_captions{nullptr};
    QCheckBox *m_embedSubtitles{nullptr};
    QCheckBox *m_srt{nullptr};
    QComboBox *m_sponsorblock{nullptr};
    QList<QCheckBox *> m_categories;
    QCheckBox *m_thumbnail{nullptr};
    QCheckBox *m_metadata{nullptr};
    QCheckBox *m_chapters{nullptr};
    QComboBox *m_fileName{nullptr};
    QLineEdit *m_template{nullptr};
    QLabel *m_preview{nullptr};
    QLineEdit *m_sectionStart{nullptr};
    QLineEdit *m_sectionEnd{nullptr};
    QLineEdit *m_rate{nullptr};
    QLabel *m_problem{nullptr};
};
