#pragma once

#include <QString>
#include <QStringList>

// Folder rules of the application. Everything Tolbrin writes lives below user_app_data_dir().
class PathManager final
{
public:
    static QString app_root(); // folder of the executable
    static QString bin_dir();  // app_root + "bin"
    // ~/.local/share/Tolbrin/Tolbrin Media Downloader & Converter on Linux, created private to
    // the user (mode 0700); falls back to ~/.tolbrin. A folder owned by another user is never
    // used. Empty when neither can be had: then nothing is saved (there is no shared fallback).
    static QString user_app_data_dir();
    // What the window tells the user when user_app_data_dir() is empty; empty otherwise.
    static QString data_folder_problem();
    static QString user_engine_dir(); // created
    static QString logs_dir();        // created
    static QString config_dir();      // created
    static QString assets_dir();
    static QString images_dir();
    static QString icons_dir();
    static QString image_path(const QString &file_name);
    // Folder apart from the executable holding the resources of an installed build, or empty.
    static QString resource_dir();

    // An installed build (true) or a run from a CMake build tree (false): the build tree is
    // recognised by the CMakeCache.txt CMake leaves at its top, next to the tolbrin executable
    // or one level above a test executable.
    static bool is_frozen();

    // Tests only: pretend the executable lives in dir (empty restores the real folder), so a
    // test can run without the engines beside it. Not thread-safe; set it before work starts.
    static void set_executable_dir_for_tests(const QString &dir);
};

// Makes path (with missing parents) as a folder only this user can use: owned by the user, mode
// 0700 (tightened when it was wider). False, with *error, for a folder of another user, a
// non-folder, or one that cannot be made.
bool make_private_folder(const QString &path, QString *error = nullptr);

// "yt-dlp" -> "yt-dlp" here, "yt-dlp.exe" on Windows.
QString engine_file_name(const QString &base_name);

// Candidate files for an engine in the order they are tried, built without looking at the disk.
QStringList engine_search_paths(const QString &engine_name);

// First existing candidate, or an empty string with *error set to
// "<name> was not found in the Tolbrin bin folder."
QString get_engine_exe_path(const QString &base_name, QString *error = nullptr);

// Puts the per-user engines folder first on this process's PATH, so that the engines' own
// helpers (yt-dlp looks for Deno there) find what Tolbrin installed; children inherit it.
void put_engine_dir_on_path();
