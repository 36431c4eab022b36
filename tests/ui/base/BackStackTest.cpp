/*
 * Plays back-key presses against stacks of controllers and checks whose Back ran and what the
 * stack still holds, then checks how holds by dialogs freeze and release the level map.
 * Controllers made here write their names to one shared list, in the order the key reaches them. A
 * press takes effect only through frames, so each helper steps the engine between key down and key
 * up. Destroyed objects likewise need a step before a test looks at what is left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "profile/Constant.h"
#include "tests/ui/UiFixture.h"
#include "ui/base/AbstractController.h"

namespace {

// Shared by all recorders, which AddComponent makes without arguments. It outlives a test, so
// SetUp and each table row clear it.
std::vector<std::string> backs;

// A controller that writes its name into `backs` each time Back reaches it.
class Recorder : public AbstractController {
public:
    void Back(engine::GameObject*) override { backs.push_back(name()); }
};

// A screen whose Back closes itself, as an overlay's does.
class ClosingOverlay : public AbstractController {
public:
    void Back(engine::GameObject*) override {
        // The name is noted before Remove, while the object is sure to be there.
        backs.push_back(name());
        Remove();
    }
};

// Destroys a target in the fixed step of the frame in which the back key comes up, before any Update runs.
class DestroyOnBackKey : public engine::Component {
public:
    // A Ref turns false once its object is destroyed, so FixedUpdate never touches a dead target.
    engine::Ref<engine::GameObject> target;
    void FixedUpdate() override {
        // Frames and fixed steps both default to 0.02 s, which gives the release frame a fixed
        // step to act in.
        if (engine::Input::backKeyUp() && target) engine::Destroy(target.Get());
    }
};

class BackStack : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        backs.clear();
    }

public:
    // Public because the rows' lambdas call it through a BackStack reference. They are written
    // inside a class derived from BackStack, where protected access through the base type is
    // refused.
    template <class C = Recorder>
    C* Make(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<C>();
    }

protected:
    static std::vector<std::string> Names(const AbstractController* c) {
        std::vector<std::string> out;
        // Entries come out bottom first, top last. A destroyed one shows as "<gone>", so a stale
        // entry fails the comparison instead of being dereferenced.
        for (const auto& e : c->ViewList()) out.push_back(e ? e->name() : "<gone>");
        return out;
    }
};

// Each row arranges a screen (named "Screen", its own bottom entry) and what is over it, then plays keys:
// 'r' a back-key press and release, 'h' the key held for five frames then released.
struct BackCase {
    const char* what;
    std::function<void(BackStack&, Recorder* screen)> arrange;
    const char* keys;
    std::vector<std::string> backsRun;
    std::vector<std::string> stackLeft;
};

TEST_F(BackStack, KeySequencesRunTheRightBacksAndLeaveTheRightStack) {
    const BackCase cases[] = {
        {"a dialog on top is closed first, then the screen is asked and stays",
         [](BackStack& f, Recorder* screen) { screen->PushView(f.Make("Dialog")); },
         "rr",
         {"Dialog", "Screen"},
         {"Screen"}},
        {"a retained loading dialog is asked on every release and stays",
         [](BackStack& f, Recorder* screen) {
             auto* loading = f.Make("Loading");
             // Without Retain the first release would take the dialog off, as in the row above,
             // and the second would reach the screen.
             loading->Retain();
             screen->PushView(loading);
         },
         "rrr",
         {"Loading", "Loading", "Loading"},
         {"Screen", "Loading"}},
        {"a dialog destroyed without going back is dropped and the release reaches the entry beneath",
         [](BackStack& f, Recorder* screen) {
             auto* lower = f.Make("Lower");
             auto* upper = f.Make("Upper");
             screen->PushView(lower);
             screen->PushView(upper);
             // Destroyed before any key goes down. The release comes a frame later, when Upper is
             // gone, so it must fall through to Lower rather than be spent on the dead entry.
             engine::Destroy(upper->gameObject());
         },
         "r",
         {"Lower"},
         {"Screen"}},
        {"a dialog destroyed earlier in the release's own frame is not reached",
         [](BackStack& f, Recorder* screen) {
             auto* dialog = f.Make("Dialog");
             screen->PushView(dialog);
             auto* killer = engine::GameObject::Create("Killer")->AddComponent<DestroyOnBackKey>();
             // Here the dialog is alive when the release frame begins and dies in that frame's
             // fixed step, so the stack has to check its top entry at the moment it acts.
             killer->target = dialog->gameObject();
         },
         "r",
         {"Screen"},
         {"Screen"}},
        {"a tutorial guide blocks the back key",
         [](BackStack& f, Recorder* screen) {
             screen->PushView(f.Make("Dialog"));
             // The guide is recognised by its tag alone and is on no stack. While it exists,
             // releases run no Back and pop nothing.
             engine::GameObject::Create("Guide")->tag = Constant::TAG_VIEW_GUIDE;
         },
         "rr",
         {},
         {"Screen", "Dialog"}},
        {"holding the key does nothing until it is released, then one step",
         [](BackStack& f, Recorder* screen) {
             screen->PushView(f.Make("Upper"));
             screen->PushView(f.Make("Top"));
         },
         "h",
         {"Top"},
         {"Screen", "Upper"}},
        {"a release reaches only the screen that became active last",
         [](BackStack& f, Recorder* screen) {
             screen->PushView(f.Make("Dialog"));
             auto* pause = f.Make("Pause");
             // Pause is the bottom entry of its own stack, so it is a second screen and not a view
             // over the first. Screen's stack, Dialog included, must stay as it was.
             pause->PushView(pause);
         },
         "r",
         {"Pause"},
         {"Screen", "Dialog"}},
        {"an overlay whose Back removes it is taken off and the next release goes to the screen",
         [](BackStack& f, Recorder* screen) { screen->PushView(f.Make<ClosingOverlay>("About")); },
         "rr",
         {"About", "Screen"},
         {"Screen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backs.clear();
        auto* screen = Make("Screen");
        // Pushing itself makes the screen the bottom entry, which is what lets a release reach it
        // once the dialogs are gone. A controller that never does this ignores the key.
        screen->PushView(screen);
        c.arrange(*this, screen);
        for (const char* k = c.keys; *k; ++k) {
            if (*k == 'h') {
                KeyDown(engine::KeyCode::Escape);
                Step(5);
                // This holds only when 'h' is the first key of a row, since an earlier 'r' would
                // already have filled the list.
                EXPECT_TRUE(backs.empty()) << "acted while the key was held";
                KeyUp(engine::KeyCode::Escape);
                Step();
            } else {
                ReleaseBack();
            }
        }
        EXPECT_EQ(backs, c.backsRun);
        EXPECT_EQ(Names(screen), c.stackLeft);
        // Clean slate for the next row.
        for (auto* o : engine::GameObject::AllObjects()) engine::Destroy(o);
        // Destruction takes effect in this frame. A survivor would spoil later rows: a living
        // Guide, for one, would block their back key.
        Step();
    }
}

TEST_F(BackStack, AControllerWithAnEmptyStackIgnoresTheBackKey) {
    auto* root = Make("CommonRoot");
    ReleaseBack();
    EXPECT_TRUE(backs.empty());
    EXPECT_TRUE(root->ViewList().empty());
}

TEST_F(BackStack, PopViewOnAStackOfDestroyedEntriesDoesNothing) {
    auto* screen = Make("Screen");
    auto* dialog = Make("Dialog");
    screen->PushView(dialog);
    engine::Destroy(dialog->gameObject());
    // After this step the stack holds only a dead entry. PopView must drop it without calling Back
    // on anything.
    Step();
    screen->PopView();
    EXPECT_TRUE(backs.empty());
    EXPECT_TRUE(screen->ViewList().empty());
}

TEST_F(BackStack, ControllersOfOtherLayersAreNotPushed) {
    auto* screen = Make("Screen");
    // This is the services layer's type, not the UI's own AbstractController derived class.
    // PushView accepts the pointer but stacks nothing.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<services::AbstractController>();
    screen->PushView(plain);
    EXPECT_TRUE(screen->ViewList().empty());
}

// Records what the level-map seam was asked.
class LevelMapProbe : public services::FrontendServices {
public:
    // The probe does not own the vector and stays registered until TearDown, after the test's
    // locals are gone. No dialog may therefore still hold the map when a test body ends.
    explicit LevelMapProbe(std::vector<bool>* calls) : calls(calls) {}
    void SetLevelViewMoveable(engine::GameObject*, bool moveable) override { calls->push_back(moveable); }
    std::vector<bool>* calls;
};

TEST_F(BackStack, TheLevelMapIsReleasedOnlyWhenTheLastFreezingDialogCloses) {
    std::vector<bool> calls;
    services::Registered<services::FrontendServices>::Register(std::make_unique<LevelMapProbe>(&calls));
    // The helpers need an object with this tag to act on. Without it no call reaches the probe, as
    // the last test shows.
    engine::GameObject::Create("UI Root")->tag = Constant::TAG_UI_ROOT;
    auto* first = Make("First");
    auto* second = Make("Second");
    first->HoldLevelView();
    first->HoldLevelView();  // a second hold by the same dialog counts once
    second->HoldLevelView();
    EXPECT_EQ(AbstractController::LevelViewHolds(), 2);
    engine::Destroy(first->gameObject());
    Step();
    // Three holds gave two freezing calls, and destroying First released nothing because Second
    // still holds.
    EXPECT_EQ(calls, (std::vector<bool>{false, false}));
    engine::Destroy(second->gameObject());
    Step();
    EXPECT_EQ(calls, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(AbstractController::LevelViewHolds(), 0);
}

TEST_F(BackStack, LevelMapHelpersDoNothingWithoutALevelMap) {
    std::vector<bool> calls;
    services::Registered<services::FrontendServices>::Register(std::make_unique<LevelMapProbe>(&calls));
    AbstractController::DisableLevelView();
    AbstractController::EnableLevelView();
    // The probe is registered, so the empty list means the helpers stopped before asking it.
    EXPECT_TRUE(calls.empty());
}

}  // namespace
