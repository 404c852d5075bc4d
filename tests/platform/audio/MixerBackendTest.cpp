/*
 * Plays generated silent WAV sounds through an audio device and checks how the end of each play is
 * reported. The fixture opens the backend and collects the reported channel ids in `ends`; the
 * tests start or stop plays, then pump the runtime clock until enough ends have arrived. The
 * clock's virtual time drives the polling while real sleeps let the device play, so both have to
 * move. The last test hands the backend over to AudioBackend and plays a sound found in a bank.
 */
#include "platform/audio/MixerBackend.h"

#include "platform/audio/SoundBank.h"

#include "AppLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using platform::ChannelId;

namespace {
// A mono 16-bit WAV file of the given length in milliseconds, silent.
std::string wav(int ms) {
    // Multiplying before dividing keeps parts of a second: 20 ms gives 22050 * 20 / 1000 = 441
    // samples, 882 bytes at two bytes each.
    const uint32_t rate = 22050, samples = rate * static_cast<uint32_t>(ms) / 1000, data = samples * 2;
    std::string out;
    auto put32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
    put32(36 + data);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(data);
    out.append(data, '\0');
    return out;
}
}  // namespace

class MixerBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Clocks::reset();
        backend = std::make_unique<platform::MixerBackend>();
        // A skip here returns before the handler is set and the test body is not run, but TearDown
        // still is.
        if (!backend->open()) GTEST_SKIP() << "no audio device, not even the dummy one";
        backend->setCompletionHandler([this](ChannelId id) {
            ends.push_back(id);
            EXPECT_EQ(std::this_thread::get_id(), mainThread) << "ends reach the main thread only";
        });
    }
    void TearDown() override {
        backend.reset();
        platform::Clocks::reset();
    }
    // Gives up without a failure after 400 rounds, about two seconds of sleeping, so callers must
    // check `ends` themselves.
    void waitForEnds(size_t n) {
        for (int i = 0; i < 400 && ends.size() < n; ++i) {
            platform::Clocks::runtime().advanceMs(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::unique_ptr<platform::MixerBackend> backend;
    std::vector<ChannelId> ends;
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(MixerBackendTest, EachPlayEndsOnceUnderItsOwnGeneration) {
    auto shortSound = backend->loadSample(wav(20), "short");
    auto longSound = backend->loadSample(wav(3000), "long");
    ASSERT_TRUE(shortSound && longSound);
    EXPECT_FALSE(backend->loadSample("not a sound", "junk"));

    const ChannelId a = backend->play(longSound, 0);
    ASSERT_TRUE(a.valid());
    backend->stop(a);
    const ChannelId b = backend->play(shortSound, 0);  // takes the freed channel again
    // The channel number alone can't tell the two plays apart; the generation, one higher, can.
    ASSERT_EQ(b.channel, a.channel);
    ASSERT_EQ(b.generation, a.generation + 1);
    backend->stop(a);  // a stale stop leaves the newer play alone
    waitForEnds(2);
    EXPECT_EQ(ends, (std::vector<ChannelId>{a, b})) << "the stop's end, then the natural end";
    EXPECT_EQ(platform::Clocks::runtime().microsToNext(), -1) << "polling stops when nothing plays";
}

TEST_F(MixerBackendTest, LoopsRepeatThePlay) {
    auto s = backend->loadSample(wav(10), "tick");
    const auto start = std::chrono::steady_clock::now();
    const ChannelId id = backend->play(s, 4);
    waitForEnds(1);
    ASSERT_EQ(ends, std::vector<ChannelId>{id});
    // The 10 ms sound must fill at least 4 * 10 ms of real time, yet report a single end.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
}

TEST_F(MixerBackendTest, BankFileSoundsDecodeAndPlay) {
    // Ownership moves to AudioBackend, which leaves the fixture's pointer null; TearDown's reset
    // then does nothing, and AudioBackend::reset ends this test instead.
    platform::AudioBackend::install(std::move(backend));
    auto& mixer = platform::AudioBackend::current();
    mixer.setCompletionHandler([this](ChannelId id) { ends.push_back(id); });
    AppLog::clear();
    std::string error;
    // A short file whose data chunk claims 4 GiB: the mixer's loader would try to allocate them.
    std::string huge = wav(5);
    const uint32_t claimed = 0xFFFFFFF0u;
    // Offset 40 is the data chunk's size: 12 bytes of RIFF header, 24 of format chunk and the
    // 4-byte "data" tag come before it.
    std::memcpy(&huge[40], &claimed, 4);
    auto bank = platform::SoundBank::fromBytes(
        "sounds/test.bank",
        platform::SoundBank::encode({{"Click", wav(15)}, {"Junk", "RIFF?"}, {"Huge", huge}}), &error);
    // Undecodable entries don't spoil the bank: it loads, and they come back empty from find.
    ASSERT_TRUE(bank) << error;
    EXPECT_FALSE(bank->find("Junk"));
    EXPECT_FALSE(bank->find("Huge"));
    EXPECT_NE(AppLog::text().find("Huge : the chunk \"data\" declares more bytes"), std::string::npos)
        << AppLog::text();
    // An undecodable sound is tried once, not at every play.
    AppLog::clear();
    EXPECT_FALSE(bank->find("Huge"));
    EXPECT_EQ(AppLog::text(), "");
    const ChannelId id = mixer.play(bank->find("Click"), 0);
    ASSERT_TRUE(id.valid());
    waitForEnds(1);
    EXPECT_EQ(ends, std::vector<ChannelId>{id});
    platform::AudioBackend::reset();
}
