/*
 * Walks the scene in list order and keeps the last command that passes every test, so a later
 * cover replaces an earlier one; the result points into the caller's list, or is null when nothing
 * qualifies.
 */
#include "platform/web/backdrop.h"

namespace web {

namespace {

bool CoversCanvas(const engine::Rect& r) {
    // With this slack a left edge at 0.4 still counts as covering, while one at 0.6 does not.
    constexpr float kSlack = 0.5f;
    return r.x <= kSlack && r.y <= kSlack && r.x + r.w >= engine::kCanvasWidth - kSlack &&
           r.y + r.h >= engine::kCanvasHeight - kSlack;
}

}  // namespace

const engine::DrawCommand* Backdrop(const engine::DrawList& list) {
    const engine::DrawCommand* found = nullptr;
    for (const auto& cmd : list.scene) {
        if (cmd.kind != engine::DrawCommand::Kind::Picture && cmd.kind != engine::DrawCommand::Kind::Solid) continue;
        if (cmd.rotation == 0 && cmd.tint.a >= 0.99f && cmd.fill >= 1 && CoversCanvas(cmd.dst) && CoversCanvas(cmd.clip))
            found = &cmd;
    }
    return found;
}

}  // namespace web
