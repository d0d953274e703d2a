#pragma once

#include "core/downloader/download_options.h"
#include "core/playlist/playlist_listing.h"
#include "core/utils/video_info.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QHBoxLayout;
class QMessageBox;
class DownloadService;
class PlaylistDialog;
class DownloadOptionsWidget;
struct VideoInList;

// The Add URL page: the URL field with Quick Add, Validate, Cancel and Batch Download, the
// preview of a validated video, and the card of download settings that the next queue items
// take. The validations, the preview's information and the settings themselves belong to the
// window's DownloadService; the page commands it and shows what it reports.
class AddUrlPage final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit AddUrlPage(MainWindow &window);
    ~AddUrlPage() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void create_add_url_page();
    void update_add_url_responsive_layout();
    void update_add_url_theme();
    // The theme button shows the sun in the dark theme and the moon in the light one.
    void set_theme_button_glyph(bool dark);

    // The URL field.
    void set_url(const QString &url);
    QString url() const;
    // The folder new downloads go to (the setting this page edits).
    QString output_folder() const;
    // The card's "Convert to MP3" choice.
    bool convert_to_mp3() const;

    // The buttons.
    void on_validate_url();
    void on_cancel_validation();
    void on_quick_add();
    void on_add_to_queue();
    // Enter in the URL field: adds a URL whose preview is shown, else validates it; says so in
    // the status bar either way.
    void on_url_entered();
    // Ctrl+V outside a text field: the clipboard's text goes into the URL field, which takes the
    // focus.
    void paste_into_url_field();
    void focus_url_field();
    void on_clear_preview();
    void on_batch_download();
    // Queues a list the user pasted (the batch dialog's result) without validation; the starts
    // are staggered. Reports what was added and skipped.
    void _add_batch_urls(const QStringList &urls);

    // A list's entries to pick from: listed afresh, or those a validation already named.
    void open_playlist_dialog(const QString &url, const PlaylistSummary &summary = {},
                              const QList<PlaylistEntry> &listed = {});
    // The "More options" of the settings card: the download options of the items added next.
    DownloadOptionsWidget *more_options() const;
    // "Test cookies": the information fetch of the URL in the field with the chosen cookies.
    void test_cookies();
    // The open list dialog, if any.
    PlaylistDialog *playlist_dialog() const;
    // The question for a typed URL that shows a video as part of a list: this video (the
    // default) or the whole list.
    QMessageBox *video_or_list_question() const;

    // Validation of one typed URL, by the window's downloads service.
    void _queue_validation(const QString &url);
    // The service's answers about a typed URL (or, for an error, one of a list).
    void _on_parallel_validation_complete(const VideoInfo &video_info, const QString &url);
    void _on_parallel_validation_error(const QString &error, const QString &url, bool batch);
    void on_video_info_fetched(const VideoInfo &video_info);
    void _reset_validation_ui();

    // The preview.
    bool preview_visible() const;
    QString preview_title() const;
    QString preview_details() const;
    void set_preview_thumbnail(const QImage &image);
    bool has_preview_thumbnail() const { return !m_previewImage.isNull(); }

    // The download settings card.
    void on_format_changed();
    void on_browse_output_folder();
    void on_open_output_folder();
    // The stored default format and quality (default_format, default_quality) become the
    // choices again; a stored text that is not one of the choices gives the first entry.
    void apply_default_choices();
    // The format word ("MP4", "MP3", ...) and the quality text chosen for new downloads.
    QString selected_format() const;
    QString selected_quality() const;
    // The folder field, or the user's "Downloads" folder when the field is empty.
    QString download_folder() const;

private:
    DownloadService &service() const;
    QWidget *createUrlCard(QWidget *page);
    QWidget *createInfoCards(QWidget *page);
    QWidget *createPreviewCard(QWidget *page);
    QWidget *createSettingsCard(QWidget *page);
    void enterBusyState();
    void askVideoOrList(const QString &url, const VideoInList &both);
    void showPreviewThumbnail();
    // The card shows the service's choices for the next items; the user's changes go there.
    void showChoices();
    void storeChoices();
    // Brings the page's controls in step with a changed setting.
    void onSettingChanged(const QString &key);

    struct InfoCard
    {
        QPointer<QFrame> card;
        QPointer<QLabel> icon;
        QPointer<QLabel> title;
        QPointer<QLabel> subtitle;
    };

    // The picture the preview shows, kept to be scaled again when the preview's size changes.
    QImage m_previewImage;
    bool m_showingChoices{false}; // the card follows the service: nothing to store back

    QPointer<QLabel> m_pageTitle;
    QPointer<QLabel> m_heroTitle;
    QPointer<QLabel> m_heroSubtitle;
    QPointer<QLineEdit> m_urlInput;
    QPointer<QProgressBar> m_validateProgress;
    QPointer<QPushButton> m_quickAddButton;
    QPointer<QPushButton> m_validateButton;
    QPointer<QPushButton> m_cancelValidateButton;
    QPointer<QPushButton> m_batchButton;
    QPointer<QFrame> m_urlCard;
    QPointer<QCheckBox> m_clipboardToggle;
    QPointer<QPushButton> m_themeButton;
    QList<InfoCard> m_infoCards;
    QPointer<QHBoxLayout> m_lowerRow;
    QPointer<QFrame> m_previewCard;
    QPointer<QLabel> m_previewCardTitle;
    QPointer<QLabel> m_previewThumbnail;
    QPointer<QPushButton> m_addToQueueButton;
    QPointer<QPushButton> m_clearPreviewButton;
    QPointer<QLabel> m_previewTitleLabel;
    QPointer<QLabel> m_previewDetails;
    QPointer<QFrame> m_settingsCard;
    QPointer<QLabel> m_settingsCardTitle;
    QList<QPointer<QLabel>> m_settingsLabels; // Format, Quality, Output Folder
    QPointer<QLineEdit> m_outputPathEdit;
    QPointer<QPushButton> m_browseButton;
    QPointer<QPushButton> m_openButton;
    QPointer<QCheckBox> m_convertToMp3Check;
    QPointer<QComboBox> m_formatCombo;
    QPointer<QComboBox> m_qualityCombo;
    QPointer<PlaylistDialog> m_playlistDialog;
    QPointer<QPushButton> m_moreOptionsButton;
    QPointer<DownloadOptionsWidget> m_moreOptions;
    DownloadOptions m_testedCookies; // the cookies of the running or last cookie test
    QPointer<QScrollArea> m_moreOptionsArea;
    QPointer<QWidget> m_infoRow;
    QPointer<QMessageBox> m_videoOrList;
};
