/*
 * Keeps templates in one map keyed by path and hands both forms of Instantiate on to the world,
 * which builds the tree. Each Template has its own heap allocation, so pointers from Register and
 * Load survive later registrations and ResetForTests.
 */
#include "engine/core/Resources.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Built on first use, so registering from another file's static initialiser works. The transparent
// std::less<> lets Load search by string_view without making a string.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Templates() {
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    return templates;
}
}  // namespace

const Template* Resources::Register(std::string path, Template::Builder builder) {
    auto& slot = Templates()[path];
    // A repeated path refills the existing Template, so pointers already handed out see the new
    // builder.
    if (!slot) slot = std::make_unique<Template>();
    auto slash = path.rfind('/');
    // "Prefab/View/ViewLevel" gives "ViewLevel". This has to read the path before the next line
    // moves it away.
    slot->rootName = slash == std::string::npos ? path : path.substr(slash + 1);
    slot->resourcePath = std::move(path);
    slot->builder = std::move(builder);
    return slot.get();
}

const Template* Resources::Load(std::string_view path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) {
        Log("Resources: nothing at \"" + std::string(path) + "\"");
        return nullptr;
    }
    return it->second.get();
}

void Resources::ResetForTests() {
    // Pointers handed out earlier stay valid (they build nothing now); only the registrations go.
    static std::vector<std::unique_ptr<Template>> retired;
    for (auto& [path, t] : Templates()) {
        t->builder = [](GameObject&) {};
        retired.push_back(std::move(t));
    }
    Templates().clear();
}

GameObject* Instantiate(const Template* original, Transform* parent) {
    return World::Get().Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return World::Get().Instantiate(original, parent, &position, &rotation);
}

}  // namespace engine
