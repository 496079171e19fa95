// The FTP client's reading of replies, on bytes alone: what makes a reply, the bounds on what a
// hostile server may send, and that neither depends on how the connection splits the bytes.
#include "ftp_reply_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvs {
namespace {

// Every reply taken off `bytes` fed in pieces of `piece` bytes (whole when 0), then "BAD:" and
// the refused text when the reader refused, or "MORE" when the last reply has not ended.
std::vector<std::string> Read(const std::string& bytes, std::size_t piece)
{
    FtpReplyReader reader;
    std::vector<std::string> taken;
    const std::size_t step = piece ? piece : bytes.size() + 1;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        reader.Append(std::string_view(bytes).substr(at, step));
        for (;;) {
            FtpReply reply;
            std::string bad;
            const FtpReplyReader::Status status = reader.Next(reply, bad);
            if (status == FtpReplyReader::Status::NeedMore) break;
            if (status == FtpReplyReader::Status::Bad) {
                taken.push_back("BAD:" + bad);
                return taken;
            }
            taken.push_back(std::to_string(reply.Code) + "|" + reply.Text);
        }
    }
    taken.push_back("MORE");
    return taken;
}

std::string Repeat(const std::string& text, int count)
{
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

TEST(FtpReplyReader, TakesRepliesWithinItsBoundsHoweverTheBytesArrive)
{
    const std::string longLine(FtpReplyReader::kMaxLine - 4, 'x');  // "220 " + this: at the bound
    const std::string tooLong(FtpReplyReader::kMaxLine - 3, 'x');
    const int most = FtpReplyReader::kMaxReplyLines;
    const struct {
        const char* What;
        std::string Bytes;
        std::vector<std::string> Expected;
    } cases[] = {
        {"one line each", "220 Ready\r\n331 Password\n", {"220|220 Ready", "331|331 Password", "MORE"}},
        {"a bare code", "200\r\n", {"200|200", "MORE"}},
        {"multi-line up to its code and a blank", "230-Hello\r\n230x\r\n 230 \r\n230 Done\r\n150 Next\r\n",
         {"230|230-Hello\n230x\n 230 \n230 Done", "150|150 Next", "MORE"}},
        {"a reply not yet ended", "220-Wait\r\n220 st", {"MORE"}},
        {"no code", "hello\r\n", {"BAD:hello"}},
        {"a code out of range", "600 Six\r\n", {"BAD:600 Six"}},
        {"a code not followed by a blank or a dash", "220x\r\n", {"BAD:220x"}},
        {"a line at the bound", "220 " + longLine + "\r\n", {"220|220 " + longLine, "MORE"}},
        {"a line over the bound", "220 " + tooLong + "\r\n", {"BAD:" + ("220 " + tooLong).substr(0, 80)}},
        {"a line over the bound that never ends", "220 " + tooLong + "\r",
         {"BAD:" + ("220 " + tooLong).substr(0, 80)}},
        {"a reply of the most lines", "220-a\r\n" + Repeat("b\r\n", most - 2) + "220 c\r\n",
         {"220|220-a\n" + Repeat("b\n", most - 2) + "220 c", "MORE"}},
        {"a reply of one line more", "220-a\r\n" + Repeat("b\r\n", most - 1) + "220 c\r\n",
         {"BAD:" + ("220-a" + Repeat("\nb", most - 1)).substr(0, 80)}},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4096}})
            EXPECT_EQ(Read(c.Bytes, piece), c.Expected) << c.What << ", pieces of " << piece;
    }
}

TEST(FtpReplyReader, AReplyGivenUpLeavesTheBytesAfterItsLastLine)
{
    FtpReplyReader reader;
    reader.Append("220-Hello\r\n220-More\r\n");
    FtpReply reply;
    std::string bad;
    EXPECT_EQ(reader.Next(reply, bad), FtpReplyReader::Status::NeedMore);
    reader.Abandon();
    reader.Append("421 Closing\r\n");
    ASSERT_EQ(reader.Next(reply, bad), FtpReplyReader::Status::Complete);
    EXPECT_EQ(reply.Code, 421);
    EXPECT_EQ(reply.Text, "421 Closing");
}

}  // namespace
}  // namespace qvs
