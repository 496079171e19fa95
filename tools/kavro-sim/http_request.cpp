/*
 * Parses one HTTP/1.x request incrementally. Feed appends each piece of the connection's bytes and
 * looks for the end of the head, starting where the last search stopped. ParseHead then splits out
 * the request line and headers, and Content-Length sets how many body bytes must arrive before the
 * state becomes Complete. Every refusal goes through Fail, which records the HTTP status and
 * leaves the state at Error.
 */
#include "http_request.h"

#include <algorithm>

namespace qvs::sim {

// Names are compared without case and the first match wins; a missing header and an empty one both
// give an empty array, so Feed treats both as absent.
QByteArray HttpRequest::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpRequestParser::State HttpRequestParser::Fail(int status)
{
    m_errorStatus = status;
    m_state = State::Error;
    return m_state;
}

bool HttpRequestParser::ParseHead(const QByteArray& head)
{
    // Each line loses a trailing carriage return, so heads whose lines end in CRLF or in a bare LF
    // parse alike.
    QList<QByteArray> lines = head.split('\n');
    for (auto& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    m_request.RequestLine = lines.value(0);
    const QList<QByteArray> parts = m_request.RequestLine.split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[1].startsWith('/') || !parts[2].startsWith("HTTP/1."))
        return false;
    m_request.Method = parts[0];
    // The query is cut off the path, e.g. "/status?x=1" gives "/status".
    m_request.Path = parts[1].left(parts[1].indexOf('?') < 0 ? parts[1].size() : parts[1].indexOf('?'));
    m_request.Version = parts[2];
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const int colon = lines[i].indexOf(':');
        if (colon <= 0)
            return false;
        m_request.Headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    return true;
}

HttpRequestParser::State HttpRequestParser::Feed(const QByteArray& data)
{
    // Once Complete or Error, later bytes are dropped, so the request and its status stay as first
    // decided.
    if (m_state != State::Incomplete)
        return m_state;
    m_buffer += data;
    if (!m_headDone) {
        // Bytes that come a few at a time are searched once each, not again with every piece.
        const int end = m_buffer.indexOf("\r\n\r\n", m_headScanFrom);
        const int endBare = m_buffer.indexOf("\n\n", m_headScanFrom);
        int headEnd = -1, separator = 0;
        if (end >= 0 && (endBare < 0 || end <= endBare)) { headEnd = end; separator = 4; }
        else if (endBare >= 0) { headEnd = endBare; separator = 2; }
        // Up to three bytes of an end of head may have come without the rest: the head is too
        // large only when no end can start within the limit any more, however the bytes were
        // split.
        if (headEnd < 0) {
            // With 10 bytes held and no end found, the next search starts at byte 7, so a
            // separator whose first bytes came in this piece is still found. With a limit of 8192,
            // the 431 comes only once 8196 bytes are held.
            m_headScanFrom = std::max(0, int(m_buffer.size()) - 3);
            return m_buffer.size() > m_maxHeader + 3 ? Fail(431) : m_state;
        }
        if (headEnd > m_maxHeader)
            return Fail(431);
        if (!ParseHead(m_buffer.left(headEnd)))
            return Fail(400);
        m_headDone = true;
        m_bodyStart = headEnd + separator;
        // Any Transfer-Encoding is refused, so a body is only ever bounded by Content-Length.
        if (!m_request.Header("Transfer-Encoding").isEmpty())
            return Fail(411);
        const QByteArray length = m_request.Header("Content-Length");
        if (!length.isEmpty()) {
            bool ok = false;
            m_contentLength = length.toLongLong(&ok);
            if (!ok || m_contentLength < 0)
                return Fail(400);
            if (m_contentLength > m_maxBody)
                return Fail(413);
        }
    }
    // Without Content-Length the length stays 0 and the request completes when the head ends. A
    // 14-byte head with CRLFCRLF puts the body at 18, so Content-Length 5 needs 23 bytes.
    if (m_buffer.size() - m_bodyStart < m_contentLength)
        return m_state;
    m_request.Body = m_buffer.mid(m_bodyStart, int(m_contentLength));
    m_state = State::Complete;
    return m_state;
}

}  // namespace qvs::sim
