#include "game/register_classes.h"

#include "game/presentation/audio_manager.h"
#include "game/presentation/bgm_manager.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/indicators.h"
#include "game/presentation/slider_fill.h"
#include "game/presentation/splash_move.h"
#include "game/presentation/text_fader.h"
#include "game/presentation/text_localizer.h"
#include "game/screens/ending_screen.h"
#include "game/screens/in_game_windows.h"
#include "game/screens/title_screen.h"
#include "game/state/flag_manager.h"

namespace game {

void RegisterGameClasses(engine::ClassRegistry& r) {
    // state
    r.Register<FlagManager>("FlagManager");
    r.Register<GdManager>("GdManager");
    // presentation
    r.Register<FadeManager>("FadeManager");
    r.Register<splashMove>("splashMove");
    r.Register<AudioManager>("AudioManager");
    r.Register<BgmManager>("BgmManager");
    r.Register<SEmizu>("SEmizu");
    r.Register<Se_go>("Se_go");
    r.Register<Se_go2>("Se_go2");
    r.Register<NowNetwork>("NowNetwork");
    r.Register<Tenmetsu>("Tenmetsu");
    r.Register<load_icon>("load_icon");
    r.Register<nowload>("nowload");
    r.Register<FillImageScript>("FillImageScript");
    r.Register<EndSystem>("EndSystem");
    r.Register<TextFader>("TextFader");
    r.Register<CharLimiter>("CharLimiter");
    r.Register<CharFader>("CharFader");
    r.Register<TextLocalizer>("TextLocalizer");
    r.Register<SliderFill>("SliderFill");
    // screens
    r.Register<MovesTitle>("MovesTitle");
    r.Register<TitleDaiarogu>("TitleDaiarogu");
    r.Register<MovesWindow>("MovesWindow");
    r.Register<Daiarogu>("Daiarogu");
    r.Register<MoveEnd>("MoveEnd");
}

}  // namespace game
