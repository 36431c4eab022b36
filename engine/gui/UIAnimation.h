// UIAnimation: named clips of keyframes (alpha, local position, local scale) played on the object, with a length
// callers can ask for (a toast's screen time is its clip's length). At the end a clip can hide or destroy its
// object. Game time unless ignoreTimeScale.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

struct UIAnimationClip {
    enum class AtEnd { Stay, Deactivate, Destroy };
    template <class T>
    struct Key {
        float time;
        T value;
    };
    std::string name;
    // Seconds; the last key's time when 0.
    float length = 0.f;
    std::vector<Key<float>> alpha;
    std::vector<Key<Vector3>> position;
    std::vector<Key<Vector3>> scale;
    AtEnd atEnd = AtEnd::Stay;

    float Length() const;
};

class UIAnimation : public Component {
public:
    bool ignoreTimeScale = false;
    // Played when the object becomes active, if set.
    std::string playAutomatically;
    // Called with the clip's name when a clip ends (before it hides or destroys the object).
    std::function<void(const std::string&)> onFinished;

    // Adds or replaces the clip of the same name.
    void AddClip(UIAnimationClip clip);
    const UIAnimationClip* GetClip(const std::string& name) const;
    // Seconds; 0 (and a log line) for an unknown clip.
    float GetClipLength(const std::string& name) const;

    // Starts the clip from its beginning; false (and a log line) when unknown.
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return !playing.empty(); }
    bool IsPlaying(const std::string& name) const { return playing == name; }
    float time() const { return elapsed; }

    void OnEnable() override;
    void Update() override;

private:
    void SampleAt(const UIAnimationClip& clip, float t);
    std::vector<UIAnimationClip> clips;
    std::string playing;
    float elapsed = 0.f;
};

}  // namespace engine
