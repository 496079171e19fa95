#pragma once

#include "watch_list.h"

#include <optional>
#include <string>
#include <string_view>

// The watch list as a small text file (8-bit text, one KEY=VALUE a line, in sections):
//
//   [WATCH]              VERSION=1, INTERVAL (ms), SPAN (s, the chart's visible window)
//   [GATEWAY1]           IP, REMOTE, MAC, MODEL, HOST, FIRMWARE, FLAVOUR
//   [ROW1]               GATEWAY (the number of its [GATEWAYn]), TAG (index), NAME, KIND
//                        ("Digital", "Integer", "Float"), CHART (1/0), AXIS (Left/Right),
//                        COLOUR (#RRGGBB); without TAG (and KIND) the tag is found by NAME
//                        in the gateway's tag list
//
// Rows come in the order of their sections. Values are taken as they stand after the first
// "=", with "\\", "\n" and "\r" for a backslash and line breaks. No password is ever written.
// Lines starting with ";" and blank lines are skipped.
namespace qvs::monitor {

// The largest watch file read (a full list is far smaller).
inline constexpr size_t kMaxWatchFileBytes = 1024 * 1024;

std::string WatchFileText(const TWatchList& list);

// A file read: the list, or the line (1 the first; 0 for the file as a whole) and the reason.
struct TWatchFileRead {
    std::optional<TWatchList> List;
    int Line = 0;
    std::string Reason;
};

TWatchFileRead ReadWatchFile(std::string_view text);
// True when the text's first line that is not blank is "[WATCH]".
bool IsWatchFileText(std::string_view text);

// Reads the file at `path` (at most kMaxWatchFileBytes).
TWatchFileRead OpenWatchFile(const std::string& path);
// Replaces the file at `path` as every save does: a failure leaves the old file as it was.
bool SaveWatchFile(const TWatchList& list, const std::string& path);

// "Line %d: %s", or the reason alone for the file as a whole.
std::string WatchFileError(const TWatchFileRead& read);

}  // namespace qvs::monitor
