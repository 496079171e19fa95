// kavro-sim's HTTP request parser, fed the input whole and in pieces as a connection delivers
// them; both ways must end in the same state with the same request.
#include "http_request.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const int piece = 1 + data[0] % 7;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    qvs::sim::HttpRequestParser whole(512, 1024);
    const auto wholeState = whole.Feed(bytes);

    qvs::sim::HttpRequestParser pieces(512, 1024);
    auto state = pieces.CurrentState();
    for (qsizetype at = 0; at < bytes.size() && state == qvs::sim::HttpRequestParser::State::Incomplete;
         at += piece)
        state = pieces.Feed(bytes.mid(at, piece));
    if (state != wholeState) __builtin_trap();
    if (state == qvs::sim::HttpRequestParser::State::Complete) {
        const auto& a = whole.Request();
        const auto& b = pieces.Request();
        if (a.Method != b.Method || a.Path != b.Path || a.Body != b.Body || a.Headers != b.Headers)
            __builtin_trap();
        (void)a.Header("Content-Length");
    }
    if (state == qvs::sim::HttpRequestParser::State::Error && whole.ErrorStatus() != pieces.ErrorStatus())
        __builtin_trap();
    return 0;
}
