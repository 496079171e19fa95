/*
 * Keeps a bounded in-memory history of requests and, when a file is open, writes each one at once
 * as a compact JSON line. Lines renders the rest lazily and caches them.
 */
#include "journal.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace qvs::sim {

bool Journal::Open(const QString& path, QString* error)
{
    // No file is made here, so Record keeps entries in memory only.
    if (path.isEmpty())
        return true;
    m_file = std::make_unique<QFile>();
    bool ok = false;
    if (path == "-")
        ok = m_file->open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered);
    else {
        m_file->setFileName(path);
        ok = m_file->open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (!ok && error)
        *error = m_file->errorString();
    // On failure the file is dropped, so later records stay in memory rather than writing to an
    // unopened device.
    if (!ok)
        m_file.reset();
    return ok;
}

QByteArray Journal::Render(const Kept& kept)
{
    const Entry& entry = kept.Request;
    QJsonObject object;
    // Times are written in UTC with milliseconds.
    object["time"] = QDateTime::fromMSecsSinceEpoch(kept.TimeMs, Qt::UTC).toString(Qt::ISODateWithMs);
    object["transport"] = entry.Transport;
    if (!entry.Gateway.isEmpty())
        object["gateway"] = entry.Gateway;
    object["peer"] = entry.Peer;
    object["endpoint"] = entry.Endpoint;
    if (!entry.RequestLine.isEmpty()) {
        object["request"] = QString::fromLatin1(entry.RequestLine);
        QJsonArray headers;
        for (const auto& [name, value] : entry.Headers)
            headers.append(QJsonArray{QString::fromLatin1(name), QString::fromLatin1(value)});
        object["headers"] = headers;
    }
    object["body"] = QString::fromLatin1(entry.Body);
    if (!entry.Note.isEmpty())
        object["note"] = entry.Note;
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line += '\n';
    return line;
}

void Journal::Record(const Entry& entry)
{
    // The entry is always kept; the oldest one is dropped once more than kMaxKept are held.
    m_kept.push_back({QDateTime::currentMSecsSinceEpoch(), entry, {}});
    if (m_file) {
        const Kept& kept = m_kept.back();
        kept.Line = Render(kept);
        m_file->write(kept.Line);
        // Each line is flushed at once, so the file stays complete up to the last request even if
        // the process is killed.
        m_file->flush();
    }
    if (m_kept.size() > kMaxKept)
        m_kept.pop_front();
}

QByteArray Journal::Lines() const
{
    QByteArray all;
    for (const Kept& kept : m_kept) {
        // A line rendered once is cached in the mutable Line, so repeated reads render each entry
        // only once.
        if (kept.Line.isEmpty())
            kept.Line = Render(kept);
        all += kept.Line;
    }
    return all;
}

}  // namespace qvs::sim
