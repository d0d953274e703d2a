/*
 * Gives implementations that override only part of the interface a neutral behaviour:
 * notifications are dropped, questions count as declined, and the poll for Cancel returns false,
 * so a download consulting it carries on.
 */
#include "core/update/update_reporter.h"

UpdateReporter::~UpdateReporter() = default;

void UpdateReporter::show_information(const QString &, const QString &) {}
bool UpdateReporter::ask_yes_no(const QString &, const QString &, QuestionIcon)
{
    return false;
}
void UpdateReporter::progress_begin(const QString &, const QString &) {}
void UpdateReporter::progress_update(int, const QString &) {}
bool UpdateReporter::progress_cancelled()
{
    return false;
}
void UpdateReporter::progress_end() {}
void UpdateReporter::open_folder(const QString &) {}
void UpdateReporter::refresh_engine_status() {}
void UpdateReporter::quit_application() {}
