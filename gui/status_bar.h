#pragma once

#include "gui/feature_module.h"

#include <QPointer>
#include <QString>

#include <optional>

class QLabel;

// The status bar: one message area and the speed, queue and active-download indicators.
class AppStatusBar final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void _create_status_bar();
    void show_message(const QString &message, const QString &msg_type = QStringLiteral("info"),
                      std::optional<int> duration_ms = std::nullopt);
    // Puts the resting text back. With a token (message_token()), only while that message shows.
    void clear_message(std::optional<quint64> expected_token = std::nullopt)
    {
        _clear_status_message(expected_token);
    }
    void update_status_indicators();
    // The bar and its labels in the current theme's colours (a theme switch asks for it).
    void restyle() { _reset_status_bar_style(); }

    // What the bar shows now: the message and the three indicators.
    QString current_message() const;
    // "⚡ 1.2 MB/s", "⚡ Idle".
    void set_download_speed_text(const QString &text);
    QString speed_text() const;
    QString queue_text() const;
    QString active_text() const;
    QString current_kind() const { return _current_status_message_type; }
    bool is_message_temporary() const { return _status_message_is_temporary; }
    // Identifies the message showing now; a clear with an older token leaves it alone.
    quint64 message_token() const { return _status_message_token; }

signals:
    // Every message as it is shown, with its normalised kind ("info", "success", …).
    void message_shown(const QString &message, const QString &kind);

private:
    void _clear_status_message(std::optional<quint64> expected_token = std::nullopt);
    void _reset_status_bar_style();
    void styleMessageLabel(const QString &kind);

    QPointer<QLabel> status_message_label;
    QPointer<QLabel> download_speed_label;
    QPointer<QLabel> status_separator_1;
    QPointer<QLabel> queue_status_label;
    QPointer<QLabel> status_separator_2;
    QPointer<QLabel> active_downloads_label;

    quint64 _status_message_token{0};
    bool _status_message_is_temporary{false};
    QString _current_status_message_type{QStringLiteral("info")};
};
