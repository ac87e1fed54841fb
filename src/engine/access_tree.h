// What a screen reader is told about the frame: one node per control on screen (the focus's
// targets, which are the visible controls the hit test reaches), each with a stable id, a role,
// a name in the game's language and its bounds on the canvas, and every text the frame shows.
// A small adapter per platform maps it to that platform's accessibility API and brings a
// "click" back as a tap at the node's middle.
//
//   AccessTree tree = BuildAccessTree(engine);
//   for (const auto& n : tree.nodes) ... n.name, n.bounds ...
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace engine {

class Control;
class Engine;

struct AccessNode {
    enum class Role { Button, Slider, ComboBox, Option };
    std::uint64_t id = 0;  // the same while the control lives
    Role role = Role::Button;
    std::string name;
    Rect bounds;  // canvas units
    bool focused = false;
    bool operator==(const AccessNode&) const = default;
};

struct AccessTree {
    Language language = Language::English;
    std::vector<AccessNode> nodes;
    // The texts shown, in drawing order (labels of the controls are their names, not here).
    std::vector<std::string> texts;
    bool operator==(const AccessTree&) const = default;
};

AccessTree BuildAccessTree(Engine& engine);

// A control's name in `language`: what follows the game's state, else its label in that
// language, else its own visible label. Empty when it has none.
std::string NameOf(Control& control, Language language);

// Where a language's text lies in the content's lists of four: English (and every language the
// game has no text for), Japanese, Korean, Traditional Chinese.
size_t LabelIndex(Language language);

// "en", "ja", "ko", "zh-Hant", "zh-Hans" (a page's lang).
const char* LanguageTag(Language language);

}  // namespace engine
