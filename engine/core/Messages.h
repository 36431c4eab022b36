// Messages by name: how the platform side (the Android bridge, ad callbacks) reaches a named object with one text
// argument. Only handlers an object registered with GameObject::RegisterMessage are called; anything else is logged
// and dropped.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Delivers now, on the calling (main) thread, to the first active object with the name. False when nothing took it.
bool SendMessageTo(std::string_view objectName, std::string_view method, const std::string& text);
// Thread-safe: queues the message; the engine delivers queued messages on the main thread at the start of each
// frame, in the order posted.
void PostMessage(std::string objectName, std::string method, std::string text);
// For the engine: delivers everything queued so far (messages posted meanwhile wait for the next call).
void DeliverPostedMessages();
void ClearPostedMessages();

}  // namespace engine
