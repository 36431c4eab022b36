/*
 * Checks when components get their callbacks, how objects and components die, and when the
 * engine's change stamps move. Probes write their object's name and the callback to a shared
 * journal, which the tests compare in order or count. Destroy takes effect for callbacks at once
 * but leaves the memory until the frame ends, while DestroyImmediate does both at the call; many
 * tests rest on that difference. The stamp tests run tables of changes on one world, so the order
 * of their rows matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Probe.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A row of the stamp tests: a change, and whether the stamp must move with it.
struct StampChange {
    const char* what;
    std::function<void()> apply;
    // False is checked as strictly as true: the stamp must then stand still.
    bool moves;
};

class Lifecycle : public EngineFixture {
protected:
    Journal journal;
    // On an active object, Awake and OnEnable are already in the journal when this returns; Start
    // waits for a step.
    Probe* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<Probe>(journal); }
};

// Each step holds one FixedUpdate here, and the second step has no Start, as that comes once in a
// component's life.
TEST_F(Lifecycle, OneFrameWalksTheCallbacksInFrameOrder) {
    Make("A");
    Step();
    Step();
    EXPECT_THAT(journal.lines, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                           "A.LateUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, AwakeRunsInsideAddComponentButStartWaitsForTheCreatorToReturn) {
    // Makes one object from inside its Update and logs after the creation, which shows what ran
    // within the AddComponent call and what did not.
    struct Creator : Component {
        Journal* j;
        explicit Creator(Journal& journal) : j(&journal) {}
        void Update() override {
            if (made) return;
            made = true;
            GameObject::Create("Made")->AddComponent<Probe>(*j);
            j->lines.push_back("creator returned");
        }
        bool made = false;
    };
    GameObject::Create("Creator")->AddComponent<Creator>(journal);
    Step();
    // The new probe gets no Start or Update in the frame that made it, even though that frame goes
    // on to later stages.
    EXPECT_THAT(journal.lines, ElementsAre("Made.Awake", "Made.OnEnable", "creator returned"));
    Step();
    EXPECT_EQ(journal.lines[3], "Made.Start");
}

TEST_F(Lifecycle, ASceneAwakesEverythingBeforeAnyStart) {
    // The builder runs when the scene is loaded, not here, and the order of its calls decides the
    // order of the objects.
    SceneManager::Register("Two", [this] {
        Make("First");
        Make("Second");
    });
    SceneManager::LoadScene("Two");
    Step();
    Step();
    auto starts = journal.IndexOf("First.Start");
    EXPECT_LT(journal.IndexOf("First.Awake"), journal.IndexOf("Second.Awake"));
    EXPECT_LT(journal.IndexOf("Second.Awake"), starts);
    EXPECT_LT(starts, journal.IndexOf("Second.Start"));
    EXPECT_EQ(SceneManager::GetActiveSceneName(), "Two");
}

// The base class's Start runs before the derived class's own part: the derived override calls it first.
TEST_F(Lifecycle, BaseStartRunsBeforeDerivedStart) {
    struct Widget : Component {
        std::vector<std::string>* order = nullptr;
        void Start() override { order->push_back("base"); }
    };
    struct Button : Widget {
        void Start() override {
            // Virtual dispatch picks just the most derived Start, so without this call the base
            // part would never run.
            Widget::Start();
            order->push_back("derived");
        }
    };
    std::vector<std::string> order;
    // The pointer can be set after AddComponent because Start waits for the step; an Awake would
    // have seen it null.
    GameObject::Create("B")->AddComponent<Button>()->order = &order;
    Step();
    EXPECT_THAT(order, ElementsAre("base", "derived"));
}

// The child stays active in itself but is silenced by its inactive parent. The journal is cleared
// after the set-up, so any line left comes from the two steps.
TEST_F(Lifecycle, DisabledComponentsAndInactiveObjectsGetNoFrameCallbacks) {
    Probe* disabled = Make("Disabled");
    disabled->SetEnabled(false);
    GameObject* parent = GameObject::Create("Parent");
    Probe* child = Make("Child");
    child->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    journal.lines.clear();
    Step(2);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();

    parent->SetActive(true);
    Step();
    // There is no second Awake, since the child awoke when it was made. Start comes now because it
    // never had a frame before. The disabled probe stays silent.
    EXPECT_THAT(journal.lines,
                ElementsAre("Child.OnEnable", "Child.Start", "Child.FixedUpdate", "Child.Update", "Child.LateUpdate"));
}

// Adding a component to an inactive object puts off even its Awake. Activation then runs Awake and
// OnEnable inside the SetActive call, without a step.
TEST_F(Lifecycle, AnInactiveObjectAwakesWhenFirstActivated) {
    GameObject* go = GameObject::Create("Late");
    go->SetActive(false);
    go->AddComponent<Probe>(journal);
    EXPECT_TRUE(journal.lines.empty());
    go->SetActive(true);
    EXPECT_THAT(journal.lines, ElementsAre("Late.Awake", "Late.OnEnable"));
}

TEST_F(Lifecycle, DestroyedObjectsGetNoCallbacksAfterTheCallAndRefsReadNullAfterTheFrame) {
    // The handle is empty in the first frame, so its Update then calls Destroy with null, which
    // does nothing.
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override { Destroy(victim.Get()); }
    };
    // The killer runs first, so the victim's Update of the same frame must not come.
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    Probe* victim = Make("Victim");
    Ref<GameObject> victimRef(victim->gameObject());
    Ref<Probe> probeRef(victim);
    Step();  // victim starts
    killer->victim = victimRef;
    journal.lines.clear();
    Step();
    // FixedUpdate comes before the Update stage in which the killer strikes, so it is still
    // logged. The victim's own Update and LateUpdate are not.
    EXPECT_THAT(journal.lines, ElementsAre("Victim.FixedUpdate", "Victim.OnDisable", "Victim.OnDestroy"));
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
    // Three more frames add no line, so nothing of the victim is still on a callback list.
    Step(3);
    EXPECT_EQ(journal.lines.size(), 3u);
}

TEST_F(Lifecycle, RefsConvertToBasesCompareByTargetAndSurviveSlotReuse) {
    Probe* p = Make("Car");
    Ref<Probe> probe(p);
    // A handle to a component converts to one of its base class, and the two compare equal because
    // they name the same target.
    Ref<Component> asComponent = probe;
    EXPECT_EQ(asComponent.Get(), static_cast<Component*>(p));
    EXPECT_TRUE(asComponent == probe);
    DestroyImmediate(p->gameObject());
    EXPECT_FALSE(probe);
    // New objects may take the freed slots; the old handles must still read null.
    for (int i = 0; i < 8; ++i) Make("Other" + std::to_string(i));
    EXPECT_EQ(probe.Get(), nullptr);
    EXPECT_EQ(asComponent.Get(), nullptr);
    EXPECT_FALSE(Ref<GameObject>());
}

// The object dies while its own component's Update is running, and the call must return without
// harm. The probe beside it comes later in the same frame, so it gets its OnDestroy but no Update.
TEST_F(Lifecycle, DestroyImmediateFromOwnUpdateIsSafeAndFinal) {
    struct SelfDestruct : Component {
        void Update() override { DestroyImmediate(gameObject()); }
    };
    auto* go = GameObject::Create("Self");
    go->AddComponent<SelfDestruct>();
    go->AddComponent<Probe>(journal);
    Ref<GameObject> ref(go);
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.Count("Self.Update"), 0);
    EXPECT_EQ(journal.Count("Self.OnDestroy"), 1);
}

// The child goes with its parent, and the repeated call must not bring a second OnDestroy for
// either.
TEST_F(Lifecycle, DestroyingAParentTakesTheChildrenAndDestroyTwiceIsHarmless) {
    Probe* parent = Make("Parent");
    Probe* child = Make("Child");
    child->transform().SetParent(&parent->transform());
    Ref<Probe> childRef(child);
    Step();
    Destroy(parent->gameObject());
    Destroy(parent->gameObject());
    // The cast gives the null a type, since Destroy takes components as well as objects.
    Destroy(static_cast<GameObject*>(nullptr));
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal.Count("Parent.OnDestroy"), 1);
    EXPECT_EQ(journal.Count("Child.OnDestroy"), 1);
}

// Nine steps are 0.18 s, short of the 0.2 s delay, and eleven are 0.22 s. The tenth lands on the
// limit itself, where rounding could decide, so it is not checked.
TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
    Probe* p = Make("Dialog");
    Ref<Probe> ref(p);
    Destroy(p->gameObject(), 0.2f);
    Step(9);
    EXPECT_TRUE(ref);
    Step(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, TeardownCallbacksMayChangeTheWorldWithoutHarm) {
    // Does what a teardown is least ready for: it switches its object off again, kills a sibling
    // that is going anyway, adds a component, hangs a new object on the dying one, changes parents
    // and asks for its own destruction once more.
    struct Meddler : Component {
        Ref<GameObject> sibling;
        Journal* j = nullptr;
        void OnDisable() override { gameObject()->SetActive(false); }
        void OnDestroy() override {
            DestroyImmediate(sibling.Get());
            gameObject()->AddComponent<Probe>(*j);
            GameObject::Create("Spawned")->transform().SetParent(&transform());
            transform().SetParent(nullptr);
            Destroy(gameObject());
        }
    };
    GameObject* parent = GameObject::Create("Parent");
    auto* meddler = GameObject::Create("Meddler")->AddComponent<Meddler>();
    meddler->j = &journal;
    meddler->transform().SetParent(&parent->transform());
    Probe* sibling = Make("Sibling");
    sibling->transform().SetParent(&parent->transform());
    meddler->sibling = sibling->gameObject();
    Ref<GameObject> meddlerRef(meddler->gameObject());
    Step();
    LogCapture log;
    Destroy(parent);
    Step(2);
    EXPECT_FALSE(meddlerRef);
    // The sibling is reached twice, through the meddler and as the parent's child, but is torn
    // down once.
    EXPECT_EQ(journal.Count("Sibling.OnDestroy"), 1);
    // The meddler writes nothing to the journal itself, so a line with this name could come only
    // from the probe it added.
    EXPECT_EQ(journal.Count("Meddler.Awake"), 0);     // added while its object was going: never woken
    EXPECT_NE(GameObject::Find("Spawned"), nullptr);  // refused as a child of a dying object, left at the root
}

// Destroying a component is put off to the frame's end like that of an object, but takes the
// component alone: the object can still be found by name.
TEST_F(Lifecycle, DestroyingAComponentLeavesTheObject) {
    Probe* p = Make("Icon");
    GameObject* go = p->gameObject();
    Step();
    Destroy(p);
    EXPECT_EQ(go->GetComponent<Probe>(), p);  // still there until the frame ends
    Step();
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(journal.Count("Icon.OnDestroy"), 1);
    EXPECT_NE(GameObject::Find("Icon"), nullptr);
}

// Systems that watch many objects' components skip asking each one while the watched life stamp stands still, so
// every change of a watched isActiveAndEnabled answer must move it; steps, repeated settings and objects nobody
// watches leave it alone.
TEST_F(Lifecycle, TheWatchedLifeStampMovesWithEveryChangeOfAWatchedComponentsLife) {
    Probe* parent = Make("Parent");
    Probe* child = Make("Child");
    child->transform().SetParent(&parent->transform());
    Probe* sibling = child->gameObject()->AddComponent<Probe>(journal);
    Probe* other = Make("Other");
    // The mark is on the object, so it covers the component and the sibling beside it, and must
    // also catch changes that come from the parent.
    child->gameObject()->MarkLifeWatched();
    Step();
    // The rows build on one another: a repeated setting means something only because the row
    // before made it. Destroying the component beside the child moves the stamp though the child's
    // own answer stays the same, so a moved stamp means look again, not that the answer changed.
    const StampChange changes[] = {
        {"a step", [&] { Step(); }, false},
        {"an object nobody watches disabled", [&] { other->SetEnabled(false); }, false},
        {"and destroyed", [&] { Destroy(other->gameObject()); }, false},
        {"disabled", [&] { child->SetEnabled(false); }, true},
        {"disabled again", [&] { child->SetEnabled(false); }, false},
        {"enabled", [&] { child->SetEnabled(true); }, true},
        {"the parent deactivated", [&] { parent->gameObject()->SetActive(false); }, true},
        {"the parent deactivated again", [&] { parent->gameObject()->SetActive(false); }, false},
        {"the parent activated", [&] { parent->gameObject()->SetActive(true); }, true},
        {"a component beside it destroyed", [&] { Destroy(sibling); }, true},
        {"the parent destroyed", [&] { Destroy(parent->gameObject()); }, true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const bool before = child->isActiveAndEnabled();
        const std::uint64_t stamp = GameObject::WatchedLifeStamp();
        c.apply();
        EXPECT_EQ(GameObject::WatchedLifeStamp() != stamp, c.moves);
        // Checked apart from the table: if the answer did change, the stamp must have moved,
        // whatever the row says.
        if (child->isActiveAndEnabled() != before) {
            EXPECT_NE(GameObject::WatchedLifeStamp(), stamp);
        }
    }
    // True right after Destroy of the parent, with no step since: a child on its way out counts as
    // inactive at once.
    EXPECT_FALSE(child->isActiveAndEnabled());
}

// A search over every object (FindObjectsOfType) may be kept while the world's objects stamp stands still, so
// every change of what such a search finds must move it; steps, settings that change nothing and a disabled
// component (the search finds it all the same) leave it alone.
TEST_F(Lifecycle, TheObjectsStampMovesWheneverASearchOverTheObjectsCouldFindOtherwise) {
    Probe* parent = Make("Parent");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform());
    // An inactive object to move the child under, which hides the child's component from the
    // search without touching the component.
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    // Filled by the row that adds the component and used by later rows, so that row has to stay
    // ahead of them.
    Probe* kept = nullptr;
    Step();
    // A bare object moves the stamp though a search for probes finds nothing new, because there is
    // one stamp for a search of any type. Disabling and moving leave it alone, since the search
    // looks at neither.
    const StampChange changes[] = {
        {"a step", [&] { Step(); }, false},
        {"a component added", [&] { kept = child->AddComponent<Probe>(journal); }, true},
        {"it disabled", [&] { kept->SetEnabled(false); }, false},
        {"it moved", [&] { child->transform().SetPosition(Vector3(1, 2, 3)); }, false},
        {"the parent deactivated", [&] { parent->gameObject()->SetActive(false); }, true},
        {"the parent deactivated again", [&] { parent->gameObject()->SetActive(false); }, false},
        {"the parent activated", [&] { parent->gameObject()->SetActive(true); }, true},
        {"an object made", [&] { GameObject::Create("Bare"); }, true},
        {"moved under an inactive object", [&] { child->transform().SetParent(&shelf->transform()); }, true},
        {"moved back", [&] { child->transform().SetParent(&parent->transform()); }, true},
        {"a component added to an object being destroyed",
         [&] {
             Destroy(child);
             child->AddComponent<Probe>(journal);
         },
         true},
        {"a component destroyed by the frame's end",
         [&] {
             // The row before asked for the child's destruction, but no frame has ended since, so
             // this pointer is still valid until the step.
             Destroy(kept);
             Step();
         },
         true},
        {"the parent destroyed by the frame's end",
         [&] {
             Destroy(parent->gameObject());
             Step();
         },
         true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // After a row that destroys, the old list holds pointers to dead objects; they are
        // compared as addresses and never followed.
        const std::vector<Probe*> before = GameObject::FindObjectsOfType<Probe>();
        const std::uint64_t stamp = World::ObjectsStamp();
        c.apply();
        EXPECT_EQ(World::ObjectsStamp() != stamp, c.moves);
        if (GameObject::FindObjectsOfType<Probe>() != before) {
            EXPECT_NE(World::ObjectsStamp(), stamp);
        }
    }
    EXPECT_TRUE(GameObject::FindObjectsOfType<Probe>().empty());
}

// A search made while a component is torn down (from its OnDestroy) still finds it, so the stamp must move again
// once it no longer does.
TEST_F(Lifecycle, TheObjectsStampMovesOnceATornDownComponentIsNoLongerFound) {
    // Writes down the stamp and the search result as they are during its own teardown. The
    // variables live in the loop's body and outlast the component, which dies within the same
    // pass.
    struct Recorder : Component {
        std::uint64_t* stamp;
        std::size_t* found;
        Recorder(std::uint64_t& s, std::size_t& f) : stamp(&s), found(&f) {}
        void OnDestroy() override {
            *stamp = World::ObjectsStamp();
            *found = GameObject::FindObjectsOfType<Recorder>().size();
        }
    };
    for (const bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed by the frame's end");
        std::uint64_t stamp = 0;
        std::size_t found = 0;
        auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>(stamp, found);
        if (immediate) {
            DestroyImmediate(recorder);
        } else {
            Destroy(recorder);
            Step();
        }
        // The component still finds itself in its OnDestroy. A result kept under that stamp would
        // go stale a moment later, which is why the stamp must differ afterwards.
        EXPECT_EQ(found, 1u);
        EXPECT_TRUE(GameObject::FindObjectsOfType<Recorder>().empty());
        EXPECT_NE(World::ObjectsStamp(), stamp);
    }
}

// The same for layers: the physics compares its colliders' layers only while the watched layer stamp moved.
TEST_F(Lifecycle, TheWatchedLayerStampMovesWhenAWatchedLayerIsSetToAnotherValue) {
    GameObject* wall = GameObject::Create("Wall");
    GameObject* other = GameObject::Create("Other");
    other->layer = 7;
    // Only the wall is watched; the other object's layer may change without moving the stamp.
    wall->layer.MarkWatched();
    // The first row leaves the other object on layer 3, so the wall later goes from 5 to 3, and
    // setting 3 again changes nothing. Assigning from another object's layer must be noticed just
    // like assigning a number.
    const StampChange changes[] = {
        {"an object nobody watches changes layer", [&] { other->layer = 3; }, false},
        {"the wall is set to the layer it has", [&] { wall->layer = 0; }, false},
        {"the wall changes layer", [&] { wall->layer = 5; }, true},
        {"the wall takes another object's layer", [&] { wall->layer = other->layer; }, true},
        {"and the same again", [&] { wall->layer = other->layer; }, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t stamp = Layer::WatchedStamp();
        c.apply();
        EXPECT_EQ(Layer::WatchedStamp() != stamp, c.moves);
    }
    EXPECT_EQ(wall->layer, 3);
}

// The healthy object is made after the faulty one, so its Update comes after the exception and
// shows that the loop went on.
TEST_F(Lifecycle, AnExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void Update() override { throw std::runtime_error("broken wheel"); }
    };
    LogCapture log;
    GameObject::Create("Faulty")->AddComponent<Faulty>();
    Make("Healthy");
    Step();
    EXPECT_TRUE(log.Contains("Update of Faulty failed: broken wheel"));
    EXPECT_EQ(journal.Count("Healthy.Update"), 1);
}

// The mask has a bit for each frame callback a type overrides. An override inherited from a class
// in between counts, so Derived has the same mask as OnlyLate though it declares nothing itself.
TEST_F(Lifecycle, OnlyOverriddenFrameCallbacksAreDetected) {
    struct Nothing : Component {};
    struct OnlyLate : Component {
        void LateUpdate() override {}
    };
    struct Derived : OnlyLate {};
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template's types.
    EXPECT_EQ((detail::CallbackMask<Nothing, Component>()), 0);
    EXPECT_EQ((detail::CallbackMask<OnlyLate, Component>()), detail::CALLS_LATE_UPDATE);
    EXPECT_EQ((detail::CallbackMask<Derived, Component>()), detail::CALLS_LATE_UPDATE);
    EXPECT_EQ((detail::CallbackMask<Probe, Component>()),
              detail::CALLS_FIXED_UPDATE | detail::CALLS_UPDATE | detail::CALLS_LATE_UPDATE);
}

TEST_F(Lifecycle, SteppingFromInsideAFrameStopsTheProgram) {
    struct Reenter : Component {
        void Update() override { Engine::Current()->Step(); }
    };
    GameObject::Create("Bad")->AddComponent<Reenter>();
    // The death test runs the step in a child process, so the stop does not end the test run, and
    // matches the text against what the child wrote to its error output.
    EXPECT_DEATH(Step(), "from inside a frame");
}

// No frame is stepped, so the component has awoken but not started; it must hear of the pause all
// the same, at once and in order.
TEST_F(Lifecycle, ApplicationPauseReachesAwakeComponents) {
    struct Pausable : Component {
        std::vector<bool> seen;
        void OnApplicationPause(bool p) override { seen.push_back(p); }
    };
    auto* p = GameObject::Create("P")->AddComponent<Pausable>();
    Engine().SetApplicationPaused(true);
    Engine().SetApplicationPaused(false);
    EXPECT_THAT(p->seen, ElementsAre(true, false));
}

}  // namespace
