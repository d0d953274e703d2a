/*
 * Words desktop notifications for downloads that have ended, and gathers those that end close
 * together. CompletionCoalescer holds them in m_pending while its single-shot timer runs, then
 * hands the whole list out through ready(); completion_notice() turns such a list into text and
 * knows nothing of the coalescer. Titles and failure reasons pass through
 * escape_notification_markup() on their way into the body, while the summary is made of fixed
 * texts and counts and stays unescaped.
 */
#include "core/completion_notices.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace {

// Titles listed in the body of a notice for several downloads; the rest are counted.
constexpr qsizetype kListedTitles = 5;

QString displayTitle(const EndedDownload &download)
{
    const QString title = download.title.trimmed();
    return title.isEmpty() ? QCoreApplication::translate("CompletionNotices", "Unknown Video")
                           : title;
}

// English takes the singular for one only; each text has its own plural forms for languages that
// count otherwise.
QString finishedText(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("CompletionNotices", "%n download finished",
                                                    nullptr, 1)
                      : QCoreApplication::translate("CompletionNotices", "%n downloads finished",
                                                    nullptr, int(count));
}

QString failedText(qsizetype count)
{
    return count == 1 ? QCoreApplication::translate("CompletionNotices", "%n download failed",
                                                    nullptr, 1)
                      : QCoreApplication::translate("CompletionNotices", "%n downloads failed",
                                                    nullptr, int(count));
}

} // namespace

QString escape_notification_markup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source text keeps the "&" of an escape just written from being escaped
    // again. A title that already holds "&lt;" becomes "&amp;lt;" and so is shown as it was
    // written.
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

CompletionNotice completion_notice(const QList<EndedDownload> &ended)
{
    if (ended.size() == 1) {
        const EndedDownload &one = ended.first();
        if (!one.failed)
            return {QCoreApplication::translate("CompletionNotices", "Download finished"),
                    escape_notification_markup(displayTitle(one))};
        QString body = escape_notification_markup(displayTitle(one));
        if (!one.reason.isEmpty())
            body += u'\n' + escape_notification_markup(one.reason);
        return {QCoreApplication::translate("CompletionNotices", "Download failed"), body};
    }

    const qsizetype failed = std::count_if(ended.cbegin(), ended.cend(),
                                           [](const EndedDownload &d) { return d.failed; });
    const qsizetype finished = ended.size() - failed;
    QString summary;
    // With 4 ended and 1 failed, %n becomes 1 and finishedText(3) then fills %1. A kind that did
    // not occur is left out, so no "0 failed" appears.
    if (failed == 0)
        summary = finishedText(finished);
    else if (finished == 0)
        summary = failedText(failed);
    else
        //: %1 is how many downloads finished ("3 downloads finished"), %n how many failed
        summary = QCoreApplication::translate("CompletionNotices", "%1, %n failed", nullptr,
                                              int(failed))
                          .arg(finishedText(finished));

    QStringList lines;
    // first() must not be asked for more than the list holds, hence the min. The order of ended is
    // kept: of 7 downloads, a failure in sixth place shows only in the summary's count and in "and
    // 2 more".
    for (const EndedDownload &download : ended.first(std::min(ended.size(), kListedTitles))) {
        lines << (download.failed ? QStringLiteral("✗ ") : QStringLiteral("✓ ")) +
                         escape_notification_markup(displayTitle(download));
    }
    if (ended.size() > kListedTitles)
        //: After the first titles of a notice: how many downloads it does not list
        lines << QCoreApplication::translate("CompletionNotices", "and %n more", nullptr,
                                             int(ended.size() - kListedTitles));
    return {summary, lines.join(u'\n')};
}

CompletionCoalescer::CompletionCoalescer(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(default_window_ms);
    connect(&m_timer, &QTimer::timeout, this, &CompletionCoalescer::flush);
}

void CompletionCoalescer::add(const EndedDownload &download)
{
    m_pending << download;
    // A later download does not restart the timer, so a steady run of them cannot put the notice
    // off for ever.
    if (!m_timer.isActive())
        m_timer.start();
}

void CompletionCoalescer::flush()
{
    // flush() may be called before the timeout; a timer left running would cut the next window
    // short.
    m_timer.stop();
    if (m_pending.isEmpty())
        return;
    // The list is emptied before the signal goes out, so a slot that calls add() begins a new
    // window.
    emit ready(std::exchange(m_pending, {}));
}
