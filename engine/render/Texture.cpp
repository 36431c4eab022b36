#include "engine/render/Texture.h"

#include <utility>

namespace engine {

Texture::Texture(Image image, std::string textureName) : name(std::move(textureName)), picture(std::move(image)) {
    size = {picture.width(), picture.height()};
}

std::shared_ptr<Texture> Texture::Create(Image picture, std::string textureName) {
    return std::make_shared<Texture>(std::move(picture), std::move(textureName));
}

void Texture::SetImage(Image image) {
    picture = std::move(image);
    size = {picture.width(), picture.height()};
    ++changes;
}

RenderTexture::RenderTexture(int width, int height, int depth) : depthBits(depth) {
    size = {width, height};
    wrapMode = TextureWrapMode::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    return std::make_shared<RenderTexture>(width, height, depthBits);
}

}  // namespace engine
