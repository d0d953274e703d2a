#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTimer>

// One download that ended, as a desktop notification tells of it.
struct EndedDownload
{
    QString title;
    bool failed{false};
    QString reason; // for a failure: what the user is told about it
};
Q_DECLARE_METATYPE(EndedDownload)

// The text of one desktop notification. The summary is plain text; the body is in the
// notification service's markup, every outside text in it escaped.
struct CompletionNotice
{
    QString summary;
    QString body;
};

// The notice for downloads that ended together: one download by its title, several as counts
// ("3 downloads finished, 1 failed") above their titles. ended must not be empty.
CompletionNotice completion_notice(const QList<EndedDownload> &ended);

// text with "&", "<" and ">" escaped, for a notification body, whose markup is a small subset
// of HTML: a title must never be read as markup.
QString escape_notification_markup(const QString &text);

// Collects downloads that end within a short window so that they are told in one notice: the
// first one starts the window, and when it closes ready() carries everything collected.
class CompletionCoalescer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CompletionCoalescer)

public:
    static constexpr int default_window_ms = 2000;

    explicit CompletionCoalescer(QObject *parent = nullptr);

    void add(const EndedDownload &download);
    // Takes effect from the next window on.
    void set_window_ms(int ms) { m_timer.setInterval(ms); }
    int window_ms() const { return m_timer.interval(); }
    int pending_count() const { return int(m_pending.size()); }
    // Closes the window now: ready() if anything was collected.
    void flush();

signals:
    void ready(const QList<EndedDownload> &ended);

private:
    QList<EndedDownload> m_pending;
    QTimer m_timer;
};
