// A texture as the game sees it: a picture in memory plus sampling settings. The GL backend uploads it on first
// use and again whenever its version changes; the headless backend never uploads anything.
// A texture painted in code (Painted) owns its pixels only until the backend holds its own copy: the backend then
// lets them go, and whoever asks for them afterwards (a read back, a new GL context's upload) gets them painted
// again. Any other texture keeps its pixels for its whole life.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    explicit Texture(Image picture, std::string textureName = {});
    virtual ~Texture() = default;

    static std::shared_ptr<Texture> Create(Image picture, std::string textureName = {});
    // A texture whose picture `paint` makes, painted now. `paint` is called again whenever the pixels are wanted
    // after ReleasePaintedPixels let them go, so it must make the same picture every time (of the same size).
    static std::shared_ptr<Texture> Painted(std::function<Image()> paint, std::string textureName = {});
    // Makes the texture a painted one from now on: `paint` must make the picture it holds now, the same every time.
    void SetPainter(std::function<Image()> paint) { painter = std::move(paint); }

    std::string name;
    // Every texel outside the circle that touches the picture's four sides is fully clear (a round puff or glow).
    // A particle with such a picture is drawn as the octagon around that circle: a sixth fewer pixels to blend
    // than its square, and not one of them showed.
    bool clearOutsideCircle = false;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return size.w; }
    int height() const { return size.h; }

    // The pixels; a painted texture whose pixels were let go paints them again first.
    const Image& image() const;
    // Replaces the picture (no longer a painted one); the backend uploads it again before the next draw.
    void SetImage(Image picture);
    // Call MarkChanged() after writing pixels through mutableImage(). Writing makes the pixels the texture's own:
    // a painted texture keeps them from then on.
    Image& mutableImage();
    void MarkChanged() { ++changes; }
    int version() const { return changes; }

    // For the backend, once it holds its own copy of the pixels: a painted texture frees them (painted again
    // when asked for); any other texture keeps them.
    void ReleasePaintedPixels() const;
    // Whether the pixels are in memory now (false only while a painted texture's pixels are let go).
    bool holdsPixels() const { return !released; }

    virtual bool isRenderTexture() const { return false; }

    // The backend's GPU copy and the version it holds; freed with the texture.
    mutable std::shared_ptr<void> backendData;
    mutable int backendVersion = -1;

protected:
    struct Size {
        int w = 0, h = 0;
    } size;

private:
    // Mutable: a painted texture's pixels come and go behind the const accessors.
    mutable Image picture;
    mutable bool released = false;
    std::function<Image()> painter;  // set for a painted texture whose pixels are still the painter's
    int changes = 0;
};

// Colour storage of a render texture. RGB565 keeps no alpha and 5-6-5 bits a channel: half the memory of
// ARGB32, plenty for pictures that are read as a grey level.
enum class RenderTextureFormat { ARGB32, RGB565 };

// A texture that a camera draws into. Its pixels live on the GPU; image() stays empty. Set the format and the
// sampling (filterMode, wrapMode) before the first draw into it.
class RenderTexture : public Texture {
public:
    // Width and height in pixels; depthBits 0 means no depth buffer (enough for blob shadow pictures).
    RenderTexture(int width, int height, int depthBits = 24);
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);

    RenderTextureFormat format = RenderTextureFormat::ARGB32;
    // Samples a pixel. The GL backend draws every render texture with one sample, so only 1 is honoured; a
    // larger value is kept as asked.
    int antiAliasing = 1;

    int depth() const { return depthBits; }
    bool isRenderTexture() const override { return true; }

private:
    int depthBits;
};

}  // namespace engine
