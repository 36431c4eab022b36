// The menus' short sounds, synthesised like the rest of the game's: the splash's jingle, the continue chime of the ways
// into a race, the preload swell, the sign-in reward jingle, the drawer's slide in and out, the purchase's ring, the
// upgrade's rise, the paint spray and the switch tick. GameSounds (SoundSynth.h) holds them under the names below, so a
// screen sets its clip with GameSounds::Get().Find(name). Each starts and ends at rest and lasts exactly the
// seconds given beside its name.
#pragma once

#include <vector>

namespace assets {

inline constexpr const char* SOUND_MENU_CONTINUE = "menu_continue";  // a way into a race or a mode
inline constexpr const char* SOUND_MENU_LOADING = "menu_loading";    // the preload screen, the loading's continue
inline constexpr const char* SOUND_MENU_OBTAIN = "menu_obtain";      // a sign-in reward taken
inline constexpr const char* SOUND_DRAWER_IN = "drawer_in";
inline constexpr const char* SOUND_DRAWER_OUT = "drawer_out";
inline constexpr const char* SOUND_BUY_SUCCESS = "buy_success";
inline constexpr const char* SOUND_MENU_UPGRADE = "menu_upgrade";
inline constexpr const char* SOUND_CHANGE_PAINT = "change_paint";
inline constexpr const char* SOUND_MENU_SWITCH = "menu_switch";
inline constexpr const char* SOUND_SPLASH = "splash_jingle";  // the splash scene, as the game opens

// Lengths in seconds.
inline constexpr float MENU_CONTINUE_SECONDS = 0.32f;
inline constexpr float MENU_LOADING_SECONDS = 0.9f;
inline constexpr float MENU_OBTAIN_SECONDS = 0.8f;
inline constexpr float DRAWER_SECONDS = 0.26f;
inline constexpr float BUY_SUCCESS_SECONDS = 0.7f;
inline constexpr float MENU_UPGRADE_SECONDS = 0.75f;
inline constexpr float CHANGE_PAINT_SECONDS = 0.34f;
inline constexpr float MENU_SWITCH_SECONDS = 0.14f;
inline constexpr float SPLASH_SECONDS = 1.6f;

std::vector<float> SynthMenuContinue();
std::vector<float> SynthMenuLoading();
std::vector<float> SynthMenuObtain();
// `opening` rises (the drawer comes in), otherwise it falls.
std::vector<float> SynthDrawer(bool opening);
std::vector<float> SynthBuySuccess();
std::vector<float> SynthMenuUpgrade();
std::vector<float> SynthChangePaint();
std::vector<float> SynthMenuSwitch();
std::vector<float> SynthSplash();

}  // namespace assets
