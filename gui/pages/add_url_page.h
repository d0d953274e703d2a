#pragma once

#include "gui/feature_module.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The Add URL page: the URL field, the output folder and the download choices. The output
// folder and the clipboard switch are settings; the page shows them and writes changes there.
class AddUrlPage final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_add_url_page();
    void update_add_url_responsive_layout();
    static bool _is_video_url(const QString &url);

    // The URL field.
    void set_url(const QString &url);
    QString url() const;
    // The folder new downloads go to (the setting this page edits).
    QString output_folder() const;
    bool convert_to_mp3() const;

    // The download settings card.
    void on_format_changed();
    void on_browse_output_folder();
    void on_open_output_folder();
    // The format word ("MP4", "MP3", ...) and the quality text chosen for new downloads.
    QString selected_format() const;
    QString selected_quality() const;
    // The folder field, or the user's "Downloads" folder when the field is empty.
    QString download_folder() const;

private:
    QWidget *createSettingsCard(QWidget *page);
    // Brings the page's controls in step with a changed setting.
    void onSettingChanged(const QString &key);
    void refreshThemeStyle();

    QPointer<QLineEdit> m_urlInput;
    QPointer<QLineEdit> m_outputPathEdit;
    QPointer<QCheckBox> m_convertToMp3Check;
    QPointer<QComboBox> m_formatCombo;
    QPointer<QComboBox> m_qualityCombo;
    QPointer<QCheckBox> m_clipboardToggle;
    QPointer<QPushButton> m_themeButton;
};
