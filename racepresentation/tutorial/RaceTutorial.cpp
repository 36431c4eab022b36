/*
 * Runs a level's list of lesson steps over the race HUD. The template builder calls Build, which
 * makes the tap mask, the message box, the steps and the step lists; Create then calls ShowHelp,
 * which needs those lists to choose from. From there Update shows the current step once the car
 * has driven far enough, OnGet closes the box, and Switch2NextStep hides the step and takes the
 * next, until Hide ends the tutorial. currentView and viewIndex hold the place in selectedViews,
 * and steps owns the objects that the lists point to.
 */
#include "racepresentation/tutorial/RaceTutorial.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "catalogue/LevelInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/UIEvents.h"
#include "engine/gui/UILabel.h"
#include "engine/gui/UIRoot.h"
#include "engine/gui/UISprite.h"
#include "engine/gui/UITexture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "profile/Constant.h"
#include "profile/GameSettings.h"
#include "profile/text/i18n.h"
#include "race/common/RaceConst.h"
#include "race/control/IRaceCar.h"
#include "race/control/RaceManager.h"
#include "race/track/ZorRaceWay.h"
#include "race/track/ZorSection.h"
#include "racepresentation/hud/RaceHud.h"
#include "racepresentation/results/ResultTexts.h"
#include "racepresentation/tutorial/TurnLeft_Button.h"
#include "ui/UiBuild.h"
#include "ui/UiStyle.h"
#include "ui/dialogs/DialogTemplate.h"
#include "ui/widgets/LabelButtonWidget.h"

using namespace ui::style;

namespace ringroad::tutorial {

namespace {

constexpr int kDepth = 20;  // over the HUD, under the pause and result screens
constexpr float kBoxHeight = 240.f;
constexpr float kHintLift = 110.f;  // from a key's middle to its hint
constexpr float kHintWidth = 260.f;
constexpr float kNitroHintY = -150.f;  // under the HUD's nitro button

// Where the touch guide's steps show (metres driven) and the drift lesson's first targets.
constexpr float kTurnAt = 40.f;
constexpr float kPickNitroAt = 160.f;
// Takes effect only if the same bottle step comes round again: ViewPickNitro::OnShown then has
// moved its distance from 160 to this value.
constexpr float kPickNitroAgainAt = 700.f;
constexpr float kUseNitroAt = 330.f;
constexpr float kButtonsAt = 500.f;
constexpr int kDriftLessons = 3;
constexpr float kDriftLead = 40.f;  // the lesson shows this far before its turn begins

// GetCurrentTurtorial returns a reference, so its empty answer needs an object that outlives the
// call.
const std::vector<AbstractTutorialView*> kNoSteps;

// With the default pivotX of 0.5 the text is centred on the given point; 0 makes it start there,
// which the message box uses to line up its three tips.
engine::UILabel* Text(engine::GameObject* parent, const std::string& name, const std::string& text, int size,
                      engine::Vector3 at, int depth, engine::Color color = TEXT, float pivotX = 0.5f,
                      float wrap = 0.f) {
    auto* l = ui::build::Label(parent, name, text, size, at, depth, color, wrap);
    l->pivot = {pivotX, 0.5f};
    return l;
}

// A hint beside a HUD control: a caption on a dark plate.
engine::GameObject* Hint(engine::GameObject* parent, const std::string& name, int textId, engine::Vector3 at,
                         float width = kHintWidth) {
    // The hint leaves here switched off. A caller that shows it through a parent group turns it on
    // at once; one that picks between hints leaves that to the step's OnShown.
    auto* o = ui::build::Child(parent, name, at);
    ui::build::Sprite(o, "Plate", SPRITE_TOAST, {width, 64}, {}, 5, 20.f);
    Text(o, "Label", i18n::GetString(textId), FONT_SMALL, {}, 6);
    o->SetActive(false);
    return o;
}

}  // namespace

std::string PlainText(int textId) {
    return results::StripColourTags(i18n::GetString(textId));
}

// The selection highlight: a gold glow that breathes (scale and alpha) on real time, so it pulses while the
// race's clock stands still under a step.
class ButtonSelectedPulse : public engine::Component {
public:
    void Update() override {
        const float t = engine::Time::realtimeSinceStartup();
        // k swings between 0 and 1 about every 1.26 seconds (2 pi / 5), which takes the scale from
        // 1 to 1.08 and the alpha from 0.55 to 1.
        const float k = 0.5f + 0.5f * std::sin(t * 5.f);
        transform().SetLocalScale({1.f + 0.08f * k, 1.f + 0.08f * k, 1.f});
        if (glow) glow->color.a = 0.55f + 0.45f * k;
    }
    engine::UISprite* glow = nullptr;
};

// Puts the highlight and the tutorial under their resource names. Build loads the highlight by
// name, and if it is not registered the controls are simply left unmarked.
void RaceTutorial::RegisterTemplate() {
    engine::Resources::Register(RES_EFFECT_BUTTON_SELECTED, [](engine::GameObject& root) {
        auto* glow = ui::build::Sprite(&root, "Glow", SPRITE_GLOW, {560, 220}, {}, 2, 0.f, GOLD);
        root.AddComponent<ButtonSelectedPulse>()->glow = glow;
    });
    engine::Resources::Register(RES_RACE_TUTORIAL, [](engine::GameObject& root) {
        // The UIRoot has to be on the object before Build runs, because Build reads the content
        // size from it without a null check.
        root.AddComponent<engine::UIRoot>();
        ui::build::Panel(&root, kDepth);
        root.AddComponent<RaceTutorial>()->Build();
    });
}

// Registers the templates only when the first load finds nothing, then loads once more. The result
// is null if the load still fails or the instance carries no RaceTutorial; otherwise the tutorial
// is already bound to the HUD when it is returned.
RaceTutorial* RaceTutorial::Create(RaceUI_Screen& hud) {
    const engine::Template* t = engine::Resources::Load(RES_RACE_TUTORIAL);
    if (!t) {
        RegisterTemplate();
        t = engine::Resources::Load(RES_RACE_TUTORIAL);
    }
    if (!t) return nullptr;
    engine::GameObject* o = engine::Instantiate(t);
    auto* tc = o ? o->GetComponent<RaceTutorial>() : nullptr;
    if (tc) tc->ShowHelp(hud);
    return tc;
}

// Makes all widgets and steps, with everything that can be shown switched off. It knows neither
// the HUD nor the level; ShowHelp brings those in later.
void RaceTutorial::Build() {
    engine::GameObject* root = gameObject();
    const engine::Vector2 content = root->GetComponent<engine::UIRoot>()->contentSize();
    // Positions count from the middle of the screen, so half the size is the distance to an edge.
    // With content of 1920 by 1080, hw is 960 and hh 540, and an x of hw - 200 lands at 760.
    const float hw = content.x / 2.f, hh = content.y / 2.f;

    // The tap mask under everything the tutorial shows; it also keeps taps off the race while a step is up.
    auto* mask = ui::build::Dim(root, 0, engine::Color{0.f, 0.f, 0.f, 0.3f});
    screenMask = mask->gameObject();
    // A tap beside the box goes to the current step, which decides what it means; the mask itself
    // closes nothing.
    engine::UIEventListener::Get(screenMask)->onClick = [this](engine::GameObject* o) { OnScreenClicked(o); };
    screenMask->SetActive(false);

    // The message box.
    const float w = std::min(1560.f, content.x - 120.f);
    objMsgBox = ui::build::Child(root, "MsgBox");
    ui::build::Frame(objMsgBox, "Frame", {w, kBoxHeight}, 1);
    ui::build::Sprite(objMsgBox, "Accent", SPRITE_WHITE, {8.f, kBoxHeight - 40.f}, {-w / 2 + 24.f, 0, 0}, 2, 0.f,
                      ACCENT);
    // The tips must end before the GET button. For a box 1560 wide they start at -728 and wrap at
    // 1040, so they end at 312, while the button, centred at 550 and 400 wide, begins at 350. The
    // gap of 38 stays the same for other widths, as both sides hang on w.
    const float textLeft = -w / 2 + 52.f;
    const float textWidth = w - 520.f;
    labelTip1 = Text(objMsgBox, "LabelTip1", "", FONT_BODY, {textLeft, 66.f, 0}, 3, TEXT, 0.f, textWidth);
    labelTip2 = Text(objMsgBox, "LabelTip2", "", FONT_SMALL, {textLeft, 2.f, 0}, 3, TEXT, 0.f, textWidth);
    labelTip3 = Text(objMsgBox, "LabelTip3", "", FONT_SMALL, {textLeft, -64.f, 0}, 3, TEXT_SECONDARY, 0.f, textWidth);
    const engine::Vector3 getAt{w / 2 - 230.f, 0, 0};
    objGetButtonHili =
        ui::build::Sprite(objMsgBox, "GetHili", SPRITE_GLOW, {480, 190}, getAt, 2, 0.f, GOLD)->gameObject();
    objGetButtonHili->SetActive(false);
    labelButton = ui::dialog::Button(objMsgBox, "BtnGet", SPRITE_BUTTON_PRIMARY, "GET", getAt, {400, 110});
    labelButton->SetDelegate([this](engine::GameObject*) { OnGet(); });
    labelButton->SetLabelSize(FONT_SMALL);
    objMsgBox->SetActive(false);

    // The steps and their objects, in the tutorial's own layer.
    cameraObject = ui::build::Child(root, "TutorialCamera");
    cameraObject->SetActive(false);
    effectButtonSelected = engine::Resources::Load(RES_EFFECT_BUTTON_SELECTED);
    // Hangs a pulsing glow under a control and sizes it for that control. Only the new instance's
    // sprite is resized, so controls of different sizes can share one template.
    auto highlight = [this](engine::GameObject* on, engine::Vector2 size) {
        if (!effectButtonSelected || !on) return;
        engine::GameObject* fx = engine::Instantiate(effectButtonSelected, &on->transform());
        if (auto* glow = fx->transform().Find("Glow"))
            if (auto* sprite = glow->gameObject()->GetComponent<engine::UISprite>()) {
                sprite->width = size.x;
                sprite->height = size.y;
            }
    };
    // The string handed to each step is also the Prefs key of its show count. Changing one makes
    // players who have already seen that step see it again.
    auto control = std::make_unique<ViewControlSelect>("GuideControlSelect");
    {
        auto* o = ui::build::Child(cameraObject, "ViewControlSelect");
        ui::build::Frame(o, "Frame", {1240, 560}, 1);
        ui::build::Sprite(o, "Header", SPRITE_PANEL_HEADER, {1216, 110}, {0, 214, 0}, 2, 20.f);
        Text(o, "Title", PlainText(592), FONT_TITLE, {0, 214, 0}, 3);
        // Builds one choice card: a button with its description below. onTap is copied into the
        // button's delegate, so it outlives this local helper.
        auto card = [&](const char* name, float x, int title, int desc, std::function<void()> onTap) {
            auto* b =
                ui::dialog::Button(o, name, SPRITE_BUTTON_SECONDARY, i18n::GetString(title), {x, 10, 0}, {500, 150});
            b->SetDelegate([onTap](engine::GameObject*) { onTap(); });
            auto* d =
                Text(b->gameObject(), "Desc", i18n::GetString(desc), FONT_SMALL, {0, -150, 0}, 4, TEXT, 0.5f, 460.f);
            (void)d;
            return b->gameObject();
        };
        // The delegates keep this plain pointer to the step. It stays valid when the unique_ptr is
        // moved into steps at the end, since the move does not relocate the object.
        ViewControlSelect* c = control.get();
        c->buttonGravity = card("BtnGravity", -290.f, 260, 575, [c] { c->OnGravitySelected(); });
        c->buttonTouch = card("BtnTouch", 290.f, 261, 576, [c] { c->OnTouchSelected(); });
        // These must match the position given to the touch card above: ViewControlSelect::OnShown
        // puts the card back there whenever the tilt card is offered beside it.
        c->touchX = 290.f;
        c->touchY = 10.f;
        // The keys are the choice that always works: their card is the one marked.
        highlight(c->buttonTouch, {600, 250});
        o->SetActive(false);
        c->object = o;
    }

    // The hints sit just above the HUD's keys, which the HUD places by the same layout.
    const float ratio = engine::UIRoot::screenRatios().ratioFull;
    // Kept whole on the screen where the keys sit close to its edges.
    const float edge = hw - kHintWidth / 2.f - 12.f;
    // Only x is scaled with the screen ratio, then clamped so that the whole plate stays visible.
    // With hw at 960 the edge is 818: a key at x = -900 gets its hint at -818, whose plate ends 12
    // units short of the screen's side.
    auto above = [ratio, edge](RaceKeys::Key key, RaceKeys::InputMode mode) {
        const auto at = RaceKeys::Place(key, mode).sprite;
        return engine::Vector3{std::clamp(at.x * ratio, -edge, edge), at.y + kHintLift, 0.f};
    };
    using Mode = RaceKeys::InputMode;
    auto turn = std::make_unique<ViewTouchTurn>("GuideTouchTurn");
    {
        auto* o = ui::build::Child(cameraObject, "ViewTouchTurn");
        turn->touchTurn = ui::build::Child(o, "TouchTurn");
        // The single hints of this step are switched on for good; ViewTouchTurn shows or hides
        // them through the touchTurn and gravityTurn groups around them.
        engine::GameObject* left = Hint(turn->touchTurn, "Left", 580, above(RaceKeys::TURN_LEFT, Mode::ScreenMode));
        left->SetActive(true);
        left->AddComponent<TurnLeft_Button>();
        Hint(turn->touchTurn, "Right", 581, above(RaceKeys::TURN_RIGHT, Mode::ScreenMode))->SetActive(true);
        Hint(turn->touchTurn, "Brake", 582, above(RaceKeys::BRAKE_LEFT, Mode::ScreenMode))->SetActive(true);
        Hint(turn->touchTurn, "Brake2", 582, above(RaceKeys::BRAKE_RIGHT, Mode::ScreenMode))->SetActive(true);
        turn->gravityTurn = ui::build::Child(o, "GravityTurn");
        Hint(turn->gravityTurn, "Brake", 582, above(RaceKeys::BRAKE_LEFT, Mode::SensorMode))->SetActive(true);
        Hint(turn->gravityTurn, "Brake2", 582, above(RaceKeys::BRAKE_RIGHT, Mode::SensorMode))->SetActive(true);
        turn->touchTurn->SetActive(false);
        turn->gravityTurn->SetActive(false);
        o->SetActive(false);
        turn->object = o;
    }

    // This step gets no layer object of its own, only the message box. SetShown passes over the
    // null.
    auto pick = std::make_unique<ViewPickNitro>("GuidePickNitro");
    pick->showDistance = kPickNitroAt;
    // ViewPickNitro moves on to the second distance only while it stands at index 2 of the running
    // list, which is its place in viewTouchGuide. Putting a step before it there means changing
    // that index too.
    pick->stepDistances = {kPickNitroAt, kPickNitroAgainAt};

    auto use = std::make_unique<ViewUseNitro>("GuideUseNitro");
    use->showDistance = kUseNitroAt;
    {
        auto* o = ui::build::Child(cameraObject, "ViewUseNitro");
        engine::GameObject* nitro = Hint(o, "Nitro", 631, {hw - 200.f, kNitroHintY, 0});
        nitro->SetActive(true);
        highlight(nitro, {kHintWidth + 60.f, 110.f});
        o->SetActive(false);
        use->object = o;
    }

    auto buttons = std::make_unique<ViewButtons>("GuideButtons");
    buttons->showDistance = kButtonsAt;
    {
        auto* o = ui::build::Child(cameraObject, "ViewButtons");
        Hint(o, "Camera", 630, {hw - 196.f, hh - 170.f, 0}, 150.f)->SetActive(true);
        // Left switched off, unlike the camera hint: ViewButtons::OnShown shows it only when the
        // HUD has its input switch on screen.
        buttons->inputHint = Hint(o, "Input", 629, {hw - 320.f, hh - 170.f, 0}, 150.f);
        o->SetActive(false);
        buttons->object = o;
    }
    turn->showDistance = kTurnAt;

    auto lesson = std::make_unique<ViewTouchDrift>("GuideTouchDrift");
    {
        auto* o = ui::build::Child(cameraObject, "ViewTouchDrift");
        // The four drift hints stay off here, because OnShown turns on the one that fits the
        // turn's side and the steering mode.
        lesson->touchLeft = Hint(o, "TouchLeft", 580, above(RaceKeys::TURN_LEFT, Mode::ScreenMode));
        lesson->touchRight = Hint(o, "TouchRight", 581, above(RaceKeys::TURN_RIGHT, Mode::ScreenMode));
        lesson->gravityLeft = Hint(o, "GravityLeft", 627, {-hw + 300.f, -hh + 420.f, 0});
        lesson->gravityRight = Hint(o, "GravityRight", 628, {hw - 300.f, -hh + 420.f, 0});
        o->SetActive(false);
        lesson->object = o;
    }
    // Kept with its own type so that PlanDriftLesson can fill in the targets, which the base class
    // pointers in the lists do not give access to.
    drift = lesson.get();

    // Level 0: the control choice before the count-down, then steering, nitro and the buttons, each once in a
    // race. A player who picked up no bottle in the first lap sees the bottle lesson once more in the next race
    // on this level (its own rule allows two showings).
    viewTouchGuide = {control.get(), turn.get(), pick.get(), use.get(), buttons.get()};
    // Level 2: the same drift lesson before each of the first turns.
    viewTouchDrift.assign(kDriftLessons, lesson.get());

    // Held for other tutorials, never selected by a level: the nitro steps on their own, the two advanced
    // turns and the hard bottle.
    auto turn1 = std::make_unique<ViewTurnAdvance1>("GuideTurnAdvance1");
    auto turn2 = std::make_unique<ViewTurnAdvance2>("GuideTurnAdvance2");
    auto pickHard = std::make_unique<ViewPickNitroAdvance>("GuidePickNitroAdvance");
    viewNitros = {pick.get(), use.get()};
    viewTurnAdvance = {turn1.get(), turn2.get()};
    viewPickAdvance = {pickHard.get()};

    // Ownership passes to steps only now, after the lists have taken their plain pointers: get()
    // on a moved unique_ptr would return null. The order here has no bearing on the order of the
    // lessons.
    steps.push_back(std::move(turn1));
    steps.push_back(std::move(turn2));
    steps.push_back(std::move(pickHard));
    steps.push_back(std::move(control));
    steps.push_back(std::move(turn));
    steps.push_back(std::move(pick));
    steps.push_back(std::move(use));
    steps.push_back(std::move(buttons));
    steps.push_back(std::move(lesson));
}

// Walks the track section by section and looks for places where a straight (driftAngle 0) runs
// into a turn, up to kDriftLessons of them. A turn that follows directly on another turn is not
// taken, since the lesson has to open on a straight.
void RaceTutorial::PlanDriftLesson(const ZorRaceWay& way) {
    const float road = way.RoadLength();
    std::vector<float> distances;
    std::vector<int> sides;
    ZorSection* s = way.FindSection(0.f);
    // Bounds the walk in case the chain of sections never leads back to the first one.
    const int limit = 256;
    for (int n = 0; s && n < limit && static_cast<int>(distances.size()) < kDriftLessons; ++n) {
        ZorSection* next = s->Next();
        // Back at the section the walk began with, or at an open end: the whole track has been
        // looked at.
        if (!next || next == way.FindSection(0.f)) break;
        if (s->driftAngle == 0 && next->driftAngle != 0) {
            float turnStart = next->distance - way.StartPointOffset();
            // Section distances are shifted to count from the start line and folded into one lap.
            // fmod keeps the sign of its first argument, hence the added lap: distance 50 with
            // offset 80 on a road of 1000 gives -30, then 970, and stays 970.
            if (road > 0.f) turnStart = std::fmod(std::fmod(turnStart, road) + road, road);
            float sectionStart = s->distance - way.StartPointOffset();
            if (road > 0.f) sectionStart = std::fmod(std::fmod(sectionStart, road) + road, road);
            // Inside the straight before the turn, so the lesson's turn is the section after it.
            const float at = std::max(sectionStart + 1.f, turnStart - kDriftLead);
            // For a straight from 200 to 300 the lesson shows at 260; for one from 280 to 300 it
            // shows at 281. A straight of a metre or less leaves no room and is dropped, as is one
            // that crosses the start line: from 970 to a turn at 20, at is 971, past the turn's
            // start.
            if (at > 0.f && at < turnStart) {
                distances.push_back(at);
                // 1 stands for a right-hand turn and 0 for a left-hand one, as
                // ViewTouchDrift::OnShown reads it. A negative racingReverse turns the side
                // around.
                sides.push_back(next->driftAngle * way.racingReverse > 0 ? 1 : 0);
            }
        }
        s = next;
    }
    // Without a fitting turn the list made in Build stays, and the lesson runs without targets or
    // sides.
    if (distances.empty()) return;
    drift->stepDistances = distances;
    drift->leftOrRight = sides;
    drift->showDistance = distances[0];
    // The one lesson object is entered once for each target found. viewIndex is thus also the
    // index into stepDistances and leftOrRight, so all three must keep the same length.
    viewTouchDrift.assign(distances.size(), drift);
}

// Binds the HUD and the race, then makes the level's first step current without showing it; Start
// or Update does that. With no race or no level the id is -1, which selects no steps.
void RaceTutorial::ShowHelp(RaceUI_Screen& hud) {
    transform().SetLocalPosition({0, 0, 0});
    transform().SetLocalRotation(engine::Quaternion::identity());
    transform().SetLocalScale({1, 1, 1});
    raceUI = &hud;
    raceMgr = RaceManager::instance;
    // The marked left hint lies in a layer that Build switched off, so the search has to take in
    // inactive children as well.
    for (auto* key : gameObject()->GetComponentsInChildren<TurnLeft_Button>(true)) key->gui = &hud;
    const LevelInfo* level = raceMgr ? raceMgr->Level() : nullptr;
    const int id = level ? level->Id() : -1;
    // The planning must come before the selection: selectedViews is a copy, and a list changed
    // afterwards would not reach it.
    if (id == 2 && ZorRaceWay::instance) PlanDriftLesson(*ZorRaceWay::instance);
    selectedViews = GetCurrentTurtorial(id);
    viewIndex = -1;
    currentView = nullptr;
    if (!selectedViews.empty()) {
        viewIndex = 0;
        currentView = selectedViews[0];
    }
}

const std::vector<AbstractTutorialView*>& RaceTutorial::GetCurrentTurtorial(int levelId) const {
    if (levelId == 0) return viewTouchGuide;
    if (levelId == 2) return viewTouchDrift;
    return kNoSteps;
}

// Shows at once a first step that belongs before the race's preview. Other steps wait for Update,
// which acts only while the race is in the Racing state.
void RaceTutorial::Start() {
    if (currentView && currentView->SuspendBeforePreview()) currentView->Show(*this, true);
}

bool RaceTutorial::SuspendBeforePreview() {
    return currentView && currentView->SuspendBeforePreview();
}

bool RaceTutorial::ViewClear(const engine::Vector3& eye, const engine::Vector3& car) {
    const engine::Vector3 from = car + engine::Vector3(0.f, 1.f, 0.f);
    const engine::Vector3 to = eye - from;
    const float length = to.magnitude();
    if (length <= 0.f) return true;
    // The ray ends at the camera, so a wall behind it does not count, and the mask holds the
    // roadside layer's bit alone, so nothing on other layers blocks the view.
    return !engine::Physics::Raycast(from, to, length, 1 << RaceConst::LAYER_ROADSIDE);
}

// Opens the current step when it is due and lights up the GET button when the player has not
// answered for a while. Both stop while the tutorial is suspended or after it has asked to be
// removed.
void RaceTutorial::Update() {
    if (suspended || hidden || !raceMgr || raceMgr->Status() != RaceStatus::Racing) return;
    if (currentView && !currentView->isVisible && raceMgr->racer) {
        const float pass = raceMgr->racer->PassDistance();
        bool due = pass >= currentView->showDistance;
        // A step due at 330 metres waits for a clear view until the car reaches 390; from there on
        // it shows whatever stands between. Without a camera or a car object it does not wait.
        if (due && pass < currentView->showDistance + VIEW_WAIT_METRES) {
            const engine::Camera* eye = engine::Camera::main();
            const engine::GameObject* car = raceMgr->racer->CarObject();
            if (eye && car) due = ViewClear(eye->transform().position(), car->transform().position());
        }
        // Show may find that the step is not needed and move the tutorial on, so currentView can
        // be another step, or null, after this call.
        if (due) currentView->Show(*this, true);
    }
    // OnGet sets the time to -1, which ends this check. Until then the highlight is simply
    // switched on again after the five seconds have passed.
    if (MsgBoxShown() && msgBoxShowTime >= 0.f &&
        engine::Time::realtimeSinceStartup() - msgBoxShowTime > GET_HILI_SECONDS)
        ShowGetButtonHili();
}

// Closes the current step and makes the next one current, but does not show it: Update does so
// once that step's own distance is reached.
void RaceTutorial::Switch2NextStep() {
    if (currentView) {
        AbstractTutorialView* leaving = currentView;
        // Cleared before the step is told to hide, so that a call coming back into the tutorial
        // during the hiding finds no current step to act on twice.
        currentView = nullptr;
        leaving->Show(*this, false);
    }
    // Raised only after the old step has closed, so its OnHidden still sees its own index, and the
    // next step's OnShown will see the new one.
    ++viewIndex;
    if (viewIndex >= static_cast<int>(selectedViews.size())) {
        Hide();
        return;
    }
    currentView = selectedViews[viewIndex];
}

// Ends the tutorial once; later calls do nothing. The flag is set before the HUD is asked, as the
// HUD destroys this object in answer.
void RaceTutorial::Hide() {
    if (hidden) return;
    hidden = true;
    if (raceUI)
        raceUI->StopHelp();
    else
        engine::Destroy(gameObject());
}

// Stops Update and passes the pause on to the current step. The flag makes repeated calls
// harmless, so a step gets one Suspend for each Continue.
void RaceTutorial::Suspend() {
    if (suspended) return;
    suspended = true;
    if (currentView) currentView->Suspend();
}

void RaceTutorial::Continue() {
    if (!suspended) return;
    suspended = false;
    if (currentView) currentView->Continue();
}

void RaceTutorial::OnScreenClicked(engine::GameObject* sender) {
    if (currentView) currentView->OnScreenClicked(sender);
}

void RaceTutorial::EnableScreenCollider(bool enable) {
    if (screenMask) screenMask->SetActive(enable);
}

bool RaceTutorial::ScreenColliderShown() const {
    return screenMask && screenMask->activeSelf();
}

bool RaceTutorial::isScreenInputMode() const {
    return !raceUI || raceUI->GetInputMode() == RaceKeys::InputMode::ScreenMode;
}

void RaceTutorial::UpdateSelectedViews(int screenMode) {
    if (!raceUI) return;
    // Tilt where no accelerometer was ever seen would leave the car without steering.
    if (screenMode == 1 || !GameSettings::GravitySensorEnable())
        raceUI->SwitchInputScreen();
    else
        raceUI->SwitchInputSensor();
}

namespace {
// A HUD button with a RaceUI_Button component is switched through that component, a plain object
// directly.
void ShowButton(engine::GameObject* button, bool show) {
    if (!button) return;
    if (auto* b = button->GetComponent<RaceUI_Button>())
        b->SetActive(show);
    else
        button->SetActive(show);
}
}  // namespace

void RaceTutorial::ShowControl_SwitchInput(bool show) {
    if (raceUI) ShowButton(raceUI->btnSwitchInput, show);
}

void RaceTutorial::ShowControl_Camera(bool show) {
    if (raceUI) ShowButton(raceUI->btnCamera, show);
}

void RaceTutorial::ShowControl_Pause(bool show) {
    if (raceUI) ShowButton(raceUI->btnPause, show);
}

void RaceTutorial::ShowControl_Nitro(bool show) {
    if (raceUI && raceUI->controlNitro) raceUI->controlNitro->SetActive(show);
}

void RaceTutorial::ShowMsgBox(int position, int tip1, int tip2, int tip31, int tip32, int button) {
    ShowMsgBox(position, i18n::GetString(tip1), i18n::GetString(tip2),
               i18n::GetString(tip31) + "  " + i18n::GetString(tip32), i18n::GetString(button));
}

void RaceTutorial::ShowMsgBox(int position, int tip11, int tip12, int tip2, int tip31, int tip32, int button) {
    std::string line1 = i18n::GetString(tip11);
    // Fills only the first "{0}", whose length is the 3 in the replace: "Hold {0} now" with "LEFT"
    // becomes "Hold LEFT now". A text without the mark is shown unchanged and tip12 is not used.
    const auto at = line1.find("{0}");
    if (at != std::string::npos) line1.replace(at, 3, PlainText(tip12));
    ShowMsgBox(position, line1, i18n::GetString(tip2), i18n::GetString(tip31) + "  " + i18n::GetString(tip32),
               i18n::GetString(button));
}

void RaceTutorial::ShowMsgBox(int position, const std::string& line1, const std::string& line2,
                              const std::string& line3, const std::string& button) {
    // Position 0 puts the box a little above the middle and any other value below it, scaled with
    // the screen: at a ratioHeight of 1.2 that is 72 or -264.
    const float y = Constant::ratioHeight * (position == 0 ? 60.f : -220.f);
    boxLine1 = line1;
    boxLine2 = line2;
    boxLine3 = line3;
    boxButton = button;
    if (objMsgBox) {
        objMsgBox->transform().SetLocalPosition({0, y, 0});
        objMsgBox->SetActive(true);
    }
    // Box and mask open together, and OnGet takes both away. A step's own OnHidden does not close
    // the box.
    EnableScreenCollider(true);
    if (labelTip1) labelTip1->text = line1;
    if (labelTip2) labelTip2->text = line2;
    if (labelTip3) labelTip3->text = line3;
    if (labelButton) labelButton->SetLabel(button);
    if (objGetButtonHili) objGetButtonHili->SetActive(false);
    // Both delays, the ignored first second and the highlight after five, count from here, so each
    // newly opened box starts them afresh.
    msgBoxShowTime = engine::Time::realtimeSinceStartup();
}

bool RaceTutorial::MsgBoxShown() const {
    return objMsgBox && objMsgBox->activeSelf();
}

void RaceTutorial::ShowGetButtonHili() {
    if (objGetButtonHili) objGetButtonHili->SetActive(true);
}

bool RaceTutorial::GetButtonHiliShown() const {
    return objGetButtonHili && objGetButtonHili->activeSelf();
}

// Closes the box and moves to the next step. A negative time means that no box is waiting for an
// answer, so a second tap on GET cannot skip a step.
void RaceTutorial::OnGet() {
    if (msgBoxShowTime < 0.f) return;
    // For a box opened at 12.0 seconds a tap at 12.6 is dropped and one at 13.0 counts.
    if (engine::Time::realtimeSinceStartup() - msgBoxShowTime < GET_IGNORED_SECONDS) return;
    msgBoxShowTime = -1.f;
    EnableScreenCollider(false);
    if (objMsgBox) objMsgBox->SetActive(false);
    if (objGetButtonHili) objGetButtonHili->SetActive(false);
    // Comes last: after the final step this asks the HUD to remove the tutorial, so no member may
    // be used after it.
    Switch2NextStep();
}

}  // namespace ringroad::tutorial
