#pragma once

#include <string>
#include <vector>

namespace qvs {

// How the user left the main window, kept in qvs.ini beside (never inside) the proxy sections:
// its geometry and splitter, the folder the file dialogs open in, the files opened last, whether to
// search at start-up.
struct DesktopState {
    std::string Geometry;  // the window's saved geometry, base64
    std::string Splitter;  // the splitter's saved state, base64
    std::string Folder;    // the file dialogs' folder; empty: the user's documents folder
    std::vector<std::string> RecentFiles;  // newest first
    // A local search as soon as the main window shows. Off unless the user asks: a start-up must
    // not send on a network the user did not choose.
    bool SearchAtStartup = false;

    static constexpr size_t kRecentFiles = 6;
    // The path goes first; an earlier mention of it and the oldest beyond the limit go.
    void AddRecentFile(const std::string& path);
};

}  // namespace qvs
