/*
 * Builds the screen reader's picture of a frame in two passes. The first turns the focus's targets
 * into nodes, with NameOf choosing each control's words; the second walks the placed objects and
 * gathers the visible texts that lie outside enabled controls. Both read the engine's current
 * state, and the tree keeps its own copies of the names and texts.
 */
#include "engine/access_tree.h"

#include <functional>

#include "engine/engine.h"
#include "engine/placement.h"
#include "engine/ui.h"

namespace engine {

namespace {

}  // namespace

// Simplified Chinese has no list entry of its own and takes 0, the English one, though LanguageTag
// still tells it apart.
size_t LabelIndex(Language l) {
    switch (l) {
        case Language::Japanese: return 1;
        case Language::Korean: return 2;
        case Language::ChineseTraditional: return 3;
        default: return 0;
    }
}

namespace {

// The first visible text inside the object, depth first.
std::string VisibleTextIn(const GameObject& o) {
    // An inactive object hides its whole subtree, so text below it cannot become a name.
    if (!o.ActiveSelf()) return "";
    if (auto* t = o.GetComponent<Text>(); t && t->enabled() && !t->GetText().empty()) return t->GetText();
    for (const auto& child : o.Children())
        if (auto s = VisibleTextIn(*child); !s.empty()) return s;
    return "";
}

bool InsideControl(const GameObject& o) {
    // The walk starts at the object itself, so a text on the control's own object counts as
    // inside. A disabled control does not count, which leaves its label among the frame's texts.
    for (const GameObject* at = &o; at; at = at->Parent())
        if (auto* c = at->GetComponent<Control>(); c && c->enabled()) return true;
    return false;
}

}  // namespace

const char* LanguageTag(Language l) {
    switch (l) {
        case Language::Japanese: return "ja";
        case Language::Korean: return "ko";
        case Language::ChineseTraditional: return "zh-Hant";
        case Language::ChineseSimplified: return "zh-Hans";
        default: return "en";
    }
}

std::string NameOf(Control& c, Language l) {
    if (c.describe)
        if (auto s = c.describe(l); !s.empty()) return s;
    const size_t i = LabelIndex(l);
    // The list may be shorter than four. With the label {"Back"} and Korean, index 2 is past the
    // end, so visible text is tried next and "Back" is the last resort.
    if (i < c.label.size() && !c.label[i].empty()) return c.label[i];
    if (auto* d = dynamic_cast<Dropdown*>(&c); d && d->captionText) {
        // A picker is called by what it says it picks, then what it holds.
        const std::string held = d->captionText->GetText();
        return c.label.empty() ? held : c.label[0] + ": " + held;
    }
    if (auto s = VisibleTextIn(c.gameObject()); !s.empty()) return s;
    return c.label.empty() ? "" : c.label[0];
}

AccessTree BuildAccessTree(Engine& engine) {
    AccessTree tree;
    tree.language = engine.Device().SystemLanguage();
    Focus& focus = engine.GetFocus();
    const Focus::Target* current = focus.Current();
    for (const auto& t : focus.Targets()) {
        AccessNode n;
        n.id = reinterpret_cast<std::uintptr_t>(t.control) * 1024 + static_cast<std::uint64_t>(t.option + 1);
        n.bounds = t.rect;
        // A picker and its options share one control, so the option must match too, or several
        // nodes would read as focused.
        n.focused = current && current->control == t.control && current->option == t.option;
        if (t.option >= 0) {
            if (t.rect.w <= 0) continue;  // scrolled out of the list's window
            n.role = AccessNode::Role::Option;
            // The cast is unchecked: it relies on only a Dropdown's targets having an option of 0
            // or more.
            n.name = static_cast<Dropdown*>(t.control)->Options()[static_cast<size_t>(t.option)].text;
            // Leading spaces are dropped, so "  Easy" is read as "Easy"; a text of spaces alone
            // gives an empty name.
            const size_t first = n.name.find_first_not_of(' ');
            n.name = first == std::string::npos ? "" : n.name.substr(first);
        } else {
            n.role = dynamic_cast<Slider*>(t.control)     ? AccessNode::Role::Slider
                     : dynamic_cast<Dropdown*>(t.control) ? AccessNode::Role::ComboBox
                                                          : AccessNode::Role::Button;
            n.name = NameOf(*t.control, tree.language);
        }
        tree.nodes.push_back(std::move(n));
    }
    // The same walk as the drawing: a text is shown when its object is placed on the canvas.
    WalkPlaced(engine.Roots(), [&](const Placed& p) {
        if (!p.Visible()) return true;
        if (auto* t = p.object.GetComponent<Text>(); t && t->enabled() && !t->GetText().empty() && !InsideControl(p.object))
            tree.texts.push_back(t->GetText());
        return true;
    });
    return tree;
}

}  // namespace engine
