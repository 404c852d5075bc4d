#pragma once
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Dimansion.h"
#include "UI/OverlayRoot.h"
#include "managers/Atlases.h"
#include "managers/Fonts.h"
#include "platform/app/TestDriver.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/VectorFont.h"
#include "support/SoundFixture.h"

// A headless stage of 640 x 960 on the software renderer, hand-driven time, the screen metrics of
// that size, sound through the fake backend and pictures registered by name as plain colours.
class UiFixture : public SoundFixture {
  protected:
    using Rgba = std::array<int, 4>;

    void SetUp() override {
        SoundFixture::SetUp();
        Atlases::destroyALL();
        addFace(Fonts::CENTURY_BOLD);
        Dimansion::init(640, 960);
        driver.emplace(platform::TestDriver::Options{.width = 640, .height = 960});
        OverlayRoot::set(&driver->stage());
        std::vector<std::string> sounds{"ClickGreenKnob", "ClickPopUpVybratVseh", "ClickPopUpKupit"};
        for (const std::string& s : extraSounds()) sounds.push_back(s);
        writeBank("sounds_main", sounds);
        writeBank("sounds_en", {"NiceOne_0"});
        Sounds::loadResource({});
        settle();
    }
    void TearDown() override {
        OverlayRoot::set(nullptr);
        driver.reset();
        Atlases::destroyALL();
        platform::FontRegistry::reset();
        Dimansion::reset();
        SoundFixture::TearDown();
    }

    // Sounds of the main bank beyond the buttons' own.
    virtual std::vector<std::string> extraSounds() const { return {}; }

    // A face of the system's under a name the game uses, so that texts have a size.
    static void addFace(const std::string& name) {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (auto face = platform::VectorFont::fromBytes(name, bytes))
            platform::FontRegistry::add(std::move(face));
    }

    platform::TestDriver& d() { return *driver; }
    platform::Stage& stage() { return driver->stage(); }

    // A picture of one colour (0xRRGGBB), registered under a name.
    static platform::Texture picture(const std::string& name, int w, int h, uint32_t rgb = 0xffffff) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = uint8_t(rgb >> 16), px[i + 1] = uint8_t(rgb >> 8), px[i + 2] = uint8_t(rgb),
            px[i + 3] = 255;
        }
        auto t = platform::Texture::fromPixels(w, h, px.data());
        Atlases::addTexture(name, t);
        return t;
    }

    // The sounds played so far, by name, in order.
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        for (const auto& p : fake->plays()) names.push_back(p.name);
        return names;
    }

    // Draws the stage and reads it back.
    struct Frame {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        Rgba at(int x, int y) const {
            const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            return {p[0], p[1], p[2], p[3]};
        }
        // Each channel within tol of the expected 0xRRGGBB.
        bool near(int x, int y, uint32_t rgb, int tol = 6) const {
            const Rgba c = at(x, y);
            return std::abs(c[0] - int(rgb >> 16)) <= tol && std::abs(c[1] - int((rgb >> 8) & 0xff)) <= tol &&
                   std::abs(c[2] - int(rgb & 0xff)) <= tol;
        }
    };
    Frame frame() {
        Frame f;
        driver->app().render();
        EXPECT_TRUE(driver->app().painter()->readPixels(f.px, f.w, f.h));
        return f;
    }

    std::optional<platform::TestDriver> driver;
};
