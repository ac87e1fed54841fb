#include "app/soak.h"

#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/presentation/fade_manager.h"
#include "game/room/room_facts.h"
#include "game/state/flag_manager.h"

namespace app {

namespace {

const std::set<std::string> kSceneNames{"splash", "gdpr", "title", "room1", "ending1", "ending2"};

enum class Event { TapAnywhere, TapControl, Time, Back, Network, Background, Scene, Restart };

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
    }
    return "?";
}

class Soak {
public:
    Soak(Host& host, std::uint64_t seed) : host_(host), random_(seed) {}

    // Empty when every invariant holds; else the first that does not.
    std::string Event(enum Event& kind) {
        kind = Pick();
        switch (kind) {
            case Event::TapAnywhere: {
                std::uniform_real_distribution<float> x(0, engine::kCanvasRect.w), y(0, engine::kCanvasRect.h);
                TapAt({x(random_), y(random_)});
                break;
            }
            case Event::TapControl: {
                auto controls = E().VisibleControls();
                if (controls.empty()) {
                    host_.Frame();
                    break;
                }
                const auto& c = controls[std::uniform_int_distribution<size_t>(0, controls.size() - 1)(random_)];
                std::uniform_real_distribution<float> fx(0.1f, 0.9f);
                TapAt({c.rect.x + c.rect.w * fx(random_), c.rect.y + c.rect.h * fx(random_)});
                break;
            }
            case Event::Time: {
                // Mostly short steps, sometimes long enough for a timed sequence or a fade.
                int frames = Chance(0.1) ? std::uniform_int_distribution<int>(60, 600)(random_)
                                         : std::uniform_int_distribution<int>(1, 30)(random_);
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
                network_ = !network_;
                host_.SetNetwork(network_);
                host_.Frame();
                break;
            case Event::Background:
                E().SetPaused(!E().Paused());
                host_.Frame();
                break;
            case Event::Scene: {
                static const char* scenes[] = {"gdpr", "title", "room1", "ending1", "ending2"};
                if (auto* fade = game::FadeManager::Instance())
                    fade->LoadLevel(scenes[std::uniform_int_distribution<int>(0, 4)(random_)],
                                    std::uniform_int_distribution<int>(0, 1)(random_) * 0.5f);
                host_.Frame();
                break;
            }
            case Event::Restart: {
                std::string errors;
                if (!host_.Start(errors)) return "the app to start again: " + errors;
                host_.SetNetwork(network_);
                host_.Frame();
                break;
            }
        }
        return Check();
    }

    // The invariants, after every event (and every frame of a time step).
    std::string Check() {
        engine::Engine& e = E();
        if (startScene_.empty()) startScene_ = e.SceneName();
        // The scene the command line started in counts too, so the soak also runs on test rooms.
        if (!kSceneNames.count(e.SceneName()) && e.SceneName() != startScene_)
            return "a scene the game has: found \"" + e.SceneName() + "\"";
        ++framesIn_[e.SceneName()];
        if (auto* m = game::FlagManager::Instance()) {
            for (int i = 0; i < game::FlagManager::kCount; ++i)
                if (m->flags[static_cast<size_t>(i)]) flagsSeen_.insert(i);
            int selected = 0;
            const auto selectedFlags = game::room::kSelectedFlags;
            for (int i = selectedFlags.first; i <= selectedFlags.last; ++i) selected += m->flags[static_cast<size_t>(i)] ? 1 : 0;
            if (selected > 1)
                return "at most one selected-slot flag (" + std::to_string(selectedFlags.first) + "-" +
                       std::to_string(selectedFlags.last) + "): found " + std::to_string(selected);
            for (int i = 0; i < game::FlagManager::kCount; ++i)
                if (game::room::NeverSet(i) && m->flags[static_cast<size_t>(i)]) return "flag " + std::to_string(i) + " still false (no handler sets it)";
        }
        if (engine::GameObject* rooms = e.FindByName("PanelRooms")) {
            auto p = rooms->LocalPosition();
            if (!game::room::IsStageX(p.x) || p.y != 0)
                return "the stage strip at one of the " + std::to_string(game::room::kStageCount) + " stages: found x = " +
                       std::to_string(p.x) + ", y = " + std::to_string(p.y);
            stagesSeen_.insert(static_cast<int>(std::round(game::room::StageAt(p.x))));
        }
        if (engine::GameObject* items = e.FindByName("PanelItems")) {
            auto p = items->LocalPosition();
            if (p.x != game::room::kClosedX && !game::room::IsCloseUpX(p.x))
                return "the close-up strip closed or at one of the " + std::to_string(game::room::kCloseUpCount) +
                       " close-ups: found x = " + std::to_string(p.x);
        }
        if (host_.QuitRequested()) {
            // The player quit through the dialog: the app starts again, as a player would.
            std::string errors;
            if (!host_.Start(errors)) return "the app to start again after quitting: " + errors;
            host_.SetNetwork(network_);
        }
        return {};
    }

    // What the run covered: checks per scene, flags ever set, stages ever shown.
    std::string Coverage() const {
        std::string out = "checks per scene:";
        for (const auto& [scene, n] : framesIn_) out += " " + scene + " " + std::to_string(n);
        out += "; flags ever set: " + std::to_string(flagsSeen_.size()) + "; stages shown: " + std::to_string(stagesSeen_.size());
        return out;
    }

private:
    engine::Engine& E() { return host_.Running()->Engine(); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
    void TapAt(engine::Vec2 p) {
        E().QueuePointer(engine::PointerPhase::Down, p);
        E().QueuePointer(engine::PointerPhase::Up, p);
        host_.Frame();
    }
    enum Event Pick() {
        // Weights: taps dominate, as in play; scene changes and restarts are rare but cover
        // every scene and every start-up in a long run.
        static const std::discrete_distribution<int>::param_type weights{30, 36, 20, 5, 3, 3, 2.5, 0.5};
        return static_cast<enum Event>(std::discrete_distribution<int>(weights)(random_));
    }

    Host& host_;
    std::mt19937_64 random_;
    bool network_ = true;
    std::string startScene_;
    std::map<std::string, long> framesIn_;
    std::set<int> flagsSeen_, stagesSeen_;
};

}  // namespace

std::string RunSoak(Host& host, long events, std::uint64_t seed, std::ostream& progress) {
    Soak soak(host, seed);
    if (auto broken = soak.Check(); !broken.empty())
        return "soak seed " + std::to_string(seed) + ", before the first event: expected " + broken + "\n  replay: ./scripts/soak 0 " + std::to_string(seed);
    for (long i = 0; i < events; ++i) {
        enum Event kind;
        if (auto broken = soak.Event(kind); !broken.empty()) {
            std::ostringstream out;
            out << "soak seed " << seed << ", event " << i << " (" << Name(kind) << ", scene \""
                << host.Running()->Engine().SceneName() << "\"): expected " << broken
                << "\n  replay: ./scripts/soak " << (i + 1) << " " << seed;
            return out.str();
        }
        if ((i + 1) % 100000 == 0) progress << "soak: " << (i + 1) << " events\n";
    }
    progress << "soak: " << events << " events, seed " << seed << ", every invariant held\n  " << soak.Coverage() << "\n";
    return {};
}

}  // namespace app
