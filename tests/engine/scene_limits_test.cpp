// Content that no scene needs (nesting thousands deep, files of any size, devices) is refused
// like every other content fault: a clear line, never a crash or a read without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

#include "app/run.h"

#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestWorld;

// A content folder that lasts as long as the object. The tests declare it before the TestWorld
// that reads from it, so it is destroyed after that world.
struct ContentDir {
    fs::path path;
    ContentDir() {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        path = fs::temp_directory_path() / ("roomescape-limits-" + std::to_string(std::random_device{}()));
        fs::create_directories(path / "scenes");
    }
    ~ContentDir() {
        // With an error code remove_all reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight afterwards.
    void Write(const std::string& relative, const std::string& text) const { std::ofstream(path / relative, std::ios::binary) << text; }
};

// `depth` objects, each the only child of the one above it.
std::string NestedObjects(int depth, const std::string& leaf = R"({"name": "Leaf"})") {
    // Built in a loop, so the helper itself does not recurse however large the depth. The leaf
    // comes on top of the count: a depth of 2 gives two objects named N with the leaf inside the
    // second, three objects in all.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return open + leaf + close;
}

std::string Scene(const std::string& objects) { return R"({"scene": "t", "objects": [)" + objects + "]}"; }

std::string Joined(const std::vector<engine::LoadFault>& faults) {
    std::string all;
    for (const auto& f : faults) all += f.Line() + "\n";
    return all;
}

// Two limits are at work. Each level of NestedObjects adds an object and an array, so 33 levels
// come to 66, plus two for the scene and one for the leaf: 69, well under 128, and the limit on
// objects answers. A hundred thousand levels pass 128 long before that and meet the limit on
// arrays and objects.
TEST(SceneLimits, DeepNestingIsAFaultNotACrash) {
    ContentDir content;
    content.Write("scenes/deep-piece.json", "[" + NestedObjects(100000) + "]");
    // Twenty levels here and twenty in the other piece are each under 32, but the include sits in
    // the innermost array, so together they reach forty. The depth has to be carried across an
    // include.
    content.Write("scenes/half-a.json", "[" + NestedObjects(20, R"({"include": "half-b.json"})") + "]");
    content.Write("scenes/half-b.json", "[" + NestedObjects(20) + "]");
    struct Case {
        const char* what;
        std::string json;
        const char* fault;  // empty: the scene is sound
    } cases[] = {
        {"objects as deep as allowed", Scene(NestedObjects(32)), ""},
        {"objects one level too deep", Scene(NestedObjects(33)), "expected objects nested at most 32 deep"},
        {"a hundred thousand nested objects (the stack overflowed)", Scene(NestedObjects(100000)), "expected arrays and objects nested at most 128 deep"},
        {"a million nested arrays in a field", Scene(R"({"name": "A", "pos": )" + std::string(1000000, '[') + std::string(1000000, ']') + "}"),
         "expected arrays and objects nested at most 128 deep, found deeper nesting at byte"},
        {"brackets inside strings do not count", Scene(R"({"name": "A", "text": {"text": ")" + std::string(500, '[') + R"("}})"), ""},
        {"an included piece nested a hundred thousand deep", Scene(R"({"include": "deep-piece.json"})"), "scenes/deep-piece.json: expected arrays and objects"},
        {"two includes, each shallow, together too deep", Scene(R"({"include": "half-a.json"})"), "expected objects nested at most 32 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld w({}, content.path.string());
        auto faults = w.Scenes().CheckText("t", c.json, "t.json");
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << Joined(faults);
        } else {
            // One fault for the whole text, however deep it goes: a hundred thousand levels must
            // not give a line for each level beyond the limit.
            EXPECT_EQ(faults.size(), 1u) << Joined(faults);
            EXPECT_NE(Joined(faults).find(c.fault), std::string::npos) << Joined(faults);
        }
    }
}

// Every way a file can be something no scene or script could be. A sparse file stands for a
// large one: its size is there without writing it.
struct OddFile {
    const char* what;
    // Makes the odd file at the given path. The parent folder must exist and the path itself must
    // be free, since creating a link, a pipe or a folder over something else fails.
    std::function<void(const fs::path&)> make;
    const char* found;
};

std::vector<OddFile> OddFiles() {
    return {
        {"a file over the limit", [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "[]";
             // One byte over the limit: 8388609 bytes are a little more than 8192 KB, and the
             // message rounds up to 8193. The content is sound at its start, so the size alone is
             // the reason to refuse it.
             fs::resize_file(p, (8u << 20) + 1);
         }, "is 8193 KB; the limit is 8 MB"},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }, "not a regular file"},
        {"a pipe no one writes to", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder, not a file"},
    };
}

// The pipe is the case that can hang: a plain open for reading waits for a writer, and none ever
// comes. The kind of file has to be found out without such a wait. The same refusal must come
// whether the file is a scene or is included by one.
TEST(SceneLimits, ASceneOrPieceMustBeARegularFileUnderTheLimit) {
    for (const auto& odd : OddFiles()) {
        SCOPED_TRACE(odd.what);
        ContentDir content;
        odd.make(content.path / "scenes" / "odd.json");
        TestWorld w({}, content.path.string());
        struct Use {
            const char* how;
            std::vector<engine::LoadFault> faults;
        } uses[] = {
            {"as a scene", w.Scenes().Check("odd")},
            {"as an included piece", w.Scenes().CheckText("t", Scene(R"({"include": "odd.json"})"), "t.json")},
        };
        for (const auto& use : uses) {
            SCOPED_TRACE(use.how);
            EXPECT_EQ(use.faults.size(), 1u) << Joined(use.faults);
            EXPECT_NE(Joined(use.faults).find("expected a scene file of at most 8 MB"), std::string::npos) << Joined(use.faults);
            EXPECT_NE(Joined(use.faults).find(odd.found), std::string::npos) << Joined(use.faults);
        }
    }
}

TEST(SceneLimits, AScriptMustBeARegularFileUnderTheLimit) {
    // Taken by value, because the case over the limit is adjusted for scripts below.
    for (auto odd : OddFiles()) {
        SCOPED_TRACE(odd.what);
        ContentDir dir;
        const auto script = dir.path / "odd.play";
        odd.make(script);
        // Scripts have a lower limit than scenes, so the file is cut to one byte over 4 MB and the
        // expected text changes with it. Left at its first size it would still be refused, but
        // would not test the edge.
        if (std::string(odd.what) == "a file over the limit") fs::resize_file(script, (4u << 20) + 1), odd.found = "the limit is 4 MB";
        std::ostringstream out, err;
        int status = app::Run({"--headless", "--script", script.string()}, out, err);
        // The exact status matters here, not just that it is other than zero.
        EXPECT_EQ(status, 2);
        EXPECT_NE(err.str().find("cannot read the script (a regular file of at most 4 MB)"), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(odd.found), std::string::npos) << err.str();
    }
}

}  // namespace
