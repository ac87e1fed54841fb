#include "engine/draw_diff.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The same label at the same place, drawn the same way; its glyphs may differ.
bool SameLabel(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == DrawCommand::Kind::Text && b.kind == DrawCommand::Kind::Text && a.text == b.text &&
           a.dst == b.dst && a.clip == b.clip && a.rotation == b.rotation && a.tint == b.tint && a.fill == b.fill;
}

}  // namespace

void QuantizeTints(DrawList& list) {
    auto step = [](float& v) { v = std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
    for (auto* commands : {&list.scene, &list.gui}) {
        for (DrawCommand& c : *commands) {
            step(c.tint.r);
            step(c.tint.g);
            step(c.tint.b);
            step(c.tint.a);
        }
    }
}

const DrawCommand& CommandAt(const DrawList& list, std::size_t index) {
    return index < list.scene.size() ? list.scene[index] : list.gui[index - list.scene.size()];
}

void DiffDrawLists(const DrawList& before, const DrawList& after, DrawDiff& out) {
    out.removed.clear();
    out.added.clear();
    out.relabelled.clear();
    const std::size_t n = CommandCount(before), m = CommandCount(after);
    // Greedy, in order: each new command takes the first unmatched old one after the last match
    // that equals it (most frames: the very next one). A command taken out of order is damage,
    // which is never wrong, only costlier.
    std::size_t next = 0;  // first old command not yet passed
    for (std::size_t j = 0; j < m; ++j) {
        const DrawCommand& cmd = CommandAt(after, j);
        std::size_t found = n;
        for (std::size_t i = next; i < n; ++i) {
            if (CommandAt(before, i) == cmd) {
                found = i;
                break;
            }
        }
        bool relabelled = false;
        if (found == n) {
            for (std::size_t i = next; i < n; ++i) {
                if (SameLabel(CommandAt(before, i), cmd)) {
                    found = i;
                    relabelled = true;
                    break;
                }
            }
        }
        if (found == n) {
            out.added.push_back(j);
            continue;
        }
        for (std::size_t i = next; i < found; ++i) out.removed.push_back(i);
        if (relabelled) out.relabelled.emplace_back(found, j);
        next = found + 1;
    }
    for (std::size_t i = next; i < n; ++i) out.removed.push_back(i);
}

}  // namespace engine
