#pragma once

#include <QString>

// Finds a working ffmpeg and remembers it for five minutes, process-wide.
class FFmpegUtils final
{
public:
    static QString get_ffmpeg_path(); // never fails: "ffmpeg" at worst
    static bool is_ffmpeg_installed();
    static void clear_cache();

    static constexpr int kRememberSeconds = 300;
};
