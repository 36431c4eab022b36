// PhysicsSystem: the engine's physics backend. It keeps the physics world in step with the scene: before each step
// it gathers the live colliders into bodies (a Rigidbody and every collider down to the next Rigidbody; each other
// collider alone as static scenery), builds or rebuilds what changed and moves bodies whose Transform was set by
// hand; after the step it writes simulated poses back and turns the world's pair events into component callbacks.
// Used by the physics components and Physics; game code never sees it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Layer;
class Transform;
struct PhysicMaterial;

namespace detail {
// Set while colliders or bodies were registered, enabled or edited since the last sync; read by every ray cast.
inline bool physicsChanged = true;
}  // namespace detail

class PhysicsSystem final : public PhysicsBackend {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    // The system of the live engine, or null when none was installed.
    static PhysicsSystem* Current() { return current; }

    void Step(float fixedDeltaTime) override;
    void DispatchCallbacks() override;

    physics::PhysicsWorld& world() { return physicsWorld; }
    // Builds what changed since the last sync (colliders and bodies added, removed, enabled, edited).
    void SyncIfChanged() {
        if (detail::physicsChanged) Sync();
    }
    // Full sync: also reparenting, layers, scale and poses set by hand.
    void Sync();
    bool queriesHitTriggers = true;
    // While set, a step whose world meets nothing (PhysicsWorld::MeetsNothing: only kinematic bodies moved by hand,
    // no contacts asked for, no trigger they could enter) is not stepped: the poses set by hand still reach the world
    // (rays see them), but kinematic bodies keep the velocity of their last stepped move. For a replay's ghosts.
    bool skipStepsMeetingNothing = false;

    // Components report in and out; the lists outlive any one system, so components made before Install count.
    static void Register(Collider* collider);
    static void Unregister(Collider* collider);
    static void Register(Rigidbody* body);
    static void Unregister(Rigidbody* body);
    static void MarkChanged();

    Collider* ColliderByTag(std::uint64_t tag) const { return tag < byTag->size() ? (*byTag)[tag] : nullptr; }
    Rigidbody* BodyOf(physics::BodyId id) const;

private:
    // What SyncAttached changed of a body's shapes for the step: nothing, only their places, or anything.
    enum class Reshape : std::uint8_t { None, Places, Shapes };
    struct Entry {
        physics::BodyId id = 0;
        const void* key = nullptr;
        Rigidbody* rigidbody = nullptr;  // null for a static collider
        Transform* owner = nullptr;      // the transform the body follows
        std::vector<physics::ShapeDesc> shapes;
        physics::Pose pose;  // as last read from or written to the Transform
        bool seen = false;
        bool unmoved = false;  // a static collider whose whole chain of Transforms is as it was
        std::vector<physics::ShapeDesc> nextShapes;
        Reshape reshape = Reshape::None;
    };
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> rigidbody;
    };
    struct PendingPoint {
        Vector3 point, normal;
        float separation;
        Ref<Collider> colliderA, colliderB;
    };
    struct Pending {
        physics::PairPhase phase;
        bool trigger;
        Side a, b;
        Vector3 relativeVelocity;
        std::vector<PendingPoint> points;
    };

    // What a collider's shape was last built from. While none of it changes the shape is reused as it was, so a
    // step costs a walk up the tree per collider instead of a rebuild of its description.
    struct ColliderCache {
        struct Node {
            const Transform* transform;
            Vector3 scale;
            Vector3 position;  // only compared below the owner, where the shape's offset comes from
            Quaternion rotation;
            bool belowOwner;
            // Below the owner: the shape's centre and turn carried up to here, in this transform's parent's space.
            Vector3 placed;
            Quaternion turned;
        };
        bool valid = false;
        std::uint64_t edits = 0;  // the collider's own edits when last described
        std::vector<Node> chain;  // from the collider's transform up to the root
        int layer = 0;
        bool hasMaterial = false;
        float friction = 0.f, bounciness = 0.f;
        int frictionCombine = 0, bounceCombine = 0;
        const void* key = nullptr;
        Rigidbody* rigidbody = nullptr;
        Transform* owner = nullptr;
        bool described = false;
        physics::ShapeDesc shape;
        // What the shape's place was worked out from, besides the local poses in `chain`: the centre in the
        // collider's own space and the owner's world scale.
        Vector3 centre;
        Vector3 ownerScale;
    };
    // A static collider as the last full sync left it. While its object stays live, keeps its layer and material
    // and its transform's world stamp stands still, its cache is still valid without a walk up the tree.
    struct Watch {
        Collider* collider;
        const Transform* transform;
        std::uint64_t stamp;
        const ColliderCache* cache;
        const PhysicMaterial* material;
    };
    static bool StillValid(const Collider& c, const ColliderCache& k);
    // StillValid, bit for bit, and nothing of the collider's own edited since: a description made now would be
    // the same bits.
    static bool SameBits(const Collider& c, const ColliderCache& k);
    // The usual step: nothing registered and no static collider or body changed since the last full sync. Colliders
    // under a Rigidbody that changed but stay with it are rebuilt here; false leaves the rest to the full sync.
    bool SyncAttached();
    void RememberWatched();
    static void Remember(const Collider& c, ColliderCache& k);

    Rigidbody* FindBody(const Collider& c) const;
    // Describes the collider's shape afresh into k.shape, placed relative to the owner.
    static bool Describe(const Collider& c, const Transform& owner, ColliderCache& k);
    // For a collider whose chain has the same transforms and scales and whose layer and material are as they
    // were: when a local pose below the owner changed, places k.shape again, from the lowest transform that
    // changed up (the same arithmetic as Describe), takes the new poses into k.chain and answers true.
    static bool Replace(const Collider& c, ColliderCache& k);
    static bool SameMaterial(const PhysicMaterial* m, const ColliderCache& k);
    physics::BodyDesc BodyDescFor(const Entry& e) const;
    void PushPose(Entry& e);
    // Takes the body kept for a collider or rigid body out of the world, if there is one.
    void DropEntry(const void* key);
    void CollectPending();
    void Dispatch(const Pending& p, bool sideA);

    Entry* EntryOf(physics::BodyId id);

    inline static PhysicsSystem* current = nullptr;
    const std::vector<Collider*>* byTag;  // the registry's colliders by tag
    physics::PhysicsWorld physicsWorld;
    // In the order the bodies first appeared, so the world is built the same way on every run.
    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<const void*, Entry*> entryByKey;  // the Rigidbody, or the static Collider
    std::vector<Entry*> entryById;  // by the world's id, which goes up with every body and is never reused
    std::unordered_map<const Collider*, ColliderCache> caches;
    // Events of the last step, and the ones being sent; the entries past the counts keep their buffers for reuse.
    std::vector<Pending> pending, dispatching;
    std::size_t pendingCount = 0;
    std::vector<std::vector<ContactPoint>> spareContacts;  // buffers for the contact lists handed to callbacks
    // What the last full sync saw, so an unchanged step costs a look at each static collider's stamps instead of
    // a walk up its tree. Valid while the registry's generation is the one it was built at.
    std::vector<Watch> watched;  // live static colliders
    struct LayerWatch {
        const Layer* field;
        int value;
    };
    std::vector<LayerWatch> watchedLayers;   // their objects' layers
    std::vector<const Watch*> withMaterial;  // those of them with a material
    struct Attached {
        Collider* collider;
        ColliderCache* cache;
        std::size_t body;  // in bodyWatches
        const PhysicMaterial* material;
    };
    // A body with live colliders, its colliders' span of `attached` and its transform's local stamp when they were
    // last seen valid.
    struct BodyWatch {
        Entry* entry;
        const Transform* owner;
        std::uint64_t stamp;
        std::size_t first, last;
        bool check;
    };
    std::vector<Attached> attached;  // live colliders under a Rigidbody, grouped by body
    // The attached colliders' materials, each once, with their values as the last sync left them. Every sync ends
    // with each collider's cache holding its material's values, so while every material keeps these, no attached
    // collider's material needs a look.
    struct MaterialWatch {
        const PhysicMaterial* material;
        float friction, bounciness;
        int frictionCombine, bounceCombine;
    };
    std::vector<MaterialWatch> attachedMaterials;
    void NoteAttachedMaterials();
    std::vector<Attached> attachedByBody;
    std::vector<BodyWatch> bodyWatches;
    std::vector<std::size_t> stale;                       // attached colliders SyncAttached found changed
    std::vector<Collider*> idle;                          // registered colliders not live
    std::vector<std::pair<Rigidbody*, bool>> bodyStates;  // each body and whether it was live
    std::vector<Entry*> moving;                           // entries of Rigidbodies, in entry order
    std::uint64_t watchedGeneration = 0;
    // The objects' and the transforms' watched stamps when the lists above were last seen true.
    std::uint64_t watchedLives = 0, watchedMoves = 0, watchedLayerStamp = 0;
    // The transforms' local-watched and chain stamps when the attached colliders were last seen valid.
    std::uint64_t watchedLocals = 0, watchedChains = 0;
};

}  // namespace engine
