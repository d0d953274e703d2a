#pragma once

#include <QString>

#include <utility>

// Data folders, temp clean-up and disk space. The folders are empty when the user has no
// private data folder (PathManager::user_app_data_dir()).
class SystemUtils final
{
public:
    static QString get_app_data_dir();
    static QString get_config_dir();
    static QString get_logs_dir();
    // The cache folder; its sub-folders video_info, thumbnails, temp, downloads are made too.
    static QString get_cache_dir();
    static QString find_app_root();
    static bool is_frozen();
    static int cleanup_temp_files(double max_age_hours = 24);
    // (total bytes, free bytes for an unprivileged user); (0, 0) on failure.
    static std::pair<qint64, qint64> get_disk_usage(const QString &path);
};
