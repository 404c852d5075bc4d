#include "platform/assets/DecodeAhead.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/assets/AssetManager.h"
#include "platform/core/Calls.h"
#include "platform/display/Texture.h"
#include "platform/files/Files.h"
#include "support/Pictures.h"
#include "support/TempDir.h"

using platform::DecodeAhead;
using platform::ImageRows;

namespace {

struct Taken {
    bool taken = false;
    int width = 0, height = 0;
    std::array<int, 4> first{};
};

Taken take(const std::string& file) {
    Taken t;
    t.taken = DecodeAhead::take(file, [&](const ImageRows& rows) {
        t.width = rows.width;
        t.height = rows.height;
        for (size_t i = 0; i < 4; ++i) t.first[i] = rows.rgba[i];
    });
    return t;
}

}  // namespace

// Each file asked for gives its own picture, once, in whatever order the loaders come; a file not
// asked for, or one that is no picture, is left to the loader's own decoding.
TEST(DecodeAhead, GivesEachFileItsOwnPictureOnceAndLeavesTheRestToTheLoader) {
    TempDir dir;
    const auto red = dir.write("red.png", pngBytes(3, 2, 0xff0000ff)).string();
    const auto green = dir.write("green.png", pngBytes(4, 5, 0x00ff0080)).string();
    const auto broken = dir.write("broken.png", "not a picture").string();
    DecodeAhead::start({red, broken, green, red});
    EXPECT_EQ(DecodeAhead::waiting(), 3u);

    const Taken g = take(green);
    EXPECT_TRUE(g.taken);
    EXPECT_EQ(g.width, 4);
    EXPECT_EQ(g.height, 5);
    EXPECT_EQ(g.first, (std::array<int, 4>{0, 255, 0, 0x80}));
    const Taken r = take(red);
    EXPECT_TRUE(r.taken);
    EXPECT_EQ(r.first, (std::array<int, 4>{255, 0, 0, 255}));

    EXPECT_FALSE(take(green).taken) << "taken once";
    EXPECT_FALSE(take(broken).taken);
    EXPECT_FALSE(take((dir / "other.png").string()).taken);
    EXPECT_EQ(DecodeAhead::waiting(), 0u);

    // A later start drops what the earlier one decoded and nobody took.
    DecodeAhead::start({red});
    DecodeAhead::start({green});
    EXPECT_FALSE(take(red).taken);
    EXPECT_TRUE(take(green).taken);
    DecodeAhead::reset();
}

// The loaders of picture files take their pictures from here: a file opened as a texture and a pack
// picture at its first use.
TEST(DecodeAhead, PictureLoadersTakeTheirFilesPictures) {
    TempDir app;
    platform::Files::setAppDir(app.path());
    const auto single = app.write("embedded/single.png", pngBytes(2, 2, 0x0000ffff)).string();
    app.write("atlases/page.png", pngBytes(6, 3, 0x00ff00ff));
    const auto page = platform::Files::resolveApp("atlases/page.png");
    ASSERT_TRUE(page);
    DecodeAhead::start({single, page->string()});

    const platform::Texture opened = platform::Texture::fromFile(single);
    EXPECT_EQ(opened.width(), 2);
    EXPECT_FALSE(take(single).taken) << "Texture::fromFile took it";

    platform::Clocks::reset();
    platform::AssetManager assets;
    assets.enqueueFolder("atlases");
    bool loaded = false;
    assets.loadQueue({}, [&] { loaded = true; });
    for (int i = 0; i < 100 && !loaded; ++i) platform::Clocks::runtime().advanceMs(1);
    ASSERT_TRUE(loaded);
    const platform::Texture picture = assets.getTexture("page");
    ASSERT_TRUE(picture);
    const auto* pixels = platform::Texture::pixelsOf(*picture.data());
    ASSERT_TRUE(pixels);
    EXPECT_EQ((*pixels)[1], 255) << "green";
    EXPECT_EQ(DecodeAhead::waiting(), 0u) << "the pack's picture was taken at its first use";

    DecodeAhead::reset();
    platform::Clocks::reset();
    platform::Files::resetAppDir();
}
