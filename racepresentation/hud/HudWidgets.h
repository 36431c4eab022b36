// Small display widgets a HUD can hold: a number drawn with digit sprites, a status text that shows for a second
// and fades, and a label that types its text out character by character (colour mark-up is never shown half
// written).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

// A number of up to three digits on digit sprites ("efx_0" ... "efx_9"), left to right.
class RaceUI_Num : public engine::Component {
public:
    static constexpr int maxValue = 999;
    static constexpr float AUTO_HIDE_SECONDS = 1.f;
    std::vector<engine::UISprite*> spriteNums;
    engine::GameObject* objCached = nullptr;

    // Shows the number (negative as 0, above 999 as 999); the number already shown changes nothing. With autoClose
    // it hides itself a second later.
    void Show(int num, bool autoClose);
    void Hide();
    // A pending hide is replaced by one a second from now.
    void AsyncHide();
    int CurrentValue() const { return currentValue; }

private:
    int currentValue = 0;
};

// A status text: shown fully for a second of game time, then faded out over 0.3 s and cleared.
class RaceUI_Status : public engine::Component {
public:
    engine::UILabel* labelStatus = nullptr;
    void ShowText(const std::string& text);
    void ClearText();
    void Update() override;
    float ShowTime() const { return showTime; }

private:
    float showTime = -1.f;
};

// The typewriter label: 0.03 s of real time per visible character.
class RaceUI_LabelWriter : public engine::Component {
public:
    static constexpr float charSpeed = 0.03f;
    engine::UILabel* label = nullptr;

    // Scans the text: colour tags ("[RRGGBB]" and "[-]") are not characters and are shown whole with the character
    // that follows them; a "[" that starts no tag is an ordinary character, and a character of several UTF-8 bytes
    // is one character. Clears the label; the next frames type it out and then call the handler once.
    void Setup(const std::string& content, std::function<void(engine::GameObject*)> handler);
    bool Finished() const { return currentCount == contentLength(); }
    // The whole text at the next frame.
    void ShowAll();
    void Suspend() { suspended = true; }
    // Goes on from the character where it stopped; the time spent suspended does not count.
    void Continue();
    int contentLength() const { return static_cast<int>(subIndexs.size()); }
    // For the k-th visible character, the length of the text prefix that ends with it.
    const std::vector<std::size_t>& SubIndexs() const { return subIndexs; }

    void Awake() override;
    void Update() override;

private:
    std::string strContent;
    std::vector<std::size_t> subIndexs;
    float lastTime = -1.f;
    float passTime = 0.f;
    int currentCount = 0;
    bool suspended = false;
    bool hasText = false;
    std::function<void(engine::GameObject*)> notify;
};
