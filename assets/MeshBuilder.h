// Procedural meshes for the game's 3D art: boxes, cylinders, wheels, road strips along a path and simple car
// bodies. Units are metres; y is up, +z forward, +x right; every mesh is centred as its comment says.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace assets {

struct Point3 {
    float x = 0, y = 0, z = 0;
};

// A box of the given size centred on the origin, one flat-shaded face a side, texture 0..1 on each face.
std::shared_ptr<engine::Mesh> BuildBox(float sizeX, float sizeY, float sizeZ);
// A flat rectangle on the ground (y = 0) facing up, centred on the origin, texture repeated `tiles` times. With
// `maxCell` metres it is cut into equal cells no larger than that: the renderer works the haze out at a
// triangle's corners, so a large sheet in haze needs cells small beside the haze's distances.
std::shared_ptr<engine::Mesh> BuildPlane(float sizeX, float sizeZ, float tiles = 1.f, float maxCell = 0.f);
// A cylinder standing on y, centred on the origin, with caps; at least 3 segments.
std::shared_ptr<engine::Mesh> BuildCylinder(float radius, float height, int segments = 16);
// A wheel turning about x: dark tyre tread and sidewalls, a light rim disc on both sides.
std::shared_ptr<engine::Mesh> BuildWheel(float radius, float width, int segments = 16);

// A road ribbon following a path on the ground: `width` across, vertices at each path point, u across (0 on
// the left edge, 1 on the right), v along the road in metres divided by uvMetres. A closed path joins its last
// point to its first. Paths of fewer than two points give an empty mesh.
std::shared_ptr<engine::Mesh> BuildRoadStrip(const std::vector<Point3>& path, float width, float uvMetres = 10.f,
                                             bool closed = true);

// The few numbers that shape a car. The body sits with its lowest point at y = wheelRadius * 0.5, the car's
// centre at the origin, nose along +z.
struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float height = 0.7f;  // body (below the windows)
    float cabinLength = 2.0f;
    float cabinHeight = 0.55f;
    float cabinOffset = -0.2f;  // cabin centre, metres forward of the car's centre
    float wheelRadius = 0.34f;
};

// Body paint in sub-mesh 0 (the "_Color" material), cabin and glass in sub-mesh 1 (the "_Color2" material).
std::shared_ptr<engine::Mesh> BuildCarBody(const CarShape& shape);
// Where each wheel's centre sits for a car shape: front left, front right, rear left, rear right.
std::vector<Point3> WheelPositions(const CarShape& shape);

// Points on a circle of the given radius on the ground, counter-clockwise seen from above starting on +x,
// for ring roads.
std::vector<Point3> CirclePath(float radius, int segments);

}  // namespace assets
