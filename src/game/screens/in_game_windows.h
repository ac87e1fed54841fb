// The room's sliding windows (story, how to play, menu, links, hints, return to title), the
// save with its notice, the outside links and the per-frame network check; and the quit
// dialog that the phone's back key brings up. A window covers the screen at (0, 0, 0) and rests
// at its own off-screen x; every move is a tween, and of two overlapping moves the one that ends
// last decides where the window comes to rest.
#pragma once

#include "engine/class_info.h"
#include "engine/component.h"
#include "engine/game_object.h"

namespace game {

class MovesWindow : public engine::Component {
public:
    static void Describe(engine::ClassInfo<MovesWindow>& c);

    // Closed positions, as the scene places the windows.
    static constexpr float kStoryClosedX = -7500;
    static constexpr float kHowtoClosedX = -3000;
    static constexpr float kMenuClosedX = 3000;
    static constexpr float kSnsClosedX = -6500;
    static constexpr float kHintClosedX = -9000;
    static constexpr float kTitleBackClosedX = 6500;

    engine::GameObject* storywindow = nullptr;
    engine::GameObject* Howto = nullptr;
    engine::GameObject* Menuwindow = nullptr;
    engine::GameObject* SNSwindow = nullptr;
    engine::GameObject* HINTwindow = nullptr;
    engine::GameObject* TITLEBACKWINDOW = nullptr;
    engine::GameObject* seikou = nullptr;
    engine::GameObject* NotSaved = nullptr;  // "Not saved" and why, in seikou's place
    engine::GameObject* NetworkWindow = nullptr;

    void Start() override;
    void Update() override;

    void OpenHowtoplay();
    void CloseHowtoplay();
    void CloseStory();
    void MenuOpen();
    void MenuClose();
    void SNSOpen();
    void SNSClose();
    void HintOpen();
    void HintClose();
    void TitleBackOpen();
    void TitleBackClose();

    void Save();

    void OnBBSgoto();
    void FollowTwitter();
    void FollowFacebook();
    void FollowYouTube();
    void GamesApp();
    void HintYoutube();
};

class Daiarogu : public engine::Component {
public:
    static void Describe(engine::ClassInfo<Daiarogu>& c);

    engine::GameObject* End1 = nullptr;

    void Update() override;
    void PushYes();
    void PushNo();
};

}  // namespace game
