// A server's control-connection replies as the FTP client takes them off the connection: the
// reply reader fed the input whole and in the pieces a connection may deliver. Both ways must
// give the same replies and refuse at the same place, and every reply taken is a well-formed one
// within the reader's bounds.
#include "ftp_reply_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

using qvs::FtpReply;
using qvs::FtpReplyReader;

// What the reader gave: each reply's code and text, then the refused text when it refused.
struct Outcome {
    std::vector<FtpReply> Replies;
    bool Refused = false;
    std::string Bad;
};

// Takes every whole reply; false once the reader refused (the client gives up there).
bool TakeReplies(FtpReplyReader& reader, Outcome& outcome)
{
    for (;;) {
        FtpReply reply;
        std::string bad;
        switch (reader.Next(reply, bad)) {
        case FtpReplyReader::Status::Complete:
            outcome.Replies.push_back(std::move(reply));
            break;
        case FtpReplyReader::Status::Bad:
            outcome.Refused = true;
            outcome.Bad = std::move(bad);
            return false;
        case FtpReplyReader::Status::NeedMore:
            return true;
        }
    }
}

void Check(const FtpReply& reply)
{
    if (reply.Code < 100 || reply.Code > 599) __builtin_trap();
    if (reply.Text.size() < 3 || reply.Text.compare(0, 3, std::to_string(reply.Code)) != 0) __builtin_trap();
    std::size_t lines = 0;
    for (std::size_t start = 0; start != std::string::npos; ++lines) {
        const std::size_t end = reply.Text.find('\n', start);
        if ((end == std::string::npos ? reply.Text.size() : end) - start > FtpReplyReader::kMaxLine) __builtin_trap();
        start = end == std::string::npos ? end : end + 1;
    }
    if (lines > static_cast<std::size_t>(FtpReplyReader::kMaxReplyLines)) __builtin_trap();
}

}  // namespace

// The first byte sets the size of the pieces; the rest is what the server sent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::size_t piece = 1 + data[0] % 16;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    Outcome whole;
    {
        FtpReplyReader reader;
        reader.Append(bytes);
        TakeReplies(reader, whole);
    }
    Outcome pieces;
    {
        FtpReplyReader reader;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            reader.Append(bytes.substr(at, piece));
            if (!TakeReplies(reader, pieces)) break;
        }
    }

    if (whole.Refused != pieces.Refused || whole.Bad != pieces.Bad) __builtin_trap();
    if (whole.Replies.size() != pieces.Replies.size()) __builtin_trap();
    for (std::size_t i = 0; i < whole.Replies.size(); ++i) {
        Check(whole.Replies[i]);
        if (whole.Replies[i].Code != pieces.Replies[i].Code || whole.Replies[i].Text != pieces.Replies[i].Text)
            __builtin_trap();
    }
    return 0;
}
