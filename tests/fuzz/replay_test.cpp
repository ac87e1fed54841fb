// Every input the fuzzers ever found a fault with (and the store seeds) runs again in every build,
// under the sanitizers in the asan preset.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_inputs.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs(const std::string& name) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(ROOMESCAPE_TEST_DATA_DIR) / ".." / "fuzz" / name))
        if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

TEST(FuzzFindings, KeptSceneInputsRunCleanly) {
    for (const auto& file : KeptInputs("scene_check")) {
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

}  // namespace
