#include "racepresentation/hud/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/GameAtlas.h"
#include "assets/HudAtlas.h"
#include "catalogue/LevelInfo.h"
#include "catalogue/LevelInfoManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIAnchor.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIPanel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/gui/UIWidget.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "platform/PlatformUtil.h"
#include "platform/UMengConstant.h"
#include "profile/GameSettings.h"
#include "profile/SceneConstant.h"
#include "profile/text/i18n.h"
#include "race/car/ZorCar.h"
#include "race/common/RaceConst.h"
#include "race/common/RandomProp.h"
#include "race/control/DrivenCar.h"
#include "race/control/RaceManager.h"
#include "race/control/RaceMode.h"
#include "race/control/RaceResource.h"
#include "race/presentation/CarCamera.h"
#include "race/presentation/RacePresentation.h"
#include "race/presentation/SoundController.h"
#include "race/replay/RaceGhostManager.h"
#include "racepresentation/effects/SmallEffects.h"
#include "racepresentation/hud/AwardHintWidget.h"
#include "racepresentation/hud/ScreenEffects.h"
#include "racepresentation/hud/ScreenOverlays.h"
#include "racepresentation/sound/TenSecondsCountDown.h"
#include "ui/UiBuild.h"
#include "ui/base/AbstractController.h"

using engine::Color;
using engine::GameObject;
using engine::UILabel;
using engine::UISprite;
using engine::Vector2;
using engine::Vector3;

std::string FormatSeconds(int sec100) {
    std::string out;
    long v = sec100;
    if (v < 0) {
        out += '-';
        v = -v;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%ld:%s%ld.%s%ld", v < 60000 ? "0" : "", v / 6000, v % 6000 < 1000 ? "0" : "",
                  (v % 6000) / 100, v % 100 < 10 ? "0" : "", v % 100);
    return out + buf;
}

RaceUI_Button* RaceUI_Button::Bind(GameObject* object, std::function<void()> click) {
    auto* b = object->GetComponent<RaceUI_Button>();
    if (!b) b = object->AddComponent<RaceUI_Button>();
    b->onClick = std::move(click);
    engine::Ref<RaceUI_Button> self(b);
    engine::UIEventListener::Get(object)->onClick = [self](GameObject*) {
        if (RaceUI_Button* button = self.Get()) button->Click();
    };
    return b;
}

void RaceUI_Button::Click() {
    if (onClick) onClick();
}

void RaceUI_Button::SetActive(bool show) {
    if (gameObject()->activeSelf() != show) gameObject()->SetActive(show);
}

// ---------------------------------------------------------------------------------------------------------------
// Gauges

void RaceUI_Nitro::Setup(RandomProp* p, bool normalRace) {
    prop = p;
    normal = normalRace;
    UpdateNitroCount();
    coolFill = 0.f;
    if (spriteCool) spriteCool->fillAmount = 0.f;
    if (GameObject* shown = countObject ? countObject : labelCount ? labelCount->gameObject() : nullptr)
        shown->SetActive(normalRace);
    if (buttonNitro)
        if (auto* c = buttonNitro->GetComponent<engine::UICollider>()) c->SetEnabled(normalRace);
}

bool RaceUI_Nitro::CouldFire() const {
    return prop && prop->count > 0 && prop->currentCoolTime <= 0.f && prop->currentProgress <= 0.f;
}

void RaceUI_Nitro::OnNitroFire(bool fired) {
    (void)fired;
    UpdateNitroCount();
}

void RaceUI_Nitro::UpdateNitroCount() {
    if (labelCount) labelCount->text = "x" + std::to_string(prop ? prop->count : 0);
}

void RaceUI_Nitro::SetNitroValue(float v) {
    nitroValue = v;
    if (spriteValue) spriteValue->fillAmount = v;
}

void RaceUI_Nitro::Refresh() {
    if (normal) {
        if (!prop) return;
        if (prop->currentProgress > 0.f) {
            SetNitroValue(prop->progressTime > 0.f ? prop->currentProgress / prop->progressTime : 0.f);
        } else if (prop->currentCoolTime > 0.f) {
            coolFill = std::min(1.f, prop->currentCoolTime / COOL_TIME_SHOWN);
        } else {
            coolFill = 0.f;
            SetNitroValue(1.f);
        }
    } else {
        // A replay shows the gauge as the recording holds it for the replayed car (burn left and cool-down left,
        // both already 0..1): the car on the screen is driven by the recording, its own nitro never fires.
        const RaceGhostFlow& flow = RaceGhostManager::Flow();
        if (flow.StockNitroProgress > 0.f) {
            SetNitroValue(std::min(1.f, flow.StockNitroProgress));
        } else if (flow.NitroCoolTime > 0.f) {
            coolFill = std::min(1.f, flow.NitroCoolTime);
        } else {
            coolFill = 0.f;
            SetNitroValue(1.f);
        }
    }
    if (spriteCool) spriteCool->fillAmount = coolFill;
}

void MiniMap::Setup(float w, float h, float leftOffset, float rightOffset, float topOffset) {
    const float span = leftOffset + rightOffset;
    // A track without extent (bad data) gets a scale of 1 instead of a division by zero.
    texScale = span > 0.f && w > BORDER_PIXELS ? (w - BORDER_PIXELS) / span : 1.f;
    centerPosition = {-5.f / texScale - leftOffset, 5.f / texScale + (topOffset - h / texScale)};
}

Vector2 MiniMap::MapPosition(float worldX, float worldZ) const {
    return {(worldX - centerPosition.x) * texScale, (worldZ - centerPosition.y) * texScale};
}

// ---------------------------------------------------------------------------------------------------------------
// Building the widgets

namespace {

constexpr Color WHITE = Color::white();
constexpr Color GOLD = Color::FromBytes(255, 200, 60);
constexpr Color DIM = Color::FromBytes(200, 208, 220);
constexpr Color SPEED_TOP = Color::FromBytes(255, 225, 40);

GameObject* Child(GameObject* parent, const char* name, Vector2 at = {}) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition({at.x, at.y, 0.f});
    return o;
}

UISprite* Sprite(GameObject* parent, const char* name, const std::string& sprite, Vector2 at, Vector2 size, int depth,
                 bool hud = true) {
    auto* s = Child(parent, name, at)->AddComponent<UISprite>();
    if (hud) s->atlas = assets::HudAtlas();
    s->spriteName = sprite;
    s->width = size.x;
    s->height = size.y;
    s->depth = depth;
    return s;
}

UILabel* Label(GameObject* parent, const char* name, Vector2 at, int size, Vector2 pivot, Color c, int depth = 4) {
    auto* l = Child(parent, name, at)->AddComponent<UILabel>();
    l->fontSize = size;
    l->pivot = pivot;
    l->color = c;
    l->depth = depth;
    return l;
}

// A button: the sprite's rectangle takes the touch and runs the call on release over it.
void Clickable(GameObject* o, std::function<void()> call) {
    RaceUI_Button::Bind(o, std::move(call));
}

// A HUD text over the 3D scene gets a dark outline, so it reads over a white line or a bright sky.
UILabel* Outlined(UILabel* l) {
    HudTextOutline::Add(l);
    return l;
}

// A full-screen picture transparent in the middle and coloured towards the edges (the nitro tint).
std::shared_ptr<engine::Texture> Vignette() {
    static const std::shared_ptr<engine::Texture> tex = [] {
        constexpr int W = 96, H = 54;
        engine::Image img(W, H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const float dx = (x + 0.5f) / W * 2.f - 1.f, dy = (y + 0.5f) / H * 2.f - 1.f;
                const float d = std::sqrt(dx * dx * 0.8f + dy * dy * 0.9f);
                const float a = std::clamp((d - 0.55f) / 0.6f, 0.f, 1.f);
                img.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(a * a * 255.f)});
            }
        return engine::Texture::Create(std::move(img), "nitro tint");
    }();
    return tex;
}

// Draws a widget at another widget's alpha (a backing that blinks with its text).
class FollowAlpha : public engine::Component {
public:
    engine::UIWidget* source = nullptr;
    void LateUpdate() override {
        if (!source) return;
        if (auto* w = gameObject()->GetComponent<engine::UIWidget>())
            w->SetAlpha(std::clamp(source->alpha(), 0.f, 1.f) * 0.8f);
    }
};

// The resume count-down's light: 3, 2, 1 pop from double size on real time, 0 hides it.
class ReadyGoLight : public ReadyGo {
public:
    explicit ReadyGoLight(UISprite* s) : sprite(s) {}
    static constexpr const char* countdowns[4] = {"ico_light_go", "light_1", "light_2", "light_3"};
    static constexpr float POP_SECONDS = 0.3f;

    void ShowNum(int num) override {
        // The count-down can ask for a number past 3 in its first frame; nothing past the lights exists.
        num = std::clamp(num, 0, 3);
        GameObject* o = sprite->gameObject();
        if (!o->activeSelf()) {
            // A 0 for a hidden light keeps it hidden rather than showing whatever it showed last.
            if (num == 0) return;
            o->SetActive(true);
            current = 0;
        }
        ReadyGo::ShowNum(num);
        if (num == current) return;
        current = num;
        popStart = engine::Time::realtimeSinceStartup();
        sprite->spriteName = countdowns[num];
        sprite->transform().SetLocalScale({2.f, 2.f, 1.f});
        if (num == 0) o->SetActive(false);
    }
    void Hide() override {
        ReadyGo::Hide();
        sprite->gameObject()->SetActive(false);
    }
    void Tick() {
        if (popStart < 0.f) return;
        const float t = engine::Time::realtimeSinceStartup() - popStart;
        if (t >= POP_SECONDS) {
            popStart = -1.f;
            return;
        }
        const float s = 2.f * (1.f - t) * (1.f - t);
        sprite->transform().SetLocalScale({s, s, 1.f});
    }

    UISprite* sprite;
    int current = 0;
    float popStart = -1.f;
};

constexpr float KEY_TURN_SIZE = 200.f;
constexpr Vector2 KEY_BRAKE_SIZE{236.f, 150.f};

}  // namespace

namespace hud {
void FillParts(RacePresentation& parts) {
    parts.raceUI = [](RaceManager&) -> RaceUI* {
        auto* hud = GameObject::Create("RaceUI");
        return hud->AddComponent<RaceUI_Screen>();
    };
}
}  // namespace hud

void RaceUI_Screen::Awake() {
    BuildWidgets();
}

RaceUI_Screen::RaceUI_Screen() {
    keys.brakeLights = [this](bool on) {
        if (ZorCar* car = WatchedZorCar()) car->TurnOnBlackLights(on);
    };
}

RaceUI_Screen::~RaceUI_Screen() = default;

ZorCar* RaceUI_Screen::WatchedZorCar() const {
    auto* link = dynamic_cast<DrivenCarLink*>(watchCar);
    return link ? link->car : nullptr;
}

void RaceUI_Screen::BuildWidgets() {
    if (uiRoot) return;
    engine::Input::SetMultiTouchEnabled(true);
    uiRoot = Child(gameObject(), "HudRoot");
    auto* root = uiRoot->AddComponent<engine::UIRoot>();
    const Vector2 content = root->contentSize();
    const float hw = content.x / 2.f, hh = content.y / 2.f;

    // Racing window: everything the race shows while it runs.
    racingWindow = Child(uiRoot, "RacingWindow");
    // Low, so that the prize match's exit question (a panel of depth 3) covers the racing window.
    racingWindow->AddComponent<engine::UIPanel>()->depth = 2;
    showTitlePanel = Child(racingWindow, "Title");
    controlNitro = Child(racingWindow, "ControlNitro");

    // Top left: position and lap over a panel, the lap times beneath.
    auto* standingPanel = Sprite(showTitlePanel, "StandingPanel", "hud_panel", {-hw + 40.f, hh - 36.f}, {330, 168}, 0);
    standingPanel->type = UISprite::Type::Sliced;
    standingPanel->border = 16.f;
    standingPanel->pivot = {0.f, 1.f};
    GameObject* sp = standingPanel->gameObject();
    spriteRaceModeIcon = Sprite(sp, "ModeIcon", "mode_rank", {48, -58}, {60, 60}, 2, false);
    labelPositionText = Label(sp, "Position", {96, -58}, 76, {0.f, 0.5f}, WHITE);
    // The race mode's word for the figure ("Rank", or "Remain" over a time race's seconds), a caption in the
    // panel's top right corner.
    labelTipText = Label(sp, "Tip", {314, -36}, 28, {1.f, 0.5f}, DIM);
    Sprite(sp, "LapIcon", "hud_flag", {48, -130}, {44, 44}, 2);
    labelLapText = Label(sp, "Lap", {96, -130}, 44, {0.f, 0.5f}, GOLD);
    for (int i = 0; i < 3; ++i) {
        labelTimes[static_cast<std::size_t>(i)] = Label(
            showTitlePanel, "LapTime", {-hw + 52.f, hh - 240.f - 44.f * static_cast<float>(i)}, 34, {0.f, 0.5f}, DIM);
        Outlined(labelTimes[static_cast<std::size_t>(i)]);
        labelTimes[static_cast<std::size_t>(i)]->gameObject()->SetActive(i == 0);
    }
    labelTimes[0]->text = ::FormatSeconds(0);

    // Top centre: the elimination warning and the elimination notice under it.
    outNoticeObject = Child(racingWindow, "OutNotice", {0, hh - 110.f});
    auto* outBar = Sprite(outNoticeObject, "Bar", "hud_red", {0, 0}, {420, 8}, 1);
    outBar->color.a = 0.9f;
    // The warning blinks, and its two lamps flash red and white, while the car is in the elimination zone.
    auto* blink = outBar->gameObject()->AddComponent<Bling>();
    blink->updateTime = 0.3f;
    blink->targets = {outBar};
    for (float x : {-230.f, 230.f}) {
        auto* lamp = Sprite(outNoticeObject, x < 0.f ? "Left" : "Right", "hud_red", {x, 0}, {24, 24}, 1);
        auto* flash = lamp->gameObject()->AddComponent<Flash>();
        flash->spriteNames = {"hud_red", "hud_white"};
        flash->updateTime = 0.15f;
    }
    outNoticeObject->SetActive(false);
    // Replays: the red "Replay" and, after a race, the blinking tap tip; the exit button in the pause button's place.
    replayLabel = Outlined(Label(racingWindow, "Replay", {0, hh - 110.f}, 44, {0.5f, 0.5f}, WHITE));
    replayLabel->text = i18n::GetString(237);
    replayLabel->gameObject()->SetActive(false);
    // The tap tip sits on a dark band of its own: after the replay it is over the finish line's white squares.
    touchTipLabel = Outlined(Label(racingWindow, "TapTip", {0, -180.f}, 40, {0.5f, 0.5f}, WHITE, 5));
    touchTipLabel->text = i18n::GetString(144);
    {
        auto* band = Sprite(touchTipLabel->gameObject(), "Band", "hud_bar_back", {0, 0},
                            {touchTipLabel->printedWidth() + 120.f, 72}, 2);
        band->type = UISprite::Type::Sliced;
        band->border = 9.f;
        // Blinks with the text: the band is drawn at the tip's own alpha.
        band->gameObject()->AddComponent<FollowAlpha>()->source = touchTipLabel;
    }
    touchTipLabel->gameObject()->SetActive(false);
    btnExit = Sprite(racingWindow, "Exit", "hud_exit", {hw - 84.f, hh - 80.f}, {96, 96}, 2)->gameObject();
    Clickable(btnExit, [this] { ExitRace(); });
    btnExit->SetActive(false);
    // A time race's last ten seconds, large in the middle of the screen; a checkpoint's bonus flies to the lap time.
    UILabel* tenLabel = Outlined(Label(racingWindow, "TenSeconds", {0, 50.f}, 120, {0.5f, 0.5f}, GOLD, 6));
    auto* tenCount = tenLabel->gameObject()->AddComponent<ringroad::racepresentation::TenSecondsCountDown>();
    tenCount->targetTransform = &labelTimes[0]->transform();
    tenLabel->gameObject()->SetActive(false);
    label10sCountDown = std::make_unique<ringroad::racepresentation::CountDownLink>(tenCount);

    // Top right: pause, camera and input buttons; the minimap under them.
    auto* pause = Sprite(racingWindow, "Pause", "hud_pause", {hw - 84.f, hh - 80.f}, {96, 96}, 2);
    btnPause = pause->gameObject();
    Clickable(btnPause, [this] { PauseRace(); });
    spriteCamera = Sprite(racingWindow, "Camera", "btn_cameraA", {hw - 196.f, hh - 80.f}, {88, 88}, 2, false);
    btnCamera = spriteCamera->gameObject();
    Clickable(btnCamera, [this] { SwitchCameraView(); });
    spriteSwitchInput = Sprite(racingWindow, "SwitchInput", "btn_key", {hw - 304.f, hh - 80.f}, {88, 88}, 2, false);
    btnSwitchInput = spriteSwitchInput->gameObject();
    Clickable(btnSwitchInput, [this] { SwitchInputImp(); });
    BuildMinimap();

    // Bottom centre: drift-nitro gauge over the speed.
    const float gaugeY = -300.f;
    auto* gaugeBack = Sprite(controlNitro, "DriftGauge", "hud_bar_back", {0, gaugeY}, {driftGaugeWidth + 12.f, 30}, 1);
    gaugeBack->type = UISprite::Type::Sliced;
    gaugeBack->border = 9.f;
    driftGaugeFill =
        Sprite(controlNitro, "DriftFill", "hud_bar_fill", {-driftGaugeWidth / 2.f, gaugeY}, {driftGaugeWidth, 18}, 2);
    driftGaugeFill->pivot = {0.f, 0.5f};
    driftGaugeFill->type = UISprite::Type::Filled;
    driftGaugeFill->fillAmount = 0.f;
    driftGaugeHighlight =
        Sprite(controlNitro, "DriftFull", "hud_bar_glow", {0, gaugeY}, {driftGaugeWidth + 12.f, 30}, 3);
    // A full gauge pulses on the HUD until it is fired.
    driftGaugeHighlight->gameObject()->AddComponent<ringroad::racepresentation::effects::EffectNitroFull>()->sprite =
        driftGaugeHighlight;
    driftGaugeHighlight->gameObject()->SetActive(false);
    driftGaugeReady = Sprite(controlNitro, "DriftReady", "hud_bar_glow", {0, gaugeY}, {driftGaugeWidth + 28.f, 44}, 0);
    driftGaugeReady->color = Color{1.f, 0.85f, 0.3f, 0.35f};
    driftGaugeReady->gameObject()->AddComponent<FlashAlpha>()->target = driftGaugeReady;
    driftGaugeReady->gameObject()->SetActive(false);
    driftGaugeLight = Sprite(driftGaugeFill->gameObject(), "DriftLight", "hud_dot", {0, 0}, {30, 30}, 4);
    driftGaugeLight->gameObject()->SetActive(false);
    labelSpeed = Outlined(Label(racingWindow, "Speed", {0, -400.f}, 104, {0.5f, 0.5f}, WHITE));
    labelSpeed->text = "0";
    labelSpeedUnit = Outlined(Label(racingWindow, "SpeedUnit", {0, -478.f}, 30, {0.5f, 0.5f}, DIM));
    labelSpeedUnit->text = "km/h";

    // The nitro button above the right turn key.
    const float ratio = engine::UIRoot::screenRatios().ratioFull;
    auto* nitro = Sprite(controlNitro, "Nitro", "hud_nitro", {768.f * ratio, 10.f}, {176, 176}, 3);
    itemNitro.buttonNitro = nitro->gameObject();
    Clickable(itemNitro.buttonNitro, [this] { NitroFire(); });
    itemNitro.spriteValue = Sprite(itemNitro.buttonNitro, "Burn", "hud_nitro_ring", {0, 0}, {196, 196}, 4);
    itemNitro.spriteValue->type = UISprite::Type::Filled;
    itemNitro.spriteValue->fillDirection = UISprite::FillDirection::Vertical;
    itemNitro.spriteValue->color = Color::FromBytes(90, 220, 255);
    itemNitro.spriteCool = Sprite(itemNitro.buttonNitro, "Cool", "hud_white", {0, 0}, {150, 150}, 5);
    itemNitro.spriteCool->type = UISprite::Type::Filled;
    itemNitro.spriteCool->fillDirection = UISprite::FillDirection::Vertical;
    itemNitro.spriteCool->color = Color{0.f, 0.f, 0.f, 0.45f};
    itemNitro.spriteCool->fillAmount = 0.f;
    // The stock count on a dark pill at the button's lower left, clear of the ring.
    auto* pill = Sprite(itemNitro.buttonNitro, "CountBack", "hud_bar_back", {-104, -62}, {88, 46}, 6);
    pill->type = UISprite::Type::Sliced;
    pill->border = 9.f;
    itemNitro.labelCount = Label(pill->gameObject(), "Count", {0, 0}, 36, {0.5f, 0.5f}, WHITE, 7);
    itemNitro.countObject = pill->gameObject();

    // The touch keys, and the hints that point at them when the input changes during a race.
    const char* keyNames[4] = {"TurnLeft", "TurnRight", "BrakeLeft", "BrakeRight"};
    for (int k = 0; k < 4; ++k) {
        const bool turn = k < 2;
        auto* s =
            Sprite(racingWindow, keyNames[k], turn ? (k == 0 ? "hud_key_left" : "hud_key_right") : "hud_key_brake", {},
                   turn ? Vector2{KEY_TURN_SIZE, KEY_TURN_SIZE} : KEY_BRAKE_SIZE, 1);
        keys.buttons[static_cast<std::size_t>(k)].spriteTarget = s;
        keys.buttons[static_cast<std::size_t>(k)].releasedScale = {1.f, 1.f, 1.f};
    }
    auto hint = [&](const char* name, const char* sprite, Vector2 size) {
        auto* s = Sprite(racingWindow, name, sprite, {}, size, 0);
        s->color = Color{1.f, 0.85f, 0.3f, 0.9f};
        s->gameObject()->SetActive(false);
        return s->gameObject();
    };
    noticeTurnLeft = hint("HintLeft", "hud_nitro_ring", {KEY_TURN_SIZE + 40.f, KEY_TURN_SIZE + 40.f});
    noticeTurnRight = hint("HintRight", "hud_nitro_ring", {KEY_TURN_SIZE + 40.f, KEY_TURN_SIZE + 40.f});
    noticeGravityInput = Sprite(racingWindow, "HintTilt", "btn_gravity", {0, 120}, {120, 120}, 6, false)->gameObject();
    gravityTip = noticeGravityInput->AddComponent<GravityInputTip>();
    noticeGravityInput->SetActive(false);

    BuildHintPanels(hw, hh);

    // Over everything: the resume light, the nitro tint and the flash.
    GameObject* overlay = Child(uiRoot, "Overlay");
    overlay->AddComponent<engine::UIPanel>()->depth = 20;
    auto* light = Sprite(overlay, "ResumeLight", "light_3", {0, 140}, {180, 180}, 5, false);
    light->gameObject()->SetActive(false);
    resumeLight = light;
    resumeCountdown = std::make_unique<ReadyGoLight>(light);

    auto* tint = Child(overlay, "NitroTint")->AddComponent<engine::UITexture>();
    tint->mainTexture = Vignette();
    tint->width = content.x + 4.f;
    tint->height = content.y + 4.f;
    tint->depth = 1;
    tint->color = color_screen_nitro_red;
    scrNitro = tint->gameObject()->AddComponent<ScreenNitro>();
    tint->gameObject()->SetActive(false);

    GameObject* flashObject = Child(uiRoot, "Flash");
    flashObject->AddComponent<engine::UIPanel>()->depth = 30;
    auto* cover = flashObject->AddComponent<engine::UITexture>();
    cover->drawPlainColor = true;
    cover->color = Color::black();
    cover->width = content.x + 4.f;
    cover->height = content.y + 4.f;
    scrFlash = flashObject->AddComponent<ScreenChange>();
    scrFlash->screenBackground = cover;
    flashObject->SetActive(false);

    // The panel the exit question of a prize match sits by, and the HUD's own back stack, which the suspended
    // match's alert goes on so that the back key reaches it.
    panelControl = Child(uiRoot, "PanelControl");
    panelControl->AddComponent<engine::UIPanel>()->depth = 3;
    hudControl = panelControl->AddComponent<AbstractController>();

    // The frame rate of the race, which the next race's loading reads to decide on the lowest quality.
    frameRateSampler = Child(gameObject(), "FPSCounter2")->AddComponent<FrameRateSampler>();
}

void RaceUI_Screen::BuildHintPanels(float hw, float hh) {
    using engine::UIPanel;
    // Rows slide in from the left edge one after the other, hold, and slide out again in the same order.
    const float left = -hw + 36.f;
    auto row = [&](GameObject* parent, const char* name, float x, float y, float width, float height) {
        GameObject* r = Child(parent, name, {x, y});
        auto* back = Sprite(r, "Back", "hud_panel", {0, 0}, {width, height}, 0);
        back->type = UISprite::Type::Sliced;
        back->border = 16.f;
        back->pivot = {0.f, 0.5f};
        back->color.a = 0.92f;
        return r;
    };
    auto slide = [&](AwardHintWidget* w, GameObject* target, float shown, float width, float inAt, float outAt) {
        const float hidden = -hw - width - 60.f;
        w->animationSteps.push_back({&target->transform(), hidden, shown, inAt, 0.28f, {}, false});
        return AwardHintWidget::AnimationStep{&target->transform(), shown, hidden, outAt, 0.28f, {}, false};
    };

    // The level hint: the mode and what it asks, the most skill points and coins the race still pays.
    GameObject* award = Child(uiRoot, "PanelAward");
    award->AddComponent<UIPanel>()->depth = 15;
    panelAward = award->AddComponent<AwardHintWidget>();
    constexpr float W = 760.f;
    GameObject* modeRow = row(award, "Mode", left, 150.f, W, 112);
    panelAward->spriteMode = Sprite(modeRow, "ModeIcon", "mode_rank", {58, 0}, {72, 72}, 2, false);
    panelAward->labelMode = Label(modeRow, "Mode", {112, 0}, 36, {0.f, 0.5f}, WHITE);
    GameObject* skillRow = row(award, "Skill", left, 40.f, 520.f, 92);
    panelAward->widgetSkill = skillRow;
    panelAward->spriteSkill = Sprite(skillRow, "SkillIcon", "medal_01", {54, 0}, {64, 64}, 2, false);
    panelAward->spriteSkill->atlas = assets::SharedGameAtlas();
    panelAward->labelItem1 = Label(skillRow, "Skill", {104, 0}, 36, {0.f, 0.5f}, WHITE);
    GameObject* coinRow = row(award, "Coins", left, -62.f, 520.f, 92);
    panelAward->widgetCoins = coinRow;
    auto* coin = Sprite(coinRow, "CoinIcon", "ui_icon_coin", {54, 0}, {56, 56}, 2, false);
    ui::build::UseUiAtlas(coin);
    panelAward->labelItem2 = Label(coinRow, "Coins", {104, 0}, 36, {0.f, 0.5f}, WHITE);
    panelAward->raceModeSprite = [this] { return spriteRaceMode.empty() ? std::string("mode_rank") : spriteRaceMode; };
    std::vector<AwardHintWidget::AnimationStep> out;
    out.push_back(slide(panelAward, modeRow, left, W, 0.f, 3.1f));
    out.push_back(slide(panelAward, skillRow, left, 520.f, 0.12f, 3.2f));
    out.push_back(slide(panelAward, coinRow, left, 520.f, 0.24f, 3.3f));
    panelAward->animationSteps.insert(panelAward->animationSteps.end(), out.begin(), out.end());
    award->SetActive(false);

    // The elimination notice, in the middle under the race's tip: the two places that just went out.
    GameObject* notice = Child(racingWindow, "PanelOut");
    panelOut = notice->AddComponent<AwardHintWidget>();
    constexpr float OUT_W = 460.f;
    GameObject* out1 = row(notice, "Out1", -OUT_W / 2.f, hh - 190.f, OUT_W, 72);
    GameObject* out2 = row(notice, "Out2", -OUT_W / 2.f, hh - 270.f, OUT_W, 72);
    for (GameObject* r : {out1, out2}) {
        auto* mark = Sprite(r, "Mark", "hud_red", {30, 0}, {10, 44}, 2);
        mark->color = Color::FromBytes(255, 90, 70);
    }
    panelOut->labelItem1 = Label(out1, "Line", {56, 0}, 34, {0.f, 0.5f}, Color::FromBytes(255, 150, 130));
    panelOut->labelItem2 = Label(out2, "Line", {56, 0}, 34, {0.f, 0.5f}, Color::FromBytes(255, 150, 130));
    std::vector<AwardHintWidget::AnimationStep> outSteps;
    outSteps.push_back(slide(panelOut, out1, -OUT_W / 2.f, OUT_W, 0.f, 2.6f));
    outSteps.push_back(slide(panelOut, out2, -OUT_W / 2.f, OUT_W, 0.1f, 2.7f));
    panelOut->animationSteps.insert(panelOut->animationSteps.end(), outSteps.begin(), outSteps.end());
    notice->SetActive(false);
}

void RaceUI_Screen::BuildMinimap() {
    RaceManager* mgr = raceMgr;
    RaceResource* res = mgr ? mgr->Resource() : nullptr;
    if (mapObject) {
        engine::Destroy(mapObject);
        mapObject = nullptr;
        mapMarkers.clear();
    }
    if (!res || !res->mapTexture || !racingWindow) return;
    const auto* root = uiRoot->GetComponent<engine::UIRoot>();
    const Vector2 content = root->contentSize();
    const float w = static_cast<float>(res->mapTexture->width());
    const float h = static_cast<float>(res->mapTexture->height());
    map.Setup(w, h, res->leftOffset, res->rightOffset, res->topOffset);
    // Shown 240 units wide, or less for a tall track so that it ends above the nitro button; the markers live in
    // the picture's pixels.
    const float widest = 240.f, tallest = 150.f;
    const float scale = w > 0.f && h > 0.f ? std::min(widest / w, tallest / h) : 1.f;
    const float shown = w * scale;
    mapObject = Child(racingWindow, "MiniMap", {content.x / 2.f - 40.f - shown, content.y / 2.f - 150.f - h * scale});
    mapObject->transform().SetLocalScale({scale, scale, 1.f});
    auto* back =
        Sprite(mapObject, "Back", "hud_panel", {-12.f / scale, -12.f / scale}, {w + 24.f / scale, h + 24.f / scale}, 0);
    back->pivot = {0.f, 0.f};
    back->type = UISprite::Type::Sliced;
    back->border = 14.f;
    mapTexture = Child(mapObject, "Picture")->AddComponent<engine::UITexture>();
    // Unseen, the picture is not copied: one unpainted pixel stands in for it.
    mapTexture->mainTexture = engine::Application::isUnseen() ? engine::Texture::Create(engine::Image(1, 1), "minimap")
                                                              : engine::Texture::Create(*res->mapTexture, "minimap");
    mapTexture->pivot = {0.f, 0.f};
    mapTexture->width = w;
    mapTexture->height = h;
    mapTexture->depth = 1;
    for (IRaceCar* car : mgr->cars) {
        const bool hero = car->IsHero();
        auto* m = Sprite(mapObject, hero ? "HeroMarker" : "Marker", hero ? "hud_marker_player" : "hud_marker_ai", {},
                         {(hero ? 22.f : 16.f) / scale, (hero ? 22.f : 16.f) / scale}, hero ? 3 : 2);
        mapMarkers.emplace_back(car, m);
        // The car hides its own marker when it leaves the race and shows it again on a restart.
        if (auto* link = dynamic_cast<DrivenCarLink*>(car); link && link->car)
            link->car->mapIndicator = m->gameObject();
    }
}

void RaceUI_Screen::LayoutKeys() {
    keys.ShowLayout(keys.inputMode, engine::Screen::width(), engine::Screen::height());
    // Sprites sit where the layout puts them, moved sideways with the touch areas for the screen's shape.
    const float ratio = engine::UIRoot::screenRatios().ratioFull;
    for (int k = 0; k < 4; ++k) {
        RaceUI_ButtonX& b = keys.buttons[static_cast<std::size_t>(k)];
        if (!b.Active() || !b.spriteTarget) continue;
        const auto place = RaceKeys::Place(static_cast<RaceKeys::Key>(k), keys.inputMode);
        b.spriteTarget->transform().SetLocalPosition({place.sprite.x * ratio, place.sprite.y, 0.f});
    }
    const auto l = RaceKeys::Place(RaceKeys::TURN_LEFT, RaceKeys::InputMode::ScreenMode).sprite;
    const auto r = RaceKeys::Place(RaceKeys::TURN_RIGHT, RaceKeys::InputMode::ScreenMode).sprite;
    if (noticeTurnLeft) noticeTurnLeft->transform().SetLocalPosition({l.x * ratio, l.y, 0.f});
    if (noticeTurnRight) noticeTurnRight->transform().SetLocalPosition({r.x * ratio, r.y, 0.f});
}

// ---------------------------------------------------------------------------------------------------------------
// The race's calls

void RaceUI_Screen::Setup(RaceManager& mgr) {
    RaceUI::Setup(mgr);
    BuildWidgets();
    // The new rule object wrote the label before the widgets of a first set-up existed.
    if (labelPositionText) labelPositionText->text = labelPosition;
    UpdateLapInfo(1);
    UpdateControlWay(true);
    UpdateCameraView();
    BuildMinimap();
    ZorCar* car = WatchedZorCar();
    itemNitro.Setup(car ? car->stockNitro.get() : nullptr, RaceManager::IsNormal());
    if (spriteRaceModeIcon && !spriteRaceMode.empty()) spriteRaceModeIcon->spriteName = spriteRaceMode;
    // Replays show the race but take no input; without a tilt sensor there is nothing to switch to. A prize
    // match cannot be paused: it has the exit button instead.
    ResetRaceGui(RaceManager::IsNormal(), RaceManager::AfterGame(), SceneConstant::isAwardRank);
    UpdateControls();
    if (panelAward)
        if (const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo()) panelAward->SetContent(*level);
    showTopSpeed = car ? static_cast<int>(car->topSpeed * RaceConst::GLOBAL_SPEED_RATIO_DIV) : 0;
    touchTipTimes = 0;
}

void RaceUI_Screen::ResetRaceGui(bool isNormal, bool afterGame, bool isMatch) {
    for (RaceUI_ButtonX& b : keys.buttons)
        if (b.spriteTarget) b.spriteTarget->gameObject()->SetActive(isNormal && b.Active());
    if (btnSwitchInput) btnSwitchInput->SetActive(isNormal && GameSettings::GravitySensorEnable());
    if (btnCamera) btnCamera->SetActive(isNormal);
    if (btnPause) btnPause->SetActive(isNormal && !isMatch);
    if (btnExit) btnExit->SetActive(isMatch || !isNormal);
    // The replay that follows a race shows the race itself: no title, nitro or map, and a tap leaves it.
    const bool panels = isNormal || !afterGame;
    for (GameObject* o : {showTitlePanel, controlNitro, mapObject})
        if (o) o->SetActive(panels);
    if (touchTipLabel) touchTipLabel->gameObject()->SetActive(!isNormal && afterGame);
    if (replayLabel) replayLabel->gameObject()->SetActive(!isNormal);
    touchTipStep = 0.f;
    touchTipTimes = 0;
}

void RaceUI_Screen::Reset() {
    RaceUI::Reset();
    ResetValue();
    if (labelTimes[0]) labelTimes[0]->text = ::FormatSeconds(0);
    if (labelSpeed) labelSpeed->text = "0";
    for (std::size_t i = 1; i < labelTimes.size(); ++i)
        if (labelTimes[i]) labelTimes[i]->gameObject()->SetActive(false);
    formatedRecords = {};
    HideRacingWindow();
    UpdateLapInfo(1);
    itemNitro.SetNitroValue(0.f);
    if (panelAward)
        if (const LevelInfo* level = LevelInfoManager::GetSelectedLevelInfo()) panelAward->SetContent(*level);
    StopInputHili();
    kickoutLines.clear();
    if (panelOut) panelOut->gameObject()->SetActive(false);
    touchTipTimes = 0;
}

void RaceUI_Screen::NewLap(int lap) {
    RaceUI::NewLap(lap);
    if (lap >= 0 && lap < static_cast<int>(labelTimes.size()) && labelTimes[static_cast<std::size_t>(lap)])
        labelTimes[static_cast<std::size_t>(lap)]->gameObject()->SetActive(true);
}

void RaceUI_Screen::ShowRacingWindow(bool showGo) {
    RaceUI::ShowRacingWindow(showGo);
    gameObject()->SetActive(true);
    if (racingWindow) racingWindow->SetActive(true);
    ShowAwardWindow(false);
    UpdateControlWay(false);
}

void RaceUI_Screen::HideRacingWindow() {
    RaceUI::HideRacingWindow();
    if (racingWindow) racingWindow->SetActive(false);
    ShowAwardWindow(false);
}

void RaceUI_Screen::ShowAwardWindow(bool show) {
    RaceUI::ShowAwardWindow(show);
    if (!panelAward) return;
    // Enabling restarts the slide-in; a panel that has already slid out stays hidden until it is shown again.
    if (show) panelAward->gameObject()->SetActive(false);
    panelAward->gameObject()->SetActive(show);
}

void RaceUI_Screen::ShowFinishedWindow() {
    FlashScreen([this] { OnShowFinishedRunning(); });
}

void RaceUI_Screen::OnShowFinishedRunning() {
    if (RaceManager::IsNormal() && raceMgr && raceMgr->carCamera) raceMgr->carCamera->StartFinishedCarObserver();
    HideRacingWindow();
    // The result screen comes once per HUD however often the finish is shown.
    if (resultShown) return;
    resultShown = true;
    RaceUI::ShowFinishedWindow();
}

void RaceUI_Screen::FlashScreen(std::function<void()> callback) {
    if (scrFlash)
        scrFlash->ShowScreenFlash(std::move(callback));
    else
        RaceUI::FlashScreen(std::move(callback));
}

void RaceUI_Screen::ShowShitMessage(int heroEvent) {
    if (!scrNitro) return;
    auto* tint = scrNitro->gameObject()->GetComponent<engine::UITexture>();
    switch (heroEvent) {
        case static_cast<int>(StrategyManager::HeroEvent::FireNitro):
            // Where the camera draws the nitro's radial blur, the blur is the effect: no tint over it.
            if (!(raceMgr && raceMgr->carCamera && raceMgr->carCamera->HasRadialBlur()))
                scrNitro->gameObject()->SetActive(true);
            if (tint) tint->color = color_screen_nitro_red;
            break;
        case static_cast<int>(StrategyManager::HeroEvent::DriftNitro):
            if (tint) tint->color = color_screen_nitro_yellow;
            break;
        case static_cast<int>(StrategyManager::HeroEvent::DriftNitroEnd):
            scrNitro->gameObject()->SetActive(false);
            break;
        default:
            break;
    }
}

void RaceUI_Screen::OnKickout(int lap, int standing, const std::string& name1, const std::string& name2) {
    RaceUI::OnKickout(lap, standing, name1, name2);
    if (!panelOut) return;
    const std::string& format = i18n::GetString(16);
    auto line = [&](int place, const std::string& name) {
        std::string s = format;
        const auto at = s.find("{0}");
        const std::string value = std::to_string(place) + " " + name;
        if (at != std::string::npos)
            s.replace(at, 3, value);
        else
            s = value;
        return s;
    };
    if (panelOut->labelItem1) panelOut->labelItem1->text = line(standing + 1, name1);
    if (panelOut->labelItem2) panelOut->labelItem2->text = line(standing + 2, name2);
    // Showing it again restarts its slide, also when the notice of the last lap is still up.
    panelOut->gameObject()->SetActive(false);
    panelOut->gameObject()->SetActive(true);
}

void RaceUI_Screen::UpdateLapInfo(int lap) {
    RaceUI::UpdateLapInfo(lap);
    const int circles = raceMgr ? raceMgr->Circles() : 0;
    if (labelLapText) labelLapText->text = std::to_string(lap) + "/" + std::to_string(circles);
}

void RaceUI_Screen::UpdatePositionInfo() {
    RaceUI::UpdatePositionInfo();
}

void RaceUI_Screen::SetLabelPosition(const std::string& text) {
    RaceUI::SetLabelPosition(text);
    if (labelPositionText) labelPositionText->text = text;
}

void RaceUI_Screen::SetOutNoticeShown(bool shown) {
    RaceUI::SetOutNoticeShown(shown);
    if (outNoticeObject) outNoticeObject->SetActive(shown);
}

void RaceUI_Screen::OnApplicationPause(bool isPause) {
    engine::Log(std::string("RaceUI: OnApplicationPause ") + (isPause ? "True" : "False"));
    if (isPause) {
        if (raceMgr) {
            const RaceStatus s = raceMgr->Status();
            const bool running =
                s == RaceStatus::Idle || s == RaceStatus::Ready || s == RaceStatus::Racing || s == RaceStatus::Resume;
            if (running && !raceMgr->IsSuspended()) {
                applicationPaused = true;
                if (raceMgr->sound) {
                    raceMgr->sound->OnPauseGame();
                    if (RaceManager::IsNormal())
                        raceMgr->sound->StopBackgroundMusic();
                    else
                        raceMgr->sound->StopPlayBackMusic();
                }
            }
        }
        ResetValue();
        keys.ReleaseAll();
        savedTargetRate = engine::Application::targetFrameRate();
        engine::Application::SetTargetFrameRate(0);
    } else if (savedTargetRate != 0) {
        // Coming back without a saved rate (no background call before it) keeps the rate the game runs at.
        engine::Application::SetTargetFrameRate(savedTargetRate);
        savedTargetRate = 0;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Buttons and input modes

void RaceUI_Screen::NitroFire() {
    if (!raceMgr || raceMgr->Status() != RaceStatus::Racing) return;
    UMengConstant::CheckFirstUseN2O();
    ZorCar* car = WatchedZorCar();
    RandomProp* prop = car ? car->stockNitro.get() : nullptr;
    if (!prop || prop->count <= 0 || prop->currentCoolTime > 0.f || prop->currentProgress > 0.f) return;
    GameSettings::SubCountN2O(1);
    prop->FireProp();
    itemNitro.UpdateNitroCount();
    raceMgr->UpdateAIN2OCount();
}

void RaceUI_Screen::SwitchCameraView() {
    if (!raceMgr || raceMgr->Status() != RaceStatus::Racing) return;
    UMengConstant::CheckFirstSwitchView();
    raceMgr->SwitchCameraView();
    UpdateCameraViewSprite();
}

void RaceUI_Screen::UpdateCameraView() {
    if (raceMgr && raceMgr->carCamera) raceMgr->carCamera->SetView(GameSettings::DriveView() == 1, false);
    UpdateCameraViewSprite();
}

void RaceUI_Screen::UpdateCameraViewSprite() {
    if (!spriteCamera) return;
    if (GameSettings::DriveView() == 1) spriteCamera->spriteName = "btn_cameraA";
    if (GameSettings::DriveView() == 0) spriteCamera->spriteName = "btn_cameraB";
}

void RaceUI_Screen::SwitchInputImp() {
    UMengConstant::CheckFirstSwitchControl();
    if (keys.inputMode == RaceKeys::InputMode::SensorMode || !GameSettings::GravitySensorEnable())
        SwitchInputScreen();
    else
        SwitchInputSensor();
}

void RaceUI_Screen::SwitchInputScreen() {
    GameSettings::SetControlWay(GameSettings::ControlWayEnum::KEY);
    if (keys.inputMode != RaceKeys::InputMode::ScreenMode) SwitchInputMode(RaceKeys::InputMode::ScreenMode, true);
}

void RaceUI_Screen::SwitchInputSensor() {
    GameSettings::SetControlWay(GameSettings::ControlWayEnum::GRAVITY);
    if (keys.inputMode != RaceKeys::InputMode::SensorMode) SwitchInputMode(RaceKeys::InputMode::SensorMode, true);
}

void RaceUI_Screen::UpdateControlWay(bool force) {
    // Tilt is used only on a device that has reported acceleration; otherwise the stored choice falls back to keys.
    const bool tilt =
        GameSettings::ControlWay() == GameSettings::ControlWayEnum::GRAVITY && GameSettings::GravitySensorEnable();
    SwitchInputMode(tilt ? RaceKeys::InputMode::SensorMode : RaceKeys::InputMode::ScreenMode, force);
}

void RaceUI_Screen::SwitchInputMode(RaceKeys::InputMode mode, bool force) {
    if (!force && mode == keys.inputMode) return;
    keys.inputMode = mode;
    if (mode == RaceKeys::InputMode::SensorMode)
        ShowInputSensor();
    else
        ShowInputScreen();
}

void RaceUI_Screen::ShowInputScreen() {
    keys.inputMode = RaceKeys::InputMode::ScreenMode;
    ShowInputLayout();
}

void RaceUI_Screen::ShowInputSensor() {
    keys.inputMode = RaceKeys::InputMode::SensorMode;
    ShowInputLayout();
}

void RaceUI_Screen::ShowInputLayout() {
    const RaceKeys::InputMode mode = keys.inputMode;
    LayoutKeys();
    if (spriteSwitchInput)
        spriteSwitchInput->spriteName = mode == RaceKeys::InputMode::SensorMode ? "btn_gravity" : "btn_key";
    if (ZorCar* car = WatchedZorCar(); car && playerDrives && RaceManager::IsNormal())
        car->SetDriver(mode == RaceKeys::InputMode::SensorMode ? RaceConst::DriverMode::SensorMode
                                                               : RaceConst::DriverMode::ScreenMode,
                       this);
    ShowInputHili();
}

void RaceUI_Screen::EnableSwitchInputButton(bool enable) {
    if (btnSwitchInput) btnSwitchInput->SetActive(enable);
}

void RaceUI_Screen::ShowCountDown(int num) {
    countDownNum = num;
    if (num != 3) return;
    if (panelControl) panelControl->SetActive(true);
    gameObject()->SetActive(true);
}

void RaceUI_Screen::NextCheckPoint() {
    if (raceMode) raceMode->NextCheckPoint();
}

void RaceUI_Screen::ShowInputHili() {
    if (!raceMgr || raceMgr->Status() != RaceStatus::Racing) return;
    StopInputHili();
    const bool tilt = keys.inputMode == RaceKeys::InputMode::SensorMode;
    if (noticeGravityInput) noticeGravityInput->SetActive(tilt);
    if (noticeTurnLeft) noticeTurnLeft->SetActive(!tilt);
    if (noticeTurnRight) noticeTurnRight->SetActive(!tilt);
    inputHintLeft = INPUT_HINT_SECONDS;
}

void RaceUI_Screen::StopInputHili() {
    inputHintLeft = -1.f;
    for (GameObject* o : {noticeGravityInput, noticeTurnLeft, noticeTurnRight})
        if (o) o->SetActive(false);
}

void RaceUI_Screen::ResetValue() {
    keys.ResetValue();
    for (RaceKeys::Key k : {RaceKeys::TURN_LEFT, RaceKeys::TURN_RIGHT})
        if (keys.buttons[k].Held()) keys.buttons[k].ReleaseTouch();
}

// ---------------------------------------------------------------------------------------------------------------
// Every frame

void RaceUI_Screen::ReadActionKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::N) || Input::GetKeyDown(KeyCode::LeftShift) ||
        Input::GetKeyDown(KeyCode::RightShift))
        NitroFire();
    if (Input::GetKeyDown(KeyCode::C)) SwitchCameraView();
    if (Input::GetKeyDown(KeyCode::Tab) && RaceManager::IsNormal()) SwitchInputImp();
    if (!raceMgr || !RaceManager::IsNormal()) return;
    const RaceStatus s = raceMgr->Status();
    // P pauses, and in a pause takes the player back into the race.
    if (Input::GetKeyDown(KeyCode::P)) {
        if (s == RaceStatus::Paused)
            ContinueRace();
        else if (s == RaceStatus::Racing)
            PauseRace();
    }
}

void RaceUI_Screen::Update() {
    if (auto* light = dynamic_cast<ReadyGoLight*>(resumeCountdown.get())) light->Tick();
    if (inputHintLeft > 0.f) {
        inputHintLeft -= engine::Time::deltaTime();
        if (inputHintLeft <= 0.f) StopInputHili();
    }
    if (!raceMgr) return;
    if (applicationPaused) {
        applicationPaused = false;
        raceMgr->Pause();
        return;
    }
    const RaceStatus status = raceMgr->Status();
    ReadActionKeys();
    if (status != RaceStatus::Ready && status != RaceStatus::Racing) {
        if (!engine::Application::isUnseen()) UpdateMinimap();
        return;
    }
    UpdateControls();
    // The back key pauses every race it reaches while racing: a normal race opens its pause screen, a prize match
    // is suspended (its alert then takes the back key), a replay marks its own pause.
    if (engine::Input::backKeyUp() && status == RaceStatus::Racing && !raceMgr->IsSuspended()) {
        applicationPaused = true;
        PlatformUtil::Nox_ShowInterstitial("pause");
    }
}

void RaceUI_Screen::UpdateControls() {
    // The touch step: the device's fingers and the keyboard's held keys, on the keys in their order.
    std::vector<engine::Touch> touches = engine::Input::touches();
    if (RaceManager::IsNormal()) {
        const auto held = keys.KeyboardTouches();
        touches.insert(touches.end(), held.begin(), held.end());
    } else {
        touches.clear();
    }
    keys.Step(touches, engine::Time::deltaTime(), engine::Input::acceleration().x);

    ZorCar* car = WatchedZorCar();
    // Unseen, the HUD's figures (speed, lap times, map markers) are not written: nobody reads them.
    const bool seen = !engine::Application::isUnseen();
    if (seen) ShowSpeedNum(car);
    if (watchCar) {
        const int lap = std::clamp(watchCar->CurrentLap(), 0, 2);
        for (int i = 0; i <= lap && seen; ++i) {
            const float t =
                car ? car->timeRecords[static_cast<std::size_t>(i)] : (i == lap ? watchCar->TotalTime() : 0.f);
            formatedRecords[static_cast<std::size_t>(i)] = ::FormatSeconds(static_cast<int>(t * 100.f));
            if (auto* l = labelTimes[static_cast<std::size_t>(i)]) {
                l->text = formatedRecords[static_cast<std::size_t>(i)];
                l->color = i == lap ? WHITE : DIM;
            }
        }
        if (watchCar->Standing() != shownStanding) {
            shownStanding = watchCar->Standing();
            if (raceMode) raceMode->OnNewStanding(shownStanding);
        }
    }
    ShowDriftNitro(car);
    itemNitro.Refresh();
    if (raceMode) raceMode->Update(engine::Time::deltaTime());
    if (labelTipText) labelTipText->text = labelTip;
    // While the car drifts the brake key is the drift key: it does not brake.
    if (keys.brakeKey && car && car->IsDrift()) keys.brakeKey = false;
    // The tap tip blinks: 0.2 s fading in, 0.2 s fading out (seen only above 0), eleven times, then goes.
    if (touchTipLabel && touchTipLabel->gameObject()->activeSelf() && touchTipTimes <= 10) {
        const float step = engine::Time::deltaTime() * 10.f;
        float a = touchTipLabel->alpha();
        if (touchTipStep == 0.f) {
            a -= step;
            if (a <= -1.f) {
                a = -1.f;
                touchTipStep = 1.f;
            }
        } else {
            a += step;
            if (a >= 1.f) {
                a = 1.f;
                touchTipStep = 0.f;
                if (++touchTipTimes > 10) touchTipLabel->gameObject()->SetActive(false);
            }
        }
        touchTipLabel->SetAlpha(a);
    }
    if (seen) UpdateMinimap();
}

void RaceUI_Screen::ShowSpeedNum(ZorCar* car) {
    if (!labelSpeed) return;
    const int v = car ? static_cast<int>(car->carSpeedKM * RaceConst::GLOBAL_SPEED_RATIO_DIV) : 0;
    labelSpeed->text = std::to_string(v);
    labelSpeed->color = showTopSpeed > 0 && v >= showTopSpeed ? SPEED_TOP : WHITE;
}

void RaceUI_Screen::ShowDriftNitro(ZorCar* car) {
    if (!driftGaugeFill) return;
    float p = 0.f;
    bool full = false, lit = false, ready = false;
    if (RaceManager::IsNormal()) {
        if (!car || car->IsAutoDriver() || !car->driftNitro) return;
        const Prop_NitroDrift& drift = *car->driftNitro;
        p = std::clamp(drift.GetProgress(), 0.f, 1.f);
        full = drift.IsFull();
        lit = !full && !drift.IsBeUsed() && car->IsDrift();
        const RandomProp* stock = car->stockNitro.get();
        ready = full && (!stock || (stock->currentCoolTime <= 0.f && stock->currentProgress <= 0.f));
    } else {
        // A replay shows the gauges as they were recorded.
        ZorCar* replayed = car;
        if (!replayed && watchCar && watchCar->CarObject()) replayed = watchCar->CarObject()->GetComponent<ZorCar>();
        if (replayed && replayed->IsAutoDriver()) return;
        const RaceGhostFlow& flow = RaceGhostManager::Flow();
        p = std::clamp(flow.DriftNitroProgress, 0.f, 1.f);
        full = flow.DriftNitroProgress >= 1.f;
        lit = !full && p > 0.f && replayed && replayed->IsDrift();
        ready = flow.NitroCoolTime <= 0.f && full && flow.StockNitroProgress <= 0.f;
    }
    driftGaugeFill->fillAmount = p;
    driftGaugeFill->SetAlpha(1.f);
    if (full) {
        driftGaugeHighlight->gameObject()->SetActive(true);
        drift_nitro_hight_light_alpha += 0.1f;
        driftGaugeHighlight->SetAlpha(std::min(1.f, drift_nitro_hight_light_alpha) * 0.6f);
    } else {
        driftGaugeHighlight->gameObject()->SetActive(false);
        drift_nitro_hight_light_alpha = 0.f;
    }
    if (driftGaugeReady && driftGaugeReady->gameObject()->activeSelf() != ready)
        driftGaugeReady->gameObject()->SetActive(ready);
    driftGaugeLight->gameObject()->SetActive(lit);
    driftGaugeLight->transform().SetLocalPosition({lit ? p * driftGaugeWidth : 0.f, 0.f, 0.f});
}

void RaceUI_Screen::UpdateMinimap() {
    if (!raceMgr) return;
    for (auto& [car, marker] : mapMarkers) {
        if (!marker) continue;
        // An eliminated car's marker stays where the car left the race.
        if (car->IsKickedOut() || !car->CarObject()) continue;
        const Vector3 p = car->CarObject()->transform().position();
        const Vector2 at = map.MapPosition(p.x, p.z);
        marker->transform().SetLocalPosition({at.x, at.y, 0.f});
    }
}
