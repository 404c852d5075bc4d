/*
 * Plays effects and music through Sounds on a fake audio backend, which records the plays and lets
 * a test end them. Loading and the end of a play reach Sounds later, so tests call settle() where
 * they depend on either. Effects are registered by name, one play per name and up to a channel
 * limit, while music follows a screen that the test supplies. Banks and tracks are files written
 * by the tests, so missing and damaged ones can be tried too.
 */
#include "managers/Sounds.h"

#include "platform/core/Random.h"
#include "support/SoundFixture.h"

using Play = platform::FakeAudioBackend::Play;

class SoundsTest : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // Thirteen E names are needed because a name holds one channel at a time: the fullest case
        // plays E0 to E11 and then tries E12. NiceOne_0 is in all three banks, so a test can tell
        // which bank served it.
        writeBank("sounds_main", {"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9", "E10", "E11",
                                  "E12", "DropDownShort", "NiceOne_0"});
        writeBank("sounds_en", {"NiceOne_0"});
        writeBank("sounds_ru", {"NiceOne_0"});
        loaded = 0;
        Sounds::loadResource([this] { ++loaded; });
        settle();
        // A fatal failure in SetUp keeps the test body from running, so the tests can count on
        // loaded banks.
        ASSERT_EQ(loaded, 1);
    }
    int loaded = 0;
};

TEST_F(SoundsTest, ChannelLimit) {
    struct Case {
        int alreadyPlaying;
        bool anyway;
        bool plays;
    };
    // An ordinary effect still starts beside 10 others and is refused beside 11; with anyway set
    // the limit does not apply.
    const Case cases[] = {
        {0, false, true}, {10, false, true}, {11, false, false}, {11, true, true}, {12, true, true}};
    for (const auto& c : cases) {
        Sounds::stopAll();
        // Lets the ends of the stopped plays arrive before the next case counts channels.
        settle();
        // Filled with anyway set, since the limit would otherwise refuse the twelfth sound.
        for (int i = 0; i < c.alreadyPlaying; ++i) Sounds::playEffect("E" + std::to_string(i), true);
        ASSERT_EQ(Sounds::channelCount(), static_cast<size_t>(c.alreadyPlaying));
        Sounds::playEffect("E12", c.anyway);
        EXPECT_EQ(Sounds::isPlaying("E12"), c.plays) << c.alreadyPlaying << " playing, anyway " << c.anyway;
    }
}

TEST_F(SoundsTest, OneNamePlaysOnOneChannelAtATime) {
    Sounds::playEffect("DropDownShort", true, true);
    Sounds::playEffect("DropDownShort", true, true);
    Sounds::playEffect("DropDownShort");
    // The repeated calls are dropped, not queued, and the call without looping leaves the running
    // loop as it is.
    ASSERT_EQ(fake->plays().size(), 1u);
    EXPECT_EQ(fake->plays()[0].loops, 999);
    Sounds::playEffect("E1");
    EXPECT_EQ(fake->plays()[1].loops, 0);

    // Once its play has run out, the name plays again.
    fake->finish(fake->plays()[1].id.channel);
    // finish ends the play in the backend; the name becomes free once Sounds has handled that end.
    settle();
    EXPECT_FALSE(Sounds::isPlaying("E1"));
    Sounds::playEffect("E1");
    // plays() is a history that keeps ended plays: DropDownShort, E1 and E1 again.
    EXPECT_EQ(fake->plays().size(), 3u);
    Sounds::stopAll();
    // stopAll empties the registry at once, without waiting for the backend's reports, so the
    // names can be played again right away.
    EXPECT_EQ(Sounds::channelCount(), 0u);
    Sounds::playEffect("DropDownShort");
    Sounds::playEffect("E1");
    EXPECT_EQ(fake->playingNames(), (std::vector<std::string>{"DropDownShort", "E1"}));
}

// The end of a stopped play arrives after the stop; by then the same name may play again, maybe
// on the same channel, and that newer play must stay registered.
TEST_F(SoundsTest, StaleCompletionAfterStopDoesNotUnregisterTheReplay) {
    Sounds::playEffect("DropDownShort", true, true);
    const auto first = fake->plays().back().id;
    Sounds::stopSound("DropDownShort");
    Sounds::playEffect("DropDownShort", true, true);
    const auto second = fake->plays().back().id;
    // The case needs the same channel twice: then the generation alone tells the old play's end
    // from the new one. Matching by channel would unregister the replay.
    ASSERT_EQ(second.channel, first.channel) << "the fake reuses the freed channel";
    ASSERT_NE(second.generation, first.generation);
    settle();  // the first play's end is handled now
    EXPECT_TRUE(Sounds::isPlaying("DropDownShort"));
    // Were the replay unregistered by now, this call would start a third play.
    Sounds::playEffect("DropDownShort", true, true);
    EXPECT_EQ(fake->plays().size(), 2u) << "still one play of the name";
    fake->finish(second.channel);
    settle();
    EXPECT_FALSE(Sounds::isPlaying("DropDownShort"));
}

// Loading the banks decodes nothing: each sound is decoded when first played, and once only, also
// when it is played again or found through the shared registry.
TEST_F(SoundsTest, ASoundIsDecodedOnceWhenFirstPlayed) {
    EXPECT_EQ(fake->decoded, std::vector<std::string>{});
    Sounds::playEffect("E1");
    // The first play has to end, or the second call would be dropped as a repeat and show nothing
    // about decoding.
    fake->finish(fake->plays().back().id.channel);
    settle();
    Sounds::playEffect("E1");
    EXPECT_EQ(fake->plays().size(), 2u);
    EXPECT_TRUE(MediaLoader::appDomain().find("E1"));
    EXPECT_EQ(fake->decoded, std::vector<std::string>{"E1"});
}

TEST_F(SoundsTest, SwitchesAreStoredAndReadAtTheNextStart) {
    EXPECT_TRUE(Sounds::sound());
    EXPECT_TRUE(Sounds::music());
    Sounds::playEffect("E1");
    Sounds::setSound(false);
    EXPECT_EQ(fake->playingNames(), std::vector<std::string>{"E1"}) << "turning off stops nothing";
    Sounds::playEffect("E2");
    EXPECT_FALSE(Sounds::isPlaying("E2"));
    Sounds::setMusic(false);

    // Reset and a new load act as the next start, so the values checked below must come from
    // storage.
    Sounds::reset();
    Sounds::loadResource({});
    settle();
    EXPECT_FALSE(Sounds::sound());
    EXPECT_FALSE(Sounds::music());
}

TEST_F(SoundsTest, UnknownNameIsLoggedAndSkipped) {
    // The name is unknown to the banks, which anyway does not get round; both the lookup and the
    // play log it.
    Sounds::playEffect("NoSuchSound", true);
    EXPECT_EQ(Sounds::channelCount(), 0u);
    EXPECT_NE(AppLog::text().find("getEffect :: no entry NoSuchSound"), std::string::npos);
    EXPECT_NE(AppLog::text().find("playEffect :: no sound NoSuchSound"), std::string::npos);
}

TEST_F(SoundsTest, NoFreeChannelRegistersNothing) {
    // With a single channel E2 is well within the limit of Sounds but finds no room in the
    // backend. It must not be registered, as no end would ever come to free its name.
    platform::AudioBackend::install(std::make_unique<platform::FakeAudioBackend>(1));
    Sounds::playEffect("E1");
    Sounds::playEffect("E2");
    EXPECT_TRUE(Sounds::isPlaying("E1"));
    EXPECT_FALSE(Sounds::isPlaying("E2"));
}

TEST_F(SoundsTest, LanguageBankServesItsNamesAfterASwitch) {
    Sounds::playEffect("NiceOne_0", true);
    // The main bank has this name too; the language bank goes first.
    EXPECT_EQ(lastPlayedFrom("NiceOne_0"), "sounds_en:NiceOne_0");
    Sounds::stopAll();

    Language::setNewLanguage("ru");
    // The switch of language does not load sounds by itself here: the bank of the new language is
    // asked for after it.
    Sounds::loadLocaleSounds();
    settle();
    Sounds::playEffect("NiceOne_0", true);
    EXPECT_EQ(lastPlayedFrom("NiceOne_0"), "sounds_ru:NiceOne_0");
    Sounds::stopAll();

    // Back to a language loaded before: from the cache at once, and its bank serves again.
    Language::setNewLanguage("en");
    bool called = false;
    Sounds::loadLocaleSounds([&] { called = true; });
    // There is no settle() before this check, so the callback must have run inside the call.
    EXPECT_TRUE(called);
    Sounds::playEffect("NiceOne_0", true);
    EXPECT_EQ(lastPlayedFrom("NiceOne_0"), "sounds_en:NiceOne_0");
}

// Writes no banks in advance, so each test decides which files exist and in what state.
class SoundBanksMissing : public SoundFixture {};

TEST_F(SoundBanksMissing, MissingOrBrokenBanksCountAsEmpty) {
    // The main bank is broken and the English one is absent; both are logged and neither stops the
    // load.
    app.write("sounds/sounds_main.bank", "{ not json");
    int loaded = 0;
    Sounds::loadResource([&] { ++loaded; });
    settle();
    EXPECT_EQ(loaded, 1) << "loading reaches its end without the banks";
    EXPECT_NE(AppLog::text().find("sounds_main.bank is missing or broken"), std::string::npos);
    EXPECT_NE(AppLog::text().find("sounds_en.bank is missing or broken"), std::string::npos);
    Sounds::playEffect("E1");
    EXPECT_EQ(Sounds::channelCount(), 0u);
}

TEST_F(SoundBanksMissing, SoundsOutsideTheBankFileAreLeftOut) {
    std::string bank = platform::SoundBank::encode({{"E1", "sound one"}, {"Far", "far away"}});
    // Far's data is 8 bytes long, so losing 3 leaves it incomplete while E1 stays whole. One bad
    // entry costs that sound and not the bank.
    bank.resize(bank.size() - 3);  // cuts into the last sound, "Far"
    app.write("sounds/sounds_main.bank", bank);
    Sounds::loadResource({});
    settle();
    Sounds::playEffect("E1");
    Sounds::playEffect("Far");
    EXPECT_EQ(fake->playingNames(), std::vector<std::string>{"E1"});
    EXPECT_NE(AppLog::text().find("the sound Far lies outside the file"), std::string::npos);
}

class MusicTest : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        for (const char* t :
             {"SoundtrackLobby2", "SoundtrackLevel2", "SoundtrackLevel3", "SoundtrackLevelTime"})
            app.write(std::string("sounds/") + t + ".mp3", "mp3");
        // The source reads the member when it is asked, so assigning screen is enough to move to
        // another screen.
        Sounds::setScreenSource([this] { return screen; });
        Sounds::loadResource({});
        settle();
    }
    // Lists the tracks in the order they were started, including those stopped since.
    std::vector<std::string> tracks() const {
        std::vector<std::string> out;
        for (const auto& m : fake->musicPlays()) out.push_back(m.file);
        return out;
    }
    Sounds::MusicScreen screen{"screen_loading", false};
};

TEST_F(MusicTest, TrackFollowsTheScreen) {
    // The draws go to the two untimed game screens and lie on both sides of one half: 0.49 picks
    // SoundtrackLevel2 and 0.5 picks SoundtrackLevel3.
    platform::Random::Scope random(
        std::make_shared<platform::ScriptedRandom>(std::vector<double>{0.49, 0.5}));
    Sounds::playMusic();
    EXPECT_TRUE(tracks().empty()) << "no music on the loading screen";

    screen = {"screen_menu", false};
    Sounds::playMusic();
    screen = {"screen_lobby", false};
    Sounds::playMusic();  // the menu's track goes on
    EXPECT_EQ(tracks(), std::vector<std::string>{"SoundtrackLobby2.mp3"});
    EXPECT_EQ(fake->musicPlays()[0].loops, 999);

    const std::pair<Sounds::MusicScreen, std::string> levels[] = {
        {{"screen_game", false}, "SoundtrackLevel2.mp3"},
        {{"screen_game", false}, "SoundtrackLevel3.mp3"},
        {{"screen_game", true}, "SoundtrackLevelTime.mp3"},
        {{"screen_lobby", false}, "SoundtrackLobby2.mp3"},
    };
    for (const auto& [s, track] : levels) {
        Sounds::stopMusic();  // the old screen's disposal
        screen = s;
        Sounds::playMusic();
        EXPECT_EQ(tracks().back(), track);
        EXPECT_TRUE(fake->musicPlaying());
    }
    // Five starts but four files: the lobby track is played twice and opened once.
    EXPECT_EQ(fake->openedMusic.size(), 4u) << "each track is opened once and kept";
}

TEST_F(MusicTest, SwitchStartsAndStopsTheMusicAtOnce) {
    screen = {"screen_lobby", false};
    Sounds::setMusic(false);
    EXPECT_FALSE(fake->musicPlaying());
    // Turning the switch on picks the track for the current screen itself; the test does not call
    // playMusic.
    Sounds::setMusic(true);
    EXPECT_TRUE(fake->musicPlaying());
    EXPECT_EQ(tracks(), std::vector<std::string>{"SoundtrackLobby2.mp3"});
    Sounds::setMusic(false);
    EXPECT_FALSE(fake->musicPlaying());
}

TEST_F(MusicTest, MissingTrackIsSilence) {
    // Removed after loading, so the file is found missing when the track is to be played.
    std::filesystem::remove(app / "sounds/SoundtrackLobby2.mp3");
    screen = {"screen_menu", false};
    Sounds::playMusic();
    EXPECT_FALSE(fake->musicPlaying());
    EXPECT_NE(AppLog::text().find("no music SoundtrackLobby2"), std::string::npos);
    // The failed try must not be remembered, or the file would stay unheard after it appears.
    app.write("sounds/SoundtrackLobby2.mp3", "mp3");
    Sounds::playMusic();
    EXPECT_TRUE(fake->musicPlaying()) << "a later try finds the file";
}
