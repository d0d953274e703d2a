#pragma once

#include "gui/feature_module.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;

// The Add URL page: the URL field and the output folder used by drops, the clipboard and the
// queue.
class AddUrlPage final : public FeatureModule
{
public:
    using FeatureModule::FeatureModule;

    void create_add_url_page();
    void update_add_url_responsive_layout();
    static bool _is_video_url(const QString &url);

    QPointer<QLineEdit> url_input;
    QPointer<QLineEdit> output_path_edit;
    QPointer<QCheckBox> convert_to_mp3_check;
    QPointer<QCheckBox> main_clipboard_toggle;
    QPointer<QLabel> preview_thumbnail;

private:
    void browseOutputFolder();
};
