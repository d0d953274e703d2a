#include "gui/status_bar.h"

#include "core/download_service.h"
#include "core/logging.h"
#include "core/theme_manager.h"
#include "core/window_layout.h"
#include "gui/main_window.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text,
                  const QString &tool_tip = {})
{
    auto *label = new QLabel(text, parent);
    // The object name is also what the QLabel#name selector in labelStyle() matches; without it
    // the label would get no style.
    label->setObjectName(QLatin1String(name));
    // Messages carry titles, paths and engine errors: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setToolTip(tool_tip);
    return label;
}

// Each further arg() fills the lowest marker left, so the calls must follow the order of the
// numbers. With 12, 700 and "4px 8px" the rule reads font-size: 12px; font-weight: 700; padding:
// 4px 8px.
QString labelStyle(const QString &name, const QString &colour, int font_px, int weight,
                   const QString &padding)
{
    return QStringLiteral("QLabel#%1 { color: %2; font-size: %3px; font-weight: %4; padding: %5; "
                          "background: transparent; border: none; }")
            .arg(name, colour)
            .arg(font_px)
            .arg(weight)
            .arg(padding);
}

} // namespace

void AppStatusBar::_create_status_bar()
{
    QStatusBar *bar = window().statusBar();
    bar->setObjectName(QStringLiteral("status_bar"));
    bar->setFixedHeight(32);
    bar->setSizeGripEnabled(false);

    status_message_label = makeLabel(bar, "status_message_label", tr(status_message::resting_text));
    status_message_label->setMinimumWidth(420);
    download_speed_label = makeLabel(bar, "download_speed_label", QStringLiteral("⚡ 0 B/s"),
                                     tr("Current download speed"));
    status_separator_1 = makeLabel(bar, "status_separator_1", QStringLiteral("•"));
    queue_status_label = makeLabel(bar, "queue_status_label", tr("📋 Queue: %n items", nullptr, 0),
                                   tr("Queue status"));
    status_separator_2 = makeLabel(bar, "status_separator_2", QStringLiteral("•"));
    active_downloads_label = makeLabel(bar, "active_downloads_label", tr("🔄 Active: %1").arg(0),
                                       tr("Active downloads"));

    bar->addWidget(status_message_label, 1);
    bar->addPermanentWidget(download_speed_label);
    bar->addPermanentWidget(status_separator_1);
    bar->addPermanentWidget(queue_status_label);
    bar->addPermanentWidget(status_separator_2);
    bar->addPermanentWidget(active_downloads_label);
    _reset_status_bar_style();
}

void AppStatusBar::styleMessageLabel(const QString &kind)
{
    if (!status_message_label)
        return;
    status_message_label->setStyleSheet(
            labelStyle(QStringLiteral("status_message_label"),
                       status_message::kind_colour(kind, window().current_theme()), 13, 800,
                       QStringLiteral("4px 10px")));
}

void AppStatusBar::show_message(const QString &message, const QString &msg_type,
                                std::optional<int> duration_ms)
{
    const QString kind = status_message::normalized_kind(msg_type);
    const int clearAfter = status_message::clear_delay_ms(kind, duration_ms);
    // Ties the timer below to this message. If message A takes token 1 and B takes token 2 before
    // A's time is up, A's timer finds 1 against 2 and leaves B showing.
    const quint64 token = ++_status_message_token;
    _status_message_is_temporary = true;
    _current_status_message_type = kind;
    if (status_message::is_logged(kind))
        qCInfo(lcStatusBar).noquote() << QStringLiteral("Status: ") + message;
    // Emitted before the label changes, and also when there is no label. A directly connected slot
    // that calls current_message() still gets the previous text, so it should use the arguments.
    emit message_shown(message, kind);
    // Without a label the message goes to standard output as one UTF-8 line, flushed at once, and
    // no clear timer is started.
    if (!status_message_label) {
        const QByteArray line = (QStringLiteral("Status: ") + message + u'\n').toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
        std::fflush(stdout);
        return;
    }
    status_message_label->setText(message);
    styleMessageLabel(kind);
    QTimer::singleShot(clearAfter, &window(), [this, token] { _clear_status_message(token); });
}

void AppStatusBar::_clear_status_message(std::optional<quint64> expected_token)
{
    if (expected_token && *expected_token != _status_message_token)
        return; // a newer message is showing
    _status_message_is_temporary = false;
    _current_status_message_type = QStringLiteral("info");
    if (status_message_label)
        status_message_label->setText(tr(status_message::resting_text));
    _reset_status_bar_style();
}

void AppStatusBar::update_status_indicators()
{
    const DownloadService &queue = window().download_service();
    if (queue_status_label)
        queue_status_label->setText(tr("📋 Queue: %n items", nullptr, queue.item_count()));
    if (active_downloads_label)
        active_downloads_label->setText(tr("🔄 Active: %1").arg(queue.active_count()));
}

void AppStatusBar::_reset_status_bar_style()
{
    const QString theme = window().current_theme();
    const ThemePalette &palette = theme_palette(is_dark_theme_name(theme));
    if (QStatusBar *bar = window().statusBar()) {
        bar->setStyleSheet(QStringLiteral("QStatusBar#status_bar { background-color: %1; "
                                          "border-top: 1px solid %2; }\n"
                                          "QStatusBar#status_bar::item { border: none; }")
                                   .arg(palette.status_background, palette.status_border));
    }
    const auto style = [&theme](QLabel *label, const char *kind) {
        if (label)
            label->setStyleSheet(labelStyle(label->objectName(),
                                            status_message::kind_colour(QLatin1String(kind), theme),
                                            12, 700, QStringLiteral("4px 8px")));
    };
    style(download_speed_label, "success");
    style(queue_status_label, "info");
    style(active_downloads_label, "warning");
    for (QLabel *separator : {status_separator_1.data(), status_separator_2.data()}) {
        if (separator)
            separator->setStyleSheet(labelStyle(separator->objectName(),
                                                status_message::separator_colour(theme), 12, 900,
                                                QStringLiteral("0px 2px")));
    }
    if (status_message_label) {
        if (_status_message_is_temporary) {
            styleMessageLabel(_current_status_message_type);
        } else {
            if (status_message_label->text().isEmpty())
                status_message_label->setText(tr(status_message::resting_text));
            styleMessageLabel(QStringLiteral("info"));
        }
    }
}

QString AppStatusBar::current_message() const
{
    return status_message_label ? status_message_label->text() : QString();
}

// The text is shown as given, so the caller supplies the symbol and the unit as well.
void AppStatusBar::set_download_speed_text(const QString &text)
{
    if (download_speed_label)
        download_speed_label->setText(text);
}

QString AppStatusBar::speed_text() const
{
    return download_speed_label ? download_speed_label->text() : QString();
}

QString AppStatusBar::queue_text() const
{
    return queue_status_label ? queue_status_label->text() : QString();
}

QString AppStatusBar::active_text() const
{
    return active_downloads_label ? active_downloads_label->text() : QString();
}
