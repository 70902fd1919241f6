#pragma once
// The platform's web host and the pages the table opens on it. The host is
// the one setting of the client that does not come from the launch argument;
// the welcome line names it as it is, the pages are reached over https.

namespace vantry::shell {

inline constexpr const char* kPlatformWebHost = "www.vantry.example";
inline constexpr const char* kPlatformWebScheme = "https://";
inline constexpr const char* kRulesPagePath = "/gameinfo/vantry/index.php";

}  // namespace vantry::shell
