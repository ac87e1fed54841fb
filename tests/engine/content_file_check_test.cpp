// Pictures and sounds are judged whole when the scenes are checked: each way a shipped file can
// be broken (emptied, cut short, a header that lies, another kind under its name) is caught and
// named, and the game refuses to start on a scene that names it, as for any content fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/run.h"
#include "engine/content_file_check.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so callers check the size
// before relying on the bytes.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The folder is named after the process and deleted with the object. Two alive at once in one
// process would share it, and the first to go would take the other's files, so each test keeps a
// single one.
struct Folder {
    fs::path root = fs::temp_directory_path() / ("content-check-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(root / "scenes"); }
    ~Folder() { fs::remove_all(root); }
    // Creates missing parent folders and replaces a file of the same name. The stream is a
    // temporary, closed at the end of its statement, so the bytes are written out before the path
    // is returned.
    fs::path Write(const std::string& rel, const std::string& bytes) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel, std::ios::binary) << bytes;
        return root / rel;
    }
};

// Must stay above the two constants below: within one source file such objects are initialised in
// the order they are written, and both read from this path.
const fs::path kContent = ROOMESCAPE_CONTENT_DIR;
const std::string kWebp = Read(kContent / "art/title/logo.webp");
const std::string kOpus = Read(kContent / "audio/se/se00.opus");

TEST(ContentFileCheck, ABrokenPictureOrSoundIsNamedForWhatIsWrong) {
    // Guards the rows below, which cut and patch at fixed offsets and would mean nothing on files
    // that failed to load.
    ASSERT_GT(kWebp.size(), 100u);
    ASSERT_GT(kOpus.size(), 100u);
    // Each broken row spoils one thing. In a WebP file bytes 16 to 19 hold the first chunk's
    // length, so a huge value there points past the end, while byte 20 is the first of that
    // chunk's data. Flipping one bit in the middle of the sound keeps its length, which leaves the
    // checksum of the Ogg page to give it away.
    struct Case {
        const char* name;
        std::string bytes;
        bool picture;
        const char* said;  // part of the fault; "" for a whole file
    } cases[] = {
        {"p.webp", kWebp, true, ""},
        {"s.opus", kOpus, false, ""},
        {"p.webp", "", true, "an empty file"},
        {"p.webp", kWebp.substr(0, kWebp.size() / 2), true, "WebP whose size says"},
        {"p.webp", kWebp + "extra", true, "WebP whose size says"},
        {"p.webp", std::string(kWebp).replace(20, 1, 1, '\0'), true, "without its signature"},
        {"p.webp", std::string(kWebp).replace(16, 4, "\xff\xff\xff\x0f"), true, "runs past the end"},
        {"p.png", kWebp, true, "not a PNG file"},
        {"p.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect", true, "cut short"},
        {"p.jpg", kWebp, true, "a picture of a kind"},
        {"s.opus", kOpus.substr(0, kOpus.size() - 10), false, "cut short"},
        {"s.opus", kOpus.substr(0, kOpus.size() / 2), false, "cut short"},
        {"s.opus", std::string(kOpus).replace(kOpus.size() / 2, 1, 1, char(kOpus[kOpus.size() / 2] ^ 0x40)), false, "check value"},
        {"s.opus", kWebp, false, "not an Ogg file"},
        {"s.opus", "", false, "an empty file"},
    };
    Folder f;
    for (const auto& c : cases) {
        const fs::path file = f.Write(c.name, c.bytes);
        const std::string fault = c.picture ? engine::PictureFileFault(file) : engine::SoundFileFault(file);
        // Whole files need their own branch: searching for "" succeeds in any string, so the find
        // below would pass whatever fault was reported.
        if (std::string(c.said).empty())
            EXPECT_EQ(fault, "") << c.name;
        else
            EXPECT_NE(fault.find(c.said), std::string::npos) << c.name << " (" << c.said << "): " << fault;
    }
}

TEST(ContentFileCheck, EveryShippedPictureAndSoundIsWhole) {
    size_t judged = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kContent)) {
        const std::string kind = entry.path().extension().string();
        if (kind == ".webp" || kind == ".png" || kind == ".svg") {
            EXPECT_EQ(engine::PictureFileFault(entry.path()), "") << entry.path();
            ++judged;
        } else if (kind == ".opus" || kind == ".m4a") {
            EXPECT_EQ(engine::SoundFileFault(entry.path()), "") << entry.path();
            ++judged;
        }
    }
    // A walk that met no picture or sound would pass without judging anything.
    EXPECT_GT(judged, 0u);
}

TEST(ContentFileCheck, TheGameStopsOnASceneNamingABrokenFileAndNamesSceneObjectAndFile) {
    Folder f;
    f.Write("art/cut.webp", kWebp.substr(0, 40));
    f.Write("audio/cut.opus", kOpus.substr(0, kOpus.size() - 30));
    f.Write("scenes/splash.json", R"({"scene": "splash", "objects": [
        {"name": "Logo", "size": [10, 10], "image": {"picture": "art/cut.webp"}},
        {"name": "Chime", "audio": {"clip": "audio/cut.opus"}}]})");
    std::ostringstream out, err;
    // Runs in this process with its own streams, so the exit status and both outputs can be read
    // directly.
    const int status = app::Run({"--headless", "--frames", "1", "--content", f.root.string()}, out, err);
    EXPECT_EQ(status, 1);
    // Both faults must come from a single run, each with the path of its value inside the scene:
    // the checking does not end at the first broken file.
    for (const char* needle : {"scenes/splash.json: /objects/0/image/picture", "art/cut.webp", "scenes/splash.json: /objects/1/audio/clip",
                               "audio/cut.opus", "2 faults in the scene files"})
        EXPECT_NE(err.str().find(needle), std::string::npos) << needle << " in:\n" << err.str();
    EXPECT_EQ(out.str(), "") << "nothing ran";
}

TEST(ContentFileCheck, ADuplicateKeyInASceneIsAFault) {
    Folder f;
    // The second object has "pos" twice. Many JSON readers quietly keep one of the two values, so
    // the scene would load with one position lost; here the repeated key is reported by its path,
    // /objects/1/pos.
    f.Write("scenes/splash.json", R"({"scene": "splash", "objects": [
        {"name": "A", "size": [10, 10]},
        {"name": "B", "pos": [0, 0], "size": [10, 10], "pos": [5, 5]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::Run({"--headless", "--frames", "1", "--content", f.root.string()}, out, err), 1);
    EXPECT_NE(err.str().find("/objects/1/pos"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("each key once"), std::string::npos) << err.str();
}

}  // namespace
