#pragma once

#include "core/window_layout.h"
#include "gui/feature_module.h"

#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <optional>

class QBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The sidebar with the logo and one button per page, and page switching.
class AppNavigation final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_enhanced_sidebar(QBoxLayout *parent_layout);
    void show_page(const QString &page_id);
    void update_nav_button_states(const QString &active_page);
    QWidget *get_page_widget(const QString &page_id) const;
    void update_window_title(const QString &page_id);
    void _update_sidebar_logo_size();
    SidebarValues _get_sidebar_responsive_values() const;
    QString _build_sidebar_button_style(bool is_active) const;
    // The resize handler keeps the sidebar at its share of the window width.
    void set_sidebar_width(int width);
    // Tightens the sidebar's gaps so that everything fits its height.
    void apply_sidebar_gaps();

    // An icon file looked up as given (relative to the working folder), then relative to the
    // application's folder; empty when neither exists.
    static QString find_icon_file(const QString &relative_path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMap<QString, QPointer<QPushButton>> nav_buttons;
    QPointer<QWidget> sidebar_container;
    QPointer<QFrame> sidebar_logo_container;
    QPointer<QLabel> sidebar_logo_label;
    std::optional<QPixmap> sidebar_logo_pixmap;
    QSize sidebar_logo_room;
    QPointer<QVBoxLayout> sidebar_column;
    QPointer<QVBoxLayout> sidebar_header_layout;
    QPointer<QVBoxLayout> sidebar_settings_layout;
    QList<QSpacerItem *> sidebar_button_gaps; // owned by sidebar_column
    int sidebar_gap{20};
};
