#pragma once

#include <QList>
#include <QString>

// The video services the program knows by name, and the three quick tests that use them. None of
// the tests starts an engine; each only looks at the text of the address.
//
// Each row is a piece of text matched anywhere in the lower-cased address; the columns say which
// test counts it:
// - download: the check a download's settings pass before the engine runs (the service's domain);
// - batch:    the batch dialog's test of pasted addresses (domain plus the start of a video path);
// - quick:    the window's own quick test (clipboard, import), a narrower list than the batch one.
struct ServicePiece
{
    QString service;
    QString piece;
    bool download{false};
    bool batch{false};
    bool quick{false};
};

const QList<ServicePiece> &service_pieces();

// Starts with http:// or https:// (any case) and names one of the services a download accepts.
bool is_download_service_url(const QString &url);
// At least 10 characters; trimmed and lower-cased: http(s), a dot, no blank, a batch piece.
bool is_batch_service_url(const QString &url);
// At least 10 characters before trimming; trimmed and lower-cased: http(s) and a quick piece.
bool is_quick_service_url(const QString &url);
