#pragma once
// The rules button: the platform's rules page in the desktop's browser, or,
// where no browser starts, the rules of the practice game that come with the
// client, in a tool window.

#include "app/client.h"

namespace vantry::shell {

inline constexpr const char* kNoBrowserLine = "无法启动浏览器打开规则页面！";
inline constexpr const char* kBundledRulesLine = "已打开本机自带的游戏规则。";

void OpenRules(app::Client& client);

}  // namespace vantry::shell
