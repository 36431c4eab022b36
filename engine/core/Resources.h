// Templates: object trees made in code and registered by resource path ("Prefab/View/ViewLevel"), instantiated as
// many times as needed. A template's builder builds the tree under a root object it is given; it sets names, tags,
// layers, poses and component fields and adds children, like a file describing the tree would.
//
// Instantiate makes the root (named after the last part of the path unless the builder renames it), runs the
// builder, appends "(Clone)" to the root's name, places it, and only then runs Awake and OnEnable of every
// component in the new tree, parents first. So Awake sees the finished tree and its fields. Builders run inside
// other builders (a template that instantiates another) defer those Awakes until the outermost builder returns.
// An instance made inside a builder (a scene's or a template's) is part of what that builder describes, so it keeps
// the plain root name without "(Clone)", the way a template placed in a scene by hand would.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Template {
public:
    using Builder = std::function<void(GameObject& root)>;
    const std::string& path() const { return resourcePath; }
    // The root's name before "(Clone)" is added: the last part of the path.
    const std::string& name() const { return rootName; }

private:
    friend class Resources;
    friend class World;
    std::string resourcePath;
    std::string rootName;
    Builder builder;
};

class Resources {
public:
    // Registers (or replaces, keeping earlier pointers valid) the template at the path.
    static const Template* Register(std::string path, Template::Builder builder);
    // The template, or null (and a log line) for an unknown path.
    static const Template* Load(std::string_view path);
    // Nothing is cached beyond the registrations, so there is nothing to unload; kept for the game's calls.
    static void UnloadUnusedAssets() {}
    static void ResetForTests();
};

// Makes an instance of the template, named "<name>(Clone)" (plain "<name>" inside a builder). With a parent, the
// template's root pose is kept as the local pose under it. Null (and a log line) for a null template.
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
// The same, placed at a world position and rotation.
GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
