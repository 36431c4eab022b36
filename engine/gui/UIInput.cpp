/*
 * Edits a single line of UTF-8 text for whichever field holds the one shared selection. Typed text
 * arrives through Update, or through LateUpdate when the field was selected after its Update in
 * that frame. Both use Append, which filters and limits the text, reports a change and refreshes
 * the label.
 */
#include "engine/gui/UIInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UITextFeed.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

Ref<UIInput>& Selected() {
    static Ref<UIInput> s;
    return s;
}

// Bytes of the code points of s, decoded leniently (a torn sequence counts as one character).
std::vector<std::size_t> CharStarts(std::string_view s) {
    std::vector<std::size_t> starts;
    // Bytes of the form 10xxxxxx continue a character, so every other byte starts one.
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

}  // namespace

void UIInput::SetValue(const std::string& v) {
    const std::string before = text;
    text.clear();
    Append(v);
    if (text == before) ShowOnLabel();
}

void UIInput::Append(std::string_view utf8) {
    const std::string before = text;
    const std::vector<std::size_t> starts = CharStarts(utf8);
    int count = static_cast<int>(CharStarts(text).size());
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t b = starts[k], e = k + 1 < starts.size() ? starts[k + 1] : utf8.size();
        const unsigned char first = static_cast<unsigned char>(utf8[b]);
        // Skipped control characters do not count towards the limit.
        if (first < 0x20 || first == 0x7F) continue;
        // With a limit of 5 and four characters present, adding "ab" keeps only "a".
        if (characterLimit > 0 && count >= characterLimit) break;
        text.append(utf8.substr(b, e - b));
        ++count;
    }
    if (text != before)
        if (auto f = onChange) f(text);
    // Comes after onChange, so the label shows the value the callback left behind.
    ShowOnLabel();
}

void UIInput::ShowOnLabel() {
    UILabel* l = label.Get();
    if (!l) return;
    l->supportEncoding = false;
    l->text = text.empty() && !isSelected() ? defaultText : text;
}

bool UIInput::isSelected() const {
    return Selected().Get() == this;
}

UIInput* UIInput::selection() {
    return Selected().Get();
}

void UIInput::Select() {
    UIInput* old = Selected().Get();
    if (old == this) return;
    Selected() = this;
    // Runs after the switch: the old field now counts as unselected and can show its default text
    // again.
    if (old) old->ShowOnLabel();
    ShowOnLabel();
    // Selected after this frame's Update (a click dispatched later in the frame): the text typed with the click
    // would be dropped with the frame, so LateUpdate takes it.
    if (lastUpdateFrame == Time::frameCount()) selectedAfterUpdate = lastUpdateFrame;
}

void UIInput::LateUpdate() {
    if (selectedAfterUpdate != Time::frameCount()) return;
    // Cleared so that the frame's text is taken only once.
    selectedAfterUpdate = -1;
    if (isSelected() && !UITextFeed::frameText().empty()) Append(UITextFeed::frameText());
}

void UIInput::Deselect() {
    if (!isSelected()) return;
    Selected() = nullptr;
    ShowOnLabel();
}

void UIInput::Submit() {
    Deselect();
    if (auto f = onSubmit) f(text);
}

void UIInput::Start() {
    if (!GetComponent<UICollider>()) gameObject()->AddComponent<UICollider>();
    ShowOnLabel();
}

void UIInput::Update() {
    // Recorded even when unselected, so a later Select can tell that this Update has passed.
    lastUpdateFrame = Time::frameCount();
    if (!isSelected()) return;
    if (!UITextFeed::frameText().empty()) Append(UITextFeed::frameText());
    if (Input::GetKeyDown(KeyCode::Backspace) && !text.empty()) {
        // Append stores text from a start byte onwards, so a non-empty value has at least one
        // start and back() is valid.
        const std::vector<std::size_t> starts = CharStarts(text);
        text.resize(starts.back());
        if (auto f = onChange) f(text);
        ShowOnLabel();
    }
    // Handled last, so text typed in the same frame is part of the submitted value.
    if (Input::GetKeyDown(KeyCode::Return)) Submit();
}

void UIInput::OnClick() {
    Select();
}

void UIInput::OnDisable() {
    Deselect();
}

}  // namespace engine
