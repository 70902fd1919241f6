#include "files/file_locations.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <system_error>

#ifndef VANTRY_INSTALLED_DATA_FROM_BIN
#define VANTRY_INSTALLED_DATA_FROM_BIN "../share/vantry"
#endif
#ifndef VANTRY_INSTALLED_MODULES_FROM_BIN
#define VANTRY_INSTALLED_MODULES_FROM_BIN "../lib/vantry"
#endif

namespace vantry::files {

const char* const kInstalledDataFromBin = VANTRY_INSTALLED_DATA_FROM_BIN;
const char* const kInstalledModulesFromBin = VANTRY_INSTALLED_MODULES_FROM_BIN;

namespace {

namespace fs = std::filesystem;

// The player's files taken over from an earlier folder.
constexpr std::array<const char*, 3> kPlayerFiles = {"info.qv", "chat.txt", "options.ini"};

// An XDG base folder: the variable when it holds an absolute path (the XDG
// base directory rules have a relative one ignored), otherwise the default
// under the home folder. Empty when neither is known.
std::string BaseFolder(const std::string& variable, const std::string& home,
                       const char* defaultUnderHome) {
    if (!variable.empty() && variable.front() == '/')
        return variable;
    if (!home.empty() && home.front() == '/')
        return home + "/" + defaultUnderHome;
    return {};
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// Copies `name` from one folder to the other when the target has none.
void TakeOver(const fs::path& from, const fs::path& to, const fs::path& name) {
    std::error_code error;
    if (IsRegularFile(from / name) && !fs::exists(fs::symlink_status(to / name, error)))
        fs::copy_file(from / name, to / name, fs::copy_options::skip_existing, error);
}

// Makes the folder; false when it does not end up a folder the client may write.
bool MakeFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

FileLocations DecideFileLocations(const FileEnvironment& env) {
    const std::string& exe = env.executableDir;
    FileLocations l;
    if (env.installedDataFound) {
        l.soundDir = exe + "/" + kInstalledDataFromBin + "/sounds";
        l.pluginFile = exe + "/" + kInstalledModulesFromBin + "/PropDll.so";
    } else {
        l.soundDir = exe + "/../common";
        l.pluginFile = exe + "/plugin/tools/PropDll.so";
    }
    // The web helper is a program like the client's others, beside it.
    l.webHelperFile = exe + "/vantry-web";

    if (!env.installedDataFound && env.executableDirWritable) {
        l.settingsDir = exe;
        l.recordsDir = exe;
        l.besideExecutable = true;
        return l;
    }
    const std::string config = BaseFolder(env.xdgConfigHome, env.home, ".config");
    const std::string data = BaseFolder(env.xdgDataHome, env.home, ".local/share");
    // Without a home folder there is nowhere to keep the files: they are
    // looked for beside the executable, and PrepareFileLocations says that
    // nothing will be kept.
    l.settingsDir = config.empty() ? exe : config + "/vantry";
    l.recordsDir = data.empty() ? l.settingsDir : data + "/vantry";
    if (!config.empty())
        l.earlierDir = exe;
    return l;
}

std::string PrepareFileLocations(const FileLocations& l) {
    // The executable's own folder is there already and was found writable.
    if (l.besideExecutable)
        return {};
    for (const std::string* folder : {&l.settingsDir, &l.recordsDir}) {
        if (!MakeFolder(*folder))
            return CannotMakeFolderLine(*folder);
    }
    if (l.earlierDir.empty() || l.earlierDir == l.settingsDir)
        return {};
    for (const char* name : kPlayerFiles)
        TakeOver(l.earlierDir, l.settingsDir, name);
    const fs::path earlierDeals = fs::path(l.earlierDir) / "deals";
    std::error_code error;
    if (!fs::is_directory(earlierDeals, error) || !MakeFolder(l.recordsDir + "/deals"))
        return {};
    // The iterator's own increment would throw on an error midway.
    for (fs::directory_iterator it(earlierDeals, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".json")
            TakeOver(earlierDeals, fs::path(l.recordsDir) / "deals", it->path().filename());
    }
    return {};
}

std::string CannotMakeFolderLine(const std::string& folder) {
    return "无法使用文件夹 " + folder + "，本次的设置和战绩不会保存。";
}

}  // namespace vantry::files
