// Sphere against triangle mesh, the contact the race makes most: every wheel on the road, every step. Bullet's own
// path builds a collision algorithm per nearby triangle and keeps up to four points per wheel, most of them on inner
// edges that need smoothing afterwards; this one tests the nearby triangles directly and keeps one point per
// surface the sphere rests on. Used by PhysicsWorld only.
#pragma once

class btCollisionDispatcher;

namespace engine::physics {

// Makes the dispatcher use the sphere-mesh test for sphere shapes against triangle meshes (both orders).
void RegisterSphereMeshCollision(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics
