/*
 * Fills the engine's class registry with the game's component types, each paired with a name
 * string. The strings equal the C++ class names, odd spellings and mixed case included, but they
 * are separate literals: renaming a class does not change the name it is registered under. The
 * registry belongs to the caller, and nothing is kept here between calls. A new component type
 * needs both its header above and its own line below.
 */
#include "game/register_classes.h"

#include "game/consent_ads/ad_banners.h"
#include "game/consent_ads/ad_interstitials.h"
#include "game/consent_ads/ad_video.h"
#include "game/consent_ads/country_picker.h"
#include "game/consent_ads/gdpr_system.h"
#include "game/items/closeup_view.h"
#include "game/items/image_del.h"
#include "game/items/inventory_icons.h"
#include "game/items/item_waku.h"
#include "game/items/move_about_items.h"
#include "game/presentation/access_settings.h"
#include "game/presentation/audio_manager.h"
#include "game/presentation/bgm_manager.h"
#include "game/presentation/fade_manager.h"
#include "game/presentation/flag_look.h"
#include "game/presentation/picture_copy.h"
#include "game/presentation/indicators.h"
#include "game/presentation/slider_fill.h"
#include "game/presentation/splash_move.h"
#include "game/presentation/text_fader.h"
#include "game/presentation/text_localizer.h"
#include "game/puzzles/combination_locks.h"
#include "game/puzzles/lock_shake.h"
#include "game/puzzles/timed_sequences.h"
#include "game/room/moves.h"
#include "game/screens/continue_look.h"
#include "game/screens/ending_screen.h"
#include "game/screens/in_game_windows.h"
#include "game/screens/room_hints.h"
#include "game/screens/save_transfer.h"
#include "game/screens/title_screen.h"
#include "game/state/flag_manager.h"

namespace game {

void RegisterGameClasses(engine::ClassRegistry& r) {
    // state
    r.Register<FlagManager>("FlagManager");
    r.Register<GdManager>("GdManager");
    // presentation
    r.Register<FadeManager>("FadeManager");
    r.Register<AccessSettings>("AccessSettings");
    r.Register<AccessMenu>("AccessMenu");
    r.Register<AudioManager>("AudioManager");
    // Starts with a small letter, as the class does; the string has to be kept in step by hand.
    r.Register<splashMove>("splashMove");
    r.Register<BgmManager>("BgmManager");
    r.Register<FlagLook>("FlagLook");
    r.Register<PictureCopy>("PictureCopy");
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
    // TextFader finds or adds these two effects on its own object, but each also has a Describe of
    // its own and is registered as a class in its own right.
    r.Register<CharLimiter>("CharLimiter");
    r.Register<CharFader>("CharFader");
    r.Register<TextLocalizer>("TextLocalizer");
    r.Register<SliderFill>("SliderFill");
    // screens
    r.Register<MovesTitle>("MovesTitle");
    r.Register<TitleDaiarogu>("TitleDaiarogu");
    r.Register<SaveTransfer>("SaveTransfer");
    r.Register<ContinueLook>("ContinueLook");
    r.Register<MovesWindow>("MovesWindow");
    r.Register<Daiarogu>("Daiarogu");
    r.Register<HintStep>("HintStep");
    r.Register<RoomHints>("RoomHints");
    r.Register<MoveEnd>("MoveEnd");
    // room
    r.Register<Moves>("Moves");
    // items
    r.Register<ItemWaku>("ItemWaku");
    r.Register<IconShowDel>("IconShowDel");
    r.Register<ItemIcon>("ItemIcon");
    r.Register<MoveAboutItems>("MoveAboutItems");
    r.Register<ImageDel>("ImageDel");
    r.Register<CloseUpView>("CloseUpView");
    // puzzles
    r.Register<Zorlbox1Answer>("Zorlbox1Answer");
    // The locks are registered one by one as concrete types. Their shared base, CombinationLock,
    // is absent: its constructor is protected and needs a LockSpec, which each derived lock passes
    // from its own default constructor.
    r.Register<Zorlbox2Answer>("Zorlbox2Answer");
    r.Register<Zorlbox3Answer>("Zorlbox3Answer");
    r.Register<Zorlbox4Answer>("Zorlbox4Answer");
    // A separate component from the locks: AnswerButton looks for it on the lock's own object and
    // goes without the shake when there is none.
    r.Register<LockShake>("LockShake");
    // As with the locks, only the derived sequences appear, since TimedSequence's protected
    // constructor needs a SequenceSpec. ZorlAmime1 and ZorlAmime2 have the same field, Waku9, yet
    // remain distinct types with distinct names.
    r.Register<ZorlAmime1>("ZorlAmime1");
    r.Register<ZorlAmime2>("ZorlAmime2");
    r.Register<ZorlAmime3>("ZorlAmime3");
    r.Register<ZorlAmime4>("ZorlAmime4");
    r.Register<ZorlAmime5>("ZorlAmime5");
    // consent_ads
    r.Register<gdprSystem>("gdprSystem");
    r.Register<CountryPicker>("CountryPicker");
    r.Register<AdBannerHeader>("AdBannerHeader");
    r.Register<AdBannerFooter>("AdBannerFooter");
    r.Register<AdInterstitialBG>("AdInterstitialBG");
    r.Register<AdInterstitialEnd>("AdInterstitialEnd");
    r.Register<AdVideo>("AdVideo");
}

}  // namespace game
