/*
 * Plays keyed clips of alpha, position and scale on the object. Play selects a clip by name and
 * shows its first pose; each Update then advances the elapsed time and samples the tracks until
 * the length is reached. The finish callback and the clip's end action follow, in that order.
 */
#include "engine/gui/UIAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIWidget.h"

namespace engine {
namespace {

// Needs at least one key, in rising time order; times outside the keys hold the first or last
// value. Keys of 0 at time 0 and 10 at time 2 give 2.5 at time 0.5.
template <class T>
T Interpolate(const std::vector<UIAnimationClip::Key<T>>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            const float span = b.time - a.time;
            const float u = span > 0.f ? (t - a.time) / span : 1.f;
            return a.value + (b.value - a.value) * u;
        }
    }
    return keys.back().value;
}

}  // namespace

// A positive explicit length wins even over later keys, which are then never reached; otherwise
// the latest key of the three tracks decides.
float UIAnimationClip::Length() const {
    if (length > 0.f) return length;
    float end = 0.f;
    for (const auto& k : alpha) end = std::max(end, k.time);
    for (const auto& k : position) end = std::max(end, k.time);
    for (const auto& k : scale) end = std::max(end, k.time);
    return end;
}

void UIAnimation::AddClip(UIAnimationClip clip) {
    std::erase_if(clips, [&](const UIAnimationClip& c) { return c.name == clip.name; });
    clips.push_back(std::move(clip));
}

const UIAnimationClip* UIAnimation::GetClip(const std::string& name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

float UIAnimation::GetClipLength(const std::string& name) const {
    if (const UIAnimationClip* c = GetClip(name)) return c->Length();
    Log("ui: " + gameObject()->name + " has no animation clip \"" + name + "\"");
    return 0.f;
}

bool UIAnimation::Play(const std::string& name) {
    const UIAnimationClip* c = GetClip(name);
    if (!c) {
        Log("ui: " + gameObject()->name + " has no animation clip \"" + name + "\"");
        return false;
    }
    // The name is kept, not the pointer, because AddClip can move or erase the stored clips.
    playing = name;
    elapsed = 0.f;
    SampleAt(*c, 0.f);
    return true;
}

// Leaves the object in its current pose and does not call onFinished.
void UIAnimation::Stop() {
    playing.clear();
}

void UIAnimation::OnEnable() {
    if (!playAutomatically.empty()) Play(playAutomatically);
}

void UIAnimation::SampleAt(const UIAnimationClip& clip, float t) {
    if (!clip.alpha.empty()) {
        const float a = Interpolate(clip.alpha, t);
        if (auto* w = GetComponent<UIWidget>())
            w->color.a = a;
        else if (auto* p = GetComponent<UIPanel>())
            p->alpha = a;
    }
    if (!clip.position.empty()) transform().SetLocalPosition(Interpolate(clip.position, t));
    if (!clip.scale.empty()) transform().SetLocalScale(Interpolate(clip.scale, t));
}

void UIAnimation::Update() {
    if (playing.empty()) return;
    const UIAnimationClip* c = GetClip(playing);
    if (!c) {
        playing.clear();
        return;
    }
    elapsed += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float length = c->Length();
    // Clamping makes a long frame land on the final pose: at length 1, an elapsed 1.2 samples 1.
    SampleAt(*c, std::min(elapsed, length));
    if (elapsed < length) return;
    // The callback may add clips or call Play, so what is needed from the clip is copied first,
    // and playing is cleared beforehand to let a newly started clip survive.
    const std::string name = playing;
    const UIAnimationClip::AtEnd atEnd = c->atEnd;
    playing.clear();
    if (auto f = onFinished) f(name);
    if (atEnd == UIAnimationClip::AtEnd::Deactivate) gameObject()->SetActive(false);
    if (atEnd == UIAnimationClip::AtEnd::Destroy) Destroy(gameObject());
}

}  // namespace engine
