// The car models and the factory: every model keeps the names the cars look up, race cars are built on the car
// layer at 0.75 and painted, the fastest quality paints with one colour, showroom cars stand on the floor; the
// garage light glows fade with the viewing angle.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assets/CarLivery.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "race/car/CarFacotry.h"
#include "race/car/CarLightRotation.h"
#include "race/car/CarModels.h"
#include "race/car/ZorCar_AI.h"
#include "race/common/RaceConst.h"
#include "tests/race/car/CarTestSupport.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class CarFactory : public CarFixture {
protected:
    void TearDown() override {
        engine::QualitySettings::ResetForTests();
        CarFixture::TearDown();
    }
};

void DepthFirst(Transform& t, std::vector<std::string>& names) {
    for (Transform* c : t.Children()) {
        names.push_back(c->gameObject()->name);
        DepthFirst(*c, names);
    }
}

TEST_F(CarFactory, EverySixteenModelsKeepsTheNamesTheCarsLookUp) {
    BuildOval();
    std::set<std::string> aliases;
    std::set<std::vector<float>> proportions;
    for (const CarModelShape& s : CarModels::Shapes()) {
        SCOPED_TRACE(s.alias);
        aliases.insert(s.alias);
        proportions.insert({s.length, s.width, s.beltHeight, s.cabinLength, s.cabinHeight, s.spoiler, s.wheelRadius});
        GameObject* root = CarFacotry::CreateRaceCar(s.alias, Vector3(0.f, 0.5f, 0.f), {}, nullptr, true);
        ASSERT_NE(root, nullptr);
        Transform& model = *root->transform().GetChild(0);
        std::vector<std::string> names;
        DepthFirst(model, names);
        ASSERT_FALSE(names.empty());
        std::size_t firstWheel = names.size();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i].rfind("Wheel", 0) == 0) {
                firstWheel = i;
                break;
            }
        ASSERT_LT(firstWheel, names.size());
        EXPECT_EQ(names[firstWheel], "WheelFL");
        for (const char* n : {"WheelFR", "WheelRL", "WheelRR", "Nitro1", "Nitro2", "LightF1", "LightR1", "Shadow"})
            EXPECT_NE(model.Find(n), nullptr) << n;
        Transform* body = model.Find("Body");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->parent(), &model);
        EXPECT_EQ(body->gameObject()->GetComponent<engine::Renderer>()->sharedMaterials().size(), 7u);
        // Every part of the body is there (paint, trim, glass, lamps, livery, number boards), and the wings
        // rise over the tyres however low the belt line is.
        const engine::Mesh* shell = body->gameObject()->GetComponent<engine::MeshFilter>()->mesh.get();
        ASSERT_EQ(shell->subMeshCount(), 7);
        for (const auto& part : shell->submeshes) EXPECT_FALSE(part.empty());
        EXPECT_GT(shell->bounds().max[1], s.wheelRadius * 2.f + 0.03f);
        Transform* hull = model.Find("BodyCollider");
        ASSERT_NE(hull, nullptr);
        EXPECT_EQ(hull->parent(), &model);
        EXPECT_EQ(hull->gameObject()->layer, RaceConst::LAYER_CAR);
        EXPECT_NE(hull->gameObject()->GetComponent<engine::BoxCollider>(), nullptr);
        // The body set-up finds the four wheels and measures them (scaled with the root).
        auto* car = root->AddComponent<ZorCar_AI>();
        EXPECT_NEAR(car->wheelRadius, s.wheelRadius * 0.75f, 1e-3f);
        for (const ZorB1::Wheel& w : car->wheels) {
            ASSERT_NE(w.spcollider, nullptr);
            EXPECT_EQ(w.spcollider->radius(), car->wheelRadius);
            EXPECT_EQ(w.spcollider->material()->dynamicFriction, 0.f);
        }
        EXPECT_LT(car->rearWheelCenter.z, 0.f);
        EXPECT_GT(car->frontWheelCenter.z, 0.f);
        EXPECT_EQ(car->blackLights.size(), 2u);
        engine::DestroyImmediate(root);
    }
    EXPECT_EQ(aliases.size(), 16u);
    EXPECT_EQ(proportions.size(), 16u);
}

// A drawn car's body and wheels carry far meshes with their own parts at a fraction of the triangles, and the
// body a one-part low hull for the sun's shadow; an unseen car makes none of them.
TEST_F(CarFactory, DrawnCarsGetFarModelsAndALowShadowHullAndUnseenOnesNone) {
    BuildOval();
    const auto triangles = [](const engine::Mesh& m) {
        std::size_t n = 0;
        for (const auto& part : m.submeshes) n += part.size() / 3;
        return n;
    };
    for (const CarModelShape& s : CarModels::Shapes()) {
        SCOPED_TRACE(s.alias);
        GameObject* root = CarFacotry::CreateRaceCar(s.alias, Vector3::zero(), {}, nullptr, true);
        ASSERT_NE(root, nullptr);
        Transform& model = *root->transform().GetChild(0);
        auto* body = model.Find("Body")->gameObject()->GetComponent<engine::MeshRenderer>();
        const engine::Mesh& near = *body->meshForDrawing();
        ASSERT_NE(body->farMesh, nullptr);
        EXPECT_EQ(body->farDistance, CarModels::FAR_DISTANCE);
        ASSERT_EQ(body->farMesh->subMeshCount(), near.subMeshCount());
        for (const auto& part : body->farMesh->submeshes) EXPECT_FALSE(part.empty());
        EXPECT_LT(triangles(*body->farMesh), triangles(near) * 6 / 10);
        ASSERT_NE(body->shadowMesh, nullptr);
        EXPECT_EQ(body->shadowMesh->subMeshCount(), 1);
        EXPECT_GE(triangles(*body->shadowMesh), 100u);
        EXPECT_LE(triangles(*body->shadowMesh), 200u);
        EXPECT_EQ(body->meshForShadow(), body->shadowMesh.get());
        // The hull keeps to the body's outline: no wider or longer, and as tall as the roof.
        const engine::MeshBounds& hull = body->shadowMesh->bounds();
        const engine::MeshBounds& shell = near.bounds();
        for (int axis : {0, 2}) {
            EXPECT_GE(hull.min[axis], shell.min[axis] - 0.01f);
            EXPECT_LE(hull.max[axis], shell.max[axis] + 0.01f);
        }
        EXPECT_NEAR(hull.max[1], shell.max[1], 0.2f);
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            auto* wheel = model.Find(name)->gameObject()->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(wheel->farMesh, nullptr) << name;
            EXPECT_LT(triangles(*wheel->farMesh), triangles(*wheel->meshForDrawing()) / 2) << name;
            // The far wheel stays inside the near one's box, which the car measures its wheels by.
            EXPECT_LE(wheel->farMesh->bounds().max[1], wheel->meshForDrawing()->bounds().max[1] + 1e-5f) << name;
        }
        engine::DestroyImmediate(root);
    }
    engine::Application::SetUnseen(true);
    GameObject* unseen = CarFacotry::CreateRaceCar("V05", Vector3::zero(), {}, nullptr, true);
    engine::Application::SetUnseen(false);
    ASSERT_NE(unseen, nullptr);
    for (auto* r : unseen->GetComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_EQ(r->farMesh, nullptr) << r->gameObject()->name;
        EXPECT_EQ(r->shadowMesh, nullptr) << r->gameObject()->name;
    }
    engine::DestroyImmediate(unseen);
}

// The screens sit inside the body's outline, framed by painted pillars: every vertex of the windscreen and the
// rear screen stays a pillar's width inside the shell's widest point at its length, near and far. (Screens that
// ran the body's full width at their foot stood up from the roof's corners like fins in three-quarter views.)
TEST_F(CarFactory, TheScreensSitInsideTheBodyBetweenPaintedPillars) {
    constexpr int PAINT = 0, GLASS = 2;
    constexpr float PILLAR = 0.18f;
    BuildOval();
    for (const CarModelShape& s : CarModels::Shapes()) {
        SCOPED_TRACE(s.alias);
        GameObject* root = CarFacotry::CreateRaceCar(s.alias, Vector3::zero(), {}, nullptr, true);
        ASSERT_NE(root, nullptr);
        auto* body = root->transform().GetChild(0)->Find("Body")->gameObject()->GetComponent<engine::MeshRenderer>();
        for (const engine::Mesh* mesh :
             {body->meshForDrawing(), static_cast<const engine::Mesh*>(body->farMesh.get())}) {
            ASSERT_NE(mesh, nullptr);
            SCOPED_TRACE(mesh->name);
            std::size_t screenVertices = 0;
            for (std::uint32_t i : mesh->submeshes[GLASS]) {
                const engine::MeshVertex& g = mesh->vertices[i];
                // Screens face up and along the car; the mirrors' glass and the grille's slats do not look up.
                if (g.ny < 0.2f || std::abs(g.nx) > 0.5f) continue;
                ++screenVertices;
                // The shell's half width at the nearest of its stations, below the glass.
                const auto below = [&](const engine::MeshVertex& p) { return p.py < g.py - 0.12f; };
                float nearest = 1e9f, halfWidth = 0.f;
                for (std::uint32_t j : mesh->submeshes[PAINT])
                    if (below(mesh->vertices[j])) nearest = std::min(nearest, std::abs(mesh->vertices[j].pz - g.pz));
                for (std::uint32_t j : mesh->submeshes[PAINT]) {
                    const engine::MeshVertex& p = mesh->vertices[j];
                    if (below(p) && std::abs(p.pz - g.pz) < nearest + 0.02f)
                        halfWidth = std::max(halfWidth, std::abs(p.px));
                }
                ASSERT_GT(halfWidth, 0.f) << "at z " << g.pz << ", y " << g.py;
                EXPECT_LT(std::abs(g.px), halfWidth - PILLAR) << "at z " << g.pz << ", y " << g.py;
            }
            EXPECT_GE(screenVertices, 8u);
        }
        engine::DestroyImmediate(root);
    }
}

TEST_F(CarFactory, RaceCarsAreScaledOnTheCarLayerAndPainted) {
    const engine::Color paint1(0.9f, 0.1f, 0.1f), paint2(0.2f, 0.2f, 0.9f);
    GameObject* root = CarFacotry::CreateRaceCar("V04", Vector3(3.f, 1.f, 2.f), {}, nullptr, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->layer, RaceConst::LAYER_CAR);
    EXPECT_EQ(root->transform().localScale(), Vector3(0.75f, 0.75f, 0.75f));
    EXPECT_EQ(root->transform().position(), Vector3(3.f, 1.f, 2.f));
    GameObject* model = root->transform().GetChild(0)->gameObject();
    EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
    MaterialFactory::SetupForView(*model, paint1, paint2);
    auto* body = model->transform().Find("Body")->gameObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(body->materials()[0]->GetColor("_Color"), paint1);
    EXPECT_EQ(body->materials()[0]->GetColor("_Color2"), paint2);
    EXPECT_EQ(body->materials()[0]->shader()->name, "Car/Paint");
    // The livery follows the paint.
    const assets::Livery livery = assets::LiveryFor(paint1);
    EXPECT_EQ(body->materials()[5]->color(), livery.accent);
    EXPECT_EQ(body->materials()[5]->mainTextureOffset.x, livery.offsetU);

    engine::QualitySettings::SetQualityLevel(engine::QualitySettings::FASTEST);
    GameObject* fast = CarFacotry::CreateRaceCar("V04", Vector3::zero(), {}, nullptr, false);
    GameObject* fastModel = fast->transform().GetChild(0)->gameObject();
    MaterialFactory::SetupForView(*fastModel, paint2, paint1);
    auto* fastBody = fastModel->transform().Find("Body")->gameObject()->GetComponent<engine::Renderer>();
    EXPECT_EQ(fastBody->materials()[0]->shader()->name, "Diffuse");
    EXPECT_EQ(fastBody->materials()[1]->shader()->name, "Diffuse");
    EXPECT_EQ(fastBody->materials()[0]->GetColor("_Color"), paint2);
    EXPECT_FALSE(fastBody->materials()[0]->HasProperty("_Color2") &&
                 fastBody->materials()[0]->GetColor("_Color2") == paint1);
}

TEST_F(CarFactory, TemplatesAreLoadedOnceAndMissingOnesGiveNoCar) {
    const engine::Template* first = CarFacotry::LoadCar("V02", CarFacotry::PATH_VIEW);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CarFacotry::LoadCar("V02", "nowhere/"), first);  // from the cache, whatever the path
    EXPECT_EQ(CarFacotry::LoadCar("V77", CarFacotry::PATH_VIEW), nullptr);
    EXPECT_EQ(CarFacotry::CreateRaceCar("V77", Vector3::zero(), {}, nullptr, true), nullptr);
    EXPECT_EQ(CarFacotry::CreateViewCar("V77", Vector3::zero(), {}), nullptr);
}

TEST_F(CarFactory, ShowroomCarsStandOnTheFloorWithAShadow) {
    GameObject* car = CarFacotry::CreateViewCar("V13", Vector3(1.f, 3.f, 2.f), {});
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().position(), Vector3(1.f, 0.05f, 2.f));
    Transform* shadow = car->transform().Find("ProjectorShadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->localPosition(), Vector3(0.f, 3.2f, 0.f));
    Step(2);
    auto* projector = shadow->gameObject()->GetComponent<ProjectorShadow>();
    ASSERT_NE(projector->mShadowRT, nullptr);
    EXPECT_EQ(projector->mShadowRT->width(), 256);
    EXPECT_EQ(projector->mShadowCam->depth, -100.f);
}

// Glow alpha against the viewing angle: 1 up to 45 degrees, 0 beyond 80, linear between; the forced view shows
// every glow.
TEST_F(CarFactory, GarageGlowsFadeWithTheViewingAngle) {
    GameObject* eye = GameObject::Create("Eye");
    eye->tag = "MainCamera";
    GameObject* car = CarFacotry::CreateViewCar("V07", Vector3::zero(), {});
    auto* lights = car->AddComponent<CarLightRotation>();
    Step();
    ASSERT_EQ(lights->lightsFCount, 2);
    ASSERT_EQ(lights->lightsRCount, 2);
    engine::Material m;
    struct Row {
        float angle, alpha;
    };
    for (const Row& r :
         {Row{0.f, 1.f}, Row{45.f, 1.f}, Row{60.f, 1.f - 15.f / 35.f}, Row{80.f, 0.f}, Row{120.f, 0.f}}) {
        lights->UpdateAlpha(m, r.angle);
        EXPECT_NEAR(m.GetColor(CarLightRotation::COLOR_NAME).a, r.alpha, 1e-4f) << r.angle;
    }
    lights->ShowUpView();
    lights->UpdateAlpha(m, 120.f);
    EXPECT_EQ(m.GetColor(CarLightRotation::COLOR_NAME).a, 1.f);
    lights->BackShowView();
    // Seen from 60 degrees off the nose: head lights at 0.571, tail lights (120 degrees) out.
    eye->transform().SetPosition(Vector3(0.f, 1.f, 10.f));
    eye->transform().SetRotation(engine::Quaternion::Euler(0.f, 180.f + 60.f, 0.f));
    Step();
    EXPECT_NEAR(lights->materialsF[0]->GetColor(CarLightRotation::COLOR_NAME).a, 0.571f, 0.002f);
    EXPECT_EQ(lights->materialsR[0]->GetColor(CarLightRotation::COLOR_NAME).a, 0.f);
    lights->Hide();
    Step();
    EXPECT_FALSE(lights->lightsF[0]->gameObject()->activeSelf());
    lights->Show();
    EXPECT_TRUE(lights->lightsF[0]->gameObject()->activeSelf());
}

TEST_F(CarFactory, RingsGrowEveryFrameAndStopAfterHalfASecond) {
    GameObject* ring = GameObject::Create("Rings");
    auto* rings = ring->AddComponent<Rings>();
    GameObject* at = GameObject::Create("At");
    at->transform().SetPosition(Vector3(1.f, 2.f, 3.f));
    rings->PlayParticle(at->transform());
    EXPECT_EQ(ring->transform().position(), Vector3(1.f, 2.f, 3.f));
    Step();
    EXPECT_NEAR(ring->transform().localScale().x, 0.15f, 1e-5f);
    Step(23);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_NEAR(ring->transform().localScale().x, 0.1f * std::pow(1.5f, 24.f), 1.f);
    Step(2);  // past half a second (25 frames of 0.02 s sum to just over 0.5)
    EXPECT_FALSE(ring->activeSelf());
}

}  // namespace
