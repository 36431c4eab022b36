// Building and taking apart the Bullet side of the world's bodies.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/SphereMeshCollision.h"
#include "engine/physics/WorldInternals.h"

namespace engine::physics {

namespace {

// A sphere of radius 0 is kept as a tiny one so the collision tests stay well defined.
constexpr float MIN_RADIUS = 1e-4f;
// How many passes the solver makes over the contacts in a step. More passes settle loaded or
// stacked contacts better, and the cost grows with the number.
constexpr int SOLVER_ITERATIONS = 4;
// How far ahead a moving body's broadphase leaf reaches, in halves of its size along its motion: a car covering
// most of its length a step keeps its leaf for a few steps instead of moving it (and looking for pairs) every step.
constexpr float BROADPHASE_PREDICTION = 2.f;
// Bullet's box margin sits inside the box; thin boxes get a thinner margin so their size stays exact.
constexpr float BOX_MARGIN = 0.04f;

// Volumes serve as weights for CentreOfMass. The sphere's factor is 4/3 pi, and a box counts eight
// times the product of its half sizes, so halves of 1, 0.5 and 2 give 8. A mesh weighs nothing.
float ShapeVolume(const ShapeDesc& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return 4.18879f * s.radius * s.radius * s.radius;
        case ShapeKind::Box:
            return 8.f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeKind::Mesh:
            return 0.f;
    }
    return 0.f;
}

// Whether two parts of two bodies meet, by their own layers: a body's pair with another is made when any of its
// layers meets any of the other's, and then each part is only tested against the parts its layer meets. Shapes we
// built carry their layer and their world's layer matrix; anything else always meets.
bool ChildLayersMeet(const btCollisionShape* a, const btCollisionShape* b) {
    const int la = a->getUserIndex2(), lb = b->getUserIndex2();
    // Bullet leaves a shape's second user index at -1, so a negative number marks a shape that did
    // not come from BuildShape, such as a compound root.
    if (la < 0 || lb < 0) return true;
    const auto* matrix = static_cast<const std::uint32_t*>(a->getUserPointer());
    // Bit lb of row la decides: for layers 2 and 5, bit 5 of matrix[2]. Just a's row is read, so
    // the matrix must be kept symmetric or the answer would depend on which shape Bullet passes
    // first.
    return matrix == nullptr || ((matrix[la] >> lb) & 1u) != 0;
}

}  // namespace

// Sets up the dispatcher, the pair filter and the step settings before any body is added. The
// stock create functions are fetched from the config, which registering on the dispatcher does not
// alter, so the wrappers hold Bullet's own functions rather than themselves.
PhysicsWorld::Impl::Impl() {
    std::fill(std::begin(collides), std::end(collides), ~0u);
    world.setGravity(gravity);
    RegisterSphereMeshCollision(dispatcher);
    compoundMesh.bullets =
        config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE);
    meshCompound.bullets =
        config.getCollisionAlgorithmCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    // In this pairing the mesh comes first and the compound second, the reverse of the one above,
    // and the create function has to know that.
    meshCompound.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundMesh);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshCompound);
    singleParts.bullets = config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &singleParts);
    // The dispatcher keeps a bare pointer to the create function, so it must live at least as long
    // as the dispatcher. A static does, and serves every world.
    static BoxPairAlgorithm::CreateFunc boxPair;
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &boxPair);
    // Once a filter callback is set, Bullet's pair cache asks it instead of comparing groups and
    // masks, which is why AddObjects can pass -1 for both.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only moving objects get new bounds each step; static ones are updated when moved by hand.
    world.setForceUpdateAllAabbs(false);
    // Every moving body here has its velocity written each step and rests on few contacts, so a few solver passes
    // settle it; Bullet's default of ten mostly repeats work that changes nothing.
    world.getSolverInfo().m_numIterations = SOLVER_ITERATIONS;
    // No body here asks for swept contacts, and without them Bullet's continuous mode only stretches each moving
    // body's bounds over the pose it will reach: a second bounds per body and step, and a broadphase leaf that
    // moves every step. Contacts come from the poses at the step either way.
    world.getDispatchInfo().m_useContinuous = false;
    broadphase.m_prediction = BROADPHASE_PREDICTION;
    // These three hooks are globals of Bullet, shared by all worlds in the process. The contact
    // one is called just for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, a flag Build sets on
    // solids and triggers alike.
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildLayersMeet;
    gCompoundCompoundChildShapePairCallback = &ChildLayersMeet;
}

// Bullet's world holds bare pointers to objects the bodies own, so they are taken out while both
// sides still exist.
PhysicsWorld::Impl::~Impl() {
    for (auto& [id, body] : bodies) RemoveObjects(*body);
}

// Rebuilds the ray lists on demand: AddObjects and RemoveObjects just set the dirty flag, so many
// changes in a row cost one rebuild. The lists hold pointers into the body records and must not be
// read while the flag is set.
void PhysicsWorld::Impl::RefreshRayLists() const {
    if (!rayListsDirty) return;
    rayMeshes.clear();
    staticSolids.clear();
    solidsByMask.clear();
    otherSolidLayers = triggerLayers = otherStaticLayers = 0;
    for (const auto& [id, body] : bodies) {
        if (body->solid.inWorld) {
            if (body->solid.rayMesh) {
                rayMeshes.push_back(&body->solid);
            } else {
                // A union of layers lets a query whose mask shares no bit with it skip the whole
                // group. Static solids are counted here and again in a union of their own, while
                // bare meshes are in neither.
                otherSolidLayers |= body->solid.layerBits;
                if (body->desc.kind == BodyKind::Static) {
                    otherStaticLayers |= body->solid.layerBits;
                    staticSolids.push_back(&body->solid);
                }
            }
        }
        for (const auto& t : body->triggers) {
            if (t->inWorld) triggerLayers |= t->layerBits;
        }
    }
    // Ids are handed out in rising order, so sorting by them makes the lists independent of the
    // order in which the bodies are stored.
    const auto byId = [](const ObjectRec* a, const ObjectRec* b) { return a->id < b->id; };
    std::sort(rayMeshes.begin(), rayMeshes.end(), byId);
    std::sort(staticSolids.begin(), staticSolids.end(), byId);
    rayListsDirty = false;
}

// Makes the Bullet shape for one description and hands its ownership to body.shapes; the returned
// pointer is valid until Teardown. The index is the shape's place in the description's list. Null
// means a mesh that could not be built, and callers skip it.
btCollisionShape* PhysicsWorld::Impl::BuildShape(BodyRec& body, const ShapeDesc& s, int index) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ShapeKind::Sphere:
            shape = std::make_unique<Slack<btSphereShape>>(std::max(std::fabs(s.radius), MIN_RADIUS));
            break;
        case ShapeKind::Box: {
            const btVector3 h(std::fabs(s.halfExtents.x), std::fabs(s.halfExtents.y), std::fabs(s.halfExtents.z));
            auto box = std::make_unique<btBoxShape>(h);
            // minAxis gives the index of the smallest half size, so the margin is at most that
            // size: a box with halves 1, 0.02 and 1 gets 0.02, one with halves 1, 0.5 and 2 gets
            // the full 0.04.
            box->setMargin(std::min(BOX_MARGIN, h.minAxis() < 0 ? 0.f : h[h.minAxis()]));
            shape = std::move(box);
            break;
        }
        case ShapeKind::Mesh:
            shape = BuildMesh(body, s);
            if (!shape) return nullptr;
            break;
    }
    shape->setUserIndex(index);
    // The layer goes with the shape, so the parts of one body can meet different layers (see ChildLayersMeet).
    shape->setUserIndex2(s.layer & 31);
    // The shape points at the world's matrix instead of copying it, so a later change to the
    // matrix applies to shapes already built.
    shape->setUserPointer(collides);
    body.shapes.push_back(std::move(shape));
    return body.shapes.back().get();
}

// Copies the mesh into a MeshStore with the scale worked into the vertices, then builds the Bullet
// shape, its edge data and the grid over it. Returns null when there is no mesh or no usable
// triangle.
std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::BuildMesh(BodyRec& body, const ShapeDesc& s) {
    if (!s.mesh) {
        Log("physics: a mesh collider without a mesh is left out");
        return nullptr;
    }
    auto store = std::make_unique<MeshStore>();
    const auto& v = s.mesh->vertices;
    const auto& t = s.mesh->triangles;
    store->vertices.reserve(v.size() * 3);
    for (const Vec3& p : v) {
        store->vertices.push_back(p.x * s.meshScale.x);
        store->vertices.push_back(p.y * s.meshScale.y);
        store->vertices.push_back(p.z * s.meshScale.z);
    }
    const int count = static_cast<int>(v.size());
    std::size_t dropped = 0;
    // Steps through whole triples, so one or two indices left at the end are ignored: seven
    // indices give two triangles.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // Bullet reads vertices by index without checking the range, so a triangle with an index
        // outside 0 to count - 1 has to be dropped here.
        if (t[i] < 0 || t[i] >= count || t[i + 1] < 0 || t[i + 1] >= count || t[i + 2] < 0 || t[i + 2] >= count) {
            ++dropped;
            continue;
        }
        store->indices.insert(store->indices.end(), {t[i], t[i + 1], t[i + 2]});
    }
    if (dropped > 0 || t.size() % 3 != 0) {
        Log("physics: mesh collider: " + std::to_string(dropped) + " triangles with bad indices left out");
    }
    if (store->indices.empty()) {
        Log("physics: a mesh collider without triangles is left out");
        return nullptr;
    }
    // The array points into the store's vectors and copies nothing, so neither vector may grow or
    // be freed while the mesh shape exists.
    store->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(store->indices.size() / 3), store->indices.data(), static_cast<int>(3 * sizeof(int)), count,
        store->vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto mesh = std::make_unique<IndexedMesh>(store->array.get(), true);
    store->edges = std::make_unique<btTriangleInfoMap>();
    // This also makes the mesh shape point at the edge map, which is another reason for the store
    // to outlive the shape.
    btGenerateInternalEdgeInfo(mesh.get(), store->edges.get());
    // The grid reads the triangles through the mesh's own tree, so it can be built no sooner than
    // the mesh.
    mesh->index.Build(*mesh);
    // Moving the pointer leaves the store at its address, so what the mesh refers to stays valid.
    body.meshes.push_back(std::move(store));
    return mesh;
}

// The centre in the body's own space. Without a given one, a dynamic body gets the average of its
// shapes' positions weighted by volume: a sphere of radius 1 at x = 0 and a box with halves of 1
// at x = 3 give 24 / 12.19, about 1.97. Other kinds use the origin, as does a body whose shapes
// have no volume.
btVector3 PhysicsWorld::Impl::CentreOfMass(const BodyDesc& d) {
    if (d.kind != BodyKind::Dynamic) return btVector3(0, 0, 0);
    if (d.centreOfMass) return ToBt(*d.centreOfMass);
    float total = 0.f;
    btVector3 sum(0, 0, 0);
    for (const ShapeDesc& s : d.shapes) {
        if (s.isTrigger || s.kind == ShapeKind::Mesh) continue;
        const float v = ShapeVolume(s);
        sum += ToBt(s.local.position) * v;
        total += v;
    }
    return total > 0.f ? sum / total : btVector3(0, 0, 0);
}

// Turns a description into Bullet objects: solid shapes share one object, each trigger gets its
// own, and all are added to the world at the end. Shapes and triggers are appended, so the body
// must be new or have gone through Teardown. The objects keep pointers to the body and its
// records, which must therefore stay at their addresses.
void PhysicsWorld::Impl::Build(BodyRec& body) {
    const BodyDesc& d = body.Described();
    body.com = CentreOfMass(d);

    std::vector<int> solidShapes;
    body.solid.layerBits = 0;
    body.groundRays.clear();
    for (int i = 0; i < static_cast<int>(d.shapes.size()); ++i) {
        const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
        if (s.isTrigger) continue;
        // A ground-ray sphere gets no Bullet shape and so makes no contacts; its index is just
        // noted.
        if (s.groundRay && s.kind == ShapeKind::Sphere) {
            body.groundRays.push_back(i);
            continue;
        }
        if (s.kind == ShapeKind::Mesh && d.kind == BodyKind::Dynamic) {
            Log("physics: a triangle mesh cannot move with a simulated body; make the body kinematic");
            continue;
        }
        solidShapes.push_back(i);
    }

    btCollisionShape* root = nullptr;
    body.solid.childToShape.clear();
    body.solid.rayMesh = nullptr;
    // A lone static mesh can do without a compound if it has no offset of its own, since the
    // object's transform is then the mesh's too. The mesh goes into rayMesh, which puts the body
    // among the meshes in RefreshRayLists.
    const bool bareMesh = solidShapes.size() == 1 && d.kind == BodyKind::Static &&
                          d.shapes[static_cast<std::size_t>(solidShapes[0])].kind == ShapeKind::Mesh &&
                          d.shapes[static_cast<std::size_t>(solidShapes[0])].local == Pose{};
    if (bareMesh) {
        root = BuildShape(body, d.shapes[static_cast<std::size_t>(solidShapes[0])], solidShapes[0]);
        if (root) {
            body.solid.childToShape.push_back(solidShapes[0]);
            body.solid.rayMesh = static_cast<IndexedMesh*>(root);
        }
    }
    // A bare mesh that was refused ends up here as well. The compound may stay empty, as for a
    // body with triggers alone, but the object still gets a shape.
    if (!root) {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solidShapes.size()));
        for (int i : solidShapes) {
            const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
            btCollisionShape* child = BuildShape(body, s, i);
            if (!child) continue;
            btTransform local = ToBt(s.local);
            // Bullet takes a rigid body's origin as its centre of mass, so the parts are shifted
            // back by it.
            local.setOrigin(local.getOrigin() - body.com);
            compound->addChildShape(local, child);
            // Entry n is the description's index of child n. It is added along with the child, so
            // a shape left out does not shift the later ones; PlaceParts relies on this.
            body.solid.childToShape.push_back(i);
        }
        root = compound.get();
        body.shapes.push_back(std::move(compound));
    }
    // Taken from the shapes that were built, so one that was left out adds no layer.
    for (int i : body.solid.childToShape)
        body.solid.layerBits |= 1u << (d.shapes[static_cast<std::size_t>(i)].layer & 31);

    const btTransform origin = ToBt(d.pose);
    btTransform comPose = origin;
    // The centre of mass in world space: an unrotated body at x = 10 with its centre at y = 0.5 is
    // placed at (10, 0.5, 0).
    comPose.setOrigin(origin * body.com);
    if (d.kind == BodyKind::Static) {
        body.solid.ownedObject = std::make_unique<btCollisionObject>();
        body.solid.object = body.solid.ownedObject.get();
        body.solid.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        body.solid.object->setWorldTransform(origin);
        body.solid.atIdentity = AtIdentity(origin);
        body.solid.object->setActivationState(ISLAND_SLEEPING);
    } else {
        // Mass 0 is a placeholder until ApplyDynamics sets the real one. There is no motion state,
        // so the pose is held in the body's world transform alone.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, root);
        info.m_startWorldTransform = comPose;
        info.m_friction = 0.6f;
        body.rigid = std::make_unique<btRigidBody>(info);
        body.rigid->setSleepingThresholds(0.1f, 0.1f);
        body.solid.object = body.rigid.get();
    }
    body.solid.object->setCollisionShape(root);
    body.solid.object->setCollisionFlags(body.solid.object->getCollisionFlags() |
                                         btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body.solid.object->setUserPointer(&body.solid);
    body.solid.body = &body;
    // An id of 0 means none was given yet. One kept through a Teardown with keepSolidId is used
    // again, so a rebuilt body remains the same object to whoever holds the id.
    if (body.solid.id == 0) body.solid.id = nextObject++;
    // Has to come before AddObjects, because Bullet sorts a body into its lists by its static flag
    // when it is added, and a body made with mass 0 starts out static.
    if (body.rigid) ApplyDynamics(body);

    for (int i = 0; i < static_cast<int>(d.shapes.size()); ++i) {
        const ShapeDesc& s = d.shapes[static_cast<std::size_t>(i)];
        if (!s.isTrigger) continue;
        btCollisionShape* shape = BuildShape(body, s, i);
        if (!shape) continue;
        auto rec = std::make_unique<ObjectRec>();
        rec->body = &body;
        rec->id = nextObject++;
        rec->triggerShape = i;
        rec->layerBits = 1u << (s.layer & 31);
        rec->ownedObject = std::make_unique<btCollisionObject>();
        rec->object = rec->ownedObject.get();
        rec->object->setCollisionShape(shape);
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        flags |= body.Moves() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        rec->object->setCollisionFlags(flags);
        // Bullet refreshes the bounds of active objects each step, as forced updates are off, so a
        // trigger on a moving body must not fall asleep.
        rec->object->setActivationState(body.Moves() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        rec->object->setUserPointer(rec.get());
        // Triggers are placed from the body's origin, not from its centre of mass as the solid
        // parts are.
        rec->object->setWorldTransform(origin * ToBt(s.local));
        body.triggers.push_back(std::move(rec));
    }
    AddObjects(body);
}

// Brings the rigid body in line with the description's kind, mass, factors, damping and gravity.
// It runs while the body is outside the world, from Build or Reinsert, and needs the collision
// shape in place for the inertia.
void PhysicsWorld::Impl::ApplyDynamics(BodyRec& body) {
    btRigidBody& rb = *body.rigid;
    const BodyDesc& d = body.desc;
    // A body that turns from kinematic to dynamic has to lose the old bits, or Bullet would go on
    // treating it as immovable.
    int flags =
        rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (d.kind == BodyKind::Kinematic) {
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0.f, btVector3(0, 0, 0));
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(flags);
        // Bullet reads a mass of 0 as immovable, so a dynamic body is held to a minimum.
        const float mass = std::max(d.mass, MIN_MASS);
        btVector3 inertia(0, 0, 0);
        rb.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rb.setMassProps(mass, inertia);
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so a body that was kinematic
        // needs the forced one before it can sleep again.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setLinearFactor(ToBt(d.linearFactor));
    // A top spin of exactly 0 locks rotation altogether. The factor must be set before
    // KeepGyroscopic, which reads it.
    rb.setAngularFactor(d.maxAngularVelocity == 0.f ? btVector3(0, 0, 0) : ToBt(d.angularFactor));
    KeepGyroscopic(rb);
    rb.setDamping(std::clamp(d.linearDamping, 0.f, 1.f), std::clamp(d.angularDamping, 0.f, 1.f));
    int bodyFlags = rb.getFlags();
    // With the flag set, Bullet's world passes this body over when it hands a new gravity to its
    // bodies.
    if (d.useGravity) {
        rb.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rb.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    }
    // setMassProps changes the inertia in the body's own axes; the solver uses the one in world
    // axes, which is worked out here.
    rb.updateInertiaTensor();
}

// A body that cannot turn on any axis has no gyroscopic force, so the work is spared; the flag
// returns as soon as one axis is free.
void PhysicsWorld::Impl::KeepGyroscopic(btRigidBody& rb) {
    if (rb.getAngularFactor().isZero()) {
        rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    } else {
        rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
}

void PhysicsWorld::Impl::AddObjects(BodyRec& body) {
    rayListsDirty = true;
    world.moversStale = true;
    if (body.rigid) {
        world.addRigidBody(body.rigid.get(), -1, -1);
        // addRigidBody hands out the world's gravity; a body without gravity must not keep it.
        body.rigid->setGravity(body.desc.useGravity && body.desc.kind == BodyKind::Dynamic ? gravity
                                                                                           : btVector3(0, 0, 0));
    } else {
        world.addCollisionObject(body.solid.object, -1, -1);
    }
    body.solid.inWorld = true;
    for (auto& t : body.triggers) {
        world.addCollisionObject(t->object, -1, -1);
        t->inWorld = true;
    }
}

// Objects that are not in the world are skipped, so calling this twice, as the destructor may
// after a Teardown, does no harm.
void PhysicsWorld::Impl::RemoveObjects(BodyRec& body) {
    rayListsDirty = true;
    world.moversStale = true;
    for (auto& t : body.triggers) {
        if (t->inWorld) world.removeCollisionObject(t->object);
        t->inWorld = false;
    }
    if (body.solid.inWorld) {
        if (body.rigid) {
            world.removeRigidBody(body.rigid.get());
        } else {
            world.removeCollisionObject(body.solid.object);
        }
    }
    body.solid.inWorld = false;
}

// Releases things in the order of their pointers: out of the world first, then the objects, then
// the shapes they use, then the mesh data those shapes read. Clearing the meshes earlier would
// leave shapes pointing at freed vertices.
void PhysicsWorld::Impl::Teardown(BodyRec& body, bool keepSolidId) {
    RemoveObjects(body);
    for (auto& t : body.triggers) Forget(t->id);
    body.triggers.clear();
    if (!keepSolidId) Forget(body.solid.id);
    body.rigid.reset();
    body.solid.ownedObject.reset();
    body.solid.object = nullptr;
    body.shapes.clear();
    body.meshes.clear();
}

// Bullet files a body by its flags and finds its pairs when it is added, so a change of kind takes
// full effect through removal and a fresh add.
void PhysicsWorld::Impl::Reinsert(BodyRec& body) {
    RemoveObjects(body);
    if (body.rigid) ApplyDynamics(body);
    AddObjects(body);
}

void PhysicsWorld::Impl::PlaceTriggers(BodyRec& body) {
    if (body.triggers.empty()) return;
    const btTransform origin = body.OriginTransform();
    for (auto& t : body.triggers) {
        const ShapeDesc& s = body.desc.shapes[static_cast<std::size_t>(t->triggerShape)];
        t->object->setWorldTransform(origin * ToBt(s.local));
        // A static trigger is asleep and gets no new bounds from the step, so they are updated
        // here; those of moving bodies are refreshed by the step.
        if (!body.Moves() && t->inWorld) world.updateSingleAabb(t->object);
    }
}

// Moves the parts in place if nothing but their local poses differs. False means nothing was
// touched and the caller has to rebuild, as for static bodies, which have no rigid body.
bool PhysicsWorld::Impl::MoveParts(BodyRec& body, const std::vector<ShapeDesc>& shapes) {
    if (!body.rigid || shapes.size() != body.desc.shapes.size()) return false;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // The old shape is given the new pose and then compared, so a difference in any other
        // compared field, such as the radius, rules the shortcut out.
        ShapeDesc same = body.desc.shapes[i];
        same.local = shapes[i].local;
        if (!(same == shapes[i])) return false;
    }
    btCollisionShape* root = body.rigid->getCollisionShape();
    if (!root->isCompound()) return false;
    auto* compound = static_cast<btCompoundShape*>(root);
    if (compound->getNumChildShapes() != static_cast<int>(body.solid.childToShape.size())) return false;

    PlaceParts(body, *compound, shapes);
    return true;
}

void PhysicsWorld::Impl::PlaceParts(BodyRec& body, btCompoundShape& parts, const std::vector<ShapeDesc>& shapes) {
    // The origin stays where it is; the centre of mass follows the parts, as a rebuild would place it.
    const btTransform origin = body.OriginTransform();
    body.desc.shapes = shapes;
    body.SetDescribedPose(FromBt(origin));
    // Changes what the body's transform refers to, so the origin had to be read before this. The
    // children and the pose below must both use the new centre, or the parts would jump.
    body.com = CentreOfMass(body.desc);
    const int count = parts.getNumChildShapes();
    for (int i = 0; i < count; ++i) {
        const ShapeDesc& s = shapes[static_cast<std::size_t>(body.solid.childToShape[static_cast<std::size_t>(i)])];
        btTransform local = ToBt(s.local);
        local.setOrigin(local.getOrigin() - body.com);
        // The last argument has the compound work out its overall bounds anew, which is needed
        // once: with three parts, at i = 2.
        parts.updateChildTransform(i, local, i + 1 == count);
    }
    btTransform comPose = origin;
    comPose.setOrigin(origin * body.com);
    body.rigid->setWorldTransform(comPose);
    // Bullet derives a kinematic body's velocity from the step between this transform and the
    // world one, so leaving it behind would turn the shift of the centre into motion.
    body.rigid->setInterpolationWorldTransform(comPose);
    // The mass is unchanged, but the parts' new places alter the inertia. A kinematic body has
    // mass 0 and needs none.
    if (body.desc.kind == BodyKind::Dynamic) {
        const float mass = std::max(body.desc.mass, MIN_MASS);
        btVector3 inertia(0, 0, 0);
        parts.calculateLocalInertia(mass, inertia);
        body.rigid->setMassProps(mass, inertia);
        body.rigid->updateInertiaTensor();
    }
    if (body.solid.inWorld) world.updateSingleAabb(body.rigid.get());
    // Goes last, since it reads the shapes' poses from the description and the origin from the
    // body, both updated above.
    PlaceTriggers(body);
}

// The caller vouches that nothing but the poses differs: the shapes are stored without a
// comparison, so another change would be recorded but not built. A static body, a changed number
// of shapes or a root that is no compound goes to SetShapes instead, and an unknown id is ignored.
void PhysicsWorld::MoveShapes(BodyId id, const std::vector<ShapeDesc>& shapes) {
    // As MoveParts, once the shapes are known to differ in their places only.
    BodyRec* found = impl->Find(id);
    if (!found) return;
    BodyRec& body = *found;
    btCollisionShape* root = body.rigid ? body.rigid->getCollisionShape() : nullptr;
    if (!root || !root->isCompound() || shapes.size() != body.desc.shapes.size() ||
        static_cast<btCompoundShape*>(root)->getNumChildShapes() != static_cast<int>(body.solid.childToShape.size())) {
        SetShapes(id, shapes);
        return;
    }
    impl->PlaceParts(body, *static_cast<btCompoundShape*>(root), shapes);
}

// Holds dynamic bodies to their top spin. Scaling the whole vector keeps the axis: with a limit of
// 7, a spin of (6, 8, 0) has length 10 and becomes (4.2, 5.6, 0). A limit of 0 or less stops the
// spin, and also keeps the division below from meeting a zero length.
void PhysicsWorld::Impl::ClampSpin() {
    for (BodyRec* body : moving) {
        if (!body->rigid || body->desc.kind != BodyKind::Dynamic) continue;
        const float max = body->desc.maxAngularVelocity;
        if (max <= 0.f) {
            body->rigid->setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        const btVector3 w = body->rigid->getAngularVelocity();
        const float len = w.length();
        if (len > max) body->rigid->setAngularVelocity(w * (max / len));
    }
}

}  // namespace engine::physics
