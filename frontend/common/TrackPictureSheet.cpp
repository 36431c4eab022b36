// Paints the seven track pictures ("track_1" .. "track_7") as the screens get them and writes them side by side,
// four to a row, into one PNG, for people to look at them without opening the game:
//   ringroad_track_picture_sheet OUT.png
// No display is needed: the pictures are painted in memory.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/TrackInfo.h"
#include "catalogue/TrackInfoData.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "frontend/common/TrackPicture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ringroad_track_picture_sheet OUT.png\n");
        return 2;
    }
    std::vector<const engine::Image*> pictures;
    std::vector<std::shared_ptr<engine::SpriteAtlas>> keep;
    for (const TrackInfo& track : TrackInfoData::datas()) {
        auto atlas = frontend::TrackPictureAtlas(track.TrackPic());
        if (!atlas || !atlas->texture()) {
            std::fprintf(stderr, "ringroad_track_picture_sheet: no picture for %s\n", track.TrackPic().c_str());
            return 1;
        }
        keep.push_back(atlas);
        pictures.push_back(&atlas->texture()->image());
    }
    const int gap = 8, columns = 4;
    const int w = pictures.front()->width(), h = pictures.front()->height();
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    engine::Image sheet(gap + columns * (w + gap), gap + rows * (h + gap), {20, 22, 28, 255});
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int left = gap + static_cast<int>(i % columns) * (w + gap);
        // Image rows count from the bottom: the first row of pictures goes at the top.
        const int bottom = gap + (rows - 1 - static_cast<int>(i / columns)) * (h + gap);
        for (int y = 0; y < pictures[i]->height() && y < h; ++y)
            for (int x = 0; x < pictures[i]->width() && x < w; ++x)
                sheet.Set(left + x, bottom + y, pictures[i]->Get(x, y));
    }
    return sheet.WritePng(argv[1]) ? 0 : 1;
}
