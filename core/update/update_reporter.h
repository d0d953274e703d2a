#pragma once

#include <QString>

// Kinds of user messages, as show_message takes them.
namespace update_message_kind {
inline const QString info = QStringLiteral("info");
inline const QString success = QStringLiteral("success");
inline const QString warning = QStringLiteral("warning");
inline const QString error = QStringLiteral("error");
} // namespace update_message_kind

// How the update machinery tells the user what happens. The window's update module implements it
// with the status bar, message boxes and a window-modal progress dialog; everything here is
// called on the thread that runs the update operation (the interface thread for the manual
// actions). The defaults do nothing and answer "No", so a partial implementation is safe.
class UpdateReporter
{
public:
    enum class QuestionIcon { Question, Warning };

    virtual ~UpdateReporter();

    // A status message with its kind ("info", "success", "warning", "error").
    virtual void show_message(const QString &message, const QString &kind) = 0;
    // An information box with an OK button.
    virtual void show_information(const QString &title, const QString &text);
    // A Yes/No question; true means Yes.
    virtual bool ask_yes_no(const QString &title, const QString &text, QuestionIcon icon);

    // A window-modal progress dialog with a Cancel button and the range 0 to 100.
    virtual void progress_begin(const QString &title, const QString &text);
    // percent in 0..100; label is the dialog's text (may hold two lines).
    virtual void progress_update(int percent, const QString &label);
    // Polled after every downloaded block: true when Cancel was pressed.
    virtual bool progress_cancelled();
    virtual void progress_end();

    // Open a folder in the file browser.
    virtual void open_folder(const QString &path);
    // Run the engine check again (settings page summary, no dialog).
    virtual void refresh_engine_status();
    // Quit the application through its normal exit path (after a hand-over to an installer).
    virtual void quit_application();
};
