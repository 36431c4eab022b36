/*
 * Moves a small hierarchy of transforms step by step and, after each step, holds a StillFrame to
 * the answers of the transform it is asked about. One frame serves the whole run, so an answer
 * left over from an earlier pose or from another transform shows up as a mismatch. The comparisons
 * allow no tolerance.
 */
#include "race/track/StillFrame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

using engine::Transform;
using engine::Vector3;

namespace {

class StillFrameTest : public EngineFixture {};

// The frame answers exactly what the transform answers, however the transform or one above it moved since.
TEST_F(StillFrameTest, AnswersAsTheTransformItselfAfterEveryKindOfMove) {
    Transform& root = engine::GameObject::Create("Track")->transform();
    Transform& line = engine::GameObject::Create("Section")->transform();
    Transform& other = engine::GameObject::Create("Elsewhere")->transform();
    line.SetParent(&root, false);
    line.SetLocalPosition(Vector3(3.f, 0.f, -7.f));
    other.SetPosition(Vector3(-40.f, 2.f, 11.f));
    other.SetEulerAngles(Vector3(0.f, 120.f, 0.f));

    // The moves run in order and add up. Moves 3 to 5 touch only the parent: the line's own local
    // values stay as they were while its world pose changes, so watching the local values alone
    // would not be enough.
    const std::vector<std::function<void()>> moves = {
        [] {},
        [&] { line.SetLocalPosition(Vector3(9.f, 1.f, 2.f)); },
        [&] { line.SetLocalEulerAngles(Vector3(0.f, 35.f, 0.f)); },
        [&] { root.SetPosition(Vector3(100.f, 0.f, -50.f)); },
        [&] { root.Rotate(Vector3(0.f, -80.f, 10.f)); },
        [&] { root.SetLocalScale(Vector3(0.75f, 0.75f, 0.75f)); },
        [&] { line.SetParent(&other, true); },
        [&] { line.SetParent(nullptr, false); },
    };
    StillFrame frame;
    const Vector3 car(12.5f, 0.4f, -3.25f);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        moves[i]();
        // The second ask comes with nothing moved since the first, so a repeated answer is checked
        // as well as a fresh one.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(frame.InverseTransformPoint(line, car), line.InverseTransformPoint(car)) << "move " << i;
            EXPECT_EQ(frame.Forward(line), line.forward()) << "move " << i;
            EXPECT_EQ(frame.Right(line), line.right()) << "move " << i;
        }
    }
    // Asked about another transform, it answers for that one, and then for the first again.
    EXPECT_EQ(frame.InverseTransformPoint(other, car), other.InverseTransformPoint(car));
    EXPECT_EQ(frame.InverseTransformPoint(line, car), line.InverseTransformPoint(car));
}

}  // namespace
