#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qvs {

// One reply of the server: its code and its lines (a multi-line reply "xyz-" ... "xyz " whole).
struct FtpReply {
    int Code = 0;  // 0: none came
    std::string Text;
};

// Takes the server's replies off the bytes of the control connection as they arrive, in any
// pieces. A line ends with LF (a CR before it is dropped); a reply is one line "xyz text", or the
// lines from "xyz-" up to the next one that starts with the same code and a blank. What a
// hostile server may send is bounded: a line of at most kMaxLine bytes, a reply of at most
// kMaxReplyLines lines. Knows nothing of sockets, so the FTP client's reading can be tried on
// bytes alone.
class FtpReplyReader {
public:
    static constexpr std::size_t kMaxLine = 8192;  // without its line end
    static constexpr int kMaxReplyLines = 1000;

    enum class Status {
        Complete,  // `reply` holds the next reply, taken off the bytes
        NeedMore,  // its end has not arrived yet; the lines read so far are kept
        Bad,       // no FTP reply: `bad` holds the first 80 bytes of what was refused
    };

    void Append(std::string_view bytes) { m_buffer.append(bytes); }
    Status Next(FtpReply& reply, std::string& bad);
    // Gives up a reply that was begun but will not be ended (its wait failed); the bytes after
    // its last complete line stay.
    void Abandon();
    void Clear();

private:
    std::string m_buffer;  // bytes after the last line taken
    std::size_t m_searched = 0;  // bytes of m_buffer known to hold no line end
    FtpReply m_partial;    // a multi-line reply begun
    int m_partialLines = 0;
};

}  // namespace qvs
