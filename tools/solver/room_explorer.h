// Explores every state the room can reach from a new game by taps on visible controls, with the
// real handlers on the headless engine and the real room scene. A state is the game flags (the
// selection and the network flag aside), the stage strip's position and the close-up strip's
// position; a move is a tap, optionally after selecting a slot.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/room/room_facts.h"
#include "platform/headless/headless_platform.h"

namespace solver {

struct RoomState {
    std::array<std::uint64_t, 4> flags{};
    std::int32_t stageX = 0;
    std::int32_t closeupX = static_cast<std::int32_t>(game::room::kClosedX);
    std::uint8_t cluesSeen = 0;  // bit n-1: the clue view of lock n has been shown

    bool Flag(int n) const { return (flags[static_cast<size_t>(n) / 64] >> (n % 64)) & 1; }
    void SetFlag(int n, bool on) {
        auto bit = std::uint64_t{1} << (n % 64);
        auto& word = flags[static_cast<size_t>(n) / 64];
        word = on ? (word | bit) : (word & ~bit);
    }
    int Stage() const { return static_cast<int>(game::room::StageAt(static_cast<float>(stageX))); }
    // The open close-up's index; -1 when none is open.
    int CloseUp() const { return closeupX < 0 ? -1 : static_cast<int>(game::room::CloseUpAt(static_cast<float>(closeupX))); }
    bool operator==(const RoomState&) const = default;
};

struct RoomStateHash {
    size_t operator()(const RoomState& s) const;
};

// One move: select `slot` (0: none) and tap the control of `control` (its object path).
struct Move {
    int slot = 0;
    std::string control;
    std::string Label() const;
};

struct Step {
    Move move;
    RoomState after;
};

// Room states for the random soak to start its rounds from: the first state that shows each stage
// or close-up or sets each flag and the state before it, and an even sample of the rest; and what
// the search found reachable, for the soak to measure itself against.
struct SoakStarts {
    std::vector<RoomState> states;
    std::set<int> stages, closeUps, flags;  // close-up k is the k-th picture of the strip
};

struct Report {
    size_t states = 0;
    size_t moves = 0;
    double seconds = 0;
    bool ending1 = false, ending2 = false;
    bool truncated = false;  // the state limit was hit
    // Shortest tap path from a new game into each dead end (a state no ending can be reached from).
    std::vector<std::vector<Step>> deadEnds;
    size_t deadEndCount = 0;
    std::vector<int> unseenStages;          // stages no reachable state shows
    std::vector<std::string> idleControls;  // room controls that never changed anything
    // A use acting on a later item of its slot, a pickup acting twice, a move leaving the room:
    // each kind once, with how often it happened and the shortest way to its first state.
    struct Trap {
        std::string what;
        size_t hits = 0;
        std::vector<Step> path;
    };
    std::vector<Trap> traps;
    size_t TrapHits() const {
        size_t n = 0;
        for (const auto& t : traps) n += t.hits;
        return n;
    }
    // For the chart: the flags that held in every state where flag n became true (and where
    // each ending could be reached): what each step of the room needs.
    std::map<int, RoomState> needs;
    std::array<std::optional<RoomState>, 3> endingNeeds;
    SoakStarts soakStarts;
};

// Every state and move of a search, for checks that judge a state by what can follow from it.
// Edges are the moves that changed the state; a move's control is an id into `controls`, which
// lists the "Class.Handler" bindings of each control (id 0: a move without one, such as a lock's
// combination or a save and continue).
struct StateGraph {
    std::vector<RoomState> states;
    std::vector<std::uint32_t> parent;
    std::vector<Move> via;
    std::vector<bool> ends;  // a control that leaves by an ending is on screen
    struct Edge {
        std::uint32_t from = 0, to = 0;
        std::uint16_t control = 0;
        std::uint8_t slot = 0;
    };
    std::vector<Edge> edges;
    std::vector<std::vector<std::string>> controls;
    // The shortest tap path the search found from a new game to state i.
    std::vector<Step> PathTo(std::uint32_t i) const;
};

struct Limits {
    size_t maxStates = 4'000'000;
    size_t maxDeadEndPaths = 5;
};

// Classes whose controls the search does not press: the windows and menus cover the room or
// leave it without changing the room's state.
const std::set<std::string, std::less<>>& WindowClasses();

// The stage that shows each lock's clue, by lock class ("Zorlbox1Answer"): a lock is entered in
// one move only once its clue has been on screen.
using LockClues = std::map<std::string, int>;

// Reads the clues from the room's description in the content folder (room/room.json).
LockClues ReadLockClues(const std::string& contentFolder, std::string& error);

// `runner` must be running the room scene on a new game (all flags false), with `audio` as its
// sound output (a move that only plays a sound still counts as acting).
// With `graph`, the search's states and moves are handed over to it when the search ends.
Report Explore(app::Runner& runner, headless::RecordingAudio& audio, const LockClues& clues, const Limits& limits,
               StateGraph* graph = nullptr);

std::string Describe(const Report& report);

// The soak's starts as text: "reachable stages|closeups|flags N ..." lines, then one
// "start stage N closeup K|none flags N ..." line per state.
std::string SoakStartsText(const SoakStarts& starts);

}  // namespace solver
