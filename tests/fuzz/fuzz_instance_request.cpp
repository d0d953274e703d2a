// A second start's hand-over as the running instance reads it from its socket, in pieces of the
// sizes the first byte chooses; and the same bytes, split at NUL, as a command line. A complete
// request, encoded again, reads back the same.

#include "core/command_line.h"
#include "core/url_services.h"
#include "fuzz_support.h"

using instance_message::RequestDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArray stream = fuzz::bytes(data + 1, size - 1);

    RequestDecoder decoder;
    RequestDecoder::State state = RequestDecoder::State::Incomplete;
    for (qsizetype at = 0; at < stream.size() && state == RequestDecoder::State::Incomplete;
         at += piece)
        state = decoder.feed(stream.mid(at, piece));
    FUZZ_CHECK(state == decoder.state());
    if (state == RequestDecoder::State::Complete) {
        const QStringList urls = decoder.urls();
        FUZZ_CHECK(urls.size() <= instance_message::max_urls);
        for (const QString &url : urls)
            FUZZ_CHECK(is_web_url(url));
        RequestDecoder again;
        FUZZ_CHECK(again.feed(instance_message::encode_request(urls)) ==
                   RequestDecoder::State::Complete);
        FUZZ_CHECK(again.urls() == urls);
    }

    QStringList arguments{QStringLiteral("tolbrin")};
    for (const QByteArray &argument : stream.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    const CommandLineRequest request = parse_command_line(arguments);
    for (const QString &url : request.urls)
        FUZZ_CHECK(is_web_url(url));
    return 0;
}
