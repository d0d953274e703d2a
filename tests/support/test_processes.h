#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Child processes seen from a test: pid files the fake engine writes, process states, and the
// check that a test program leaves nothing running or stopped behind.

// The pid written in a file, or 0 when there is none yet.
qint64 read_pid(const QString &file);
// Stopped by a signal (SIGSTOP/SIGTSTP): state 'T'.
bool process_stopped(qint64 pid);
// Gone for good: no process, or a zombie waiting for its reaper.
bool process_gone(qint64 pid);
// Descendants of this program, alive (not zombies), whose command name is name ("yt-dlp"),
// not counting what such an engine started itself.
QList<qint64> child_engines(const QString &name);
// Writes the fake engine's two scripts into folder and selects them: download for every run,
// info for the information fetches.
void use_fake_scripts(const QString &folder, const QString &download, const QString &info);
// Writes a fake engine script (UTF-8); fails the running test when it cannot.
void write_script(const QString &path, const QString &text);

// Marks every process this program starts from now on, directly or not, with a token in its
// environment, so that leftover_processes() finds them even after their parent died and they
// were handed to init. (Adopting orphans as a subreaper would change what the tests check: a
// stopped group whose owner was killed is continued by the kernel only once it is orphaned.)
void mark_child_processes();
// Marked processes that still run or are stopped; zombies are not counted.
QList<qint64> leftover_processes();
// After the tests ran: waits up to 5 seconds for children on their way out, then reports every
// one still there, kills it, and turns a passing result into a failure.
int finish_tests(int result);
