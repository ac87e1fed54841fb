// GameEnding1 / GameEnding2: sound 21, a 3 s fade to the ending scene, and the room controller
// gone, so its hot spots do nothing during the fade. Nothing is saved.
#include "game/presentation/fade_manager.h"
#include "game/room/moves.h"
#include "room/room_world.h"

namespace {

using room_testing::RoomWorld;

// Plays the two endings and the save on a running room and checks sounds, scene, flags and the
// store. Tap presses and releases at the centre of an object and runs one frame, so the tap is
// handled before it returns. The ending test first shows that a hot spot answers, then triggers
// the ending and repeats the taps to show that they have gone dead.
void Tap(RoomWorld& room, const char* path) {
    engine::Rect r = room.World().Find(path).WorldRect();
    engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    room.E().QueuePointer(engine::PointerPhase::Down, centre);
    room.E().QueuePointer(engine::PointerPhase::Up, centre);
    room.Frames(1);
}

TEST(Endings, EachLeavesForItsSceneOnceAndSavesNothing) {
    for (const auto& [handler, scene] : {std::pair{"GameEnding1", "ending1"}, std::pair{"GameEnding2", "ending2"}}) {
        SCOPED_TRACE(handler);
        RoomWorld room;
        room.Start({5, 88, 149});
        Tap(room, "Room/Door");
        EXPECT_EQ(room.Stage(), 3) << "the door answers while the controller is there";
        // Moves away from stage 3, so a door tap that still worked during the fade would show.
        room.PutStage(2);
        if (std::string(handler) == "GameEnding1") {
            Tap(room, "Room/Exit");
        } else {
            room.Moves(handler);
            room.Frames(1);
        }
        EXPECT_EQ(room.Sounds(), std::vector<int>{21});
        EXPECT_TRUE(game::FadeManager::Instance()->isFading);
        EXPECT_EQ(room.World().Find("Controller").GetComponent<game::Moves>(), nullptr) << "gone by the next frame";

        // During the fade the room's hot spots bound to Moves do nothing, the ending's included.
        Tap(room, "Room/Exit");
        Tap(room, "Room/Door");
        EXPECT_TRUE(room.Sounds().empty());
        EXPECT_EQ(room.Stage(), 2);

        // The triggering frame, two taps and these 175 frames make 178; four more make 182, so the
        // two checks lie on either side of the 180 frames in 3 s.
        room.Frames(3 * 60 - 5);
        EXPECT_EQ(room.E().SceneName(), "logic") << "still fading out just before 3 s";
        room.Frames(4);
        EXPECT_EQ(room.E().SceneName(), scene);
        EXPECT_EQ(room.SetFlagList(), (std::vector<int>{5, 88, 149})) << "the flags go along, music still off";
        EXPECT_TRUE(room.World().store.Dump().empty()) << "reaching an ending does not save";
    }
}

TEST(Endings, ACallOnTheDepartingControllerDoesNothing) {
    RoomWorld room;
    room.Start();
    auto* moves = room.World().Find("Controller").GetComponent<game::Moves>();
    moves->GameEnding1();
    moves->GameEnding2();  // same frame, before the component is removed
    EXPECT_EQ(room.Sounds(), std::vector<int>{21});
    // A second longer than the fade, which gives a wrongly accepted second ending time to show
    // itself.
    room.Frames(4 * 60);
    EXPECT_EQ(room.E().SceneName(), "ending1");
}

TEST(Save, WritesEveryFlagWithoutASound) {
    RoomWorld room;
    room.Start({1, 78, 117});
    room.Moves("Save");
    EXPECT_TRUE(room.Sounds().empty());
    auto saved = room.World().store.Dump();
    // Clear flags are stored too, as 0, so the count covers the whole table and not just the three
    // that are set.
    EXPECT_EQ(saved.size(), 256u);
    for (const auto& e : saved) {
        bool set = e.key == "flag001" || e.key == "flag078" || e.key == "flag117";
        EXPECT_EQ(e.value, set ? 1 : 0) << e.key;
    }
}

}  // namespace
