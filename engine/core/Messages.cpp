/*
 * Hands text messages to objects found by name, either at once or through a mutex-guarded queue
 * drained in posting order. Names are resolved at delivery, not at posting, so a queued message
 * can reach an object created later, or be logged and dropped if its target has gone.
 */
#include "engine/core/Messages.h"

#include <deque>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Posted {
    std::string object, method, text;
};
struct Queue {
    std::mutex mutex;
    std::deque<Posted> items;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

bool SendMessageTo(std::string_view objectName, std::string_view method, const std::string& text) {
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        Log("Message " + std::string(method) + " for " + std::string(objectName) + ": no such active object; dropped");
        return false;
    }
    return target->ReceiveMessage(method, text);
}

void PostMessage(std::string objectName, std::string method, std::string text) {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void DeliverPostedMessages() {
    auto& q = Q();
    std::unique_lock lock(q.mutex);
    // Most frames post nothing: no queue is made for them (an empty one still allocates).
    if (q.items.empty()) return;
    std::deque<Posted> items;
    // Taking the whole batch and unlocking before delivery lets a handler post again: the mutex is
    // not recursive, so holding it here would deadlock. Clearing the queue no longer affects this
    // batch.
    items.swap(q.items);
    lock.unlock();
    for (const auto& m : items) SendMessageTo(m.object, m.method, m.text);
}

void ClearPostedMessages() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.items.clear();
}

}  // namespace engine
