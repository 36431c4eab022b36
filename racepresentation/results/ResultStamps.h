// The result screen's stamps: the first-pass and new-record stamp, the star hint of the reward panel, the exam's
// PASS and FAIL and the prize race's match-end stamp. Each is a plate from a small atlas painted in code, under
// the sprite names the text table gives (rows 636 to 644: "TextFirstPassEn", "Star2", ...; the English row ends
// in "En"), with its words written over it in the current language.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {
class GameObject;
class UILabel;
class UISprite;
}  // namespace engine

namespace ringroad::results {

inline constexpr const char* SPRITE_TEXT_PASS = "TextPASS";
inline constexpr const char* SPRITE_TEXT_FAIL = "TextFAIL";
inline constexpr const char* SPRITE_MATCH_END = "TextMatchEnd";

// The plates, painted once per run (unpainted in a game nobody sees).
const std::shared_ptr<engine::SpriteAtlas>& ResultStampAtlas();

// What a stamp shows: its words in the current language and the ink of its plate.
struct StampLook {
    std::string caption;
    engine::Color ink;
};
// Null sprite name or one the atlas does not hold gives an empty caption.
StampLook LookOf(const std::string& spriteName);

// A stamp under `parent`: a sliced plate of `size` with a centred caption, tilted like a rubber stamp. Hidden
// until SetStamp.
engine::UISprite* MakeStamp(engine::GameObject* parent, const std::string& name, engine::Vector3 at,
                            engine::Vector2 size, int depth);
// Shows the stamp with that sprite (its plate and words).
void SetStamp(engine::UISprite* stamp, const std::string& spriteName);

}  // namespace ringroad::results
