#pragma once

#include "core/update/update_reporter.h"
#include "core/update/update_settings.h"
#include "support/test_archives.h"
#include "support/test_http_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Records everything the update machinery tells the user, and answers questions as told.
class RecordingReporter final : public UpdateReporter
{
public:
    struct Message
    {
        QString text;
        QString kind;
    };
    struct Question
    {
        QString title;
        QString text;
        QuestionIcon icon;
    };

    void show_message(const QString &message, const QString &kind) override
    {
        messages.append({message, kind});
    }
    void show_information(const QString &title, const QString &text) override
    {
        information.append({title, text, QuestionIcon::Question});
    }
    bool ask_yes_no(const QString &title, const QString &text, QuestionIcon icon) override
    {
        questions.append({title, text, icon});
        return answer_yes;
    }
    void progress_begin(const QString &title, const QString &) override
    {
        progress_titles << title;
        ++progress_open;
    }
    void progress_update(int percent, const QString &label) override
    {
        percents << percent;
        labels << label;
        if (on_progress)
            on_progress();
    }
    bool progress_cancelled() override { return cancel; }
    void progress_end() override { --progress_open; }
    void open_folder(const QString &path) override { opened_folders << path; }
    void refresh_engine_status() override { ++engine_refreshes; }
    void quit_application() override { ++quits; }

    QStringList texts() const
    {
        QStringList all;
        for (const Message &m : messages)
            all << m.text;
        return all;
    }
    bool has(const QString &text, const QString &kind) const
    {
        for (const Message &m : messages) {
            if (m.text == text && m.kind == kind)
                return true;
        }
        return false;
    }

    QList<Message> messages;
    QList<Question> information;
    QList<Question> questions;
    QStringList progress_titles;
    QList<int> percents;
    QStringList labels;
    int progress_open{0};
    int engine_refreshes{0};
    int quits{0};
    QStringList opened_folders;
    bool answer_yes{true};
    bool cancel{false};
    std::function<void()> on_progress;
};

// An HTTPS server on 127.0.0.1 whose certificate comes from a throw-away CA, and update settings
// that trust that CA (and only in the tests that use them).
struct HttpsFixture
{
    QTemporaryDir certDir;
    TestCertificates certs;
    std::unique_ptr<TestHttpServer> server;

    bool start()
    {
        certs = make_test_certificates(certDir.path());
        if (!certs.ok)
            return false;
        server = std::make_unique<TestHttpServer>();
        server->use_tls({certs.server, certs.ca}, certs.server_key);
        return server->start();
    }
    QString url(const QString &path) const { return server->base_url() + path; }
    UpdateSettings
    settings(const QString &manifest_path = QStringLiteral("/tolbrin-updater/manifest.php")) const
    {
        UpdateSettings s;
        s.manifest_url = url(manifest_path);
        s.manifest_token = QStringLiteral("TOLBRIN-UPDATER-") + QString(64, u'x');
        s.extra_ca_certificates = {certs.ca};
        s.timeout_ms = 3000;
        s.platform_key = QStringLiteral("linux_x64");
        return s;
    }
};

// Files, hashes and packages the update tests build and compare.
namespace update_test {

// The whole file; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a program (mode 0755 for its owner and others), making its folder first.
inline bool writeScript(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        return false;
    file.close();
    return QFile::setPermissions(path, QFile::Permissions(0x7755));
}

// Every path under root, relative to it, sorted.
inline QStringList tree(const QString &root)
{
    QStringList all;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        all << QDir(root).relativeFilePath(it.next());
    all.sort();
    return all;
}

// size bytes of the same pseudo-random noise every run (xorshift): a package no compressor
// shrinks much.
inline QByteArray noise(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        data[i] = char(x & 0xff);
    }
    return data;
}

inline QString sha256Of(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// A zip archive of the entries, as bytes.
inline QByteArray zipOf(const QList<TestArchiveEntry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.zip"));
    if (!write_test_archive(path, entries, TestArchiveFormat::Zip))
        return {};
    return readAll(path);
}

} // namespace update_test
