#pragma once
// The client's own options, in a small file of ours beside the deal records
// ("options.ini", never inside info.qv). Each turns on something drawn over or
// around the design's table; with every one off the table is the design's.
//
//   [table]
//   fill_window=1   the table scales to fill the window, which can be resized
//   turn_marks=1    whose turn, the declarer and the friend marked at the seats
//   keyboard=1      the hand can be played from the keyboard
//   deal_log=1      the deal log window and its files
//
// "0" turns an option off; a missing file or key, or any other value, keeps it
// on. A missing file is written with the defaults so that the player finds it.

#include <string>
#include <string_view>

namespace vantry::files {

inline constexpr std::string_view kClientOptionsFile = "options.ini";

struct ClientOptions {
    bool fillWindow = true;
    bool turnMarks = true;
    bool keyboard = true;
    bool dealLog = true;

    bool operator==(const ClientOptions&) const = default;
};

// The options in the folder given; writes the defaults when there is no file.
ClientOptions LoadClientOptions(const std::string& folder);
// Returns false when the file could not be written (it is then unchanged).
bool SaveClientOptions(const std::string& folder, const ClientOptions& options);

}  // namespace vantry::files
