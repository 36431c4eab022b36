/*
 * Exercises textures whose pixels come from code, and when those pixels may be dropped. The tests
 * paint through callables that notice a second call, ask for a release, then read the image again.
 * An untouched painting is let go and repainted on demand, while pixels written or replaced since,
 * and those of a texture made from a ready image, stay.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::Image;
using engine::Rgba8;
using engine::Texture;

constexpr Rgba8 BLUE{20, 40, 220, 255};
constexpr Rgba8 RED{220, 20, 20, 255};

// A 4x2 picture, the left half blue and the right half red, counting how often it was painted.
struct CountingPainter {
    // Points at the test's own counter, because the texture keeps the painter and calls it again
    // later; the counter must outlive the texture.
    int* calls;
    Image operator()() const {
        ++*calls;
        Image img(4, 2, BLUE);
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x) img.Set(x, y, RED);
        return img;
    }
};

TEST(PaintedTexture, LetsItsPixelsGoAndPaintsThemAgainWhenAskedFor) {
    int calls = 0;
    auto t = Texture::Painted(CountingPainter{&calls}, "halves");
    EXPECT_EQ(calls, 1);
    t->ReleasePaintedPixels();
    EXPECT_FALSE(t->holdsPixels());
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(calls, 1) << "nothing is painted until the pixels are wanted";
    // (0, 1) lies in the blue half and (3, 0) in the red. The first read repaints and the second
    // finds the pixels there, so the count ends at 2, not 3.
    EXPECT_EQ(t->image().Get(0, 1), BLUE);
    EXPECT_EQ(t->image().Get(3, 0), RED);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(t->holdsPixels());
}

TEST(PaintedTexture, KeepsPixelsThatAreNoLongerThePaintersOwn) {
    struct Case {
        const char* what;
        void (*change)(Texture&);
        Rgba8 expected;  // pixel (0, 0) after a release
    };
    const Case cases[] = {
        {"written through mutableImage",
         [](Texture& t) {
             t.mutableImage().Set(0, 0, RED);
             t.MarkChanged();
         },
         RED},
        {"replaced by SetImage", [](Texture& t) { t.SetImage(Image(4, 2, RED)); }, RED},
        {"released, read and written",
         [](Texture& t) {
             t.ReleasePaintedPixels();
             t.mutableImage().Set(0, 0, RED);
             t.MarkChanged();
         },
         RED},
    };
    for (const Case& c : cases) {
        int calls = 0;
        auto t = Texture::Painted(CountingPainter{&calls});
        c.change(*t);
        // A repaint would bring back BLUE at (0, 0), so finding RED below shows that the changed
        // pixels outlived this release.
        t->ReleasePaintedPixels();
        EXPECT_TRUE(t->holdsPixels()) << c.what;
        EXPECT_EQ(t->image().Get(0, 0), c.expected) << c.what;
    }
}

TEST(PaintedTexture, APainterThatChangesSizeGivesAClearPictureOfTheTexturesSize) {
    engine::LogCapture log;
    auto t = Texture::Painted(
        [calls = 0]() mutable {
            ++calls;
            return calls == 1 ? Image(4, 2, BLUE) : Image(1, 1, BLUE);
        },
        "fickle");
    t->ReleasePaintedPixels();
    const Image& again = t->image();
    EXPECT_EQ(again.width(), 4);
    EXPECT_EQ(again.height(), 2);
    EXPECT_EQ(again.Get(3, 1).a, 0);
    EXPECT_TRUE(log.Contains("texture fickle was painted again at another size"));
}

TEST(PaintedTexture, APictureNotPaintedInCodeIsNeverLetGo) {
    auto t = Texture::Create(Image(2, 2, BLUE));
    t->ReleasePaintedPixels();
    EXPECT_TRUE(t->holdsPixels());
    EXPECT_EQ(t->image().Get(1, 1), BLUE);
}

}  // namespace
