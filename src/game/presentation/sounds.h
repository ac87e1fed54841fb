// The effect clips by sound number, named for what the player hears. The numbers are indices
// into AudioManager's clip list and fixed by the content (audio/se/seNN); 6, 10, 13, 15, 24, 27,
// 36 and 38 are played by no handler and left to the scene's own triggers.
#pragma once

namespace game::sound {

inline constexpr int kSaved = 0;            // progress written to the store
inline constexpr int kPickup = 1;           // an item picked up or put to use; sequences 1 and 2
inline constexpr int kGameStarts = 2;       // a game starts from the title
inline constexpr int kLockButton = 3;       // a lock's symbol button
inline constexpr int kOpens = 4;            // right answer on locks 1-3; something opens
inline constexpr int kWrongAnswer = 5;      // wrong answer on locks 1-3
inline constexpr int kPushSwitch = 7;       // the light box's switch
inline constexpr int kWindow = 8;           // a window or selection frame opens or closes
inline constexpr int kKeyTurns = 9;         // a key in a cupboard lock
inline constexpr int kFirstLight = 11;      // the light box lights up the first time
inline constexpr int kWillNotBudge = 12;    // the view stays as it is
inline constexpr int kDrawerOpens = 14;     // a drawer, lid or cupboard
inline constexpr int kPanelSlides = 16;     // a hidden panel slides open
inline constexpr int kCrankIn = 17;         // the crank goes into the winch: sequence 4 starts
inline constexpr int kWinchFirstTurn = 18;
inline constexpr int kWinchTurns = 19;
inline constexpr int kWinchHome = 20;
inline constexpr int kHeavyDoor = 21;       // the wardrobe; the way out at an ending
inline constexpr int kRadioOn = 22;
inline constexpr int kIntoSlot = 23;        // a cassette or a slide goes into its slot
inline constexpr int kSoundLatch = 25;      // box 2's latch
inline constexpr int kPadlockOpens = 26;
inline constexpr int kSafeBolt = 28;
inline constexpr int kKeypadRight = 29;     // lock 4
inline constexpr int kKeypadWrong = 30;     // lock 4
inline constexpr int kBatteryIn = 31;
inline constexpr int kGearMeshes = 32;
inline constexpr int kSmallHinge = 33;      // a small cover, the chest lid, the cabinet door
inline constexpr int kSmallKey = 34;
inline constexpr int kShutterLever = 35;
inline constexpr int kGlassEyeLights = 37;  // sequence 5 starts
inline constexpr int kTubeFlickers = 39;    // the light box's tube, the first time

}  // namespace game::sound
