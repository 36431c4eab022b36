/*
 * Keeps the shared state behind two static UI helpers, one that plays sounds through an installed
 * player and one that hands typed text out frame by frame. Each state is a function-local static,
 * built on first use, so calls made during static start-up find it ready.
 */
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/gui/UISound.h"
#include "engine/gui/UITextFeed.h"

namespace engine {
namespace {

struct SoundState {
    float volume = 1.f;
    UISound::Player player;
};
SoundState& Sound() {
    static SoundState s;
    return s;
}

struct FeedState {
    std::string pending;
    std::string frame;
    int frameNo = -1;
    const void* engine = nullptr;
};
FeedState& Feed() {
    static FeedState s;
    return s;
}

}  // namespace

float UISound::volume() {
    return Sound().volume;
}
void UISound::SetVolume(float v) {
    Sound().volume = std::clamp(v, 0.f, 1.f);
}
void UISound::SetPlayer(Player player) {
    Sound().player = std::move(player);
}
void UISound::Play(const std::string& clip) {
    const SoundState& s = Sound();
    if (clip.empty() || s.volume <= 0.f || !s.player) return;
    // Calls a copy, so a player that installs another one through SetPlayer isn't destroyed while
    // it runs.
    auto player = s.player;
    player(clip, s.volume);
}
void UISound::ResetForTests() {
    Sound() = {};
}

void UITextFeed::Feed(std::string_view utf8) {
    engine::Feed().pending.append(utf8);
}
const std::string& UITextFeed::frameText() {
    FeedState& s = engine::Feed();
    // Keyed by engine as well: a new engine (the next test) counts frames from 1 again.
    if (s.frameNo != Time::frameCount() || s.engine != Engine::Current()) {
        s.frameNo = Time::frameCount();
        s.engine = Engine::Current();
        // The first read in a frame takes the queue; text fed after it waits for a later frame.
        s.frame.swap(s.pending);
        s.pending.clear();
    }
    return s.frame;
}
void UITextFeed::ResetForTests() {
    engine::Feed() = {};
}

}  // namespace engine
