// The tab bar: a row of tab titles with one body per tab, exactly one tab on at a time. The title of the tab that
// is on is drawn in the raised style with a yellow label, 24 units narrower and 8 lower than its template size;
// the others are flat, white and at their template size. Only the body (and its bottom bar) of the tab that is on
// is shown.
//
// TabWidget owns the pages; TabPage is one tab (a title button and a body); TabButton is the title. The bodies are
// TabBody widgets (the rankings' paged tabs derive from it).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "ui/base/AbstractWidget.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

// A tab's body: shown and hidden with its bottom bar, told when the bottom bar is clicked and when it must reload.
class TabBody : public AbstractWidget {
public:
    // The bottom bar's object, shown and hidden with the body (may be none).
    engine::Ref<engine::GameObject> tabButtom;

    // Shows or hides the body's object and its bottom bar together.
    virtual void Turn(bool show);
    virtual void OnBottomBarClicked() {}
    // The body's data is stale (the player's name or avatar changed).
    virtual void InvalidateData() {}
};

class TabButton : public AbstractWidget {
public:
    // The raised background of the tab that is on, and the flat one of the others (UI atlas).
    static constexpr const char* SPRITE_ON = "ui_btn_secondary";
    static constexpr const char* SPRITE_OFF = "ui_btn_muted";
    // The label of the tab that is on.
    static constexpr engine::Color LABEL_ON{1.f, 0.922f, 0.016f, 1.f};
    // The raised background is this much smaller than the template's.
    static constexpr int ON_SHRINK_WIDTH = 24;
    static constexpr int ON_SHRINK_HEIGHT = 8;

    engine::Ref<engine::UILabel> label;
    engine::Ref<engine::UISprite> spriteBackground;
    FloatValueDelegate delOn;
    FloatValueDelegate delOff;
    bool isOn = false;
    int index = 0;
    // The background's size after the screen adaptation, measured once when the button is made.
    int btnWidth = 0;
    int btnHeight = 0;

    void Awake() override;
    void Start() override;
    // A click on a tab that is off turns it on; a click on the tab that is on does nothing.
    void SwitchState(engine::GameObject* sender);
    void Turn(bool on);
    void SetButtonInfo(int index, const std::string& text, FloatValueDelegate on, FloatValueDelegate off);

    // A title for a screen's template: the background, the hit area and a centred label.
    static TabButton* Build(engine::GameObject* parent, const std::string& name, engine::Vector3 at,
                            engine::Vector2 size, int depth);

private:
    void Measure();
};

class TabPage : public AbstractWidget {
public:
    engine::Ref<TabButton> tabTitle;
    engine::Ref<TabBody> tabContent;
    FloatValueDelegate delOn;

    void init(int index, const std::string& title, FloatValueDelegate on, FloatValueDelegate off);
    // The title was switched on: show the body, then tell the bar.
    void OnTitleOn(engine::GameObject* sender, float index);
    void SetSelected(bool show);
};

class TabWidget : public AbstractWidget {
public:
    // The first title's text id; tab i is titled with text titleTextId + i.
    static constexpr int FIRST_TITLE_TEXT = 291;

    std::vector<engine::Ref<TabPage>> pages;
    // The tab that is on; -1 before the bar first runs.
    int pageIndex = -1;
    // The tab switched on when the bar first runs (set by the screen before that).
    int startTab = 0;
    int titleTextId = FIRST_TITLE_TEXT;

    void Start() override;
    void SetSelected(int index);
    void OnTabOn(engine::GameObject* sender, float index);
    void OnTabOff(engine::GameObject* sender, float index);
    // The bottom bar's click goes to the body of the tab that is on.
    void OnBottomBarClicked(engine::GameObject* sender = nullptr);
    // Every body reloads (hidden ones when they are next shown).
    void Invalidate();
    TabPage* Page(int index) const;
};
