/*
 * Formats monitor readings as CSV lines and appends them to a file. CsvLine quotes each field
 * through CsvField and writes the time through CsvTime. TValueRecorder must be opened before
 * Record or RecordLine, which return false on a closed recorder, and each line is flushed as it is
 * written.
 */
#include "value_recorder.h"

#include "monitor_texts.h"

#include <filesystem>

namespace qvs::monitor {

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Inner quotes are doubled inside the quoted field, so a"b becomes "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string CsvTime(const QDateTime& time)
{
    // Rebuilding the time at its own offset from UTC keeps the same instant while making the
    // offset part of the ISO text.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string CsvHeader() { return monitor_texts::kCsvHeader; }

std::string CsvLine(const TRecordRow& row)
{
    return CsvField(CsvTime(row.Time)) + "," + CsvField(row.Tag) + "," + CsvField(row.Value) + "," +
           CsvField(row.Status) + "," + CsvField(row.Alarm);
}

bool TValueRecorder::Open(const std::string& path, const std::string& header)
{
    Close();
    // A file whose size cannot be told (a device, a pipe) is written as a new one.
    std::error_code missing, unsized;
    // Only a missing, empty or unsizable file gets the header; an existing file with content is
    // appended to without a second header.
    const bool fresh = !std::filesystem::exists(path, missing) || std::filesystem::file_size(path, unsized) == 0 ||
                       unsized;
    m_file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!m_file.is_open())
        return false;
    m_path = path;
    if (fresh) {
        m_file << header << "\n";
        m_file.flush();
    }
    // A file that took no header takes no rows either: it is not kept open.
    if (!m_file.good()) {
        Close();
        return false;
    }
    return true;
}

void TValueRecorder::Close()
{
    if (m_file.is_open())
        m_file.close();
    m_path.clear();
    // Resets the stream's error flags so that a failed write does not carry over to the next Open.
    m_file.clear();
}

bool TValueRecorder::Record(const TRecordRow& row)
{
    return RecordLine(CsvLine(row));
}

bool TValueRecorder::RecordLine(const std::string& line)
{
    if (!m_file.is_open())
        return false;
    m_file << line << "\n";
    m_file.flush();
    return m_file.good();
}

}  // namespace qvs::monitor
