#pragma once
// The facts the file decision needs, taken from this process: the folder of
// its executable, whether it is writable or an installed tree, and the XDG
// variables. Every program of ours that reads or writes the client's files
// asks here.

#include "files/file_locations.h"

namespace vantry::qt {

files::FileEnvironment CurrentFileEnvironment();
// DecideFileLocations over the environment above; needs a QCoreApplication.
files::FileLocations CurrentFileLocations();

}  // namespace vantry::qt
