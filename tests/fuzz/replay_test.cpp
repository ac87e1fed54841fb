// Every input the fuzzers ever found a fault with (and the store seeds) runs again in every build,
// under the sanitizers in the asan preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_inputs.h"

namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list instead of an exception. The tests then insist that the
// list is not empty, so a lost or renamed folder fails rather than passing with nothing run.
std::vector<fs::path> KeptInputs(const std::string& name) {
    std::vector<fs::path> files;
    const fs::path folder = fs::path(ROOMESCAPE_TEST_DATA_DIR) / ".." / "fuzz" / name;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string Bytes(const fs::path& file) {
    // Binary mode, so that the fuzzed function gets the file byte for byte.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The pointer borrows the string's memory. Callers keep the bytes in a named variable for the
// length of the call; a temporary would be gone too early if the pointer were stored first.
const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// There is nothing to compare: an input passes when the call returns without a crash or a
// sanitizer report. The trace names the file in a failed expectation.
TEST(FuzzFindings, KeptSceneInputsRunCleanly) {
    auto files = KeptInputs("scene_check");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto bytes = Bytes(file);
        fuzz::CheckSceneInput(Data(bytes), bytes.size(), ROOMESCAPE_CONTENT_DIR);
    }
}

TEST(FuzzFindings, KeptStoreFilesOpenOrRecoverCleanly) {
    auto files = KeptInputs("store_file");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        auto bytes = Bytes(file);
        fuzz::OpenStoreInput(Data(bytes), bytes.size());
    }
}

// These functions share one signature, so a row in the table is all that another such fuzzer
// needs. The scene check also takes a content folder and so has its own test. An empty folder is
// an EXPECT here, so the remaining targets still run.
TEST(FuzzFindings, KeptInputsOfTheOtherFuzzersRunCleanly) {
    struct Target {
        const char* name;
        void (*run)(const std::uint8_t*, std::size_t);
    } targets[] = {
        {"store_journal", fuzz::OpenStoreWithJournalInput},
        {"driver_script", fuzz::RunScriptInput},
        {"command_line", fuzz::ParseCommandLineInput},
        {"picture", fuzz::DecodePictureInput},
    };
    for (const auto& t : targets) {
        auto files = KeptInputs(t.name);
        EXPECT_FALSE(files.empty()) << t.name << ": its seeds are kept";
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(t.name) + "/" + file.filename().string());
            auto bytes = Bytes(file);
            t.run(Data(bytes), bytes.size());
        }
    }
}

}  // namespace
