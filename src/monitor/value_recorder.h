#pragma once

#include <QDateTime>

#include <fstream>
#include <string>

// Recording the monitored values as CSV: a header, then one row per tag per tick with the time
// (ISO 8601 with milliseconds and the offset from UTC), the tag, its value, status and alarm.
namespace qvs::monitor {

struct TRecordRow {
    QDateTime Time;
    std::string Tag;
    std::string Value;
    std::string Status;
    std::string Alarm;
};

// "time,tag,value,status,alarm"
std::string CsvHeader();
// One row without its line end; fields with a comma, quote or line break are quoted.
std::string CsvLine(const TRecordRow& row);
// One field of a row, quoted where it holds a comma, quote or line break.
std::string CsvField(const std::string& text);
// The time of a row: ISO 8601 with milliseconds and the offset from UTC.
std::string CsvTime(const QDateTime& time);

// Appends rows to a file; a new or empty file gets the header first.
class TValueRecorder {
public:
    // False when the file cannot be opened for appending. `header` is the monitor's unless given.
    bool Open(const std::string& path, const std::string& header = CsvHeader());
    void Close();
    bool IsOpen() const { return m_file.is_open(); }
    const std::string& Path() const { return m_path; }
    // Writes and flushes one row; false when the write failed.
    bool Record(const TRecordRow& row);
    // The same for a row already made (without its line end).
    bool RecordLine(const std::string& line);

private:
    std::ofstream m_file;
    std::string m_path;
};

}  // namespace qvs::monitor
