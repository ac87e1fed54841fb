// What one row of a room handler does once its tests hold. The handlers of Moves, and the tests,
// are lists of such rows: the first row whose tests all hold is taken, later rows are not looked at.
#pragma once

#include <initializer_list>
#include <vector>

#include "game/state/flags.h"

namespace game::room {

inline constexpr int kViewStays = 0;  // the view does not change; sounds still play
inline constexpr int kNoEffect = -1;  // the tap has no effect at all

struct FlagWrite {
    int flag = 0;
    bool value = false;
};

// A short list held in place, so that a table of rows is data in the program rather than code
// that builds it at start-up. A list longer than N does not compile in a constexpr table.
template <class T, int N>
struct Few {
    T items[N]{};
    int count = 0;
    constexpr Few() = default;
    constexpr Few(std::initializer_list<T> list) {
        for (const T& t : list) items[count++] = t;
    }
    const T* begin() const { return items; }
    const T* end() const { return items + count; }
    const T& operator[](int i) const { return items[i]; }
    bool empty() const { return count == 0; }
};

template <class Tests>
bool AllHold(const Tests& tests) {
    for (const auto& t : tests)
        if (!t.Holds()) return false;
    return true;
}

}  // namespace game::room
