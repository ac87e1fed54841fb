// The save file of the driver under node: what it writes reads back whole, and any file that is
// not one of its saves is refused untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <random>

#include "platform/web/text_file_store.h"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    // The random suffix keeps test runs that overlap from sharing a folder, since each TempDir
    // deletes its whole folder at the end.
    fs::path path = fs::temp_directory_path() / ("roomescape-text-store-" + std::to_string(std::random_device{}()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() {
        // The error_code overload reports a failed removal instead of throwing, which inside a
        // destructor would end the test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string Bytes(const fs::path& file) {
    // Binary mode keeps line ends as they are on disk, so a before and after comparison sees every
    // byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextFileStore, WhatASaveWritesReadsBackWholeAfterAReopen) {
    TempDir dir;
    const auto file = dir.path / "save.txt";
    std::string error;
    auto s = store::TextFileStore::Open(file, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_TRUE(fs::is_regular_file(file)) << "made at the start, as the desktop's save is";
    const std::vector<engine::StoreEntry> first{{"flag001", 1}, {"gd000", 1}, {"flag255", -7}};
    ASSERT_TRUE(s->WriteAll(first));
    // The second save names one key out of three. The checks after the reopen expect flag001 to be
    // 0 while gd000 and flag255 keep their first values, so a save merges into the file rather
    // than replacing it.
    const std::vector<engine::StoreEntry> second{{"flag001", 0}};
    ASSERT_TRUE(s->WriteAll(second));
    // The first store is gone before the file is opened again, so the values read below can only
    // have come from disk.
    s.reset();

    auto again = store::TextFileStore::Open(file, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->Read("flag001"), 0);
    EXPECT_EQ(again->Read("gd000"), 1);
    EXPECT_EQ(again->Read("flag255"), -7);
    EXPECT_EQ(again->Read("flag002"), std::nullopt);
    EXPECT_EQ(again->Dump().size(), 3u);
    // The good key stands first on purpose: a store that applied entries one by one would already
    // have set flag002 when it met the bad key.
    const std::vector<engine::StoreEntry> bad{{"flag002", 1}, {"a=b", 1}};
    EXPECT_FALSE(again->WriteAll(bad)) << "a key the format cannot carry";
    EXPECT_EQ(again->Read("flag002"), std::nullopt) << "a refused save changes nothing";
    for (const auto& entry : fs::directory_iterator(dir.path)) EXPECT_EQ(entry.path(), file) << "no file left beside it";
}

TEST(TextFileStore, AFileThatIsNotOneOfItsSavesIsRefusedUntouched) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"the desktop's save", [](const fs::path& f) { std::ofstream(f) << std::string("SQLite format 3\0rest", 20); }, "SQLite"},
        {"the player's notes", [](const fs::path& f) { std::ofstream(f) << "buy milk\n"; }, "first line"},
        {"an empty file", [](const fs::path& f) { std::ofstream{f}; }, "first line"},
        {"a damaged save", [](const fs::path& f) { std::ofstream(f) << store::TextFileStore::kHeader << "\nflag001=1\nflag002\n"; },
         "line 3"},
        {"a value beyond 32 bits", [](const fs::path& f) { std::ofstream(f) << store::TextFileStore::kHeader << "\nflag001=4294967296\n"; },
         "line 2"},
        {"a link", [](const fs::path& f) {
             // The target is a valid save, so the refusal can only be about the link itself.
             std::ofstream(f.parent_path() / "target") << store::TextFileStore::kHeader << "\n";
             fs::create_symlink(f.parent_path() / "target", f);
         }, "a link"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
        {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, because the link, the folder and the pipe can only be made
        // where nothing has the name yet.
        TempDir dir;
        const auto file = dir.path / "save.txt";
        c.make(file);
        // symlink_status does not follow a link, so links, folders and pipes all give an empty
        // string here. Reading the pipe would block, as nobody writes to it.
        const std::string before = fs::is_regular_file(fs::symlink_status(file)) ? Bytes(file) : "";
        std::string error;
        EXPECT_EQ(store::TextFileStore::Open(file, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (!before.empty()) {
            EXPECT_EQ(Bytes(file), before);
        }
        // The link case leaves two entries, the link and its target; every other case leaves one.
        // Comparing with a std::string compares the text, not the pointers.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), c.what == std::string("a link") ? 2 : 1);
    }
}

}  // namespace
