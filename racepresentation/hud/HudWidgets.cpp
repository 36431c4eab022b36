/*
 * Three small HUD displays: a number built from digit sprites, a status line that fades away, and
 * a text typed out character by character. The number hides through a delayed call, the status
 * line counts down game time, and the writer measures real time. The writer works in two stages:
 * Setup turns the content into a list of end offsets, and Update shows the content up to one of
 * them.
 */
#include "racepresentation/hud/HudWidgets.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UISprite.h"

void RaceUI_Num::Show(int num, bool autoClose) {
    const int value = std::clamp(num, 0, maxValue);
    if (value == currentValue) return;
    currentValue = value;
    if (objCached && !objCached->activeSelf()) objCached->SetActive(true);
    const std::string digits = std::to_string(value);
    for (std::size_t j = 0; j < spriteNums.size(); ++j) {
        if (!spriteNums[j]) continue;
        // Digits fill the slots from the first: 42 gives "efx_4" and "efx_2", and any further slot
        // gets an empty name.
        spriteNums[j]->spriteName = j < digits.size() ? "efx_" + std::string(1, digits[j]) : std::string();
    }
    if (autoClose) AsyncHide();
}

void RaceUI_Num::AsyncHide() {
    // Drops a hide still pending from an earlier number, which would cut this one's time short.
    CancelInvoke("Hide");
    Invoke("Hide", AUTO_HIDE_SECONDS, &RaceUI_Num::Hide);
}

void RaceUI_Num::Hide() {
    CancelInvoke("Hide");
    if (objCached) objCached->SetActive(false);
}

void RaceUI_Status::ShowText(const std::string& text) {
    // One second at full alpha, then 0.3 s of fading.
    showTime = 1.3f;
    if (!labelStatus) return;
    labelStatus->text = text;
    labelStatus->SetAlpha(1.f);
}

void RaceUI_Status::ClearText() {
    if (labelStatus) labelStatus->text.clear();
}

void RaceUI_Status::Update() {
    if (showTime <= 0.f) return;
    showTime -= engine::Time::deltaTime();
    if (showTime > 0.3f) return;
    if (showTime > 0.f) {
        // Falls from about 0.99 at 0.3 s left, through about 0.5 at 0.15 s, towards 0.
        if (labelStatus) labelStatus->SetAlpha(showTime * 3.3f);
        return;
    }
    showTime = -1.f;
    if (labelStatus) labelStatus->SetAlpha(0.f);
    ClearText();
}

namespace {

bool IsHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Length of the colour tag at i, or 0 when the "[" there starts none.
std::size_t TagLength(const std::string& s, std::size_t i) {
    if (s.compare(i, 3, "[-]") == 0) return 3;
    // The length is tested first so that the closing bracket is not read past the end.
    if (i + 8 > s.size() || s[i + 7] != ']') return 0;
    for (std::size_t k = i + 1; k < i + 7; ++k)
        if (!IsHex(s[k])) return 0;
    return 8;
}

}  // namespace

void RaceUI_LabelWriter::Awake() {
    if (!label) label = gameObject()->GetComponent<engine::UILabel>();
}

void RaceUI_LabelWriter::Setup(const std::string& content, std::function<void(engine::GameObject*)> handler) {
    strContent = content;
    subIndexs.clear();
    for (std::size_t i = 0; i < content.size();) {
        if (content[i] == '[') {
            if (const std::size_t tag = TagLength(content, i)) {
                i += tag;
                continue;
            }
        }
        // One character, with the continuation bytes of its UTF-8 sequence.
        std::size_t next = i + 1;
        while (next < content.size() && (static_cast<unsigned char>(content[next]) & 0xC0) == 0x80) ++next;
        // Tags get no entry of their own, so they are never shown half typed: "[FF0000]é!" gives
        // the offsets 10 and 11.
        subIndexs.push_back(next);
        i = next;
    }
    gameObject()->SetActive(true);
    notify = std::move(handler);
    // A negative time makes the first Update only note the time, so typing starts from zero.
    lastTime = -1.f;
    currentCount = 0;
    passTime = 0.f;
    hasText = true;
    if (label) label->text.clear();
}

void RaceUI_LabelWriter::ShowAll() {
    // The next Update then counts nearly the whole run time as typing time, and its min stops at
    // the last character.
    lastTime = 1.f;
}

void RaceUI_LabelWriter::Continue() {
    suspended = false;
    // Leaves the suspended time out; otherwise it would be typed in one burst.
    lastTime = engine::Time::realtimeSinceStartup();
}

void RaceUI_LabelWriter::Update() {
    if (!hasText || suspended) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (lastTime > 0.f && currentCount < contentLength()) {
        passTime += now - lastTime;
        // Counted from the total time, so fractions of a character carry over: at 0.05 s each,
        // 0.12 s gives 2.
        const int n = static_cast<int>(passTime / charSpeed);
        if (n > currentCount) {
            currentCount = std::min(n, contentLength());
            // The count is at least 1 here, since n exceeds a count that starts at 0.
            if (label) label->text = strContent.substr(0, subIndexs[static_cast<std::size_t>(currentCount - 1)]);
            if (currentCount == contentLength() && notify) notify(gameObject());
        }
    }
    lastTime = now;
}
