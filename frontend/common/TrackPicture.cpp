#include "frontend/common/TrackPicture.h"

#include "engine/gui/UISprite.h"
#include "engine/render/SpriteAtlas.h"

namespace frontend {

std::shared_ptr<engine::SpriteAtlas> TrackPictureAtlas(const std::string& /*trackPic*/) { return nullptr; }

void ShowTrackPicture(engine::UISprite* sprite, const std::string& trackPic) {
    if (sprite == nullptr) return;
    sprite->atlas = TrackPictureAtlas(trackPic);
    sprite->spriteName = sprite->atlas ? trackPic : std::string();
}

}  // namespace frontend
