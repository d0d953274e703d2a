#pragma once

#include <QString>

// How the files of a list's entries are named and where they go, when the user asks for it.

// "001 - ": the entry's number in the list, with as many digits as the list's count needs (at
// least three), for names that sort in list order.
QString playlist_name_prefix(int number, int count);
// What playlist_name_prefix() makes, and nothing else (1 to 6 digits, " - ").
bool is_playlist_name_prefix(const QString &prefix);
// The list's own folder inside folder: its title made safe as a file name, as titles are;
// "Playlist" for a list without a title.
QString playlist_folder(const QString &folder, const QString &list_title);
