/*
 * Moves a path to the front of the recent-file list, dropping its earlier mention and anything
 * past kRecentFiles.
 */
#include "desktop_state.h"

#include <algorithm>

namespace qvs {

void DesktopState::AddRecentFile(const std::string& path)
{
    RecentFiles.erase(std::remove(RecentFiles.begin(), RecentFiles.end(), path), RecentFiles.end());
    RecentFiles.insert(RecentFiles.begin(), path);
    if (RecentFiles.size() > kRecentFiles)
        RecentFiles.resize(kRecentFiles);
}

}  // namespace qvs
