#pragma once

#include "config_content.h"
#include "file_bytes.h"
#include "ini_store.h"

#include <string>
#include <string_view>
#include <vector>

// Tag lists as CSV files, for spreadsheets: the columns are the document's tag list columns
// (the flavour's row texts, "Name" first) followed by the hidden cells under their keys (Modbus
// "TRAP" and "KIND", the others "KIND"), one header row, RFC 4180 quoting.
namespace qvs {

// --- RFC 4180 ---------------------------------------------------------------------------------

// One record of a CSV text and the line on which it starts (1 the first line).
struct TCsvRecord {
    int Line = 0;
    std::vector<std::string> Fields;
};

// A CSV text read: a UTF-8 byte order mark is skipped; the separator is ';' when the first line
// holds more semicolons than commas outside quotes, else ','. Lines end with CRLF or LF; fields
// in double quotes may hold separators, line breaks and doubled quotes. Empty lines are skipped.
// `Error` (with `ErrorLine`) is set for a quoted field that is never closed or text after a
// closing quote; the records before it are kept.
struct TCsvText {
    std::vector<TCsvRecord> Records;
    char Separator = ',';
    std::string Error;
    int ErrorLine = 0;
};
TCsvText ReadCsv(std::string_view text);

// One record, quoted where a field holds the separator, a quote, a line break or a leading or
// trailing blank; ended by CRLF.
std::string CsvRecordText(const std::vector<std::string>& fields, char separator);

// --- Tag lists --------------------------------------------------------------------------------

// The header fields of a flavour's tag CSV.
std::vector<std::string> TagCsvHeader(const TFlavourRules& rules);

// How the tags are written: as UTF-8 text (the document's Latin-1 names converted), `separator`
// between fields, a UTF-8 byte order mark first when `byteOrderMark` (spreadsheets then read the
// names as UTF-8). Numbers keep the document's decimal separator.
struct TTagCsvFormat {
    char Separator = ',';
    bool ByteOrderMark = true;
};
std::string TagsCsvText(const TConfigContent& content, TTagCsvFormat format = {});
// Writes TagsCsvText to `path` as every save does: a failure leaves the old file as it was.
IniSaveResult SaveTagsCsv(const TConfigContent& content, const std::string& path, TTagCsvFormat format = {},
                          const FileWriteFunction& write = {});

enum class TagImportMode { Replace, Append };

// A refused line of an import: its line in the file and the message.
struct TCsvRefusal {
    int Line = 0;
    std::string Message;

    bool operator==(const TCsvRefusal&) const = default;
};

// Reads the tags of a CSV text into the document: every row goes through the tag editor's checks
// of the document's flavour, the duplicate-name check (against the rows kept by Append and the
// rows before it) and the 128-tag limit. Decimal numbers may be written with '.' or ','. When
// any row is refused the document is left unchanged and every refusal is returned; otherwise the
// rows replace the list or follow it, and the document counts as changed. The text is UTF-8, as
// the export writes it (a row holding a character outside Latin-1 is refused); a text that is no
// valid UTF-8 is taken as Latin-1.
std::vector<TCsvRefusal> ImportTagsCsv(TConfigContent& content, std::string_view csv,
                                       TagImportMode mode);

// "Line %d: %s" for each refusal.
std::string RefusalLine(const TCsvRefusal& refusal);

}  // namespace qvs
