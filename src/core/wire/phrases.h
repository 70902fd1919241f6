#pragma once
// The voiced quick phrases, numbered from 1 as chat frames number them: a
// phrase's text travels with its number, and every seat plays the clip of
// that number, so both ends of the wire must hold the same list.

#include <array>

namespace vantry::wire {

inline constexpr std::array<const char*, 15> kVoicedPhrases = {
    "想跑了是吧,全国都解放了!",
    "愣嘛神,相面了?",
    "泥儿他!",
    "介是嘛路?",
    "江湖险恶我先撤!",
    "嘛钱不钱的，乐呵乐呵得了!",
    "管生不管养啊?",
    "探头蛤儿蟆!",
    "都一波儿的是吗？",
    "来张舒服的!",
    "打得就是假一!",
    "还有料吗？",
    "三老四严啊!",
    "走你的我后手!",
    "就做你了!",
};

}  // namespace vantry::wire
