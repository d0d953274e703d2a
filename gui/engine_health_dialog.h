#pragma once

#include "core/update/engine_updater.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class QWidget;

// Sizes of the Engine Health dialog, from the base font size f (the application's point size,
// else the configured size, clamped to 10..22) and g = (f - 11) / 11 in 0..1.
struct EngineHealthMetrics
{
    int f{11};
    double g{0.0};
    bool large_font{false}; // f >= 20
    int heading_pt{15};
    int secondary_pt{11};
    int card_title_pt{11};
    int body_pt{11};
    int small_pt{10};
    int button_pt{11};
    int badge_px{44};
    int badge_glyph_px{13};
    QSize close_button{160, 40};
};
EngineHealthMetrics engine_health_metrics(double application_point_size, int configured_font_size);

// Where the dialog may go: the window's page area (empty when it has no size), the window and the
// screen's available area.
struct EngineHealthPlacement
{
    QRect page_area; // global coordinates
    QSize window_size;
    QSize screen_available;
};

struct EngineHealthSize
{
    QSize target;
    QSize maximum;
    bool centre_on_page{false};
};
EngineHealthSize engine_health_size(const EngineHealthMetrics &metrics,
                                    const EngineHealthPlacement &placement);

// The Engine Health dialog, built, sized and placed but not shown: heading, summary banner, the
// four engines as cards in two columns and a Close button. error is set when the check failed.
QDialog *create_engine_health_dialog(QWidget *parent, const QList<EngineItem> &items,
                                     bool all_installed, const QString &error, bool dark,
                                     const EngineHealthMetrics &metrics,
                                     const EngineHealthPlacement &placement);
