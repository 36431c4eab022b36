// Development views of the result and pause screens over a plain backdrop, filled with a fixed race (no profile
// is touched): a first win with three stars, its reward panel, a loss with its suggestion, and the pause screen.
#pragma once

#include <string>

namespace ringroad::results {

inline constexpr const char* PREVIEW_WIN = "result-win";
inline constexpr const char* PREVIEW_LOSS = "result-loss";
// The same win with its reward panel opened and fully revealed; the grade rises by one.
inline constexpr const char* PREVIEW_REWARDS = "result-rewards";
inline constexpr const char* PREVIEW_PAUSE = "pause-screen";

// Loads the preview scene of that name; false for another name.
bool StartPreview(const std::string& name);

}  // namespace ringroad::results
