// What one row of a room handler does once its tests hold. The handlers of Moves, and the tests,
// are lists of such rows: the first row whose tests all hold is taken, later rows are not looked at.
#pragma once

#include <vector>

#include "game/state/flags.h"

namespace game::room {

inline constexpr int kViewStays = 0;  // the view does not change; sounds still play
inline constexpr int kNoEffect = -1;  // the tap has no effect at all

struct FlagWrite {
    int flag;
    bool value;
};

inline bool AllHold(const std::vector<flag::Test>& tests) {
    for (const auto& t : tests)
        if (!t.Holds()) return false;
    return true;
}

}  // namespace game::room
