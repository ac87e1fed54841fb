/*
 * Judges a set of game flags against the solver's table and counts the progress it holds. Both
 * public functions first pack the flags into four 64-bit words, where flag 70 is bit 6 of word 1.
 * Unreachable returns the first objection it meets: a single flag, then the selection, then pairs
 * of flags.
 */
#include "game/room/reachable.h"

#include "game/room/reachable_flags.h"
#include "game/room/room_facts.h"

namespace game::room {

namespace {

FlagWords WordsOf(const GameFlags& flags) {
    FlagWords w{};
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i]) w[i / 64] |= std::uint64_t{1} << (i % 64);
    return w;
}

// Flags some reachable state sets: only these can be judged by what is seen beside them (the
// network and selection flags are none of the room's progress, so the solver leaves them out).
FlagWords SeenInPlay() {
    FlagWords seen{};
    for (const FlagRule& r : kReachableFlags) seen[static_cast<size_t>(r.flag) / 64] |= std::uint64_t{1} << (r.flag % 64);
    return seen;
}

}  // namespace

std::string Unreachable(const GameFlags& flags) {
    const FlagWords set = WordsOf(flags);
    int selected = 0;
    for (int f = 0; f < FlagManager::kCount; ++f) {
        if (!flags[static_cast<size_t>(f)]) continue;
        if (NeverSet(f)) return "flag " + std::to_string(f) + " is set, and no handler sets it";
        if (kSelectedFlags.Holds(f)) ++selected;
    }
    if (selected > 1) return std::to_string(selected) + " slots are selected at once";
    static const FlagWords seen = SeenInPlay();
    for (const FlagRule& r : kReachableFlags) {
        if (!Has(set, r.flag)) continue;
        for (int g = 0; g < FlagManager::kCount; ++g) {
            if (Has(r.always, g) && !Has(set, g))
                return "flag " + std::to_string(r.flag) + " is set without flag " + std::to_string(g) + ", which play always sets with it";
            // The seen test exempts flags without a rule of their own, such as the selection
            // flags: their absence from beside proves nothing.
            if (Has(set, g) && Has(seen, g) && !Has(r.beside, g))
                return "flags " + std::to_string(r.flag) + " and " + std::to_string(g) + " are set together, which play never does";
        }
    }
    return {};
}

Progress ProgressOf(const GameFlags& flags) {
    Progress p;
    const FlagWords set = WordsOf(flags);
    for (const FlagWords& done : kHintStepsDone) {
        ++p.steps;
        bool all = true;
        // A step is done when every flag in its mask is set; extra flags do not count against it.
        for (size_t w = 0; w < 4; ++w) all = all && (set[w] & done[w]) == done[w];
        if (all) ++p.stepsDone;
    }
    // Slot 1 reads flags 1 and 21, slot 10 flags 10 and 30.
    for (int slot = 1; slot <= kSlotCount; ++slot)
        if (flags[static_cast<size_t>(kHeldFlags.first + slot - 1)] && !flags[static_cast<size_t>(kSpentFlags.first + slot - 1)]) ++p.itemsInBar;
    return p;
}

}  // namespace game::room
