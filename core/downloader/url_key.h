#pragma once

#include <QString>

// The key under which two URLs count as the same download within one run: "youtube:{id}" for
// every form of a YouTube video address, otherwise the address without tracking parameters,
// fragment and trailing "/", its query sorted. Empty for an empty URL.
QString normalize_download_url(const QString &url);
