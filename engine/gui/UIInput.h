// UIInput: a one-line text field. A click selects it; while selected, typed text (UITextFeed) is added up to
// characterLimit characters (code points, so a Chinese name counts its characters), Backspace removes the last
// character and Return submits. Its label shows the value as typed: mark-up in it is not read.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/UIEvents.h"

namespace engine {

class UILabel;

class UIInput : public Component, public UIEventHandler {
public:
    Ref<UILabel> label;
    // 0: no limit.
    int characterLimit = 0;
    // Shown while the value is empty and the field is not selected.
    std::string defaultText;
    // Called with the value on Return (the field stays selected only if the callback selects it again).
    std::function<void(const std::string&)> onSubmit;
    std::function<void(const std::string&)> onChange;

    const std::string& value() const { return text; }
    // Sets the value, cut to the limit; control characters are dropped.
    void SetValue(const std::string& v);
    bool isSelected() const;
    void Select();
    void Deselect();
    void Submit();
    // The field that has the keyboard, or null.
    static UIInput* selection();

    void Start() override;
    void Update() override;
    // Takes the text typed with a click that selected the field after its Update.
    void LateUpdate() override;
    void OnClick() override;
    void OnDisable() override;

private:
    void Append(std::string_view utf8);
    void ShowOnLabel();
    std::string text;
    // The frame whose Update last ran (-1 before the first), and the frame in which the field was selected after
    // its Update had run (-1: none).
    int lastUpdateFrame = -1;
    int selectedAfterUpdate = -1;
};

}  // namespace engine
