// `herogate --validate-assets [DIR]`: loads every asset, template and scene of a folder and
// reports each problem as "file: JSON path: what is wrong", one a line. What the game would
// load with a warning and leave out (an input binding it cannot use) counts as a problem.
#pragma once

#include <cstdio>
#include <string>

namespace app {

// Returns 0 when the folder is clean, 1 when it has problems.
int ValidateAssets(const std::string& folder, std::FILE* out);

} // namespace app
