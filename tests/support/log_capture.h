#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Every log line written while it lives, whatever its category's level: debug lines are turned on
// for every category meanwhile (the filter rules are cleared again when it ends). One at a time.
class LogCapture final
{
public:
    // What also reaches the handler that was there before, the test's own output: warnings and
    // worse, or nothing (for a test that brings the warnings about on purpose).
    enum class PassOn { Warnings, Nothing };

    explicit LogCapture(PassOn pass_on = PassOn::Warnings)
    {
        s_lines.clear();
        s_passOn = pass_on;
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        s_previous = qInstallMessageHandler(handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    Q_DISABLE_COPY_MOVE(LogCapture)

    // The lines so far, one after another.
    QString text() const { return s_lines.join(u'\n'); }
    // Whether a line so far contains text.
    bool contains(const QString &text) const
    {
        for (const QString &line : std::as_const(s_lines))
            if (line.contains(text))
                return true;
        return false;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &line)
    {
        s_lines << line;
        if (s_passOn == PassOn::Warnings && type != QtDebugMsg && type != QtInfoMsg && s_previous)
            s_previous(type, context, line);
    }
    static inline QStringList s_lines;
    static inline PassOn s_passOn = PassOn::Warnings;
    static inline QtMessageHandler s_previous = nullptr;
};
