/*
 * Parses the '$'-separated launch argument into LaunchParams. ParseLaunchArgument needs fifteen
 * '$'-ended fields, all valid UTF-8, five of them 16-bit numbers, and a proxy user and password of
 * at most 255 characters. Any failure gives Malformed and no params. LobbyTitleFromArgument reads
 * only the lobby title by a looser rule and falls back to the default title. Numbers allow
 * surrounding spaces and one leading '+'.
 */
#include "app/launch_params.h"

#include <charconv>
#include <vector>

#include "text/gbk.h"

namespace vantry::app {
namespace {

// Only spaces are trimmed; tabs and other white space stay and make a number field fail.
std::string_view TrimSpaces(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The character count of a field as one unsigned byte, or nothing above 255.
std::optional<std::uint8_t> ByteLength(std::string_view field) {
    // Counts characters, not bytes, so a 300-character user gives nothing and fails the parse.
    const std::size_t n = text::CharCount(field);
    if (n > 255)
        return std::nullopt;
    return static_cast<std::uint8_t>(n);
}

}  // namespace

// " +12 " gives 12. "12a", "", "+" and "40000" give nothing, and a value beyond int is caught by
// from_chars itself.
std::optional<std::int16_t> ParseInt16(std::string_view field) {
    field = TrimSpaces(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    if (field.empty())
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Takes the number at the start and ignores what follows: "1abc" gives 1, while "abc" or "" gives
// 0.
double LeadingNumber(std::string_view field) {
    field = TrimSpaces(field);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    return ec == std::errc() ? value : 0.0;
}

std::string LobbyTitleFromArgument(std::string_view argument) {
    std::vector<std::string_view> fields;
    std::string_view rest = TrimSpaces(argument);
    for (std::size_t dollar = rest.find('$');
         dollar != std::string_view::npos && fields.size() < 12; dollar = rest.find('$')) {
        fields.push_back(rest.substr(0, dollar));
        rest.remove_prefix(dollar + 1);
    }
    // Field 10 must read as 1, e.g. "1" or "1.0", for field 11 to be the title.
    if (fields.size() == 12 && LeadingNumber(fields[10]) == 1)
        return std::string(fields[11]);
    return kDefaultLobbyTitle;
}

ParseResult ParseLaunchArgument(std::string_view argument) {
    argument = TrimSpaces(argument);
    if (argument.empty())
        return {std::nullopt, ArgumentError::Empty};

    constexpr int kFieldCount = 15;
    std::vector<std::string_view> fields;
    std::string_view rest = argument;
    for (int i = 0; i < kFieldCount; ++i) {
        const std::size_t dollar = rest.find('$');
        // A fourteenth '$' with no fifteenth makes the argument Malformed.
        if (dollar == std::string_view::npos)
            return {std::nullopt, ArgumentError::Malformed};
        fields.push_back(rest.substr(0, dollar));
        rest.remove_prefix(dollar + 1);
    }
    // Fields after the fifteenth are ignored, but the argument must still end with '$'.
    if (argument.back() != '$')
        return {std::nullopt, ArgumentError::Malformed};
    // Texts are taken as UTF-8 only when they are UTF-8: converting stray bytes
    // would log in as another account or look for another lobby.
    for (std::string_view field : fields) {
        // Every one of the fifteen fields is checked, even the numeric ones.
        if (!text::IsValidUtf8(field))
            return {std::nullopt, ArgumentError::Malformed};
    }

    LaunchParams p;
    p.Account = fields[0];
    p.LoginKey = fields[1];
    p.ServerHost = fields[2];
    p.RoomName = fields[4];
    p.ProxyHost = fields[6];
    p.ProxyUser = fields[8];
    p.ProxyPassword = fields[9];
    p.CustomTitles = LeadingNumber(fields[10]) == 1;
    p.LobbyTitle = fields[11];
    p.WindowCaption = fields[12];

    // Fields 3, 5, 7, 13 and 14 must each parse as a 16-bit number; one bad field rejects the
    // whole argument.
    const auto port = ParseInt16(fields[3]);
    const auto proxyType = ParseInt16(fields[5]);
    const auto proxyPort = ParseInt16(fields[7]);
    const auto propSwitch = ParseInt16(fields[13]);
    const auto propArg = ParseInt16(fields[14]);
    const auto userLength = ByteLength(p.ProxyUser);
    const auto passwordLength = ByteLength(p.ProxyPassword);
    if (!port || !proxyType || !proxyPort || !propSwitch || !propArg || !userLength ||
        !passwordLength) {
        return {std::nullopt, ArgumentError::Malformed};
    }
    p.ServerPort = *port;
    p.ProxyType = *proxyType;
    p.ProxyPort = *proxyPort;
    p.Prop_swicth = *propSwitch;
    p.PropInitArg = *propArg;
    p.ProxyUserLength = *userLength;
    p.ProxyPasswordLength = *passwordLength;
    return {std::move(p), ArgumentError::None};
}

}  // namespace vantry::app
