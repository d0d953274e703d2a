#pragma once

#include <QString>

// Application constants shared by the entry point and the window.
namespace app_info {

inline const QString APP_NAME = QStringLiteral("TOLBRIN MEDIA DOWNLOADER & CONVERTER");
inline const QString APP_VERSION = QStringLiteral("2.0.0");
inline const QString ORGANIZATION_NAME = QStringLiteral("Tolbrin");
// Settings of the build (CMake cache variables).
inline const QString ORGANIZATION_DOMAIN = QStringLiteral(TOLBRIN_ORG_DOMAIN);
inline const QString PUBLISHER = QStringLiteral(TOLBRIN_PUBLISHER);
inline const QString WEBSITE = QStringLiteral(TOLBRIN_WEBSITE);
inline const QString SETTINGS_APPLICATION = QStringLiteral("Tolbrin Media Downloader & Converter");
inline const QString LOG_FILE_NAME = QStringLiteral("tolbrin.log");

} // namespace app_info
