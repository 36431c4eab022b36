/*
 * Runs a handful of independent HUD widgets. The hurt flash and the tilt hint restart their clocks
 * in OnEnable and move on in Update, the first on game time and the second on real time, so
 * switching the object off and on replays them from the beginning. The tutorial pointer and the
 * finish text change when they are called, and the message box also paints its portrait once in
 * Start. The text outline makes its copies in Add and then matches them to the label on every
 * LateUpdate. Labels, boxes and sprites are optional: a null one skips its step.
 */
#include "racepresentation/hud/ScreenOverlays.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIMarkup.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "profile/text/i18n.h"

using engine::Vector3;

// ---------------------------------------------------------------------------------------------------------------

void ScreenHurtWidget::Awake() {
    // A texture assigned beforehand is kept; otherwise the one on this object is used, and with
    // neither the widget only counts time.
    if (!texScreen) texScreen = gameObject()->GetComponent<engine::UITexture>();
}

void ScreenHurtWidget::OnEnable() {
    currentTime = 0.f;
    if (!texScreen) return;
    texScreen->SetAlpha(START_ALPHA);
    // A set flip replaces the random draw, which makes the turn predictable. Only the value 1
    // turns the texture by 180 degrees; any other leaves it upright.
    const int side = flip ? flip() : engine::Random::Range(0, 2);
    texScreen->transform().SetLocalEulerAngles({0.f, 0.f, side == 1 ? 180.f : 0.f});
}

void ScreenHurtWidget::Update() {
    currentTime += engine::Time::deltaTime();
    // The factor 3 ends the fade after a third of a second: at 0.1 s the alpha is 0.8 * 0.7 =
    // 0.56, and from 0.334 s on the product is negative, so max holds it at 0.
    if (texScreen) texScreen->SetAlpha(std::max(0.f, START_ALPHA * (1.f - 3.f * currentTime)));
}

// ---------------------------------------------------------------------------------------------------------------

void GravityInputTip::Awake() {
    if (!sensor) sensor = &transform();
}

void GravityInputTip::OnEnable() {
    // The swing starts at one end. Tick only adds to the current angle, so this start and the
    // first direction of +1 together decide which range the phone rocks through.
    if (sensor) sensor->SetLocalEulerAngles({0.f, 0.f, -30.f});
    shakeTime = 0.f;
    direction = 1;
    startTime = engine::Time::realtimeSinceStartup();
}

void GravityInputTip::Update() {
    Tick(engine::Time::realtimeSinceStartup());
}

// Turns the phone by the time passed since the previous tick, at 120 degrees a second. The
// caller's clock must be the one OnEnable read startTime from, because only the difference counts.
void GravityInputTip::Tick(float now) {
    const float t = now - startTime;
    // The tick that passes the interval turns nothing and only begins the opposite swing.
    // shakeTime must go back to 0 along with startTime: a leftover 0.49 would make the next step
    // negative and turn the phone the wrong way.
    if (t > ROTATION_INTERVAL) {
        shakeTime = 0.f;
        direction = -direction;
        startTime = now;
        return;
    }
    if (sensor) {
        Vector3 e = sensor->localEulerAngles();
        // shakeTime is the point in the swing reached by the last tick, so a step from 0.40 s to
        // 0.45 s adds 0.05 * 120 = 6 degrees in the current direction.
        e.z += static_cast<float>(direction) * (t - shakeTime) * 120.f;
        sensor->SetLocalEulerAngles(e);
    }
    shakeTime = t;
}

// ---------------------------------------------------------------------------------------------------------------

void HilightWidget::Start() {
    particleTime = 0.f;
}

// The text is set first, whatever the position. Several positions change the widget for good by
// destroying or hiding parts, and no later call brings those back.
void HilightWidget::SetMessage(const std::string& msg, int position) {
    if (lableMsg) lableMsg->text = msg;
    auto place = [this](Vector3 at) {
        if (msgBox) msgBox->transform().SetLocalPosition(at);
    };
    switch (position) {
        case NONE:
            // The pointer is cleared after the destruction, so that later calls with another
            // position find no box and skip the move.
            if (msgBox) engine::DestroyImmediate(msgBox);
            msgBox = nullptr;
            break;
        case TOPLEFT:
            place({50.f, 120.f, 0.f});
            break;
        case TOPRIGHT:
            place({-50.f, 120.f, 0.f});
            break;
        case LEFT:
            place({-300.f, 0.f, 0.f});
            break;
        case DOWNSMALL:
            if (lableMsg && msgBox) {
                // The label moves up to the box's own parent before the box is switched off; as a
                // child of the box it would vanish with it. It then sits 80 units above that
                // parent's origin.
                engine::Transform* parent = msgBox->transform().parent();
                lableMsg->transform().SetParent(parent, false);
                lableMsg->transform().SetLocalPosition({0.f, 80.f, 0.f});
            }
            if (msgBox) msgBox->SetActive(false);
            break;
        case TOP:
            place({0.f, 0.f, 0.f});
            // This position leaves the message without its pointer: background and sparkles are
            // destroyed and nulled, so a repeated call is harmless, while the hand is only hidden.
            if (background) engine::DestroyImmediate(background);
            background = nullptr;
            if (hand) hand->SetActive(false);
            if (particles) engine::DestroyImmediate(particles);
            particles = nullptr;
            break;
        case DOWN:
            place({0.f, -120.f, 0.f});
            break;
        case DOWNRIGHT:
            place({-60.f, -120.f, 0.f});
            break;
        default:
            break;
    }
}

// Enables the hand's collider, if it has one, so that touches can reach it. Assigning onPress
// replaces the handler set before, and without a hand the handler is dropped.
void HilightWidget::SetPressedHandler(std::function<void(engine::GameObject*, bool)> handler) {
    if (!hand) return;
    if (auto* c = hand->GetComponent<engine::UICollider>()) c->SetEnabled(true);
    engine::UIEventListener::Get(hand)->onPress = std::move(handler);
}

void HilightWidget::SetClickedHandler(std::function<void(engine::GameObject*)> handler) {
    if (!hand) return;
    if (auto* c = hand->GetComponent<engine::UICollider>()) c->SetEnabled(true);
    engine::UIEventListener::Get(hand)->onClick = std::move(handler);
}

// ---------------------------------------------------------------------------------------------------------------

std::string FinishedUI::GetStatusString(int status) {
    switch (status) {
        case 0:
            return "到达终点";
        case 1:
            return "时间耗尽";
        case 2:
            return "车辆报废";
        default:
            return {};
    }
}

void FinishedUI::Show(int status) {
    // An unknown code gives an empty string, so it clears whatever text the label held.
    if (labelStatus) labelStatus->text = GetStatusString(status);
}

// ---------------------------------------------------------------------------------------------------------------

const std::array<const char*, 8> ShitWidget::roles = {"Role/role_0", "Role/role_1", "Role/role_2", "Role/role_3",
                                                      "Role/role_4", "Role/role_5", "Role/role_6", "Role/role_7"};

namespace {

// A driver's portrait: a round badge in the driver's colour with a helmet and its visor.
std::shared_ptr<engine::Texture> Portrait(std::size_t role) {
    static const engine::Rgba8 colours[8] = {{226, 72, 60, 255},  {62, 140, 226, 255}, {244, 184, 48, 255},
                                             {72, 186, 110, 255}, {160, 92, 214, 255}, {236, 120, 40, 255},
                                             {60, 190, 200, 255}, {200, 200, 210, 255}};
    constexpr int S = 128;
    engine::Image img(S, S);
    // The index wraps at 8 for both the colour and the texture's name: role 9 gets colour 1 and
    // "Role/role_1".
    const engine::Rgba8 c = colours[role % 8];
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // Maps pixel centres to the range -1 to 1, so the badge is a unit circle: x = 0 gives
            // 0.5 / 128 * 2 - 1 = -0.992 and x = 127 gives +0.992.
            const float dx = (x + 0.5f) / S * 2.f - 1.f, dy = (y + 0.5f) / S * 2.f - 1.f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 1.f) continue;
            // The layers are painted in order and a later one overwrites an earlier one: backdrop,
            // helmet, visor, rim. The rim comes last so that it stays unbroken, 0.07 of the radius
            // or about 4.5 pixels wide.
            engine::Rgba8 p{24, 30, 44, 255};
            const float hx = dx, hy = dy + 0.15f;
            if (hx * hx / 0.42f + hy * hy / 0.5f < 1.f) p = c;                               // the helmet
            if (std::abs(hy - 0.05f) < 0.16f && std::abs(hx) < 0.5f) p = {20, 24, 34, 255};  // its visor
            if (r > 0.93f) p = {255, 255, 255, 255};                                         // the badge's rim
            img.Set(x, y, p);
        }
    return engine::Texture::Create(std::move(img), ShitWidget::roles[role % 8]);
}

}  // namespace

void ShitWidget::Start() {
    if (!spriteRole) return;
    auto tex = Portrait(0);
    // The size is read before the move below, which leaves tex empty.
    spriteRole->width = static_cast<float>(tex->width());
    spriteRole->height = static_cast<float>(tex->height());
    spriteRole->mainTexture = std::move(tex);
}

void ShitWidget::ShowMsg(int textId) {
    if (labelMsg) labelMsg->text = i18n::GetString(textId);
    gameObject()->SetActive(true);
}

void ShitWidget::HideMsg() {
    current = 0;
    gameObject()->SetActive(false);
}

void ShitWidget::Reset() {
    // The pending call is cancelled first; left running, it could close a message shown after the
    // reset.
    CancelInvoke(HIDE_CALL);
    HideMsg();
}

// ---------------------------------------------------------------------------------------------------------------

HudTextOutline* HudTextOutline::Add(engine::UILabel* label) {
    if (!label) return nullptr;
    if (auto* existing = label->gameObject()->GetComponent<HudTextOutline>()) return existing;
    auto* outline = label->gameObject()->AddComponent<HudTextOutline>();
    outline->label = label;
    const Vector3 offsets[4] = {
        {-OFFSET, -OFFSET, 0.f}, {OFFSET, -OFFSET, 0.f}, {-OFFSET, OFFSET, 0.f}, {OFFSET, OFFSET, 0.f}};
    for (const Vector3& at : offsets) {
        auto* o = engine::GameObject::Create("Outline");
        o->transform().SetParent(&label->transform(), false);
        o->transform().SetLocalPosition(at);
        auto* copy = o->AddComponent<engine::UILabel>();
        // Follow hands the copies text that is already stripped, so they have no mark-up to
        // interpret.
        copy->supportEncoding = false;
        outline->copies.push_back(copy);
    }
    outline->Follow();
    return outline;
}

void HudTextOutline::LateUpdate() {
    Follow();
}

void HudTextOutline::Follow() {
    if (!label) return;
    // Colour mark-up is taken out because a coloured word would break the dark outline.
    const std::string plain = engine::UIMarkup::Strip(label->text);
    for (engine::UILabel* copy : copies) {
        if (copy->text != plain) copy->text = plain;
        copy->fontSize = label->fontSize;
        copy->pivot = label->pivot;
        copy->alignment = label->alignment;
        copy->overflow = label->overflow;
        copy->width = label->width;
        copy->spacingX = label->spacingX;
        copy->spacingY = label->spacingY;
        copy->font = label->font;
        // One depth below the label, so that the copies are drawn behind the text.
        copy->depth = label->depth - 1;
        // The full colour is assigned anew each time before its alpha is scaled, so the fade does
        // not build up from frame to frame: with the label at 0.5 the copies get 0.85 * 0.5 =
        // 0.425.
        copy->color = color;
        // Fades with the text (the tap tip's blink runs its alpha below 0: nothing is drawn then).
        copy->color.a = color.a * std::clamp(label->alpha(), 0.f, 1.f);
    }
}
