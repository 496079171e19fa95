#include "ftp_reply_reader.h"

namespace qvs {

namespace {

constexpr std::size_t kShownBytes = 80;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "xyz" at the start of a reply line, or 0.
int LineCode(const std::string& line)
{
    if (line.size() < 3 || !IsDigit(line[0]) || !IsDigit(line[1]) || !IsDigit(line[2]) || line[0] < '1'
        || line[0] > '5')
        return 0;
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-')
        return 0;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

FtpReplyReader::Status FtpReplyReader::Next(FtpReply& reply, std::string& bad)
{
    const auto refuse = [&](std::string_view text) {
        bad.assign(text.substr(0, kShownBytes));
        Abandon();
        return Status::Bad;
    };
    for (;;) {
        if (m_partialLines >= kMaxReplyLines)
            return refuse(m_partial.Text);
        // A line that arrives a few bytes at a time is searched once, not again with every piece.
        const std::size_t end = m_buffer.find('\n', m_searched);
        if (end == std::string::npos) {
            m_searched = m_buffer.size();
            return m_buffer.size() > kMaxLine + 1 ? refuse(m_buffer) : Status::NeedMore;  // room for the CR
        }
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        m_searched = 0;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLine)
            return refuse(line);
        if (m_partialLines == 0) {
            const int code = LineCode(line);
            if (code == 0)
                return refuse(line);
            const bool more = line.size() > 3 && line[3] == '-';
            m_partial = {code, std::move(line)};
            if (!more) {
                reply = std::move(m_partial);
                Abandon();
                return Status::Complete;
            }
            m_partialLines = 1;
            continue;
        }
        // Continuation lines run up to the line that starts with the same code and a blank.
        m_partial.Text += '\n';
        m_partial.Text += line;
        ++m_partialLines;
        if (line.compare(0, 3, m_partial.Text, 0, 3) == 0 && (line.size() == 3 || line[3] == ' ')) {
            reply = std::move(m_partial);
            Abandon();
            return Status::Complete;
        }
    }
}

void FtpReplyReader::Abandon()
{
    m_partial = {};
    m_partialLines = 0;
}

void FtpReplyReader::Clear()
{
    m_buffer.clear();
    m_searched = 0;
    Abandon();
}

}  // namespace qvs
