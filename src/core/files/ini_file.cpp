#include "files/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

#include <sys/stat.h>

#include "text/gbk.h"

namespace vantry::files {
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

// Where the line that starts at `begin` ends, its line ending included.
std::size_t LineEnd(std::string_view text, std::size_t begin) {
    const std::size_t newline = text.find('\n', begin);
    return newline == std::string_view::npos ? text.size() : newline + 1;
}

struct LineSpan {
    std::size_t begin = 0, end = 0;
};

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

// The line of `key` among the lines of `text` from `from` on.
std::optional<LineSpan> FindKeyLine(std::string_view text, std::size_t from, std::string_view key) {
    for (std::size_t at = from; at < text.size();) {
        const std::size_t end = LineEnd(text, at);
        if (ValueOf(text.substr(at, end - at), key))
            return LineSpan{at, end};
        at = end;
    }
    return std::nullopt;
}

}  // namespace

IniDocument IniDocument::Read(const std::string& path) {
    IniDocument doc;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        doc.unreadable_ = errno != ENOENT;
        return doc;
    }
    // Read in one piece where the size is known.
    std::string& content = doc.content_;
    struct stat info {};
    if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        content.resize(static_cast<std::size_t>(info.st_size));
        content.resize(std::fread(content.data(), 1, content.size(), f));
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        content.append(buffer, n);
    if (std::ferror(f)) {
        doc.unreadable_ = true;
        content.clear();
    }
    std::fclose(f);

    for (std::size_t at = 0; at < content.size();) {
        const std::size_t end = LineEnd(content, at);
        if (const auto name = HeaderName(std::string_view(content).substr(at, end - at))) {
            doc.sections_.back().size = at - doc.sections_.back().begin;
            Section found;
            found.name = *name;
            found.begin = at;
            doc.sections_.push_back(std::move(found));
        }
        at = end;
    }
    doc.sections_.back().size = content.size() - doc.sections_.back().begin;
    return doc;
}

bool IniDocument::Write(const std::string& path) const {
    if (unreadable_)
        return false;
    // A new file beside the old one, renamed over it, so that the file is
    // never left half-written.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool written = true;
    for (const Section& section : sections_) {
        const std::string_view text = Text(section);
        written = written && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    }
    written = std::fclose(f) == 0 && written;
    if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

std::string_view IniDocument::Text(const Section& section) const {
    if (section.changed)
        return section.text;
    return std::string_view(content_).substr(section.begin, section.size);
}

std::string& IniDocument::Edit(Section& section) {
    if (!section.changed) {
        section.text = Text(section);
        section.changed = true;
    }
    return section.text;
}

IniDocument::Section* IniDocument::Find(std::string_view gbkName) {
    if (lastFound_ > 0 && lastFound_ < sections_.size() &&
        SameName(sections_[lastFound_].name, gbkName)) {
        // Still the first by that name: sections are only ever added after it.
        return &sections_[lastFound_];
    }
    for (std::size_t i = 1; i < sections_.size(); ++i) {
        if (SameName(sections_[i].name, gbkName)) {
            lastFound_ = i;
            return &sections_[i];
        }
    }
    return nullptr;
}

const IniDocument::Section* IniDocument::Find(std::string_view gbkName) const {
    return const_cast<IniDocument*>(this)->Find(gbkName);
}

std::string IniDocument::Get(std::string_view section, std::string_view key) const {
    const Section* s = Find(text::ToGbk(section));
    if (!s)
        return {};
    const std::string gbkKey = text::ToGbk(key);
    const std::string_view text = Text(*s);
    const auto line = FindKeyLine(text, LineEnd(text, 0), gbkKey);
    if (!line)
        return {};
    return CleanValue(*ValueOf(text.substr(line->begin, line->end - line->begin), gbkKey));
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (!WritableSection(section) || !WritableKey(key))
        return false;
    const std::string gbkSection = text::ToGbk(section);
    const std::string gbkKey = text::ToGbk(Trim(key));
    const std::string entry = gbkKey + "=" + text::ToGbk(OneLine(value));

    Section* s = Find(gbkSection);
    if (!s) {
        const std::string_view last = Text(sections_.back());
        if (!last.empty() && !last.ends_with('\n'))
            Edit(sections_.back()) += "\r\n";
        Section added;
        added.name = gbkSection;
        added.changed = true;
        added.text = "[" + gbkSection + "]\r\n" + entry + "\r\n";
        sections_.push_back(std::move(added));
        return true;
    }
    std::string& text = Edit(*s);
    const std::size_t first = LineEnd(text, 0);
    if (const auto line = FindKeyLine(text, first, gbkKey)) {
        // The line keeps its own line ending.
        const std::string_view old =
            std::string_view(text).substr(line->begin, line->end - line->begin);
        text.replace(line->begin, Body(old).size(), entry);
        return true;
    }
    // After the section's last non-empty line.
    std::size_t at = first;
    for (std::size_t begin = first; begin < text.size();) {
        const std::size_t end = LineEnd(text, begin);
        if (!Trim(Body(std::string_view(text).substr(begin, end - begin))).empty())
            at = end;
        begin = end;
    }
    if (text[at - 1] != '\n') {
        text.insert(at, "\r\n");
        at += 2;
    }
    text.insert(at, entry + "\r\n");
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    Section* s = Find(text::ToGbk(section));
    if (!s)
        return false;
    const std::string gbkKey = text::ToGbk(key);
    const std::string_view text = Text(*s);
    const auto line = FindKeyLine(text, LineEnd(text, 0), gbkKey);
    if (!line)
        return false;
    Edit(*s).erase(line->begin, line->end - line->begin);
    return true;
}

bool IniDocument::DeleteSection(std::string_view section) {
    const Section* s = Find(text::ToGbk(section));
    if (!s)
        return false;
    sections_.erase(sections_.begin() + (s - sections_.data()));
    lastFound_ = 0;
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

}  // namespace vantry::files
