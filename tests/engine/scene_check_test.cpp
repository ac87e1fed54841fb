// Broken content is refused before anything runs: one line per fault, with file, JSON pointer,
// what was expected and what was found; the program exits non-zero and never half-loads.
#include <gtest/gtest.h>

#include <sstream>

#include "app/run.h"
#include "engine/ui.h"
#include "support/test_world.h"

namespace {

using testing_support::TestWorld;

// Checks the text in a new world without starting a scene, so no case can affect the next. The
// last argument of CheckText is only the file name to report: it is the "t.json" that the expected
// lines begin with.
std::vector<std::string> FaultsOf(const std::string& json) {
    TestWorld w;
    std::vector<std::string> lines;
    for (const auto& f : w.Scenes().CheckText("t", json, "t.json")) lines.push_back(f.Line());
    return lines;
}

// Each scene is sound except for one thing, so a second line would mean that one fault sets off
// another. Pointers count from zero: /objects/0/size/1 is the second number of the first object's
// size. A rule over two fields points at the element that holds them, as the slider row does with
// /objects/0/slider, because neither min nor max is wrong alone.
TEST(SceneCheck, EachFaultIsOneLineWithWhereAndWhat) {
    struct Case {
        const char* json;
        const char* line;
        const char* why;
    } cases[] = {
        {R"({"scene": "t", "objects": [{"name": "A", "components": [{"class": "NoSuchClass"}]}]})",
         "t.json: /objects/0/components/0/class: expected a registered class, found \"NoSuchClass\"",
         "unknown class"},
        {R"({"scene": "t", "objects": [{"name": "A", "components": [{"class": "splashMove"}],
             "button": {"onClick": ["A:splashMove.Go9"]}}]})",
         "t.json: /objects/0/button/onClick/0: expected a handler of splashMove, found \"Go9\"",
         "unknown handler"},
        {R"({"scene": "t", "objects": [{"name": "A", "button": {"onClick": ["Missing/Path:splashMove.Go1"]}}]})",
         "t.json: /objects/0/button/onClick/0: expected an object at \"Missing/Path\", found nothing",
         "dangling reference"},
        {R"({"scene": "t", "objects": [{"name": "A", "size": [10, "tall"]}]})",
         "t.json: /objects/0/size/1: expected a number, found \"tall\"",
         "wrong type"},
        {R"({"scene": "t", "objects": [{"name": "A", "colour": "#fff"}]})",
         "t.json: /objects/0/colour: expected one of the keys name, active, pos, size, rotation, clip, image, text, "
         "button, slider, dropdown, audio, components, children, found key \"colour\"",
         "unknown key (a typo would otherwise be ignored)"},
        {R"({"scene": "t", "objects": [{"name": "A", "image": {"picture": "../../etc/passwd"}}]})",
         "t.json: /objects/0/image/picture: expected a picture path inside the content folder, found \"../../etc/passwd\"",
         "a content path may not leave the content folder"},
        // The built-in elements are checked through their class descriptions like any component.
        {R"({"scene": "t", "objects": [{"name": "A", "image": {"colour": "#fff"}}]})",
         "t.json: /objects/0/image/colour: expected one of the keys picture, color, fill, raycast, drawn, found key \"colour\"",
         "unknown key of a built-in element"},
        {R"({"scene": "t", "objects": [{"name": "A", "text": {"align": "middle"}}]})",
         "t.json: /objects/0/text/align: expected left, center or right, found \"middle\"",
         "a word outside its choices"},
        {R"({"scene": "t", "objects": [{"name": "A", "slider": {"min": 2, "max": 1}}]})",
         "t.json: /objects/0/slider: expected min below max, found 2.000000 and 1.000000",
         "a rule over two fields"},
        {R"({"scene": "t", "objects": [{"name": "A", "dropdown": {"visibleItems": 0}}]})",
         "t.json: /objects/0/dropdown/visibleItems: expected at least 1.0, found 0",
         "a number below its least"},
        {R"({"scene": "t", "objects": [{"name": "A", "dropdown": {"caption": "B"}}, {"name": "B"}]})",
         "t.json: /objects/0/dropdown/caption: expected an object with a Text, found \"B\" without one",
         "a caption that is no label"},
        {R"({"scene": "t", "objects": [{"name": "A", "components": [{"class": "FlagLook", "fields": {"flag": 4294967445}}]}]})",
         "t.json: /objects/0/components/0/fields/flag: expected a 32-bit integer, found 4294967445",
         "an integer the field cannot hold (cut to 32 bits it would name flag 149)"},
        {R"({"scene": "t", "objects": [{"name": "A", "button": {"onClick": "A:splashMove.Go1"}}]})",
         "t.json: /objects/0/button/onClick: expected an array of bindings \"Path:Class.Handler\", found \"A:splashMove.Go1\"",
         "bindings must be a list"},
    };
    for (const auto& c : cases) {
        auto lines = FaultsOf(c.json);
        // This has to be an ASSERT: with no fault reported, lines[0] below would read past the end
        // of an empty vector. It also ends the whole test, so later rows do not run after a wrong
        // count.
        ASSERT_EQ(lines.size(), 1u) << c.why << ": " << ::testing::PrintToString(lines);
        // The whole line is compared, not a part of it. Rewording a message, or adding or
        // reordering the keys an object or image accepts, therefore means changing the expected
        // text above as well.
        EXPECT_EQ(lines[0], c.line) << c.why;
    }
}

// A built-in element is a class of the registry: the "text" key and a Text component with the
// same fields fill the same label.
TEST(SceneCheck, ABuiltInElementIsAClassOfTheRegistry) {
    // Both objects carry the same three field values and differ only in how the label is asked
    // for. A field that is read by one path and not by the other shows up under the name of the
    // object that lacks it.
    TestWorld w;
    w.AddScene("t", R"({"scene": "t", "objects": [
        {"name": "ByKey", "size": [100, 50], "text": {"text": "hi", "align": "left", "size": 30}},
        {"name": "ByClass", "size": [100, 50], "components": [{"class": "Text", "fields": {"text": "hi", "align": "left", "size": 30}}]}]})");
    w.Start("t");
    for (const char* name : {"ByKey", "ByClass"}) {
        auto* label = w.Find(name).GetComponent<engine::Text>();
        // Stops here if the component was not made, since the checks below dereference the
        // pointer.
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->GetText(), "hi") << name;
        EXPECT_EQ(label->HorizontalAlignment(), engine::HAlign::Left) << name;
        EXPECT_EQ(label->FontSize(), 30) << name;
    }
}

TEST(SceneCheck, EveryFaultOfAFileIsReported) {
    std::ostringstream out, err;
    // Goes through the program's own entry point rather than the checker, with its output caught
    // in the two streams. The content path is joined from adjacent string literals, so the macro
    // must expand to a literal.
    int status = app::Run({"--headless", "--frames", "1", "--content", ROOMESCAPE_TEST_DATA_DIR "/broken"}, out, err);
    EXPECT_NE(status, 0);
    std::string text = err.str();
    // Four places and the total are looked for, in any order. The total proves that checking went
    // on past the first fault and that no extra ones were counted.
    for (const char* needle : {"/objects/0/components/0/class", "/objects/1/size/1", "/objects/2/button/onClick/0",
                               "/objects/3/button/onClick/0", "4 faults in the scene files"})
        EXPECT_NE(text.find(needle), std::string::npos) << needle << " in:\n" << text;
    EXPECT_EQ(out.str(), "") << "nothing ran";
}

TEST(SceneCheck, TheShippedScenesAreSound) {
    // The first argument is empty because no extra test classes are needed; the second points the
    // world at the real content folder.
    TestWorld w({}, ROOMESCAPE_CONTENT_DIR);
    auto names = w.Scenes().SceneFiles();
    // Without these names an empty list of scene files would pass, as the loop below would have
    // nothing to check.
    for (const char* required : {"splash", "gdpr", "title", "room1", "ending1", "ending2"})
        EXPECT_NE(std::find(names.begin(), names.end(), required), names.end()) << required;
    // Each fault becomes a failure of its own and the loops carry on, so one run shows all that is
    // wrong in all the scenes.
    for (const auto& name : names)
        for (const auto& fault : w.Scenes().Check(name)) ADD_FAILURE() << fault.Line();
}

}  // namespace
