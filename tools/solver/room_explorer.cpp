/*
 * Searches the room breadth-first by playing it in the real engine. For each known state, Explorer
 * writes the state into the running game, presses a visible button, lets the game settle and reads
 * the result back; a state not met before joins the list the same loop is walking. Parent and move
 * records kept beside the states give a path to each one, and reversed edges tell which states can
 * still reach an ending. The list of visible controls is cached, so it has to be taken again
 * whenever the view under study changes. The remaining functions read the lock clues and turn the
 * results into text.
 */
#include "solver/room_explorer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/puzzles/combination_locks.h"
#include "game/room/moves.h"
#include "game/room/room_facts.h"
#include "game/state/flags.h"

namespace solver {

namespace {

constexpr const char* kRoomScene = "room1";
constexpr int kNetworkFlag = game::flag::kNoNetwork;
constexpr int kSwitchOnFlag = game::flag::kSwitchOn;  // cleared on every entry to the room
constexpr int kFirstSelected = game::room::kSelectedFlags.first, kLastSelected = game::room::kSelectedFlags.last;
constexpr int kStages = game::room::kStageCount;

// Searching backwards from position 0 can only match at the very start, so the second test is a
// plain prefix check.
bool IsRoomBinding(const engine::Binding& b) {
    // A lock's symbol buttons and its answer are entered as one move of their own.
    return !WindowClasses().count(b.className) && b.className.rfind("Zorlbox", 0) != 0;
}

// Writes `which` only when it returns true. The values 1 and 2 double as bits, so a view offering
// both endings adds up to 3.
bool IsEnding(const engine::Binding& b, int& which) {
    if (b.className != "Moves") return false;
    if (b.handlerName == "GameEnding1") which = 1;
    else if (b.handlerName == "GameEnding2") which = 2;
    else return false;
    return true;
}

using game::room::TakenFlag;
// Slots count from 1 and the table from 0, so slot 0 (nothing selected) must not be passed in.
int ItemsOfSlot(int slot) { return game::room::kItemsOfSlot[static_cast<size_t>(slot - 1)]; }

// Slot and item (1-based) of a taken flag.
void ItemOf(int takenFlag, int& slot, int& item) {
    // Walks down from the last slot to the first one whose opening flag is not above the given
    // flag, which relies on the flags rising with the slot. If slot 4 began at 50 and slot 5 at
    // 53, flag 51 would stop at slot 4 and give item 2.
    for (slot = game::room::kSlotCount; slot > 1 && TakenFlag(slot, 1) > takenFlag; --slot) {
    }
    item = takenFlag - TakenFlag(slot, 1) + 1;
}

// A button that can be pressed, with the centre of its visible area as the tap point. The path is
// its identity in reports and in the control numbering; the button pointer is borrowed from the
// scene.
struct Control {
    engine::Button* button;
    engine::Vec2 point;
    std::string path;
};

// Holds references to the runner, engine, audio and clues, so those must outlive it. The record
// pointers at the end of the class aim at local vectors of Run, so paths can only be built while
// Run is working.
class Explorer {
public:
    Explorer(app::Runner& runner, headless::RecordingAudio& audio, const LockClues& clues)
        : runner_(runner), e_(runner.Engine()), audio_(audio), clues_(clues) {
        // Either panel may be missing at this point; Run looks them up again through FindRoom once
        // the scene has settled.
        rooms_ = e_.FindByName("PanelRooms");
        items_ = e_.FindByName("PanelItems");
    }

    Report Run(const Limits& limits, StateGraph* graph);

private:
    // The network flag and the selected-slot flags are left out, so two situations that differ
    // only in those count as one state. Clues seen are not part of the game's flags; After or
    // NoteClues adds them.
    RoomState Capture() const {
        RoomState s;
        const auto& flags = game::FlagManager::Instance()->flags;
        for (int i = 0; i < game::FlagManager::kCount; ++i)
            if (flags[static_cast<size_t>(i)] && i != kNetworkFlag && (i < kFirstSelected || i > kLastSelected))
                s.SetFlag(i, true);
        // Positions are cut to whole numbers so that states compare exactly. Without an items
        // panel the close-up counts as closed.
        s.stageX = rooms_ ? static_cast<std::int32_t>(rooms_->LocalPosition().x) : 0;
        s.closeupX = items_ ? static_cast<std::int32_t>(items_->LocalPosition().x) : static_cast<std::int32_t>(game::room::kClosedX);
        return s;
    }

    // Overwrites every flag, not just those that are set. As captured states carry no
    // selected-slot flags, each move starts with no slot selected.
    void Restore(const RoomState& s) {
        auto& flags = game::FlagManager::Instance()->flags;
        for (int i = 0; i < game::FlagManager::kCount; ++i) flags[static_cast<size_t>(i)] = s.Flag(i);
        // Capture leaves this flag out, so the loop above has just cleared it; it has to be set
        // again after the copy.
        flags[kNetworkFlag] = true;
        if (rooms_) rooms_->SetLocalPosition({static_cast<float>(s.stageX), 0, 0});
        if (items_) items_->SetLocalPosition({static_cast<float>(s.closeupX), 0, 0});
        // The frames are not part of a state, so one left active by the previous move would
        // otherwise carry over into this one.
        for (auto* frame : frames_) frame->SetActive(false);
        audio_.ClearEvents();
        runner_.Frame(kFrame);  // the refresh components follow the flags
    }

    // Frames until nothing is scheduled (a sequence has played out), at most a minute of game time.
    void Settle() {
        // 3600 frames of 1/60 s make the minute. A sequence still running after that is cut off,
        // and the state is read as it stands.
        for (int i = 0; i < 3600 && !e_.Idle(); ++i) runner_.Frame(kFrame);
    }

    // Both halves of the tap are queued before a single frame runs. This goes through the engine's
    // own input and serves the opening windows; the search itself uses Press.
    void TapAt(engine::Vec2 p) {
        e_.QueuePointer(engine::PointerPhase::Down, p);
        e_.QueuePointer(engine::PointerPhase::Up, p);
        runner_.Frame(kFrame);
    }

    // A tap on `button` where the player would tap it, if the button is still what a tap there
    // reaches: the same as a tap through the engine's input, without its second hit test.
    bool Press(engine::Button* button, engine::Vec2 p) {
        if (e_.ControlAt(p) != button) return false;
        // Only one frame follows the click. Callers that need the whole effect, such as a sequence
        // playing out, call Settle afterwards.
        button->Click();
        runner_.Frame(kFrame);
        return true;
    }

    // Whether close-up k has controls of its own (a button to press, a lid to open).
    bool CloseUpHasParts(int k) {
        // Worked out once for all close-ups and kept; FindRoom clears it because the answers
        // belong to the loaded scene. The index is the child's order under the items panel.
        if (hasParts_.empty() && items_) {
            // A std::function rather than auto, because the lambda calls itself to look for
            // buttons at any depth.
            std::function<bool(const engine::GameObject&)> any = [&](const engine::GameObject& o) {
                for (const auto& c : o.Children())
                    if (c->GetComponent<engine::Button>() || any(*c)) return true;
                return false;
            };
            for (const auto& c : items_->Children()) hasParts_.push_back(any(*c));
        }
        // The negative check comes first: k is below zero when no close-up is open, and the cast
        // would turn that into a huge index.
        return k >= 0 && static_cast<size_t>(k) < hasParts_.size() && hasParts_[static_cast<size_t>(k)];
    }

    // What is on screen in the state being expanded; every move from it starts from this view.
    void See() { visible_ = e_.VisibleControls(); }

    struct Spot {
        engine::Button* button = nullptr;
        engine::Vec2 point;
    };
    // Callers pass only controls they have already found to be buttons, so the cast gives a button
    // here.
    static Spot SpotOf(const engine::Engine::VisibleControl& vc) {
        return {dynamic_cast<engine::Button*>(vc.control), {vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2}};
    }

    // Works on the cached list, so See must have run for the view in question. `ending` starts at
    // 0 and collects the bits of the endings on screen.
    std::vector<Control> RoomControls(int& ending) {
        std::vector<Control> out;
        ending = 0;
        for (const auto& vc : visible_) {
            auto* b = dynamic_cast<engine::Button*>(vc.control);
            if (!b || b->onClick.empty()) continue;
            bool room = false, leaves = false;
            for (const auto& bind : b->onClick) {
                int which = 0;
                if (IsEnding(bind, which)) {
                    ending |= which;
                    leaves = true;
                }
                // One room binding is enough: a button that also plays a sound or drives a window
                // still counts as a move.
                room = room || IsRoomBinding(bind);
            }
            // An ending's control is a goal, not a move: the room does not come back from it.
            if (room && !leaves) out.push_back({b, {vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2}, b->gameObject().Path()});
        }
        return out;
    }

    // The slot control of slot n, if it is on screen.
    std::optional<Spot> SlotControl(int slot) {
        char name[16];
        // The number is padded to two digits: slot 4 looks for "ITEM04waku", ten characters, which
        // fits the buffer with its terminator.
        std::snprintf(name, sizeof name, "ITEM%02dwaku", slot);
        for (const auto& vc : visible_)
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick)
                    if (bind.className == "ItemWaku" && bind.handlerName == name) return SpotOf(vc);
        return std::nullopt;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    // A pickup that acts again on an item already taken, or a use that acts on an earlier item of
    // a slot that already holds a later one.
    void CheckTraps(const Control& c, int selected, const RoomState& before, const RoomState& after, Report& report) {
        // Run calls this after the move's result has been captured, because the check for shared
        // controls below replays moves and changes the running game.
        auto hit = [&](const std::string& what) { Trap(what, report); };
        for (const auto& bind : c.button->onClick) {
            if (bind.className != "Moves") continue;
            int slot = 0, item = 0;
            // Tested against the state before the move; afterwards the flag would be set by a
            // proper first pickup too.
            if (int taken = game::room::PickupTakes(bind.handlerName); taken && before.Flag(taken)) {
                ItemOf(taken, slot, item);
                hit(bind.handlerName + " takes item " + std::to_string(slot) + "." + std::to_string(item) +
                    " a second time (" + c.path + ")");
            }
            if (int needs = game::room::UseNeeds(bind.handlerName); needs && after != before) {
                ItemOf(needs, slot, item);
                // A use belongs to one slot, so a change seen with another slot selected, or none,
                // is not its doing.
                if (slot != selected) continue;
                // With several bindings on one control the change may come from a neighbour, so
                // this handler is replayed alone. A control with a single binding needs no replay.
                if (c.button->onClick.size() > 1 && !ActsAlone(bind, selected, before)) continue;
                // For the use of item 4.1 this looks at 4.2 and upwards; if 4.2 was already taken
                // before the move, the use acted for an item the slot had moved past.
                for (int later = item + 1; later <= ItemsOfSlot(slot); ++later)
                    if (before.Flag(TakenFlag(slot, later)))
                        hit(bind.handlerName + ", the use of item " + std::to_string(slot) + "." + std::to_string(item) +
                            ", acts while slot " + std::to_string(slot) + " holds item " + std::to_string(slot) + "." +
                            std::to_string(later) + " (" + c.path + ")");
            }
        }
    }

    // Must run after each load of the room, since the panels, frames and close-up answers all
    // belong to the scene. Frames that are not found are skipped.
    void FindRoom() {
        rooms_ = e_.FindByName("PanelRooms");
        items_ = e_.FindByName("PanelItems");
        hasParts_.clear();
        frames_.clear();
        for (int n = 1; n <= 10; ++n)
            if (auto* f = e_.FindByName("Waku" + std::to_string(n))) frames_.push_back(f);
    }

    // A new game opens the story and the how-to over the room; put them away as a player would.
    void CloseOpeningWindows() {
        for (const char* close : {"CloseStory", "CloseHowtoplay"}) {
            // The controls are read afresh for each window, so closing the story can bring the
            // how-to's button into view. A window that is not open has no such button and is
            // passed over.
            for (const auto& vc : e_.VisibleControls()) {
                auto* b = dynamic_cast<engine::Button*>(vc.control);
                auto named = [&](const engine::Binding& bind) { return bind.handlerName == close; };
                if (b && std::any_of(b->onClick.begin(), b->onClick.end(), named)) {
                    TapAt({vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
                    Settle();
                    // The list was taken before the tap and no longer describes the screen, so the
                    // loop stops here.
                    break;
                }
            }
        }
    }

    // Back into the room after a move left it (which the report counts as a fault).
    void EnterRoom() {
        // The order matters: the scene has to be loaded and settled before its objects are looked
        // up, and only then can the opening windows be closed.
        e_.LoadSceneNow(kRoomScene);
        runner_.Frame(kFrame);
        Settle();
        FindRoom();
        CloseOpeningWindows();
    }

    // Whether this one binding of a control bound to several changes the state by itself: the
    // move replayed from `before` with only that handler called.
    bool ActsAlone(const engine::Binding& bind, int selected, const RoomState& before) {
        Restore(before);
        if (selected) {
            auto spot = SlotControl(selected);
            // If the slot cannot be selected the handler gets no blame, so no trap is reported.
            if (!spot || !Press(spot->button, spot->point)) return false;
        }
        bind.Call();
        runner_.Frame(kFrame);
        Settle();
        // Uses After rather than Capture, so the clues already seen carry over; without them the
        // comparison could report a change the handler did not make.
        RoomState after = After(before);
        return after != before;
    }

    // Traps are told apart by their text. A repeat only raises the count, and the path kept is the
    // one to the state where the first hit was made, without the move that sprang it.
    void Trap(const std::string& what, Report& report) {
        for (auto& t : report.traps)
            if (t.what == what) {
                ++t.hits;
                return;
            }
        report.traps.push_back({what, 1, PathTo(current_)});
    }

    std::vector<Step> PathTo(std::uint32_t i) const {
        std::vector<Step> path;
        // State 0 is its own parent, so the walk has to stop there; its path is empty. With 5
        // reached from 2 and 2 from 0, it collects 5 then 2 and the reversal puts them in playing
        // order.
        for (auto j = i; j != 0; j = (*parent_)[j]) path.push_back({(*via_)[j], (*states_)[j]});
        std::reverse(path.begin(), path.end());
        return path;
    }

    // The visible control bound to `handler` of `target`, if any.
    std::optional<Spot> ControlFor(const engine::Component* target, const std::string& handler) {
        // Both the target and the handler must match, as two locks can use the same handler names.
        for (const auto& vc : visible_)
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick)
                    if (bind.target.Get() == target && bind.handlerName == handler) return SpotOf(vc);
        return std::nullopt;
    }

    // A lock on screen entered in one move: its symbol buttons pressed until the row shows the
    // combination, then its answer button.
    bool EnterLock(game::CombinationLock& lock) {
        // Needs the cached list to show the lock. Giving up halfway leaves symbols changed in the
        // running game, which is harmless to the search because Run restores a state before its
        // next move.
        const auto& combination = lock.Combination();
        for (size_t k = 0; k < combination.size(); ++k) {
            // Buttons count from 1, so the first symbol is driven by "PushBotton1". The spelling
            // is the name looked up among the bindings and must match it.
            auto button = ControlFor(&lock, "PushBotton" + std::to_string(k + 1));
            if (!button) return false;
            // The symbol is read again before each press, so one that is already right gets none.
            // Ten presses are the limit; the check after the loop gives up on a symbol that never
            // came round.
            for (int presses = 0; presses < 10 && lock.Symbols()[k] != combination[k]; ++presses)
                if (!Press(button->button, button->point)) return false;
            if (lock.Symbols()[k] != combination[k]) return false;
        }
        auto answer = ControlFor(&lock, "AnswerButton");
        if (!answer) return false;
        if (!Press(answer->button, answer->point)) return false;
        Settle();
        return true;
    }

    // A lock counts when its answer button is on screen, and it is listed once however many
    // bindings lead to it.
    std::vector<game::CombinationLock*> LocksOnScreen() {
        std::vector<game::CombinationLock*> locks;
        for (const auto& vc : visible_)
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick)
                    if (auto* lock = dynamic_cast<game::CombinationLock*>(bind.target.Get());
                        lock && bind.handlerName == "AnswerButton" &&
                        std::find(locks.begin(), locks.end(), lock) == locks.end())
                        locks.push_back(lock);
        return locks;
    }

    app::Runner& runner_;
    engine::Engine& e_;
    headless::RecordingAudio& audio_;
    const LockClues& clues_;

    // The bit of a lock in RoomState::cluesSeen, and the stage of its clue (0: none known).
    static int LockNumber(const std::string& cls) {
        // The range 1 to 8 matches the eight bits that record seen clues. "Zorlbox3Answer" gives
        // 3, which is bit value 4; a name that does not fit gives 0, meaning no known lock.
        int n = 0;
        return std::sscanf(cls.c_str(), "Zorlbox%dAnswer", &n) == 1 && n >= 1 && n <= 8 ? n : 0;
    }
    // The state now on screen, reached from `from`: clues once seen stay seen.
    RoomState After(const RoomState& from) const {
        RoomState s = Capture();
        s.cluesSeen = from.cluesSeen;
        NoteClues(s);
        return s;
    }
    // Adds bits and never clears them. Being on the clue's stage is what counts as having seen it.
    void NoteClues(RoomState& s) const {
        for (const auto& [cls, stage] : clues_)
            if (int n = LockNumber(cls); n && s.Stage() == stage) s.cluesSeen |= static_cast<std::uint8_t>(1u << (n - 1));
    }
    size_t soundsBefore_ = 0;
    engine::GameObject* rooms_ = nullptr;
    engine::GameObject* items_ = nullptr;
    std::vector<bool> hasParts_;  // per close-up, found when first asked
    std::vector<engine::GameObject*> frames_;
    std::vector<engine::Engine::VisibleControl> visible_;
    // The search's records, for the paths of reports.
    const std::vector<RoomState>* states_ = nullptr;
    // For each state, the index of the one it was first found from.
    const std::vector<std::uint32_t>* parent_ = nullptr;
    const std::vector<Move>* via_ = nullptr;
    // The state being expanded, which is where a trap's path ends.
    std::uint32_t current_ = 0;
};

// Chooses states for soak rounds: those that first show a stage, close-up or flag, plus an even
// spread over the whole search.
SoakStarts SampleSoakStarts(const std::vector<RoomState>& states, const std::vector<std::uint32_t>& parent) {
    constexpr size_t kEvenSample = 300;
    SoakStarts out;
    std::set<std::uint32_t> picked;
    // 1500 states give a stride of 5 and 300 even picks. With fewer than 300 the division gives 0,
    // so the minimum of 1 takes them all; 599 states also give a stride of 1, so the sample can
    // approach twice the constant.
    const size_t stride = std::max<size_t>(1, states.size() / kEvenSample);
    // States are numbered in the order the search found them, so the first that shows a thing
    // lies at the end of a shortest path to it.
    for (std::uint32_t i = 0; i < states.size(); ++i) {
        const RoomState& s = states[i];
        bool first = out.stages.insert(s.Stage()).second;
        // The insert stands before the `||` so that it always runs; the other way round, a state
        // with a new stage would leave its close-up unrecorded.
        if (int k = s.CloseUp(); k >= 0) first = out.closeUps.insert(k).second || first;
        for (int f = 0; f < game::FlagManager::kCount; ++f)
            if (s.Flag(f)) first = out.flags.insert(f).second || first;
        // The parent goes in as well, so a round can also start one move before the new thing
        // appears. For state 0 the parent is itself and the set keeps one copy.
        if (first) picked.insert({parent[i], i});
        if (i % stride == 0) picked.insert(i);
    }
    for (auto i : picked) out.states.push_back(states[i]);
    return out;
}

Report Explorer::Run(const Limits& limits, StateGraph* graph) {
    auto started = std::chrono::steady_clock::now();
    Report report;
    // The search reads flags, positions and controls, never the picture, so nothing needs to be
    // drawn.
    e_.SetDrawing(false);
    Settle();
    FindRoom();
    CloseOpeningWindows();
    // Taken after the opening windows are closed. This becomes state 0: the root of every path and
    // the view a continued game returns to.
    RoomState first = Capture();
    NoteClues(first);
    std::vector<RoomState> states{first};
    std::unordered_map<RoomState, std::uint32_t, RoomStateHash> index{{states[0], 0}};
    std::vector<std::uint32_t> parent{0};
    std::vector<Move> via{Move{}};
    std::vector<std::vector<std::uint32_t>> reverse(1);
    std::vector<bool> ends(1, false);
    // These point at the vectors themselves, not their contents, so they stay good while the
    // vectors grow.
    states_ = &states;
    parent_ = &parent;
    via_ = &via;
    std::set<std::string> everActed, seenControls;
    std::vector<StateGraph::Edge> edges;
    // Entry 0 is an empty list for moves that are not a tap on one control: lock combinations and
    // save-and-continue. Real controls are numbered from 1.
    std::vector<std::vector<std::string>> controlBindings{{}};
    std::map<std::string, std::uint16_t> controlIds;
    auto controlId = [&](const Control& c) {
        auto [it, added] = controlIds.try_emplace(c.path, static_cast<std::uint16_t>(controlBindings.size()));
        if (added) {
            auto& names = controlBindings.emplace_back();
            for (const auto& bind : c.button->onClick) names.push_back(bind.className + "." + bind.handlerName);
        }
        return it->second;
    };

    // The list grows while it is walked, and states are expanded in the order found. As each step
    // counts as one move, the first path to a state is also a shortest one.
    for (std::uint32_t at = 0; at < states.size(); ++at) {
        // A copy, not a reference: adding states can move the vector's contents while this one is
        // still in use.
        const RoomState here = states[at];
        current_ = at;
        Restore(here);
        See();
        int ending = 0;
        auto controls = RoomControls(ending);
        if (ending & 1) report.ending1 = true;
        if (ending & 2) report.ending2 = true;
        for (int which : {1, 2}) {
            if (!(ending & which)) continue;
            auto& need = report.endingNeeds[static_cast<size_t>(which)];
            if (!need) need = here;
            // Keeps only the flags common to all states offering this ending. If one has flags 61
            // and 62 and another 61 and 63, only 61 is left as needed.
            for (size_t w = 0; w < need->flags.size(); ++w) need->flags[w] &= here.flags[w];
        }
        // The state is still expanded below, since a player may do something else instead of
        // ending the game.
        if (ending) ends[at] = true;

        // Slot 0 stands for tapping with nothing selected. Slot n joins when flag n is set and
        // flag 20 + n is not, so slot 4 depends on flags 4 and 24.
        std::vector<int> slots{0};
        for (int n = 1; n <= 10; ++n)
            if (here.Flag(n) && !here.Flag(20 + n)) slots.push_back(n);

        // Adds the state a move led to, with the way back for the dead-end paths.
        auto record = [&](RoomState next, Move move, std::uint16_t control) {
            if (next == here) return;
            auto [it, added] = index.try_emplace(next, static_cast<std::uint32_t>(states.size()));
            if (added) {
                if (states.size() >= limits.maxStates) {
                    report.truncated = true;
                    // The entry was added before the limit was checked and would name a state that
                    // is never stored, so it is taken out again.
                    index.erase(it);
                    return;
                }
                states.push_back(next);
                parent.push_back(at);
                via.push_back(std::move(move));
                reverse.emplace_back();
                ends.push_back(false);
            }
            // Recorded for known states too, not just new ones; the dead-end check needs all the
            // ways into a state, while `parent` holds only the first.
            reverse[it->second].push_back(at);
            if (graph) edges.push_back({at, it->second, control, static_cast<std::uint8_t>(move.slot)});
            for (int f = 0; f < game::FlagManager::kCount; ++f) {
                if (!next.Flag(f) || here.Flag(f)) continue;
                // Looks only at flags this move switched on. The first such move stores the whole
                // state before it, and later ones strike out whatever they did without, leaving
                // what was set each time.
                auto [need, fresh] = report.needs.try_emplace(f, here);
                if (!fresh)
                    for (size_t w = 0; w < need->second.flags.size(); ++w) need->second.flags[w] &= here.flags[w];
            }
        };

        for (int slot : slots) {
            // A close-up's parts answer only under the magnifier, with an item selected: what is
            // on screen then is looked at again.
            std::vector<Control> seen = controls;
            const bool magnified = slot && here.CloseUp() >= 0 && CloseUpHasParts(here.CloseUp());
            if (magnified) {
                Restore(here);
                auto spot = SlotControl(slot);
                // The slot's button comes from the view without a selection. On failure that view
                // is still the cached one, so the next slot can go on from it.
                if (!spot || !Press(spot->button, spot->point)) continue;
                See();
                int ignored = 0;
                seen = RoomControls(ignored);
            }
            std::vector<std::string> paths;
            for (const auto& c : seen) paths.push_back(c.path);
            for (size_t ci = 0; ci < paths.size(); ++ci) {
                // Noted before the press is tried, so a control that was seen but could never be
                // pressed ends up among the idle ones.
                seenControls.insert(paths[ci]);
                // Each control is tried from the same state; otherwise one move's effect would
                // leak into the next.
                Restore(here);
                if (slot) {
                    auto spot = SlotControl(slot);
                    if (!spot || !Press(spot->button, spot->point)) continue;
                    // Tapping the slot is no proof that it was selected, so its selected flag is
                    // checked before the move is counted under that slot.
                    if (!game::FlagManager::Instance()->flags[static_cast<size_t>(10 + slot)]) continue;
                }
                // Counted after the slot was selected, so the sound of selecting is not mistaken
                // for the control's own.
                soundsBefore_ = audio_.Events().size();
                if (!Press(seen[ci].button, seen[ci].point)) continue;
                Settle();
                ++report.moves;
                if (e_.SceneName() != kRoomScene) {
                    Trap("the room was left for \"" + e_.SceneName() + "\" by " + paths[ci], report);
                    EnterRoom();
                    continue;
                }
                RoomState next = After(here);
                bool sounded = audio_.Events().size() != soundsBefore_;
                if (next == here && !sounded) continue;
                CheckTraps(seen[ci], slot, here, next, report);
                everActed.insert(paths[ci]);  // it changed the room or at least made a sound
                // A move that only made a sound gets this far as well; `record` drops it because
                // the state is unchanged.
                record(next, {slot, paths[ci]}, graph ? controlId(seen[ci]) : 0);
            }
            if (magnified) {
                // Puts back the view without a selection, which the next slot and the lock search
                // below both start from.
                Restore(here);
                See();
            }
        }

        for (auto* lock : LocksOnScreen()) {
            const auto* cls = lock->Class();
            int n = cls ? LockNumber(cls->Name()) : 0;
            // A combination is entered only once its clue has been on screen along this path, so
            // the search does not use knowledge a player would lack.
            if (!n || !(here.cluesSeen & (1u << (n - 1)))) continue;
            Restore(here);
            ++report.moves;
            if (EnterLock(*lock)) record(After(here), {0, "the combination of " + lock->gameObject().Path()}, 0);
        }

        // Save and continue: the flags come back without the passing switch, at the starting view.
        RoomState continued = here;
        // This state is worked out without running the engine. All other flags and the clues seen
        // are kept, as the player still remembers them.
        continued.SetFlag(kSwitchOnFlag, false);
        continued.stageX = states[0].stageX;
        continued.closeupX = states[0].closeupX;
        ++report.moves;
        record(continued, {0, "save, return to the title and continue"}, 0);
    }

    // States from which an ending can be reached: backwards from every state with an ending move.
    std::vector<bool> good(states.size(), false);
    // Starts from all ending states at once and follows edges backwards; whatever is not reached
    // has no way to an ending among the recorded moves.
    std::deque<std::uint32_t> queue;
    for (std::uint32_t i = 0; i < states.size(); ++i)
        if (ends[i]) {
            good[i] = true;
            queue.push_back(i);
        }
    while (!queue.empty()) {
        auto i = queue.front();
        queue.pop_front();
        for (auto from : reverse[i])
            if (!good[from]) {
                good[from] = true;
                queue.push_back(from);
            }
    }
    // One extra entry lets stages be used directly as indices from 1; entry 0 stays unused.
    std::vector<bool> stageSeen(kStages + 1, false);
    for (std::uint32_t i = 0; i < states.size(); ++i) {
        int stage = states[i].Stage();
        if (stage >= 1 && stage <= kStages) stageSeen[static_cast<size_t>(stage)] = true;
        if (good[i]) continue;
        ++report.deadEndCount;
        // The count goes on past the limit; only the number of stored paths is capped.
        if (report.deadEnds.size() >= limits.maxDeadEndPaths) continue;
        report.deadEnds.push_back(PathTo(i));
    }
    for (int n = 1; n <= kStages; ++n)
        if (!stageSeen[static_cast<size_t>(n)]) report.unseenStages.push_back(n);
    for (const auto& c : seenControls)
        if (!everActed.count(c)) report.idleControls.push_back(c);

    // Has to come before the vectors are moved into the graph below, which leaves them without
    // their contents. The same goes for the state count.
    report.soakStarts = SampleSoakStarts(states, parent);
    report.states = states.size();
    if (graph) {
        graph->states = std::move(states);
        graph->parent = std::move(parent);
        graph->via = std::move(via);
        graph->ends = std::move(ends);
        graph->edges = std::move(edges);
        graph->controls = std::move(controlBindings);
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace

const std::set<std::string, std::less<>>& WindowClasses() {
    // Bindings to these classes do not make a control a room move. The set is built on first use
    // and shared; its comparison type lets other string types be looked up without building a
    // std::string.
    static const std::set<std::string, std::less<>> classes{
        "MovesWindow", "Daiarogu", "BgmManager", "TitleDaiarogu", "ItemWaku", "Se_go", "Se_go2", "SEmizu", "AdVideo"};
    return classes;
}

size_t RoomStateHash::operator()(const RoomState& s) const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) {
        // The running value is shifted and mixed back in, so the position of a word matters and
        // not just its value.
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    for (auto w : s.flags) mix(w);
    // Going through 32 bits keeps a negative position from filling the upper half with ones: -1 is
    // mixed as 0xffffffff.
    mix(static_cast<std::uint32_t>(s.stageX));
    mix(static_cast<std::uint32_t>(s.closeupX));
    mix(s.cluesSeen);
    return static_cast<size_t>(h);
}

std::string Move::Label() const {
    return slot ? "select slot " + std::to_string(slot) + ", tap " + control : "tap " + control;
}

Report Explore(app::Runner& runner, headless::RecordingAudio& audio, const LockClues& clues, const Limits& limits,
               StateGraph* graph) {
    // The graph may be null; the report is the same, but edges and control names are not kept.
    return Explorer(runner, audio, clues).Run(limits, graph);
}

std::vector<Step> StateGraph::PathTo(std::uint32_t i) const {
    std::vector<Step> path;
    // The same walk as during the search, but over the graph's own arrays, so it works after the
    // explorer is gone. State 0 gives an empty path.
    for (auto j = i; j != 0; j = parent[j]) path.push_back({via[j], states[j]});
    std::reverse(path.begin(), path.end());
    return path;
}

// `error` is written only on failure, so the caller should pass it in empty. After a failure the
// map may be empty or hold just the locks read before it.
LockClues ReadLockClues(const std::string& contentFolder, std::string& error) {
    LockClues clues;
    const std::string file = contentFolder + "/room/room.json";
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the room's description";
        return clues;
    }
    try {
        auto room = nlohmann::json::parse(in);
        // Keyed by class, so two locks of one class would share an entry and the later one would
        // win. A missing key or wrong type throws and ends in the handler below.
        for (const auto& [name, lock] : room.at("locks").items()) clues[lock.at("class").get<std::string>()] = lock.at("clue").get<int>();
    } catch (const nlohmann::json::exception& e) {
        error = file + ": expected locks with a class and a clue stage, found " + e.what();
    }
    return clues;
}

std::string SoakStartsText(const SoakStarts& starts) {
    std::ostringstream o;
    o << "# room states along the solver's graph, for ./scripts/soak to start its rounds from\n";
    // The sets are ordered, so the numbers come out ascending and without repeats.
    auto line = [&](const char* what, const std::set<int>& numbers) {
        o << "reachable " << what;
        for (int n : numbers) o << " " << n;
        o << "\n";
    };
    line("stages", starts.stages);
    line("closeups", starts.closeUps);
    line("flags", starts.flags);
    for (const auto& s : starts.states) {
        // One line per state, for example "start stage 3 closeup none flags 4 61".
        o << "start stage " << s.Stage() << " closeup ";
        if (int k = s.CloseUp(); k >= 0) o << k;
        else o << "none";
        o << " flags";
        for (int f = 0; f < game::FlagManager::kCount; ++f)
            if (s.Flag(f)) o << " " << f;
        o << "\n";
    }
    return o.str();
}

std::string Describe(const Report& r) {
    std::ostringstream o;
    o << "reachable states: " << r.states << (r.truncated ? " (stopped at the limit)" : "") << ", moves tried: " << r.moves
      << ", " << r.seconds << " s\n";
    o << "ending 1 reachable: " << (r.ending1 ? "yes" : "NO") << "\n";
    o << "ending 2 reachable: " << (r.ending2 ? "yes" : "NO") << "\n";
    o << "dead ends: " << r.deadEndCount << "\n";
    for (const auto& path : r.deadEnds) {
        // An empty path means the new game itself is the dead end, and stage 1 is printed for it.
        o << "  a dead end at stage " << (path.empty() ? 1 : path.back().after.Stage()) << ", " << path.size()
          << " moves from a new game:\n";
        for (const auto& step : path) o << "    " << step.move.Label() << "  -> stage " << step.after.Stage() << "\n";
    }
    o << "stages no state shows: " << r.unseenStages.size();
    // Lists 40 stages at most: with 45 unseen the line ends in ", ...)", and with none the
    // brackets are left out altogether.
    for (size_t i = 0; i < r.unseenStages.size() && i < 40; ++i) o << (i ? ", " : " (") << r.unseenStages[i];
    o << (r.unseenStages.empty() ? "" : r.unseenStages.size() > 40 ? ", ...)" : ")") << "\n";
    o << "controls that never acted: " << r.idleControls.size() << "\n";
    for (const auto& c : r.idleControls) o << "  " << c << "\n";
    o << "trap hits: " << r.TrapHits() << "\n";
    for (const auto& t : r.traps) {
        o << "  " << t.what << ": " << t.hits << (t.hits == 1 ? " time" : " times") << "; first after " << t.path.size()
          << " moves:\n";
        for (const auto& step : t.path) o << "    " << step.move.Label() << "  -> stage " << step.after.Stage() << "\n";
    }
    return o.str();
}

}  // namespace solver
