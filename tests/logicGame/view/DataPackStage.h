#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "Dimansion.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "net/MediaLoader.h"
#include "platform/app/TestDriver.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/core/Calls.h"
#include "platform/files/Files.h"
#include "platform/text/FontRegistry.h"
#include "support/FixtureLevels.h"

// A headless stage of a screen size on the data pack built into the build folder: its pictures,
// clips and fonts loaded, and with `sounds` its sound banks too, played through the fake backend.
// Tests that need it skip when no data pack is built (see available).
class DataPackStage {
  public:
    static std::string appDir() { return std::string(MATCH3_BINARY_DIR) + "/app"; }
    static bool available() { return std::filesystem::exists(appDir() + "/atlases/game.png"); }
    // The tests' level set; not an array when it is broken.
    static nlohmann::json levelSet() { return fixtureLevelSet(); }
    // The record of a level id in a level set, or null.
    static const nlohmann::json* levelOf(const nlohmann::json& set, int id) {
        if (!set.is_array()) return nullptr;
        for (const auto& l : set)
            if (l.is_object() && l.value("id", -1) == id) return &l;
        return nullptr;
    }

    DataPackStage(int width, int height, bool sounds = false) {
        platform::Clocks::reset();
        platform::Files::setAppDir(appDir());
        auto backend = std::make_unique<platform::FakeAudioBackend>();
        audio = backend.get();
        platform::AudioBackend::install(std::move(backend));
        Sounds::reset();
        AppLog::clear();
        Dimansion::init(width, height);
        Dimansion::updateScaling();
        Dimansion::setIsLandscape(width > height);
        driver.emplace(platform::TestDriver::Options{.width = width, .height = height});
        Atlases::init();
        bool done = false;
        Atlases::loadAllGraphics([&] { done = true; });
        for (int i = 0; i < 100000 && !done; ++i) driver->runtime().advanceMs(1);
        loaded = done;
        if (!sounds) return;
        bool banks = false;
        Sounds::loadResource([&] { banks = true; });
        for (int i = 0; i < 100000 && !banks; ++i) driver->runtime().advanceMs(1);
        loaded = loaded && banks;
    }
    ~DataPackStage() {
        driver.reset();
        Atlases::destroyALL();
        MediaLoader::reset();
        platform::FontRegistry::reset();
        Sounds::reset();
        platform::AudioBackend::reset();
        platform::Files::resetAppDir();
        Dimansion::reset();
        LevelInfoData::resetInstance();
        platform::Clocks::reset();
    }
    DataPackStage(const DataPackStage&) = delete;
    DataPackStage& operator=(const DataPackStage&) = delete;

    platform::TestDriver& d() { return *driver; }

    std::optional<platform::TestDriver> driver;
    platform::FakeAudioBackend* audio = nullptr;
    // Everything asked for came in.
    bool loaded = false;
};
