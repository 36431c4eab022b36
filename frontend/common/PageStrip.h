// The pieces the level map and the exam list share for their endless strip of pages: which pages are shown
// around the current one, the wrap that keeps a neighbour on either side, the near-centre test, and the arrows
// and bottom bar both screens carry.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

class ImageButtonWidget;
class ItemIndexWidget;
class LabelButtonWidget;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace frontend {

class PageStrip {
public:
    // The width of one page on the strip: ratioWidth x 1920 units of the scroll panel.
    static float PageStep();
    // Shown around `page` of `count`: the page and its two neighbours, and on the first page the last one (and
    // on the last page the first one), the neighbours across the wrap.
    static bool IsShown(int index, int page, int count);
    // b within `range` of a, ends included.
    static bool NearCentre(float a, float b, float range) { return a - range <= b && b <= a + range; }
    // The near-centre refresh of a page at x `a` while the strip's centre is at `b`: the page's info is refreshed as
    // it comes within 500 units of the centre and again (up to five times in all) while it sits within 5; leaving the
    // centre cancels a pending refresh and starts the count again. `Page` has `count`, `UpdatePageInfo` and
    // `CancelInvoke`.
    template <class Page>
    static void RefreshNearCentre(Page& page, float a, float b) {
        if (NearCentre(a, b, 500.f)) {
            if (page.count == 0) page.UpdatePageInfo();
            if (NearCentre(a, b, 5.f) && page.count <= 5) page.UpdatePageInfo();
        } else {
            page.CancelInvoke("UpdatePageInfo");
            page.count = 0;
        }
    }
    // The endless strip: with x0 the current page's x, every page whose distance from it, in whole pages
    // (truncated), reaches n / 2 moves n pages to the right, and one at -n / 2 or below moves n pages to the
    // left (integer division towards zero). Answers the new places; `moved` gets the indices that moved.
    static std::vector<float> Wrap(std::vector<float> xs, int page, int n, float step,
                                   std::vector<int>* moved = nullptr);
    // Wrap applied to the pages' local x (null entries are skipped); answers the indices moved.
    static std::vector<int> UpdateTransform(const std::vector<engine::Transform*>& items, int page, int n);
    // Both arrows shown and the nudge of their arrow marks started again from the beginning.
    static void RestartArrows(ImageButtonWidget* prev, ImageButtonWidget* next);

    struct Arrows {
        ImageButtonWidget* prev = nullptr;
        ImageButtonWidget* next = nullptr;
    };
    // The two arrow buttons at (-x, y) and (x, y); their marks nudge outwards and fade a little, over and over.
    static Arrows BuildArrows(engine::GameObject* parent, float y, float x, engine::Vector2 size);
    struct Bottom {
        engine::GameObject* bar = nullptr;
        ItemIndexWidget* dots = nullptr;
        LabelButtonWidget* freeCoins = nullptr;
    };
    // The bar along the bottom edge with the page dots and the free-coins button (hidden until a video is
    // ready); the bar is fitted to the screen's ratio and slides up into place when the screen opens.
    static Bottom BuildBottomBar(engine::GameObject* parent);
};

}  // namespace frontend
