#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "AppLog.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "net/LocalConnection.h"
#include "net/MediaLoader.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/core/Calls.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

// An application directory of sound banks played through the fake backend. Each sound file holds
// "<bank>:<name>", so a test can tell which bank served a name.
class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        platform::Files::setAppDir(app.path());
        auto backend = std::make_unique<platform::FakeAudioBackend>();
        fake = backend.get();
        platform::AudioBackend::install(std::move(backend));
        LocalConnection::openInMemory();
        MediaLoader::reset();
        Sounds::reset();
        Language::reset();
        AppLog::clear();
    }
    void TearDown() override {
        Sounds::reset();
        MediaLoader::reset();
        platform::AudioBackend::reset();
        LocalConnection::reset();
        Language::reset();
        platform::Files::resetAppDir();
        platform::Clocks::reset();
    }

    void writeBank(const std::string& bank, const std::vector<std::string>& names) {
        std::map<std::string, std::string> sounds;
        for (const auto& n : names) sounds[n] = bank + ":" + n;
        app.write("sounds/" + bank + ".bank", platform::SoundBank::encode(sounds));
    }
    // Lets deferred loads and queued completions run.
    void settle() { platform::Clocks::runtime().advanceMs(20); }
    // The file of the newest play of a name: which bank's sound played.
    std::string lastPlayedFrom(const std::string& name) const {
        for (auto it = fake->plays().rbegin(); it != fake->plays().rend(); ++it)
            if (it->name == name) return it->bytes;
        return "";
    }

    TempDir app;
    platform::FakeAudioBackend* fake = nullptr;
};
