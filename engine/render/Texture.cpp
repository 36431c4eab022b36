/*
 * Keeps a texture's pixels, size and version in step while a painter's pixels come and go. The
 * size is stored apart from the picture, so width() and height() still answer after a release and
 * image() can check a repaint against it. Replacing the picture or handing it out for writing
 * drops the painter, which could no longer reproduce it.
 */
#include "engine/render/Texture.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(Image image, std::string textureName) : name(std::move(textureName)), picture(std::move(image)) {
    size = {picture.width(), picture.height()};
}

std::shared_ptr<Texture> Texture::Create(Image picture, std::string textureName) {
    return std::make_shared<Texture>(std::move(picture), std::move(textureName));
}

std::shared_ptr<Texture> Texture::Painted(std::function<Image()> paint, std::string textureName) {
    auto texture = std::make_shared<Texture>(paint(), std::move(textureName));
    texture->SetPainter(std::move(paint));
    return texture;
}

const Image& Texture::image() const {
    if (released) {
        picture = painter();
        released = false;
        if (picture.width() != size.w || picture.height() != size.h) {
            // A painter that broke its promise: a clear picture of the size uploads read, never a short one.
            Log("render: texture " + name + " was painted again at another size");
            picture = Image(size.w, size.h);
        }
    }
    return picture;
}

Image& Texture::mutableImage() {
    // Must come before the painter is dropped: released pixels can only come back through it.
    image();
    painter = nullptr;
    return picture;
}

void Texture::SetImage(Image image) {
    picture = std::move(image);
    released = false;
    painter = nullptr;
    size = {picture.width(), picture.height()};
    ++changes;
}

void Texture::ReleasePaintedPixels() const {
    // Without a painter nothing could bring the pixels back, so they stay.
    if (!painter || released) return;
    picture = Image();
    released = true;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depthBits(depth) {
    size = {width, height};
    wrapMode = TextureWrapMode::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

}  // namespace engine
