/*
 * Checks the transform tree in two ways: the poses it computes, and the stamps that tell other
 * code whether anything has changed. Small trees are built with Make and then altered. Most of the
 * larger tests run a table of changes in which each entry works on the tree the entries before it
 * left behind, so the order of a table is part of the test. World poses are cached and go stale
 * when something above changes, which is why several tests read a transform on purpose before
 * changing it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each component alone. A failure is reported at these
// lines, so the loops below add a trace that names the change at fault.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineFixture {
protected:
    // The parent is set with false, which keeps the local pose, so a new child starts at its
    // parent's origin with local scale 1. Keeping the world pose instead would give a child of a
    // 0.75 parent a local scale of 1 / 0.75. The reference belongs to the created object and is
    // good only as long as that object lives.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        Transform& t = GameObject::Create(name)->transform();
        if (parent) t.SetParent(parent, false);
        return t;
    }
};

TEST_F(TransformTest, ChildrenFollowTheParentsPoseAndScale) {
    Transform& car = Make("Car");
    car.SetPosition({10, 0, 0});
    car.SetEulerAngles({0, 90, 0});
    car.SetLocalScale({0.75f, 0.75f, 0.75f});
    Transform& wheel = Make("Wheel", &car);
    wheel.SetLocalPosition({0, 0, 2});
    // Scale comes first, then rotation, then position: 2 along z shrinks to 1.5, the 90 degree
    // turn about y sends +z to +x, and 10 + 1.5 = 11.5.
    ExpectNear(wheel.position(), {11.5f, 0, 0});
    ExpectNear(wheel.forward(), Vector3::right());
    ExpectNear(wheel.lossyScale(), {0.75f, 0.75f, 0.75f});
    ExpectNear(car.InverseTransformPoint(wheel.position()), {0, 0, 2});
    ExpectNear(car.TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(car.InverseTransformDirection(Vector3::right()), Vector3::forward());

    // The way back undoes this in reverse order. The offset from the car is (0, 0, -3), which is
    // +3 along the car's own x axis, and dividing by 0.75 gives 4.
    wheel.SetPosition({10, 0, -3});
    ExpectNear(wheel.localPosition(), {4, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    Transform& a = Make("A");
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 90, 0});
    Transform& item = Make("Item");
    item.SetPosition({1, 2, 3});

    // With true the world pose stays and the local one is recomputed, so the item still faces 0
    // degrees in the world although its new parent is turned by 90.
    item.SetParent(&a, true);
    ExpectNear(item.position(), {1, 2, 3});
    EXPECT_NEAR(item.eulerAngles().y, 0.f, 1e-3f);

    // Going back to the root first makes the local pose equal to the world pose again, so the next
    // call starts from a local position of (1, 2, 3). Under the turned parent that lands at (8, 2,
    // -1) in the world.
    item.SetParent(nullptr, true);
    item.SetParent(&a, false);
    ExpectNear(item.localPosition(), {1, 2, 3});
    ExpectNear(item.position(), a.TransformPoint({1, 2, 3}));

    LogCapture log;
    // Accepting this would close a loop in the tree, and a walk towards the root would never end.
    // The refusal leaves the parent as it was and logs a message.
    a.SetParent(&item);  // under its own child: refused
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(log.Contains("cannot go under"));
}

TEST_F(TransformTest, RotateAroundLookAtAndRotate) {
    Transform& car = Make("Car");
    car.SetPosition({0, 0, 2});
    // The orbit turns the object as well as moving it: (0, 0, 2) goes to (2, 0, 0) and forward
    // goes from +z to +x.
    car.RotateAround({0, 0, 0}, Vector3::up(), 90);
    ExpectNear(car.position(), {2, 0, 0});
    ExpectNear(car.forward(), Vector3::right());

    car.LookAt({2, 0, 10});
    ExpectNear(car.forward(), Vector3::forward());
    // The target equals the position, so the direction has no length and no rotation can be
    // derived from it; the old one has to stay.
    car.LookAt(car.position());  // nowhere to look: unchanged
    ExpectNear(car.forward(), Vector3::forward());

    Transform& child = Make("Child", &car);
    car.Rotate(0, 90, 0);
    child.Rotate(Vector3::right(), 90, Space::Self);  // pitch about its own right axis, now world -z
    ExpectNear(child.forward(), Vector3::down());
    child.Rotate(Vector3::up(), 90, Space::World);
}

TEST_F(TransformTest, WorldPosesReadEarlierFollowLaterChangesAnywhereAbove) {
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.position(), {0, 0, 1});  // read once: cached now
    // The changes add up, so each leafAfter depends on all the entries above it. With the root at
    // x = 5 and mid turned by 90, the leaf's local z of 1 points along x and gives 6; doubling the
    // root's scale makes it 7; a second quarter turn points it along -z and gives (5, 0, -2).
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vector3 leafAfter;
    } changes[] = {
        {"root moves",
         [&] {
             root.SetPosition({5, 0, 0});
         },
         {5, 0, 1}},
        {"mid turns",
         [&] {
             mid.SetLocalEulerAngles({0, 90, 0});
         },
         {6, 0, 0}},
        {"root scales",
         [&] {
             root.SetLocalScale({2, 2, 2});
         },
         {7, 0, 0}},
        {"mid rotates again", [&] { mid.Rotate(Vector3::up(), 90); }, {5, 0, -2}},
        {"leaf moves to the root", [&] { leaf.SetParent(nullptr, false); }, {0, 0, 1}},
        {"leaf goes under a moved parent", [&] { leaf.SetParent(&root, false); }, {5, 0, 2}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // This read also brings the leaf's cached pose up to date, so the next change again meets
        // a transform that has been read.
        ExpectNear(leaf.position(), c.leafAfter);
    }
}

// A child's world matrix is its parent's times its own local matrix, bit for bit, whatever changed since the last
// read: its own pose (by any setter), or only the parent's.
TEST_F(TransformTest, AChildsWorldMatrixIsItsParentsTimesItsLocalPoseAfterEveryChange) {
    Transform& car = Make("Car");
    Transform& other = Make("Other");
    other.SetPosition({-3, 1, 2});
    other.SetLocalScale({1, 2, 1});
    Transform& model = Make("Model", &car);
    model.SetLocalScale({0.75f, 0.75f, 0.75f});
    model.SetLocalPosition({0, 0.1f, 0.2f});
    // The table covers each way a local pose can be set, directly or from a world value, because a
    // setter that failed to mark the cached matrix as stale would show up only in its own entry.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"the parent moves and turns",
         [&] {
             car.SetPositionAndRotation({4, 0, 1}, Quaternion::Euler(0, 33, 0));
         }},
        {"the parent turns again", [&] { car.SetRotation(Quaternion::Euler(0, 34, 0)); }},
        {"local position",
         [&] {
             model.SetLocalPosition({0.5f, 0.1f, 0.2f});
         }},
        {"local rotation", [&] { model.SetLocalRotation(Quaternion::Euler(5, 0, 0)); }},
        {"local Euler angles",
         [&] {
             model.SetLocalEulerAngles({0, 0, 7});
         }},
        {"local scale",
         [&] {
             model.SetLocalScale({0.5f, 0.75f, 0.75f});
         }},
        {"world position",
         [&] {
             model.SetPosition({1, 2, 3});
         }},
        {"world rotation", [&] { model.SetRotation(Quaternion::Euler(10, 20, 30)); }},
        {"turned in its own space",
         [&] {
             model.Rotate({0, 15, 0}, Space::Self);
         }},
        {"turned in world space", [&] { model.Rotate(Vector3::up(), 15, Space::World); }},
        {"another parent, the world pose kept", [&] { model.SetParent(&other, true); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        (void)model.localToWorldMatrix();  // read before the change
        c.apply();
        // The parent is looked up after the change because the last entry replaces it.
        const Transform& parent = *model.parent();
        const Matrix4x4 expected = parent.localToWorldMatrix() *
                                   Matrix4x4::TRS(model.localPosition(), model.localRotation(), model.localScale());
        // The bytes are compared, not the values within a tolerance, so the matrix has to come
        // from the same product in the same order. Even 0 and -0 would count as different.
        EXPECT_EQ(std::memcmp(&model.localToWorldMatrix(), &expected, sizeof expected), 0);
    }
}

// The physics world skips colliders whose stamp stands still, so every change that moves a leaf in the world must
// move its stamp, however far up the tree it was made, and reading alone must not.
TEST_F(TransformTest, TheWorldStampMovesWithEveryChangeAboveAndNotWithReads) {
    Transform& other = Make("Other");
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"leaf moves",
         [&] {
             leaf.SetLocalPosition({0, 0, 1});
         }},
        {"root moves",
         [&] {
             root.SetPosition({5, 0, 0});
         }},
        {"root moves again",
         [&] {
             root.Translate({1, 0, 0});
         }},
        {"mid turns", [&] { mid.Rotate(Vector3::up(), 90); }},
        {"root scales",
         [&] {
             root.SetLocalScale({2, 2, 2});
         }},
        {"mid goes under another root", [&] { mid.SetParent(&other); }},
        {"the new root moves",
         [&] {
             other.SetPositionAndRotation({0, 3, 0}, Quaternion::Euler({0, 45, 0}));
         }},
        {"leaf goes to the root", [&] { leaf.SetParent(nullptr, false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // The leaf is read before its stamp is taken. A transform that is already stale does not
        // move its stamp again, so without this read the second change in the table would seem to
        // do nothing.
        leaf.localToWorldMatrix();
        const std::uint64_t before = leaf.worldStamp();
        (void)leaf.position();
        (void)leaf.lossyScale();
        leaf.localToWorldMatrix();
        // Different getters are used between the two stamps because any of them might refresh the
        // cache, and a refresh must not look like a movement.
        EXPECT_EQ(leaf.worldStamp(), before) << "reads alone";
        c.apply();
        // The stamp is compared before the leaf is read again, so the change itself must have
        // moved it.
        EXPECT_NE(leaf.worldStamp(), before);
    }
}

TEST_F(TransformTest, TheWatchedStampMovesWhenAWatchedTransformGoesStaleAndOnlyThen) {
    Transform& root = Make("Root");
    Transform& wall = Make("Wall", &root);
    Transform& car = Make("Car");
    Transform& wheel = Make("Wheel", &car);
    // The wall is read first so that it starts fresh. Only the step from fresh to stale moves the
    // stamps, and a wall that began stale would hide the first change.
    wall.localToWorldMatrix();
    wall.MarkWatched();
    struct Change {
        const char* what;
        std::function<void()> apply;
        // Whether both the shared watched stamp and the wall's own world stamp are expected to
        // move; in this table they agree for every entry.
        bool moves;
    } changes[] = {
        {"a car that is not watched drives",
         [&] {
             car.Translate({0, 0, 1});
         },
         false},
        {"its wheel turns", [&] { wheel.Rotate(Vector3::right(), 30); }, false},
        {"the wall is read", [&] { (void)wall.position(); }, false},
        {"the wall moves",
         [&] {
             wall.SetLocalPosition({1, 0, 0});
         },
         true},
        {"the root moves while the wall is still stale",
         [&] {
             // The entry before left the wall stale and the loop reads only stamps, which do not
             // refresh it. The wall is already known to be out of date, so a second change above
             // adds nothing.
             root.SetPosition({0, 1, 0});
         },
         false},
        {"the root moves after the wall was read",
         [&] {
             // Reading the wall inside the change makes it fresh again, so the move on the next
             // line can turn it stale once more.
             wall.localToWorldMatrix();
             root.SetPosition({0, 2, 0});
         },
         true},
        {"the root scales after the wall was read",
         [&] {
             wall.localToWorldMatrix();
             root.SetLocalScale({2, 2, 2});
         },
         true},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t stamp = Transform::WatchedStamp();
        const std::uint64_t wallStamp = wall.worldStamp();
        c.apply();
        EXPECT_EQ(Transform::WatchedStamp() != stamp, c.moves);
        EXPECT_EQ(wall.worldStamp() != wallStamp, c.moves);
    }
}

TEST_F(TransformTest, TheLocalStampsMoveForEveryChangeInsideAWatchedChainAndOnlyThen) {
    // Cars > Car (a body root) > Model > Hull (a collider), with a wheel under the car outside the chain.
    Transform& cars = Make("Cars");
    Transform& car = Make("Car", &cars);
    Transform& model = Make("Model", &car);
    Transform& hull = Make("Hull", &model);
    Transform& wheel = Make("Wheel", &car);
    Transform& other = Make("Other");
    // The hull and the model are watched for their pose because either one can shift the hull
    // relative to the car. The car and what lies above it are watched only for their shape, since
    // moving them carries the whole body along and changes nothing inside it.
    hull.MarkLocalWatched(Transform::LocalWatch::Pose);
    model.MarkLocalWatched(Transform::LocalWatch::Pose);
    car.MarkLocalWatched(Transform::LocalWatch::Shape);
    cars.MarkLocalWatched(Transform::LocalWatch::Shape);
    // Changes of pose below this transform are counted on its local stamp, which is why the loop
    // reads the stamp from the car and not from the hull.
    car.MarkBodyRoot();
    struct Change {
        const char* what;
        std::function<void()> apply;
        // A change of pose inside the chain moves only the first stamp, a change of scale only the
        // second, and a change of parent both.
        bool moves, reshapes;  // the car's local stamp; the chain stamp
    } changes[] = {
        {"the car drives",
         [&] {
             car.SetPositionAndRotation({0, 0, 5}, Quaternion::Euler({0, 30, 0}));
         },
         false, false},
        {"the car turns on itself", [&] { car.Rotate(Vector3::up(), 10); }, false, false},
        {"the cars' root moves",
         [&] {
             cars.SetLocalPosition({1, 0, 0});
         },
         false, false},
        {"the wheel outside the chain turns",
         [&] {
             wheel.SetLocalEulerAngles({30, 0, 0});
         },
         false, false},
        {"the model turns",
         [&] {
             model.SetLocalEulerAngles({0, 15, 0});
         },
         true, false},
        {"the model turns again before anyone read it",
         [&] {
             // Unlike the world stamps, the local stamp has no need of a read in between: two
             // turns in a row each move it.
             model.SetLocalRotation(Quaternion::Euler({0, 20, 0}));
         },
         true, false},
        {"the model turns on itself", [&] { model.Rotate(Vector3::up(), 5); }, true, false},
        {"the model is moved in world space",
         [&] {
             model.Translate({0, 1, 0}, Space::World);
         },
         true, false},
        {"the model looks somewhere",
         [&] {
             model.LookAt({5, 0, 9});
         },
         true, false},
        {"the hull moves",
         [&] {
             hull.SetLocalPosition({0, 0.5f, 0});
         },
         true, false},
        {"the hull is turned in world space", [&] { hull.SetRotation(Quaternion::identity()); }, true, false},
        {"the hull is scaled",
         [&] {
             hull.SetLocalScale({1, 2, 1});
         },
         false, true},
        {"the car is scaled",
         [&] {
             car.SetLocalScale({2, 2, 2});
         },
         false, true},
        {"the cars' root is scaled",
         [&] {
             // A scale above the body root still reaches the hull's size, so it counts here
             // although a move of the same transform did not.
             cars.SetLocalScale({2, 2, 2});
         },
         false, true},
        {"the hull goes under the car itself", [&] { hull.SetParent(&car); }, true, true},
        {"the model goes elsewhere", [&] { model.SetParent(&other); }, true, true},
        {"the model, now outside the car, moves",
         [&] {
             // The model now hangs under another root with no body root above it, so the same kind
             // of move that counted earlier leaves all three stamps alone.
             model.SetLocalPosition({0, 3, 0});
         },
         false, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        const std::uint64_t local = car.localStamp();
        const std::uint64_t chain = Transform::ChainStamp();
        const std::uint64_t any = Transform::LocalWatchedStamp();
        c.apply();
        EXPECT_EQ(car.localStamp() != local, c.moves);
        EXPECT_EQ(Transform::ChainStamp() != chain, c.reshapes);
        // This stamp moves when either of the other two does, so one comparison is enough to learn
        // that neither a pose nor a shape has changed.
        EXPECT_EQ(Transform::LocalWatchedStamp() != any, c.moves || c.reshapes);
    }
}

TEST_F(TransformTest, SiblingOrderAndChildLookups) {
    Transform& p = Make("Parent");
    Transform& a = Make("a", &p);
    Transform& b = Make("b", &p);
    Transform& c = Make("c", &p);
    // The others keep their relative order and shift up: a, b, c becomes b, a, c, and c stays at
    // index 2.
    b.SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &b);
    EXPECT_EQ(p.GetChild(1), &a);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    LogCapture log;
    // Three children have indices 0 to 2, so 3 is the first one past the end; it gives null, as
    // does a name that is not found.
    EXPECT_EQ(p.GetChild(3), nullptr);
    EXPECT_EQ(p.Find("missing"), nullptr);
    EXPECT_TRUE(c.IsChildOf(p));
    EXPECT_FALSE(p.IsChildOf(c));
}

}  // namespace
