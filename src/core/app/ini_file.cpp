#include "app/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include "text/gbk.h"

namespace vantry::app {
namespace {

// Everything below works on the file's own bytes (GBK). A double-byte GBK
// character starts with 0x81..0xFE; its second byte may look like an ASCII
// letter, "[" or "]" (never like "=", a space or a line break), so names are
// walked a whole character at a time.
bool IsLeadByte(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A line without its line ending.
std::string_view Body(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

std::string_view LineEnding(std::string_view line) {
    return line.substr(Body(line).size());
}

void EndWithLineBreak(std::string& line) {
    if (!line.ends_with('\n'))
        line += "\r\n";
}

bool SameName(std::string_view a, std::string_view b) {
    a = Trim(a);
    b = Trim(b);
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(a[i]) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The name of a "[name]" line; nothing for any other line.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(Body(line));
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == ']')
            return line.substr(1, i - 1);
        if (IsLeadByte(line[i]))
            ++i;
    }
    return std::nullopt;
}

// The raw value of a "key=value" line when its key is `key`.
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
    line = Body(line);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || Trim(line).starts_with(';'))
        return std::nullopt;
    if (!SameName(line.substr(0, eq), key))
        return std::nullopt;
    return line.substr(eq + 1);
}

// The value as a caller sees it: trimmed, without zero bytes, and no longer
// than 1023 bytes (never cutting a character in two), in UTF-8.
std::string CleanValue(std::string_view raw) {
    std::string value(Trim(raw));
    std::erase(value, '\0');
    std::size_t end = 0;
    while (end < value.size()) {
        const std::size_t width = IsLeadByte(value[end]) && end + 1 < value.size() ? 2 : 1;
        if (end + width > kIniValueMax)
            break;
        end += width;
    }
    value.resize(end);
    return text::FromGbk(value);
}

bool HasLineBreakOrZero(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A section name reads back as itself unless it holds a line break or the
// closing bracket.
bool WritableSection(std::string_view section) {
    return !HasLineBreakOrZero(section) && section.find(']') == std::string_view::npos;
}

// A key reads back as itself unless it holds a line break or "=", or starts
// like a section line or a comment.
bool WritableKey(std::string_view key) {
    key = Trim(key);
    return !HasLineBreakOrZero(key) && key.find('=') == std::string_view::npos &&
           !key.starts_with('[') && !key.starts_with(';');
}

// The value on one line: each line break (CR LF, CR or LF) becomes a space and
// zero bytes, which a reader drops anyway, are left out.
std::string OneLine(std::string_view value) {
    std::string line;
    line.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            continue;  // the LF that follows gives the one space
        if (c == '\r' || c == '\n')
            line += ' ';
        else if (c != '\0')
            line += c;
    }
    return line;
}

}  // namespace

IniDocument IniDocument::Read(const std::string& path) {
    IniDocument doc;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        doc.unreadable_ = errno != ENOENT;
        return doc;
    }
    std::string content;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        content.append(buffer, n);
    if (std::ferror(f)) {
        doc.unreadable_ = true;
        content.clear();
    }
    std::fclose(f);

    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        std::string line = content.substr(start, end - start);
        if (const auto name = HeaderName(line))
            doc.sections_.push_back(Section{line, std::string(*name), {}});
        else
            doc.sections_.back().lines.push_back(std::move(line));
        start = end;
    }
    return doc;
}

bool IniDocument::Write(const std::string& path) const {
    if (unreadable_)
        return false;
    std::string content;
    for (const Section& section : sections_) {
        content += section.header;
        for (const std::string& line : section.lines)
            content += line;
    }
    // A new file beside the old one, renamed over it, so that the file is
    // never left half-written.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

IniDocument::Section* IniDocument::Find(std::string_view gbkName) {
    // The lines before the first section line belong to no section.
    const auto found = std::find_if(sections_.begin() + 1, sections_.end(),
                                    [&](const Section& s) { return SameName(s.name, gbkName); });
    return found == sections_.end() ? nullptr : &*found;
}

const IniDocument::Section* IniDocument::Find(std::string_view gbkName) const {
    return const_cast<IniDocument*>(this)->Find(gbkName);
}

std::string IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = Find(text::ToGbk(section));
    if (!s)
        return {};
    const std::string gbkKey = text::ToGbk(key);
    for (const std::string& line : s->lines)
        if (const auto value = ValueOf(line, gbkKey))
            return CleanValue(*value);
    return {};
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!WritableSection(section) || !WritableKey(key))
        return false;
    const std::string gbkSection = text::ToGbk(section);
    const std::string gbkKey = text::ToGbk(Trim(key));
    std::string entry = gbkKey + "=" + text::ToGbk(OneLine(value));

    Section* s = Find(gbkSection);
    if (!s) {
        Section& last = sections_.back();
        if (!last.lines.empty())
            EndWithLineBreak(last.lines.back());
        else if (!last.header.empty())
            EndWithLineBreak(last.header);
        sections_.push_back(Section{"[" + gbkSection + "]\r\n", gbkSection, {entry + "\r\n"}});
        return true;
    }
    for (std::string& line : s->lines) {
        if (ValueOf(line, gbkKey)) {
            entry += LineEnding(line);
            line = std::move(entry);
            return true;
        }
    }
    // After the section's last non-empty line.
    std::size_t at = s->lines.size();
    while (at > 0 && Trim(Body(s->lines[at - 1])).empty())
        --at;
    EndWithLineBreak(at > 0 ? s->lines[at - 1] : s->header);
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), entry + "\r\n");
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = Find(text::ToGbk(section));
    if (!s)
        return false;
    const std::string gbkKey = text::ToGbk(key);
    const auto found = std::find_if(s->lines.begin(), s->lines.end(), [&](const std::string& line) {
        return ValueOf(line, gbkKey).has_value();
    });
    if (found == s->lines.end())
        return false;
    s->lines.erase(found);
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    const Section* s = Find(text::ToGbk(section));
    if (!s)
        return false;
    sections_.erase(sections_.begin() + (s - sections_.data()));
    return true;
}

void classIniFile::SetPath(std::string_view folder, std::string_view name) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    while (!folder.empty() && separator(folder.back()))
        folder.remove_suffix(1);
    while (!name.empty() && separator(name.front()))
        name.remove_prefix(1);
    INIFileName = std::string(folder) + "/" + std::string(name);
}

std::string classIniFile::GetIniKey(std::string_view section, std::string_view key) const {
    return IniDocument::Read(INIFileName).Get(section, key);
}

void classIniFile::WriteIniKey(std::string_view section, std::string_view key,
                               std::string_view value) {
    IniDocument doc = IniDocument::Read(INIFileName);
    if (doc.Set(section, key, value))
        doc.Write(INIFileName);
}

void classIniFile::DelIniKey(std::string_view section, std::string_view key) {
    IniDocument doc = IniDocument::Read(INIFileName);
    if (doc.DeleteKey(section, key))
        doc.Write(INIFileName);
}

void classIniFile::DelIniSec(std::string_view section) {
    IniDocument doc = IniDocument::Read(INIFileName);
    if (doc.DeleteSection(section))
        doc.Write(INIFileName);
}

}  // namespace vantry::app
