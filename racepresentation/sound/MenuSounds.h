// The menus' two persistent sound objects as templates: the menu music (tagged "SoundBackground": the looping menu
// music, a fade-in from silence, kept through scene loads) and the click sound (tagged "SoundEffect": one voice
// for short clips). A menu scene carries an AudioControl with both templates set (AddMenuAudio), which makes the
// objects the first time in a run and finds them afterwards; AudioUtil plays them by the settings' switches.
#pragma once

namespace engine {
class GameObject;
}

class AudioControl;

namespace ringroad::racepresentation {

inline constexpr const char* RES_SOUND_BACKGROUND = "Prefab/Sound/SoundBackground";
inline constexpr const char* RES_SOUND_EFFECT = "Prefab/Sound/SoundEffect";
// The menu music's level once faded in, and how long the fade takes (real seconds).
inline constexpr float MENU_MUSIC_VOLUME = 0.5f;
inline constexpr float MENU_MUSIC_FADE = 2.f;

// Registers both templates (safe to call again).
void RegisterMenuSounds();
// Adds the scene's AudioControl, with both templates, to an object of a menu scene being built.
AudioControl* AddMenuAudio(engine::GameObject& go);

}  // namespace ringroad::racepresentation
