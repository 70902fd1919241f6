// Arbitrary bytes as the info file and the phrase file beside the client: the
// records board shows earlier deals from it, the quick phrases load from it,
// and a deal is saved into it. Neither file may crash the client, and what
// the client does not write is kept byte for byte.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "chat/quick_phrases.h"
#include "fakes.h"
#include "files/ini_file.h"
#include "settle/board_input.h"
#include "settle/records.h"
#include "ui/list_box.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("vantry-fuzz-" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Raw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vantry;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path info = Folder() / "info.qv";
    Put(info, bytes);
    Put(Folder() / "chat.txt", bytes);

    // A document written back unchanged is the file as it was.
    {
        const files::IniDocument doc = files::IniDocument::Read(info.string());
        doc.Get("juNum:1", "count( 0 )");
        const fs::path copy = Folder() / "copy.qv";
        if (!doc.Write(copy.string()) || Raw(copy) != bytes)
            std::abort();
    }
    // A value set reads back (on one line), and the other sections stay.
    {
        files::IniDocument doc = files::IniDocument::Read(info.string());
        const std::string before = doc.Get("chat", "1");
        if (doc.Set("juNum:1", "name( 0 )", "西风") && doc.Get("juNum:1", "name( 0 )") != "西风")
            std::abort();
        if (doc.Get("chat", "1") != before)
            std::abort();
    }

    auto h = std::make_unique<test::Harness>();
    h->process.executableDir = Folder().string();
    h->LogIn();
    chat::LoadQuickPhrases(h->client);
    for (int n : {1, 2, 7})
        settle::ShowRecordedDeal(h->client, n);
    // A deal end empties the board before the new deal's rows go in, so what
    // is saved is a board of the usual size, whatever was shown before.
    for (ui::Control& list : h->client.scoreWindow.State)
        ui::ClearList(list);
    h->client.scoreWindow.State[0].rows = {"总分：+ 300金币", "升级"};
    files::classIniFile file(info.string());
    settle::SaveDealRecord(file, h->client.scoreWindow, 3, {});
    settle::LoadDealRecord(file, h->client.scoreWindow, 3, [](int) { return 0; });
    return 0;
}
