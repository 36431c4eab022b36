/*
 * Maps scene names to builders and passes load requests to the world, which carries them out
 * later. Names are checked before a request is made, so a caller with an unknown one gets its log
 * line at once and the current scene stays.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::map<std::string, SceneManager::Builder, std::less<>>& Scenes() {
    static std::map<std::string, SceneManager::Builder, std::less<>> scenes;
    return scenes;
}
}  // namespace

void SceneManager::Register(std::string name, Builder builder) {
    Scenes()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
    return Scenes().count(name) > 0;
}

// The pointer leads into the map's own node: registering other names leaves it valid, registering
// the same name changes the builder behind it, and ResetForTests invalidates it.
const SceneManager::Builder* SceneManager::FindBuilder(std::string_view name) {
    auto it = Scenes().find(name);
    return it == Scenes().end() ? nullptr : &it->second;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!IsRegistered(name)) {
        Log("SceneManager: no scene named \"" + std::string(name) + "\"; nothing loaded");
        return;
    }
    World::Get().RequestLoad(std::string(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsRegistered(name)) {
        Log("SceneManager: no scene named \"" + std::string(name) + "\"; nothing loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The name is filled in before the world receives the operation, since the operation is all
    // that is passed on.
    op->scene = std::string(name);
    World::Get().RequestLoadAsync(op);
    return op;
}

void SceneManager::KeepWhileBuilding(GameObject& root) {
    World::Get().KeepWhileBuilding(root);
}

void SceneManager::ReportBuildProgress(float done) {
    // Uses Current rather than Get, so a builder run with no world can still report progress.
    if (World* w = World::Current()) w->ReportBuildProgress(done);
}

std::string SceneManager::GetActiveSceneName() {
    World* w = World::Current();
    return w ? w->activeScene() : std::string();
}

void SceneManager::ResetForTests() {
    Scenes().clear();
}

}  // namespace engine
