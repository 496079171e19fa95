#pragma once

namespace qvs::app {

// This build of QVS, as CMake saw it when the build was configured.
struct BuildInfo {
    const char* Version;  // "3.0.4"
    const char* Commit;   // the short commit hash; "unknown" outside a git checkout
    const char* Date;     // the day of configuring, "YYYY-MM-DD" (UTC)
};

BuildInfo ThisBuild();

}  // namespace qvs::app
