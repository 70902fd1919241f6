/*
 * Computes a small power of two, capped at 1 << 14 so that it fits int16_t.
 */
#include "rules/cards.h"

namespace vantry::rules {

std::optional<std::int16_t> PowerOfTwo(int n) {
    if (n <= 0)
        return 1;
    if (n > 14)
        return std::nullopt;
    return static_cast<std::int16_t>(1 << n);
}

}  // namespace vantry::rules
