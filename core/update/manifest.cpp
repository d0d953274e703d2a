/*
 * Downloads the update manifest, checks its shape and answers lookups in the resulting JSON
 * object. A fetch validates the configured address, collects the body in memory, and passes it to
 * the same parser that parse_update_manifest exposes for a body already at hand. Failures carry
 * two wordings, English for the log and translated for the user, and the failure kind decides
 * which of them the user sees. The lookup functions work on a manifest that has already been
 * loaded and share no state, so they can be called in any order. A null reporter leaves the log as
 * the only output.
 */
#include "core/update/manifest.h"

#include "core/logging.h"
#include "core/update/update_http.h"
#include "core/update/update_reporter.h"
#include "core/update/update_settings.h"
#include "core/update/update_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QSysInfo>

namespace {

// Used for both the Unavailable and the InvalidJson failure: the user gets this general text while
// the real cause goes to the log only.
QString unavailableMessage()
{
    return QCoreApplication::translate(
            "Update",
            "⚠️ Tolbrin update information is not available yet. Please try again later.");
}

// The log gets the English form and the user the translated one. Without a reporter the failure is
// still logged.
void reportLookupError(UpdateReporter *reporter, const WordedText &message)
{
    qCCritical(lcAppUpdate).noquote() << message.english;
    if (reporter)
        reporter->show_message(message.shown, update_message_kind::error);
}

// The body of a manifest response as parse_update_manifest reads it, with its failure's text in
// both forms.
ManifestFetchResult parseManifest(const QByteArray &body, WordedText *error)
{
    ManifestFetchResult result;
    // Fills the two outputs together: the translated text goes into the result and both wordings
    // into *error, which must not be null. result.manifest stays empty, and that is what callers
    // test for failure.
    const auto fail = [&result, error](ManifestFailure failure, const WordedText &why) {
        result.failure = failure;
        result.error = why.shown;
        *error = why;
        return result;
    };
    // The decoder call returns a proxy that decodes when it is turned into the QString, so
    // hasError() means something only after that assignment.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(body);
    if (decoder.hasError())
        return fail(ManifestFailure::Invalid,
                    update_text(QT_TRANSLATE_NOOP("Update", "Manifest is not valid UTF-8 text")));

    QJsonParseError parseError{};
    // The parser gets the decoded text encoded again, so the offset in the error message counts
    // bytes of that text.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        //: %1 is what the JSON reader found wrong, %2 where
        return fail(ManifestFailure::InvalidJson,
                    update_text(QT_TRANSLATE_NOOP("Update", "%1 at offset %2"),
                                parseError.errorString(), QString::number(parseError.offset)));
    // A root such as [1, 2] is valid JSON and passes the parser, but the lookups need named
    // members.
    if (!document.isObject())
        return fail(
                ManifestFailure::Invalid,
                update_text(QT_TRANSLATE_NOOP("Update", "Manifest root must be a JSON object")));
    const QJsonObject manifest = document.object();
    // Only the presence of the key is checked. A value of any JSON type passes here, so a reader
    // has to cope with one that is not a string.
    if (!manifest.contains(QStringLiteral("latest_version")))
        return fail(ManifestFailure::Invalid,
                    update_text(QT_TRANSLATE_NOOP("Update", "Manifest missing latest_version")));
    // value() gives an undefined value for an absent key, so this one test covers both a missing
    // "packages" and one of another type.
    if (!manifest.value(QStringLiteral("packages")).isObject())
        return fail(ManifestFailure::Invalid,
                    update_text(QT_TRANSLATE_NOOP("Update", "Manifest missing packages object")));
    result.manifest = manifest;
    return result;
}

} // namespace

// Names are compared without regard to case or surrounding spaces: "Darwin" with "aarch64" gives
// "macos_arm64". Any other non-empty system name counts as linux and any other architecture as
// x64, so "freebsd" with "i386" gives "linux_x64".
QString platform_key_for(const QString &os, const QString &architecture)
{
    const QString osLower = os.trimmed().toLower();
    // Returns before the architecture is looked at: an empty os with "arm64" still gives
    // "windows_x64".
    if (osLower.isEmpty())
        return QStringLiteral("windows_x64");
    QString osPart;
    if (osLower == QLatin1String("windows") || osLower == QLatin1String("winrt"))
        osPart = QStringLiteral("windows");
    else if (osLower == QLatin1String("macos") || osLower == QLatin1String("osx") ||
             osLower == QLatin1String("darwin"))
        osPart = QStringLiteral("macos");
    else
        osPart = QStringLiteral("linux");
    const QString arch = architecture.trimmed().toLower();
    const QString archPart = (arch == QLatin1String("arm64") || arch == QLatin1String("aarch64"))
                                     ? QStringLiteral("arm64")
                                     : QStringLiteral("x64");
    return osPart + u'_' + archPart;
}

// The system is fixed at build time on Windows and macOS and read from the kernel elsewhere. The
// architecture is that of the running CPU, for instance "x86_64", which becomes "x64".
QString get_platform_key()
{
#if defined(Q_OS_WIN)
    const QString os = QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    const QString os = QStringLiteral("macos");
#else
    const QString os = QSysInfo::kernelType();
#endif
    return platform_key_for(os, QSysInfo::currentCpuArchitecture());
}

QString manifest_text(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // The exponent's plus sign is dropped, so 1e20 becomes "1e20" and not "1e+20", while 2 becomes
    // "2". Booleans, null, arrays and objects fall through to the empty text, which callers treat
    // like a missing value.
    if (value.isDouble()) {
        const double number = value.toDouble();
        return QString::number(number, 'g', 17).replace(QStringLiteral("e+"), QStringLiteral("e"));
    }
    return {};
}

ManifestFetchResult parse_update_manifest(const QByteArray &body)
{
    // The English wording is needed for logging only, so it is dropped here; the translated one is
    // already in the result.
    WordedText error;
    return parseManifest(body, &error);
}

// Each failure leaves through finish, which logs it, shows it when there is a reporter and returns
// a result without a manifest. Success returns the parsed result directly and shows nothing to the
// user.
ManifestFetchResult fetch_update_manifest_result(const UpdateSettings &settings,
                                                 UpdateReporter *reporter)
{
    ManifestFetchResult result;
    auto finish = [&](ManifestFailure failure, const WordedText &error) {
        result.failure = failure;
        result.error = error.shown;
        // Connection trouble and broken JSON are warnings with the general text, since the user
        // can only try again later. Invalid is an error that shows its own reason.
        switch (failure) {
        case ManifestFailure::Unavailable:
            qCWarning(lcAppUpdate).noquote()
                    << QStringLiteral("Could not connect to update manifest: ") + error.english;
            if (reporter)
                reporter->show_message(unavailableMessage(), update_message_kind::warning);
            break;
        case ManifestFailure::InvalidJson:
            qCWarning(lcAppUpdate).noquote()
                    << QStringLiteral("Invalid update manifest JSON: ") + error.english;
            if (reporter)
                reporter->show_message(unavailableMessage(), update_message_kind::warning);
            break;
        case ManifestFailure::Invalid:
            qCCritical(lcAppUpdate).noquote()
                    << QStringLiteral("Error loading update manifest: ") + error.english;
            if (reporter)
                reporter->show_message(
                        QCoreApplication::translate("Update", "❌ Update check failed: %1")
                                .arg(error.shown),
                        update_message_kind::error);
            break;
        case ManifestFailure::None:
            break;
        }
        return result;
    };

    // Trimmed first because the strict parse below would count stray spaces around a configured
    // address against it.
    const QString address = settings.manifest_url.trimmed();
    if (address.isEmpty())
        return finish(ManifestFailure::Invalid,
                      update_text(QT_TRANSLATE_NOOP("Update",
                                                    "Update manifest address is not configured")));
    // Strict mode rejects a malformed address where the default mode would try to repair it. The
    // scheme and host are tested separately because a URL can be valid without being https or
    // naming a host.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return finish(ManifestFailure::Invalid,
                      update_text(QT_TRANSLATE_NOOP(
                              "Update", "Update manifest address must be an https address")));

    UpdateHttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    if (!settings.manifest_token.isEmpty())
        request.headers.append({"X-Tolbrin-Update-Token", settings.manifest_token.toUtf8()});
    // The token goes to the manifest's own origin only.
    request.redirect_policy = QNetworkRequest::SameOriginRedirectPolicy;
    request.block_size = 65536;
    // The body is gathered in memory, so this limit also bounds what one fetch can use.
    request.max_body_bytes = kMaxManifestBytes;

    QByteArray body;
    qCDebug(lcAppUpdate) << "Requesting the update manifest";
    // The sink never stops the transfer itself; it only appends, so it leaves its error argument
    // alone.
    const UpdateHttpResult http =
            update_http_get(request, settings, [&body](const QByteArray &block, QString *) {
                body += block;
                return true;
            });
    if (!http.ok) {
        // A stall after the response began is a read time-out, not a missing connection.
        const WordedText error = worded_as_is(http.error);
        if (http.timed_out && http.response_started)
            return finish(ManifestFailure::Invalid, error);
        // A count above the limit of 4194304 bytes, such as 4194305, marks a response that was too
        // large. It is reported as Invalid with its reason, not as a missing connection.
        if (request.max_body_bytes >= 0 && http.received > request.max_body_bytes)
            return finish(ManifestFailure::Invalid, error);
        return finish(ManifestFailure::Unavailable, error);
    }
    // A negative content_length means that no length was announced, and then there is nothing to
    // compare. With 1000 announced and 600 received the body is cut short, and it is refused here
    // before the JSON parser can report a misleading syntax error.
    if (http.content_length >= 0 && http.received != http.content_length)
        return finish(ManifestFailure::Invalid,
                      update_text(QT_TRANSLATE_NOOP("Update", "Manifest response incomplete: "
                                                              "expected %1 bytes, received %2"),
                                  QString::number(http.content_length),
                                  QString::number(http.received)));

    // Calls the inner parser and not parse_update_manifest because finish needs the English
    // wording for the log.
    WordedText parseError;
    const ManifestFetchResult parsed = parseManifest(body, &parseError);
    if (!parsed.manifest)
        return finish(parsed.failure, parseError);
    qCDebug(lcAppUpdate) << "Update manifest loaded";
    return parsed;
}

// For callers that need only the manifest: the kind of failure is dropped, having been logged and,
// with a reporter, shown.
std::optional<QJsonObject> fetch_update_manifest(const UpdateSettings &settings,
                                                 UpdateReporter *reporter)
{
    return fetch_update_manifest_result(settings, reporter).manifest;
}

std::optional<QJsonObject> get_manifest_package_for_current_platform(const QJsonObject &manifest,
                                                                     const QString &platform_key,
                                                                     UpdateReporter *reporter)
{
    // toObject() on a missing or wrongly typed value gives an empty object, so a gap at any level
    // ends in the same "No update package found" error.
    const QJsonValue entry =
            manifest.value(QStringLiteral("packages")).toObject().value(platform_key);
    if (!entry.isObject()) {
        reportLookupError(
                reporter,
                update_text(QT_TRANSLATE_NOOP("Update", "No update package found for platform: %1"),
                            platform_key));
        return std::nullopt;
    }
    const QJsonObject package = entry.toObject();
    // A url of blanks counts as missing. The trimming is for this test only: the entry is returned
    // as it stands in the manifest, spaces included.
    if (manifest_text(package.value(QStringLiteral("url"))).trimmed().isEmpty()) {
        reportLookupError(
                reporter,
                update_text(QT_TRANSLATE_NOOP("Update", "Package URL missing for platform: %1"),
                            platform_key));
        return std::nullopt;
    }
    return package;
}

std::optional<QJsonObject> get_manifest_engine_for_current_platform(const QJsonObject &manifest,
                                                                    const QString &engine_name,
                                                                    const QString &platform_key,
                                                                    UpdateReporter *reporter)
{
    const QJsonValue engines = manifest.value(QStringLiteral("engines"));
    // An absent "engines" passes this test and ends below as "Engine not found". Only a section
    // that is there with another type, such as an array or null, is reported as a bad section.
    if (!engines.isUndefined() && !engines.isObject()) {
        reportLookupError(reporter,
                          update_text(QT_TRANSLATE_NOOP(
                                  "Update", "Manifest engines section is missing or invalid")));
        return std::nullopt;
    }
    const QJsonValue entry = engines.toObject().value(engine_name);
    if (!entry.isObject()) {
        reportLookupError(
                reporter,
                update_text(QT_TRANSLATE_NOOP("Update", "Engine not found in manifest: %1"),
                            engine_name));
        return std::nullopt;
    }
    // Engine packages sit one level deeper than application packages: engines, then the engine's
    // name, then the platform key.
    const QJsonValue platform = entry.toObject().value(platform_key);
    if (!platform.isObject()) {
        //: %1 is an engine's name in the manifest, %2 a platform key such as linux_x64
        reportLookupError(
                reporter,
                update_text(QT_TRANSLATE_NOOP("Update", "No %1 package found for platform: %2"),
                            engine_name, platform_key));
        return std::nullopt;
    }
    const QJsonObject package = platform.toObject();
    if (manifest_text(package.value(QStringLiteral("url"))).trimmed().isEmpty()) {
        reportLookupError(
                reporter,
                update_text(QT_TRANSLATE_NOOP("Update", "%1 URL missing for platform: %2"),
                            engine_name, platform_key));
        return std::nullopt;
    }
    return package;
}

// Unlike the package lookups this reports nothing. An empty text stands for a missing level as
// well as for a value that is neither string nor number.
QString get_engine_latest_version(const QJsonObject &manifest, const QString &engine_name)
{
    const QJsonValue entry =
            manifest.value(QStringLiteral("engines")).toObject().value(engine_name);
    return manifest_text(entry.toObject().value(QStringLiteral("latest_version")));
}

// Reads the plural key, an object, independently of the single "latest_version". Its members are
// handed over with their JSON types, not yet turned into text.
QJsonObject get_engine_latest_versions(const QJsonObject &manifest, const QString &engine_name)
{
    const QJsonValue entry =
            manifest.value(QStringLiteral("engines")).toObject().value(engine_name);
    const QJsonValue versions = entry.toObject().value(QStringLiteral("latest_versions"));
    return versions.isObject() ? versions.toObject() : QJsonObject();
}
