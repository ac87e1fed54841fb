/*
 * Plays the game at random through a Host and checks after each event that its state still obeys a
 * fixed set of rules. RunSoak draws the events from one seeded generator, stops at the first
 * broken rule and returns a message with a command to replay it. ReadSoakStarts loads room states
 * that a solver reached, and with them the soak can also jump deep into the room. What was shown,
 * and how much of it play reached without a jump, is gathered along the way and printed at the
 * end.
 */
#include "app/soak.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "engine/bounded_file.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/presentation/fade_manager.h"
#include "game/puzzles/combination_locks.h"
#include "game/room/room_facts.h"
#include "game/room/strips.h"
#include "game/state/flag_manager.h"
#include "game/state/flags.h"

namespace app {

namespace {

const std::set<std::string> kSceneNames{"splash", "gdpr", "title", "room1", "ending1", "ending2"};
constexpr const char* kRoomScene = "room1";

// The order matters: Pick draws an index from its list of weights and casts it to this type, so a
// new event needs its weight at the same position.
enum class Event { TapAnywhere, TapControl, Time, Back, Network, Background, Scene, Restart, Lock, Jump, UseItem, Keys };

const char* Name(Event e) {
    switch (e) {
        case Event::TapAnywhere: return "tap at a random point";
        case Event::TapControl: return "tap on a visible control";
        case Event::Time: return "time step";
        case Event::Back: return "back key";
        case Event::Network: return "network switch";
        case Event::Background: return "background or foreground";
        case Event::Scene: return "scene change";
        case Event::Restart: return "app restart";
        case Event::Lock: return "a lock's combination entered";
        case Event::Jump: return "jump to a room state along the solver's graph";
        case Event::UseItem: return "a slot selected, then a tap on a visible control";
        case Event::Keys: return "a few keys (Tab, Shift+Tab, an arrow, Enter, H, a digit)";
    }
    return "?";
}

// One soak in progress: the random source, what the outside world is set to (network, background),
// and what the checks have seen so far. It needs a host whose game is already running.
class Soak {
public:
    // `starts` may be null, which turns jumps off. It is kept as a pointer, so it must outlive the
    // soak.
    Soak(Host& host, std::uint64_t seed, const SoakStarts* starts) : host_(host), random_(seed), starts_(starts) {}

    // Empty when every invariant holds; else the first that does not.
    std::string Event(enum Event& kind) {
        // Set before anything can fail, so the caller can name the event even when this returns
        // early.
        kind = Pick();
        switch (kind) {
            case Event::TapAnywhere: {
                std::uniform_real_distribution<float> x(0, engine::kCanvasRect.w), y(0, engine::kCanvasRect.h);
                TapAt({x(random_), y(random_)});
                break;
            }
            case Event::TapControl: {
                auto controls = E().VisibleControls();
                // With nothing to tap a frame still runs, so the game moves on; the index range
                // below also needs a list that is not empty.
                if (controls.empty()) {
                    host_.Frame();
                    break;
                }
                const auto& c = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(random_)];
                // The tap keeps a tenth of the size away from each edge: on a control at x 100 and
                // 200 wide it lands between 120 and 280.
                std::uniform_real_distribution<float> fx(0.1f, 0.9f);
                TapAt({c.rect.x + c.rect.w * fx(random_), c.rect.y + c.rect.h * fx(random_)});
                break;
            }
            case Event::Time: {
                // Mostly short steps, sometimes long enough for a timed sequence or a fade.
                int frames = Chance(0.1) ? std::uniform_int_distribution<int>(60, 600)(random_)
                                         : std::uniform_int_distribution<int>(1, 30)(random_);
                // Checked after each frame, so a rule broken for a single frame in the middle of a
                // fade is caught too.
                for (int i = 0; i < frames; ++i) {
                    host_.Frame();
                    if (auto broken = Check(); !broken.empty()) return broken;
                }
                break;
            }
            case Event::Back:
                E().QueueKey(engine::Key::Escape);
                host_.Frame();
                break;
            case Event::Network:
                // The soak keeps its own copy of the switch, because a restarted app has to be
                // told the network state again and a jump sets a flag from it.
                network_ = !network_;
                host_.SetNetwork(network_);
                host_.Frame();
                break;
            case Event::Background:
                // Through the host, as the driver does: out of sight no frame runs and the sound
                // pauses, not merely the game's pause hooks.
                background_ = !background_;
                host_.SetBackground(background_);
                host_.Frame();
                break;
            case Event::Scene: {
                static const char* scenes[] = {"gdpr", "title", "room1", "ending1", "ending2"};
                // A scene without a fade manager just gets a frame. The second argument is either
                // 0 or 0.5.
                if (auto* fade = game::FadeManager::Instance())
                    fade->LoadLevel(scenes[std::uniform_int_distribution<int>(0, 4)(random_)],
                                    std::uniform_int_distribution<int>(0, 1)(random_) * 0.5f);
                host_.Frame();
                break;
            }
            case Event::Restart: {
                std::string errors;
                // A start that fails counts as a broken rule. The new run begins in the
                // foreground, while the network stays as it was last switched.
                if (!host_.Start(errors)) return "the app to start again: " + errors;
                Foreground();
                host_.SetNetwork(network_);
                host_.Frame();
                break;
            }
            case Event::Lock:
                EnterALock();
                break;
            case Event::UseItem:
                UseAnItem();
                break;
            case Event::Keys: {
                // The keyboard's way: the focus ring moved about, then its control tapped.
                static constexpr engine::Key keys[] = {engine::Key::Tab, engine::Key::BackTab, engine::Key::Up,
                                                       engine::Key::Down, engine::Key::Left, engine::Key::Right,
                                                       engine::Key::Enter, engine::Key::ShowControls, engine::Key::Digit3};
                // One to six keys, each given a frame of its own and a check, so the next key
                // meets the state the last one left.
                const int n = std::uniform_int_distribution<int>(1, 6)(random_);
                for (int i = 0; i < n; ++i) {
                    E().QueueKey(keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(random_)]);
                    host_.Frame();
                    if (auto broken = Check(); !broken.empty()) return broken;
                }
                break;
            }
            case Event::Jump: {
                // Pick gives this event a weight of 0 unless there are states, so `starts_` is not
                // null here and the range below does not wrap.
                const auto& all = starts_->states;
                // Stays on through the check: what the jump restored is then noted as seen and as
                // the last value, but not as reached by play.
                jumping_ = true;
                JumpTo(all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random_)]);
                auto broken = Check();
                jumping_ = false;
                return broken;
            }
        }
        return Check();
    }

    // The invariants, after every event (and every frame of a time step).
    std::string Check() {
        // Each text returned from here completes a sentence that RunSoak begins with "expected",
        // so it names the rule first and then what was found.
        engine::Engine& e = E();
        // The first check, which RunSoak makes before any event, fixes the scene that counts as
        // the start.
        if (startScene_.empty()) startScene_ = e.SceneName();
        // The scene the command line started in counts too, so the soak also runs on test rooms.
        if (!kSceneNames.count(e.SceneName()) && e.SceneName() != startScene_)
            return "a scene the game has: found \"" + e.SceneName() + "\"";
        // Counts checks, not frames: a time step of 30 frames adds 31, one for each frame and one
        // at the end of the event.
        ++framesIn_[e.SceneName()];
        // Scenes without a flag manager skip the flag rules, and the flags remembered from the
        // last check stay as they were.
        if (auto* m = game::FlagManager::Instance()) {
            for (int i = 0; i < game::FlagManager::kCount; ++i) {
                bool on = m->flags[static_cast<size_t>(i)];
                if (on) flagsSeen_.insert(i);
                // Only a change from off to on counts as play. A flag restored by a jump is
                // remembered as on, so it counts later only if it goes off and comes on again
                // between checks.
                if (on && !lastFlags_[static_cast<size_t>(i)] && !jumping_) flagsByPlay_.insert(i);
                lastFlags_[static_cast<size_t>(i)] = on;
            }
            // Counts the slots marked as selected, first to last inclusive; none is fine, two or
            // more break the rule.
            int selected = 0;
            const auto selectedFlags = game::room::kSelectedFlags;
            for (int i = selectedFlags.first; i <= selectedFlags.last; ++i) selected += m->flags[static_cast<size_t>(i)] ? 1 : 0;
            if (selected > 1)
                return "at most one selected-slot flag (" + std::to_string(selectedFlags.first) + "-" +
                       std::to_string(selectedFlags.last) + "): found " + std::to_string(selected);
            for (int i = 0; i < game::FlagManager::kCount; ++i)
                if (game::room::NeverSet(i) && m->flags[static_cast<size_t>(i)]) return "flag " + std::to_string(i) + " still false (no handler sets it)";
        }
        // A scene without this panel has no stage to check. The strip shows a stage by its x
        // position, so an x between two stages or a y other than 0 is a fault.
        if (engine::GameObject* rooms = e.FindByName("PanelRooms")) {
            auto p = rooms->LocalPosition();
            if (!game::room::IsStageX(p.x) || p.y != 0)
                return "the stage strip at one of the " + std::to_string(game::room::kStageCount) + " stages: found x = " +
                       std::to_string(p.x) + ", y = " + std::to_string(p.y);
            Seen(static_cast<int>(std::round(game::room::StageAt(p.x))), lastStage_, stagesSeen_, stagesByPlay_);
        }
        if (engine::GameObject* items = e.FindByName("PanelItems")) {
            auto p = items->LocalPosition();
            if (p.x != game::room::kClosedX && !game::room::IsCloseUpX(p.x))
                return "the close-up strip closed or at one of the " + std::to_string(game::room::kCloseUpCount) +
                       " close-ups: found x = " + std::to_string(p.x);
            // Closing the strip resets the last close-up to -1, so opening the same one again
            // counts as a change.
            if (p.x != game::room::kClosedX)
                Seen(static_cast<int>(std::round(game::room::CloseUpAt(p.x))), lastCloseUp_, closeUpsSeen_, closeUpsByPlay_);
            else
                lastCloseUp_ = -1;
        }
        // Kept last, because a start ends the old run and `e` must not be used after it.
        if (host_.QuitRequested()) {
            // The player quit through the dialog: the app starts again, as a player would.
            std::string errors;
            if (!host_.Start(errors)) return "the app to start again after quitting: " + errors;
            Foreground();
            host_.SetNetwork(network_);
        }
        return {};
    }

    // What the run covered: checks per scene, then the stages and close-ups shown and the flags
    // set, against what play can reach; "by play" leaves out what a jump merely restored.
    std::string Coverage() const {
        std::string out = "checks per scene:";
        for (const auto& [scene, n] : framesIn_) out += " " + scene + " " + std::to_string(n);
        // Flags that no handler sets are left out, so they do not show up as missed in the report.
        std::set<int> settable;
        for (int i = 0; i < game::FlagManager::kCount; ++i)
            if (!game::room::NeverSet(i)) settable.insert(i);
        // Without start states the reachable sets are unknown, and null makes the report give
        // plain counts.
        out += "\n  " + Reached("stages shown", stagesSeen_, stagesByPlay_, starts_ ? &starts_->stages : nullptr);
        out += "\n  " + Reached("close-ups shown", closeUpsSeen_, closeUpsByPlay_, starts_ ? &starts_->closeUps : nullptr);
        out += "\n  " + Reached("flags set", flagsSeen_, flagsByPlay_, &settable);
        return out;
    }

    // A new run of the app, or a jump into a room state, starts in sight; so does what follows
    // the soak.
    void Foreground() {
        // The copy and the host change together; if they drifted apart, the next background event
        // would switch to the state the host is already in.
        background_ = false;
        host_.SetBackground(false);
    }

private:
    // Asked for anew at each use, since a restart replaces the engine. A game must be running.
    engine::Engine& E() { return host_.Running()->Engine(); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Press and release are both queued before the one frame that runs, so a tap takes a single
    // frame.
    void TapAt(engine::Vec2 p) {
        E().QueuePointer(engine::PointerPhase::Down, p);
        E().QueuePointer(engine::PointerPhase::Up, p);
        host_.Frame();
    }
    // The word `enum` is needed in this class because the method of the same name hides the type.
    enum Event Pick() {
        // Weights: taps dominate, as in play, most of them on what can be tapped; scene changes
        // and restarts are rare but cover every scene and every start-up in a long run; a jump
        // starts a new round deep in the room every few hundred events.
        const bool jumps = starts_ && !starts_->states.empty();
        // In the order of the enum. With jumps the weights add up to 109.9, so a tap on a control
        // comes up about 45 times in 100, a jump about once in 220 events and a restart about once
        // in 275.
        const std::discrete_distribution<int>::param_type weights{12, 50, 20, 4, 2, 2, 2, 0.4, 1, jumps ? 0.5 : 0, 12, 4};
        return static_cast<enum Event>(std::discrete_distribution<int>(weights)(random_));
    }

    // `n` is on screen; play reached it when it changed to it other than by a jump.
    void Seen(int n, int& last, std::set<int>& seen, std::set<int>& byPlay) {
        // For example, going from 3 to 4 in play adds 4 to both sets, and staying on 4 adds
        // nothing new. A jump to 7 adds it to `seen` alone, and as 7 is now the last value, the
        // checks that follow do not credit it to play either.
        seen.insert(n);
        if (n != last && !jumping_) byPlay.insert(n);
        last = n;
    }

    static std::string List(const std::set<int>& numbers) {
        std::string out;
        for (int n : numbers) out += (out.empty() ? "" : ", ") + std::to_string(n);
        return out;
    }

    // Compares what was seen with what can be reached. With 1 and 2 seen out of 1, 2 and 3 it says
    // "2 of 3" and "not reached: 3"; a number seen outside the reachable set is listed separately.
    // The set differences rely on both sets being sorted, which std::set guarantees.
    static std::string Reached(const char* what, const std::set<int>& seen, const std::set<int>& byPlay,
                               const std::set<int>* reachable) {
        std::string out = std::string(what) + ": " + std::to_string(seen.size());
        if (!reachable) return out + " (by play " + std::to_string(byPlay.size()) + ")";
        std::set<int> missing, beyond;
        std::set_difference(reachable->begin(), reachable->end(), seen.begin(), seen.end(), std::inserter(missing, missing.end()));
        std::set_difference(seen.begin(), seen.end(), reachable->begin(), reachable->end(), std::inserter(beyond, beyond.end()));
        out += " of " + std::to_string(reachable->size()) + " that play can reach (by play " + std::to_string(byPlay.size()) + ")";
        if (!missing.empty()) out += "; not reached: " + List(missing);
        if (!beyond.empty()) out += "; also shown, between the states the solver settles in: " + List(beyond);
        return out;
    }

    // Recognises an item slot by what its button calls, not by its name or place. The handler has
    // ten characters: "ITEM", two that are not looked at, then "waku", as in "ITEM01waku".
    static bool IsSlotFrame(const engine::Engine::VisibleControl& vc) {
        auto* b = dynamic_cast<engine::Button*>(vc.control);
        if (!b) return false;
        return std::any_of(b->onClick.begin(), b->onClick.end(), [](const engine::Binding& bind) {
            return bind.className == "ItemWaku" && bind.handlerName.size() == 10 && bind.handlerName.rfind("ITEM", 0) == 0 &&
                   bind.handlerName.compare(6, 4, "waku") == 0;
        });
    }

    // What a player does with an item: select its slot, then tap something.
    void UseAnItem() {
        // Both groups are taken before the first tap. That tap runs a frame which may change the
        // screen, so the second one goes to where its control was, using just the stored
        // rectangle.
        std::vector<engine::Engine::VisibleControl> slots, others;
        for (const auto& vc : E().VisibleControls()) (IsSlotFrame(vc) ? slots : others).push_back(vc);
        if (slots.empty() || others.empty()) {
            host_.Frame();
            return;
        }
        auto middle = [](const engine::Engine::VisibleControl& vc) { return engine::Vec2{vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2}; };
        TapAt(middle(slots[std::uniform_int_distribution<size_t>(0, slots.size() - 1)(random_)]));
        TapAt(middle(others[std::uniform_int_distribution<size_t>(0, others.size() - 1)(random_)]));
    }

    // A player who has read the clue: the symbols of a lock on screen turned to its combination,
    // then its answer button. Nothing happens when no lock is on screen.
    void EnterALock() {
        auto controls = E().VisibleControls();
        // Locks are found through their visible answer buttons. A lock that several buttons lead
        // to is listed once, so it is no likelier to be picked.
        std::vector<game::CombinationLock*> locks;
        for (const auto& vc : controls)
            if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                for (const auto& bind : b->onClick)
                    if (auto* lock = dynamic_cast<game::CombinationLock*>(bind.target.Get());
                        lock && bind.handlerName == "AnswerButton" && std::find(locks.begin(), locks.end(), lock) == locks.end())
                        locks.push_back(lock);
        if (locks.empty()) {
            host_.Frame();
            return;
        }
        // Watched, not held: each tap runs a frame, and a fade may unload the room (and the lock)
        // between two of them.
        engine::Ref<game::CombinationLock> lock = locks[std::uniform_int_distribution<size_t>(0, locks.size() - 1)(random_)];
        // Looks up the button again for each tap, because the frame of the last tap may have moved
        // or hidden it. False means the lock is gone or no visible button calls the handler.
        auto tap = [&](const std::string& handler) {
            if (!lock) return false;
            for (const auto& vc : E().VisibleControls())
                if (auto* b = dynamic_cast<engine::Button*>(vc.control))
                    for (const auto& bind : b->onClick)
                        if (bind.target.Get() == lock.Get() && bind.handlerName == handler) {
                            TapAt({vc.rect.x + vc.rect.w / 2, vc.rect.y + vc.rect.h / 2});
                            return true;
                        }
            return false;
        };
        // Turns one symbol after another until it matches. The handlers count from 1, so index 0
        // is turned by "PushBotton1". Ten presses per symbol is the limit, which ends the loop
        // when a tap has no effect, and `lock` is tested before each use since any tap may have
        // unloaded it. When a button cannot be found the attempt is dropped without an answer.
        for (size_t k = 0; lock && k < lock->Combination().size(); ++k)
            for (int presses = 0; presses < 10 && lock && k < lock->Symbols().size() && lock->Symbols()[k] != lock->Combination()[k];
                 ++presses)
                if (!tap("PushBotton" + std::to_string(k + 1))) return;
        tap("AnswerButton");
    }

    // Into the room in a state the solver reached: as if continued from a save, then walked to
    // the stage and close-up. The room starts afresh, so nothing of the last round is pending.
    void JumpTo(const SoakStarts::State& s) {
        // The order matters: the room is loaded and given a frame first, and only then are the
        // flags written, so they go to the flag manager found after the load.
        Foreground();
        E().LoadSceneNow(kRoomScene);
        host_.Frame();
        auto* m = game::FlagManager::Instance();
        if (!m) return;
        // Cleared first, so that no flag stays on that the state does not list.
        m->flags.fill(false);
        for (int f : s.flags)
            if (f >= 0 && f < game::FlagManager::kCount) m->flags[static_cast<size_t>(f)] = true;
        // Set after the state's own flags, so the soak's current network switch wins over what the
        // state recorded.
        m->flags[game::flag::kNoNetwork] = !network_;
        game::room::ShowStage(E().FindByName("PanelRooms"), s.stage);
        // A negative number means that no close-up is open.
        if (s.closeUp < 0)
            game::room::CloseCloseUps(E().FindByName("PanelItems"));
        else
            game::room::ShowCloseUp(E().FindByName("PanelItems"), s.closeUp);
        for (int n = 1; n <= game::room::kSlotCount; ++n)
            if (auto* frame = E().FindByName("Waku" + std::to_string(n))) frame->SetActive(false);
        // Gives the game a frame with the new flags and positions before the caller checks the
        // rules.
        host_.Frame();
    }

    Host& host_;
    // The generator gives the same numbers everywhere, but the standard leaves the distributions
    // to each library, so a seed repeats a run only with the same standard library.
    std::mt19937_64 random_;
    const SoakStarts* starts_;
    bool network_ = true;
    bool background_ = false;
    bool jumping_ = false;
    std::string startScene_;
    std::map<std::string, long> framesIn_;
    std::set<int> flagsSeen_, stagesSeen_, closeUpsSeen_;
    std::set<int> flagsByPlay_, stagesByPlay_, closeUpsByPlay_;
    std::array<bool, game::FlagManager::kCount> lastFlags_{};
    // Neither value is a stage or close-up that can be shown, as stages count from 1 and close-ups
    // from 0, so the first one on screen counts as a change.
    int lastStage_ = 0, lastCloseUp_ = -1;
};

}  // namespace

// Reads a text file line by line: "reachable" lines fill the sets for the coverage report, "start"
// lines each add a state to jump to. Entries are added to `starts` as they are read, so after a
// failure it may be partly filled and should not be used.
bool ReadSoakStarts(const std::string& file, SoakStarts& starts, std::string& error) {
    // Read as a script is: a regular file of bounded size, never a device or a folder.
    constexpr std::size_t kStartsLimit = 16u << 20;
    std::string text, why;
    if (!engine::ReadBoundedFile(file, kStartsLimit, text, why)) {
        error = file + ": cannot read the soak's starts: " + why;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string kind;
        // Blank lines and lines starting with # are skipped but still counted, so the number in an
        // error matches the file.
        if (!(words >> kind) || kind[0] == '#') continue;
        // Returns false itself, so a caller can set the error and leave in one statement.
        auto fault = [&](const std::string& expected) {
            error = file + ":" + std::to_string(number) + ": expected " + expected + ", found \"" + line + "\"";
            return false;
        };
        // Reads the rest of the line as whole numbers from 0 to 999. The whole word has to be used
        // up: "12" passes, while "12a", "-1", "+5" and "1000" fail. An empty list is fine.
        auto numbers = [&](auto&& put) {
            std::string w;
            while (words >> w) {
                int n = 0;
                auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), n);
                if (ec != std::errc() || end != w.data() + w.size() || n < 0 || n > 999) return false;
                put(n);
            }
            return true;
        };
        std::string what;
        if (kind == "reachable" && words >> what) {
            std::set<int>* into = what == "stages" ? &starts.stages : what == "closeups" ? &starts.closeUps
                                : what == "flags"  ? &starts.flags : nullptr;
            if (!into || !numbers([&](int n) { into->insert(n); })) return fault("reachable stages|closeups|flags and numbers");
        } else if (kind == "start") {
            SoakStarts::State s;
            std::string stageWord, closeUpWord, closeUp, flagsWord;
            // A valid line looks like "start stage 2 closeup none flags 3 5". The fixed words are
            // checked as well as the numbers, so a missing field is not read as the next one.
            if (!(words >> stageWord >> s.stage >> closeUpWord >> closeUp >> flagsWord) || stageWord != "stage" ||
                closeUpWord != "closeup" || flagsWord != "flags" || s.stage < 1 || s.stage > game::room::kStageCount)
                return fault("start stage N closeup K|none flags ...");
            if (closeUp != "none") {
                auto [end, ec] = std::from_chars(closeUp.data(), closeUp.data() + closeUp.size(), s.closeUp);
                if (ec != std::errc() || end != closeUp.data() + closeUp.size() || s.closeUp < 0 || s.closeUp >= game::room::kCloseUpCount)
                    return fault("a close-up from 0 to 40 or none");
            }
            // A flag that no handler sets is refused here, because the check right after a jump to
            // such a state would report it as a broken rule.
            if (!numbers([&](int n) { s.flags.push_back(n); }) ||
                std::any_of(s.flags.begin(), s.flags.end(), [](int f) { return f >= game::FlagManager::kCount || game::room::NeverSet(f); }))
                return fault("flags some handler sets");
            starts.states.push_back(std::move(s));
        } else {
            return fault("a reachable or a start line");
        }
    }
    // A file with nothing but reachable lines is refused, since it gives the soak nowhere to jump.
    if (starts.states.empty()) {
        error = file + ": no start states";
        return false;
    }
    return true;
}

// Returns an empty text when all events passed, else the first failure.
std::string RunSoak(Host& host, long events, std::uint64_t seed, std::ostream& progress, const SoakStarts* starts) {
    Soak soak(host, seed, starts);
    // Checked once before any event, so a fault that was there from the start is not blamed on the
    // first event.
    if (auto broken = soak.Check(); !broken.empty())
        return "soak seed " + std::to_string(seed) + ", before the first event: expected " + broken + "\n  replay: ./scripts/soak 0 " + std::to_string(seed);
    for (long i = 0; i < events; ++i) {
        enum Event kind;
        if (auto broken = soak.Event(kind); !broken.empty()) {
            std::ostringstream out;
            // Events are numbered from 0 but the replay takes a count: a failure at event 41 is
            // replayed with 42 events.
            out << "soak seed " << seed << ", event " << i << " (" << Name(kind) << ", scene \""
                << host.Running()->Engine().SceneName() << "\"): expected " << broken
                << "\n  replay: ./scripts/soak " << (i + 1) << " " << seed;
            return out.str();
        }
        if ((i + 1) % 100000 == 0) progress << "soak: " << (i + 1) << " events\n";
    }
    // Whatever the host does next finds the game in sight, even if the last events left it in the
    // background.
    soak.Foreground();
    progress << "soak: " << events << " events, seed " << seed << (starts ? ", rounds from the solver's states" : "")
             << ", every invariant held\n  " << soak.Coverage() << "\n";
    return {};
}

}  // namespace app
