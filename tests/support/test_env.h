#pragma once

#include <QString>
#include <QTemporaryDir>

// Points HOME (and the XDG folders) at a fresh temporary folder for the whole test program, so
// no test touches a real user's files. Call first thing, before any Tolbrin code runs.
class TestHome final
{
public:
    TestHome();
    QString path() const { return m_dir.path(); }
    // The per-user data folder Tolbrin uses under this HOME.
    QString data_dir() const;

private:
    QTemporaryDir m_dir;
};

// The per-user data folder Tolbrin uses under the current HOME.
QString home_data_dir();

// Build and source folders, handed over by CTest's environment.
QString build_dir();
QString source_dir();
QString fixtures_dir();     // tests/fixtures
QString fake_engine_path(); // the scripted fake engine executable

// Sets a file's modification (and access) time to now minus the given seconds.
bool set_file_age(const QString &path, qint64 age_seconds);
