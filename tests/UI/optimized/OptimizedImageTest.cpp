/*
 * Checks who disposes a texture: disposing a plain image must leave the shared texture alive,
 * while disposing an OptimizedImage over that same texture must dispose it too.
 */
#include "UI/optimized/OptimizedImage.h"

#include <gtest/gtest.h>

#include "platform/display/TextureData.h"

TEST(OptimizedImage, DisposingTheImageDisposesItsTexture) {
    const std::vector<uint8_t> px(16, 255);
    auto texture = platform::Texture::fromPixels(2, 2, px.data());
    platform::Image plain(texture);
    plain.dispose();
    EXPECT_FALSE(texture.data()->disposed) << "a plain image leaves its texture alone";
    OptimizedImage owner(texture);
    owner.dispose();
    EXPECT_TRUE(texture.data()->disposed);
}
