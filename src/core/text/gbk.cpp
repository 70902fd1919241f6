/*
 * Converts text between UTF-8 and GBK through iconv and measures UTF-8 text by character.
 * NextCodePoint walks UTF-8 one sequence at a time. Converter wraps one iconv descriptor, and
 * ConvertAll writes a replacement for each piece iconv rejects, then goes on. ToGbk and CharToGbk
 * share one per-thread UTF-8-to-GBK descriptor. IsValidUtf8 and FromGbk each keep their own.
 * GbkChars converts a text one character at a time, and GbkWidth and ToSingleBytes are built on
 * it.
 */
#include "text/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace vantry::text {
namespace {

// Decodes one UTF-8 sequence starting at `pos`; returns the code point and
// advances `pos`. Malformed input yields U+FFFD and consumes one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](std::size_t i) -> int {
        // A sequence cut off by the end of the text counts as a bad continuation byte.
        if (pos + i >= s.size())
            return -1;
        const auto b = static_cast<unsigned char>(s[pos + i]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        pos += 1;
        return b0;
    }
    // The lead byte's high bits give the length, and its low bits are the first payload bits: for
    // 0xC3 the length is 2 and cp starts at 0x03.
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        pos += 1;
        return 0xFFFD;
    }
    // Each continuation byte adds six bits: 0xC3 then 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
    for (int i = 1; i < len; ++i) {
        const int c = cont(i);
        // Only the lead byte is consumed, so the next call starts again at the byte that broke the
        // sequence.
        if (c < 0) {
            pos += 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    pos += static_cast<std::size_t>(len);
    return cp;
}

class Converter {
  public:
    // A failed open leaves cd_ at (iconv_t)-1; ConvertAll still runs then, writing the replacement
    // for every piece.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input in one iconv call (and one more after each
    // piece it cannot convert: `replacement` stands in for that piece and
    // `skip(rest)` bytes are passed over before the conversion goes on).
    template <class Skip>
    std::string ConvertAll(std::string_view in, std::string_view replacement, Skip skip) {
        // ASCII is the same in both encodings.
        if (std::all_of(in.begin(), in.end(), [](char c) { return (c & 0x80) == 0; }))
            return std::string(in);
        // Room for three output bytes per input byte, plus slack: 10 input bytes get 38. E2BIG
        // below doubles it when that is not enough.
        std::string out(in.size() * 3 + 8, '\0');
        std::size_t used = 0;
        auto put = [&](std::string_view piece) {
            if (out.size() - used < piece.size())
                out.resize(out.size() * 2 + piece.size());
            out.replace(used, piece.size(), piece);
            used += piece.size();
        };
        const bool usable = cd_ != reinterpret_cast<iconv_t>(-1);
        // Called with null arguments, iconv returns to its initial state, so a conversion that
        // failed earlier leaves nothing behind.
        if (usable)
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        while (srcLeft > 0) {
            if (usable) {
                char* dst = out.data() + used;
                std::size_t dstLeft = out.size() - used;
                // iconv advances src and dst past what it converted, even when it stops early, so
                // used and srcLeft always match the work done.
                const std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
                used = out.size() - dstLeft;
                if (rc != static_cast<std::size_t>(-1))
                    break;
                if (errno == E2BIG) {
                    out.resize(out.size() * 2);
                    continue;
                }
                // EILSEQ or EINVAL: reset the state before the bytes at src are replaced and
                // skipped.
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
            put(replacement);
            // The clamp makes each pass consume at least one byte and no more than remain, so the
            // loop always ends.
            const std::size_t n =
                std::clamp<std::size_t>(skip(std::string_view(src, srcLeft)), 1, srcLeft);
            src += n;
            srcLeft -= n;
        }
        out.resize(used);
        return out;
    }

  private:
    iconv_t cd_;
};

Converter& ToGbkConverter() {
    // thread_local because an iconv descriptor keeps shift state between calls and cannot be used
    // by two threads at once.
    thread_local Converter toGbk("GBK", "UTF-8");
    return toGbk;
}

// One character (UTF-8) to its GBK bytes, or "" when GBK has no such character.
std::string CharToGbk(std::string_view utf8Char) {
    // An empty replacement and a skip of one byte leave this empty when GBK has no code for the
    // character.
    return ToGbkConverter().ConvertAll(utf8Char, "", [](std::string_view) { return 1; });
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return true;
    // iconv's decoder is strict: it stops at the first sequence that is not UTF-8.
    thread_local Converter check("UTF-32LE", "UTF-8");
    bool valid = true;
    // Skipping the whole rest ends the loop at the first rejected sequence, so the result is known
    // without converting the remainder.
    check.ConvertAll(bytes, "", [&](std::string_view rest) {
        valid = false;
        return rest.size();
    });
    return valid;
}

std::string ToGbk(std::string_view utf8) {
    // Each UTF-8 sequence iconv rejects becomes one '?', and the skip passes over it using
    // NextCodePoint's rules.
    return ToGbkConverter().ConvertAll(utf8, "?", [](std::string_view rest) {
        std::size_t pos = 0;
        NextCodePoint(rest, pos);
        return pos;
    });
}

std::string FromGbk(std::string_view gbk) {
    thread_local Converter fromGbk("UTF-8", "GBK");
    // Each GBK byte that does not convert becomes one U+FFFD, so a broken two-byte character
    // yields up to two.
    return fromGbk.ConvertAll(gbk, "\xEF\xBF\xBD", [](std::string_view) { return 1; });
}

std::vector<GbkChar> GbkChars(std::string_view utf8) {
    std::vector<GbkChar> chars;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(utf8, pos);
        GbkChar c;
        c.utf8 = std::string(utf8.substr(start, pos - start));
        // A malformed byte decodes to U+FFFD. Its single byte then fails CharToGbk and ends up as
        // "?".
        if (cp < 0x80) {
            c.bytes = std::string(1, static_cast<char>(cp));
        } else {
            c.bytes = CharToGbk(c.utf8);
            // Each entry keeps one or two bytes, so GbkWidth counts each character as 1 or 2.
            if (c.bytes.empty() || c.bytes.size() > 2)
                c.bytes = "?";
        }
        chars.push_back(std::move(c));
    }
    return chars;
}

std::size_t CharCount(std::string_view utf8) {
    std::size_t n = 0;
    std::size_t pos = 0;
    // A malformed byte counts as one character, just as NextCodePoint consumes it.
    while (pos < utf8.size()) {
        NextCodePoint(utf8, pos);
        ++n;
    }
    return n;
}

std::size_t GbkWidth(std::string_view utf8) {
    std::size_t width = 0;
    for (const GbkChar& c : GbkChars(utf8))
        width += c.bytes.size();
    return width;
}

std::string FirstChars(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    // A count of 0 gives an empty string; a count past the end gives the whole text.
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n)
        NextCodePoint(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

bool ToSingleBytes(std::string_view utf8, std::vector<unsigned char>& out) {
    out.clear();
    bool allFit = true;
    // Writes exactly one byte per character, so out.size() equals CharCount(utf8) even when false
    // is returned.
    for (const GbkChar& c : GbkChars(utf8)) {
        if (c.bytes.size() == 1) {
            out.push_back(static_cast<unsigned char>(c.bytes[0]));
        } else {
            out.push_back(0);
            allFit = false;
        }
    }
    return allFit;
}

}  // namespace vantry::text
