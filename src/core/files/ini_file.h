#pragma once
// The classic sectioned key-value file ("[section]" lines followed by
// "key=value" lines) kept beside the executable for the deal records and the
// quick phrases. Section and key names match without regard to case; values
// are trimmed and cut to 1023 bytes; the file is GBK on disk and UTF-8 here.
// A missing file, section or key reads as the empty text; failed writes leave
// the file as it was and are not reported.
//
// No value can change the file's structure: a line break in a value is
// written as a space (the format has no way to keep one), and a section or
// key name that would read back as something else (a line break, "]" in a
// section, "=" in a key, a key starting with "[" or ";") is not written.
// Lines the client does not write are kept byte for byte.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantry::files {

// The whole file in memory: read it once, read or change any number of keys,
// write it once (through a temporary file and a rename).
class IniDocument {
  public:
    // The file's contents; empty when it does not exist. A file that exists
    // but cannot be read gives a document that refuses to be written, so that
    // it is never replaced by a fragment.
    static IniDocument Read(const std::string& path);
    // Returns false when nothing was written (the file is then unchanged).
    bool Write(const std::string& path) const;

    std::string Get(std::string_view section, std::string_view key) const;
    // Returns false when the names cannot be written without changing the
    // file's structure; the document is then unchanged.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Each returns false when there was nothing to delete.
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

  private:
    // The file's bytes are read into one buffer and each section is kept as
    // its place in it (the "[name]" line and every line up to the next
    // section, line endings included) until it is changed; only then does it
    // get a copy of its own. Only the sections read or changed are looked into.
    struct Section {
        std::string name;  // between the brackets, as GBK bytes
        std::size_t begin = 0, size = 0;
        bool changed = false;
        std::string text;  // its bytes once changed
    };
    std::string_view Text(const Section& section) const;
    std::string& Edit(Section& section);
    // The first section found by that name (sections_[0], the lines before
    // the first "[name]" line, is not one).
    Section* Find(std::string_view gbkName);
    const Section* Find(std::string_view gbkName) const;

    std::string content_;
    std::vector<Section> sections_ = std::vector<Section>(1);
    mutable std::size_t lastFound_ = 0;  // a deal's keys all go to one section
    bool unreadable_ = false;
};

class classIniFile {
  public:
    classIniFile() = default;
    explicit classIniFile(std::string path) : INIFileName(std::move(path)) {}

    // Sets the file to folder + "/" + name, whatever separators the folder
    // ends with and the name starts with ('\' and '/' alike).
    void SetPath(std::string_view folder, std::string_view name);

    // Each reads the file, and the writing ones write it back once; to
    // change or read many keys, use an IniDocument.
    void WriteIniKey(std::string_view section, std::string_view key, std::string_view value);
    std::string GetIniKey(std::string_view section, std::string_view key) const;
    void DelIniKey(std::string_view section, std::string_view key);
    void DelIniSec(std::string_view section);

    std::string INIFileName;
};

// Longest value returned by GetIniKey, in bytes of its GBK form.
inline constexpr std::size_t kIniValueMax = 1023;

}  // namespace vantry::files
