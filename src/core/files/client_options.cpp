/*
 * Loads and saves the four table options as "0"/"1" keys in the "table" section of the options
 * file in a folder. One key table drives both directions, and saving edits the existing file
 * rather than replacing it.
 */
#include "files/client_options.h"

#include "files/ini_file.h"

namespace vantry::files {
namespace {

constexpr std::string_view kSection = "table";

struct OptionKey {
    std::string_view key;
    bool ClientOptions::*flag;
};

// Both Load and Save walk this table, so an option needs only its key here; the member pointer
// lets one loop read or set each flag.
constexpr OptionKey kKeys[] = {
    {"fill_window", &ClientOptions::fillWindow},
    {"turn_marks", &ClientOptions::turnMarks},
    {"keyboard", &ClientOptions::keyboard},
    {"deal_log", &ClientOptions::dealLog},
};

std::string PathIn(const std::string& folder) {
    return folder + "/" + std::string(kClientOptionsFile);
}

}  // namespace

ClientOptions LoadClientOptions(const std::string& folder) {
    const std::string path = PathIn(folder);
    ClientOptions options;
    // The defaults are returned whether or not writing them succeeds.
    if (CheckIniFile(path) == IniFileCheck::Missing) {
        SaveClientOptions(folder, options);
        return options;
    }
    const IniDocument document = IniDocument::Read(path);
    // Any value but "0" turns the flag on, including the empty text a missing key gives.
    for (const OptionKey& k : kKeys)
        options.*k.flag = document.Get(kSection, k.key) != "0";
    return options;
}

bool SaveClientOptions(const std::string& folder, const ClientOptions& options) {
    const std::string path = PathIn(folder);
    // Reading first keeps the file's other sections and lines.
    IniDocument document = IniDocument::Read(path);
    for (const OptionKey& k : kKeys)
        document.Set(kSection, k.key, options.*k.flag ? "1" : "0");
    return document.Write(path);
}

}  // namespace vantry::files
