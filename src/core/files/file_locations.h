#pragma once
// Where every file of the client lives, decided in one place.
//
// Two layouts:
//  - A build tree or a portable copy: the sound pack in ../common beside the
//    executable's folder, the props plugin in plugin/tools/. While the
//    executable's folder is writable the player's files (info.qv, chat.txt,
//    options.ini, deals/) stay beside it, so a copy carries its records with
//    it.
//  - An installed client (the prefix's share/vantry found from bin/): the
//    read-only data from the prefix, the player's files in the XDG places:
//    settings and records under $XDG_CONFIG_HOME/vantry (~/.config/vantry),
//    the deal log's files under $XDG_DATA_HOME/vantry (~/.local/share/vantry).
//    A portable copy whose folder cannot be written uses the same places.
//
// The web-pane helper is always beside the executable, like the package's
// other programs.
//
// The decision is pure: the caller supplies the facts (src/qt/file_places.cpp
// for the client and anything else that needs the same files).

#include <string>
#include <vector>

namespace vantry::files {

// The installed layout, relative to the folder of the executables.
extern const char* const kInstalledDataFromBin;     // "../share/vantry"
extern const char* const kInstalledModulesFromBin;  // "../lib/<arch>/vantry"

struct FileEnvironment {
    std::string executableDir;  // absolute, without a trailing slash
    bool executableDirWritable = false;
    bool installedDataFound = false;  // executableDir/kInstalledDataFromBin is a folder
    std::string xdgConfigHome;        // the variables as set (empty when unset)
    std::string xdgDataHome;
    std::string home;
};

struct FileLocations {
    std::string settingsDir;    // info.qv, chat.txt, options.ini
    std::string recordsDir;     // the deal log's deals/ folder is made in here
    std::string soundDir;       // the sound pack: music/, pk/, vantry/, tianjin/
    std::string pluginFile;     // the props plugin
    std::string webHelperFile;  // the advertisement panes' web views (vantry-web)
    // A folder that may hold the player's files from before (a portable copy
    // that is now read-only): what is missing in the folders above is taken
    // from it. Empty when there is none.
    std::string earlierDir;
    bool besideExecutable = false;  // the player's files stay beside the executable
};

FileLocations DecideFileLocations(const FileEnvironment& environment);

// Makes the folders of the player's files (unless they are the executable's
// own) and takes over the files missing
// there from the earlier folder (copied, never moved: the earlier copy stays
// as it was). Returns an empty text when all is well, otherwise a line for
// the player: the client plays on without keeping its records.
std::string PrepareFileLocations(const FileLocations& locations);

// The line shown when a folder of the player's files cannot be made.
std::string CannotMakeFolderLine(const std::string& folder);

}  // namespace vantry::files
