// The pictures of the tracks ("track_1" to "track_7", TrackInfo::TrackPic), painted in code from each track's own
// layout and look the first time a screen asks for one, and kept for the rest of the run. Nothing is painted in a
// headless (unseen) run.
#pragma once

#include <memory>
#include <string>

namespace engine {
class SpriteAtlas;
class UISprite;
}  // namespace engine

namespace frontend {

// The atlas holding the track's picture as its one sprite, named `trackPic`; null unseen or for a name that no
// track carries.
std::shared_ptr<engine::SpriteAtlas> TrackPictureAtlas(const std::string& trackPic);

// Puts the track's picture on the sprite (its atlas and sprite name). A name that no track carries, or an unseen
// run, leaves the sprite blank.
void ShowTrackPicture(engine::UISprite* sprite, const std::string& trackPic);

}  // namespace frontend
