#include "http_request.h"

#include <gtest/gtest.h>

namespace qvs::sim {
namespace {

using State = HttpRequestParser::State;

// A request whose head (up to its blank line) has exactly `headBytes` bytes.
QByteArray RequestWithHead(int headBytes)
{
    const QByteArray start = "POST /admpost.cgi HTTP/1.0\r\nContent-Length: 9\r\nX-Pad: ";
    return start + QByteArray(headBytes - start.size(), 'p') + "\r\n\r\nGETCOM();";
}

// The state after feeding the request in two parts split at `split` (whole when 0).
State FeedSplit(const QByteArray& request, int split, int maxHeader)
{
    HttpRequestParser parser(maxHeader, 1024);
    if (split > 0 && parser.Feed(request.left(split)) != State::Incomplete) return parser.CurrentState();
    return parser.Feed(request.mid(split));
}

// However a connection splits the bytes, a head at the limit is taken and one byte more is
// refused with 431.
TEST(HttpRequestParser, TheHeadLimitDoesNotDependOnHowTheBytesArrive)
{
    const int limit = 128;
    for (const auto& [headBytes, expected] : {std::pair{limit, State::Complete}, std::pair{limit + 1, State::Error}}) {
        const QByteArray request = RequestWithHead(headBytes);
        for (int split = 0; split < request.size(); ++split) {
            EXPECT_EQ(FeedSplit(request, split, limit), expected) << "head " << headBytes << ", split at " << split;
        }
    }
    HttpRequestParser parser(limit, 1024);
    parser.Feed(RequestWithHead(limit + 1));
    EXPECT_EQ(parser.ErrorStatus(), 431);
}

}  // namespace
}  // namespace qvs::sim
