/*
 * Checks that level names are written with Chinese numerals, and that Describe gives a non-empty
 * log line for any frame, even one of random bytes.
 */
#include "messages.h"

#include <gtest/gtest.h>

namespace vantry::server {
namespace {

TEST(ServerMessages, LevelNamesCountInChinese) {
    EXPECT_EQ(LevelName(1), "第一级");
    EXPECT_EQ(LevelName(10), "第十级");
    EXPECT_EQ(LevelName(11), "第十一级");
    EXPECT_EQ(LevelName(20), "第二十级");
    EXPECT_EQ(LevelName(40), "第四十级");
}

TEST(ServerMessages, TheLogDescribesEveryFrameEvenRandomOnes) {
    EXPECT_NE(Describe(BuildKeepAlive({4})).find("keep-alive seat 4"), std::string::npos);
    Random rng(5);
    for (int i = 0; i < 2000; ++i) {
        GameFrame f;
        for (auto& b : f.bytes)
            b = static_cast<std::uint8_t>(rng.Next());
        // Byte 3 cycles through 0 to 31, so each of those values is tried 62 or 63 times.
        f[3] = static_cast<std::uint8_t>(i % 32);
        EXPECT_FALSE(Describe(f).empty());
    }
}

}  // namespace
}  // namespace vantry::server
