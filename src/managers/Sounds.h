/*
 * Keeps all sound state in static members, so callers use the class directly and share one set of
 * switches, banks and channels. Call loadResource at start-up, before effects are expected to be
 * found, and loadLocaleSounds again whenever the language changes. Music depends on
 * setScreenSource: playMusic asks the source for the screen at the moment a track is to start and
 * does not follow later changes by itself. Effects and music are tracked apart, so the effect
 * limit does not count the music.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundBank.h"

// The one sound manager: effects by name from the main bank and the bank of the current language,
// one music track chosen by the current screen, and the two stored switches. One name plays on one
// channel at a time, and at most 11 effects start without `anyway`.
class Sounds {
  public:
    // Track names double as file names: playMusic opens "sounds/" + name + ".mp3", so
    // "SoundtrackLobby2" is read from "sounds/SoundtrackLobby2.mp3". Music does not come from the
    // banks.
    static constexpr const char* SOUND_MUSIC_LOBBY2 = "SoundtrackLobby2";
    static constexpr const char* SOUND_MUSIC_LEVEL_TIME = "SoundtrackLevelTime";
    static constexpr const char* SOUND_MUSIC_LEVEL2 = "SoundtrackLevel2";
    static constexpr const char* SOUND_MUSIC_LEVEL3 = "SoundtrackLevel3";
    static constexpr const char* SOUND_MUSIC_LOBBY = "SoundtrackLobby1";
    static constexpr const char* SOUND_MUSIC_LEVEL = "SoundtrackLevel1";

    // From here on the values are lookup keys for getEffect, which passes them to the banks
    // unchanged. Their spelling, odd or not, has to match the bank entries; a changed letter
    // leaves the effect silent with only a log line.
    static constexpr const char* SOUND_BARREL_BOOM1 = "BarrelBoom1";
    static constexpr const char* SOUND_BARREL_OUT2 = "BarrelOut2";
    static constexpr const char* SOUND_BOOM_SQUARE1 = "BoomSquare1";
    static constexpr const char* SOUND_BOOM_SQUARE2 = "BoomSquare2";
    static constexpr const char* SOUND_PRISMATIC_BOMB_CREATION2 = "PrismaticBombCreation2";
    static constexpr const char* SOUND_SQUARE_LINE_BOOM2 = "SquareLineBoom2";
    static constexpr const char* SOUND_SQUARE_SQUARE_BOOM2 = "SquareSquareBoom2";
    static constexpr const char* SOUND_PRISM_PRISM_BOOM1 = "PrismPrismBoom1";
    static constexpr const char* SOUND_SQUARE_PRISM_BOOM2 = "SquarePrismBoom2";
    static constexpr const char* SOUND_LINE_BOOM1 = "LineBoom1";
    static constexpr const char* SOUND_LINE_PRISM_BOOM2 = "LinePrismBoom2";
    static constexpr const char* SOUND_PRISMATIC_BOOM2 = "PrismaticBoom2";
    static constexpr const char* SOUND_CROSS_BOOM1 = "CrossBoom1";
    static constexpr const char* SOUND_SWITCH1 = "Switch1";
    static constexpr const char* SOUND_SWITCH_NEGATIVE1 = "SwitchNegative1";
    static constexpr const char* SOUND_WAGON_OUT2 = "WagonOut2";
    static constexpr const char* SOUND_TIME_RUN_OUT1 = "TimeRunOut1";
    static constexpr const char* SOUND_MOVES_RUN_OUT1 = "MovesRunOut1";
    static constexpr const char* SOUND_DROP_DOWN_SHORT = "DropDownShort";
    static constexpr const char* SOUND_DROP_DOWN_FINISH = "DropDownFinish";
    static constexpr const char* SOUND_LVL_WIN1 = "LvlWin1";
    static constexpr const char* SOUND_LVL_LOOSE1 = "LvlLoose1";
    static constexpr const char* SOUND_PLASTIC_BOX_OUT1 = "PlasticBoxOut1";
    static constexpr const char* SOUND_ROUGH_STONE_OUT2 = "RoughStoneOut2";
    static constexpr const char* SOUND_SENDBOX_OUT1 = "SendboxOut1";
    static constexpr const char* SOUND_TILE_OUT2 = "TileOut2";
    static constexpr const char* SOUND_TILE_IN2 = "TileIn2";
    static constexpr const char* SOUND_IRON_TILE_OUT1 = "IronTileOut1";
    static constexpr const char* SOUND_ICE_IN1 = "IceIn1";
    static constexpr const char* SOUND_ICE_OUT1 = "IceOut1";
    static constexpr const char* SOUND_IRON_CROSS_OUT1 = "IronCrossOut1";
    static constexpr const char* SOUND_CAT_TASK_COMPLEATED1 = "CatTaskCompleated1";
    static constexpr const char* SOUND_OLD_RICHIE_TASK_COMPLEATED1 = "OldRichieTaskCompleated1";
    static constexpr const char* SOUND_HAMSTER_TASK_COMPLEATED1 = "HamsterTaskCompleated1";
    static constexpr const char* SOUND_CAT_ACTIVATE1 = "CatActivate1";
    static constexpr const char* SOUND_OLD_RICHIE_ACTIVATE1 = "OldRichieActivate1";
    static constexpr const char* SOUND_HAMSTER_ACTIVATE1 = "HamsterActivate1";
    static constexpr const char* SOUND_NO_LIFES_POP_UP1 = "NoLifesPopUp1";
    static constexpr const char* SOUND_MAIN_TASK_COMPLEATED1 = "MainTaskCompleated1";
    static constexpr const char* SOUND_CHEST_CHIP_OPENED1 = "ChestChipOpened1";
    static constexpr const char* SOUND_SQUARE_BOMB_CREATION1 = "SquareBombCreation1";
    static constexpr const char* SOUND_LINE_BOMB_CREATION2 = "LineBombCreation2";
    // The trailing underscore belongs to the key; getEffect neither strips it nor adds anything
    // after it.
    static constexpr const char* SOUND_CHEST_IS_ON_THE_FIELD = "ChestIsOnTheField_";
    static constexpr const char* SOUND_NICE_ONE = "NiceOne_";
    static constexpr const char* SOUND_BRILLIANT = "Brilliant_";
    static constexpr const char* SOUND_MAGNIFICENT = "Magnificent_";
    static constexpr const char* SOUND_COMBO11 = "Combo11";
    static constexpr const char* SOUND_COMBO21 = "Combo21";
    static constexpr const char* SOUND_COMBO31 = "Combo31";
    static constexpr const char* SOUND_COMBO41 = "Combo41";
    static constexpr const char* SOUND_COMBO51 = "Combo51";
    static constexpr const char* SOUND_COMBO61 = "Combo61";
    static constexpr const char* SOUND_COMBO71 = "Combo71";
    static constexpr const char* SOUND_COMBO81 = "Combo81";
    static constexpr const char* SOUND_COMBO91 = "Combo91";
    static constexpr const char* SOUND_CHOOSE1 = "Choose1";
    static constexpr const char* SOUND_LVL_TASK_POP_UP_APEAR1 = "LvlTaskPopUpApear1";
    static constexpr const char* SOUND_LVL_TASK_POP_UP_DISAPEAR1 = "LvlTaskPopUpDisapear1";
    static constexpr const char* SOUND_CHEPTER_TRAWEL1 = "ChepterTrawel1";
    static constexpr const char* SOUND_COIN_SEND1 = "CoinSend1";
    static constexpr const char* SOUND_LVL_CHOOSE1 = "LvlChoose1";
    static constexpr const char* SOUND_CONTENT_UNLOCKED1 = "ContentUnlocked1";
    static constexpr const char* SOUND_LVL_BEATEN_POP_UP1 = "LvlBeatenPopUp1";
    static constexpr const char* SOUND_SCORE_BEATEN_POP_UP1 = "ScoreBeatenPopUp1";
    static constexpr const char* SOUND_PURCHASE_GOOD_OPEN1 = "PurchaseGoodOpen1";
    static constexpr const char* SOUND_CHEST_ACHIVE1 = "ChestAchive1";
    static constexpr const char* SOUND_STAR0 = "Star0";
    static constexpr const char* SOUND_STAR1 = "Star1";
    static constexpr const char* SOUND_STAR2 = "Star2";
    static constexpr const char* SOUND_BTN_CLICK1 = "BtnClick1";
    static constexpr const char* SOUND_BTN_START_CLICK1 = "BtnStartClick1";
    static constexpr const char* SOUND_POP_UP_WIN3 = "PopUpWin3";
    static constexpr const char* SOUND_LOTERY_POP_UP_OPEN_PRIZE1 = "LoteryPopUpOpenPrize1";
    static constexpr const char* SOUND_LOTERY_POP_UP2 = "LoteryPopUp2";
    static constexpr const char* SOUND_POP_UP_OPEN1 = "PopUpOpen1";
    static constexpr const char* SOUND_CLICK_SUNDUK = "ClickSunduk";
    static constexpr const char* SOUND_PURCHASE_RESULT_CLOSE1 = "PurchaseResultClose1";
    static constexpr const char* SOUND_KARTA_MENU_OPEN = "KartaMenuOpen";
    static constexpr const char* SOUND_KARTA_MENU_CLOSE = "KartaMenuClose";
    static constexpr const char* SOUND_CLICK_CLOSE_POP_UP = "ClickClosePopUp";
    static constexpr const char* SOUND_CLICK_COMICS_NEXT = "ClickComicsNext";
    static constexpr const char* SOUND_ALMAZ_PEREVOROT = "AlmazPerevorot";
    static constexpr const char* SOUND_BTN_CLICK_MENU = "BtnClickMenu";
    static constexpr const char* SOUND_CLICK_GREEN_KNOB = "ClickGreenKnob";
    static constexpr const char* SOUND_CLICK_POP_UP_KUPIT = "ClickPopUpKupit";
    static constexpr const char* SOUND_CLICK_POP_UP_VYBRAT_VSEH = "ClickPopUpVybratVseh";
    static constexpr const char* SOUND_CLICK_START_GAME = "ClickStartGame";
    static constexpr const char* SOUND_CLICK_SUNDUK_POP_UP_POZDRAVLYAEM = "ClickSundukPopUpPozdravlyaem";
    static constexpr const char* SOUND_POP_UP_CLICK_ZAKLADKA = "PopUpClickZakladka";
    static constexpr const char* SOUND_POP_UP_MINI_SOOBSHENIE = "PopUpMiniSoobshenie";
    static constexpr const char* SOUND_COLUMN1 = "Column1";
    static constexpr const char* SOUND_COLUMN2 = "Column2";
    static constexpr const char* SOUND_COLUMN3 = "Column3";
    static constexpr const char* SOUND_EARTH_OUT1 = "EarthOut1";
    static constexpr const char* SOUND_GOLD_OUT1 = "GoldOut1";
    static constexpr const char* SOUND_PLATINUM_OUT1 = "PlatinumOut1";
    static constexpr const char* SOUND_OIL_IN = "OilIn";
    static constexpr const char* SOUND_OIL_OUT = "OilOut";
    static constexpr const char* SOUND_TIME_OUT = "TimeOut";
    static constexpr const char* SOUND_LIGHTNING1 = "Lightning1";
    static constexpr const char* SOUND_LIGHTNING2 = "Lightning2";
    static constexpr const char* SOUND_LIGHTNING3 = "Lightning3";
    static constexpr const char* SOUND_LVL_INFO_OPEN = "LvlInfoOpen";

    // Loaded once by loadResource and independent of the language; loadLocaleSounds leaves this
    // bank alone.
    static constexpr const char* BANK_MAIN = "sounds/sounds_main.bank";
    // The language code and the bank extension are appended, so for "en" the path starts with
    // "sounds/sounds_en".
    static constexpr const char* BANK_LOCALE_PREFIX = "sounds/sounds_";
    static constexpr int MAX_CHANNELS = 10;  // more than this many registered: plain effects wait
    // Passed to the backend as the loop count for music and for effects started with `repeat`;
    // other effects pass 0.
    static constexpr int REPEAT_LOOPS = 999;

    // The screen whose music plays: "screen_menu", "screen_lobby", "screen_game" (with whether the
    // level is timed); anything else (the loading screen, no screen yet) has no music. The screen
    // switcher installs the source.
    struct MusicScreen {
        // Compared as exact text by chooseTrack; the empty default matches no screen and so gives
        // silence.
        std::string screen;
        // Read only when the screen is "screen_game", where true picks the timed track instead of
        // one of the two random ones.
        bool timedLevel = false;
    };
    // Only stores the source; it neither starts nor changes music, so playMusic has to be called
    // afterwards. An empty function counts as no screen.
    static void setScreenSource(std::function<MusicScreen()> source) { _screenSource = std::move(source); }

    // Answers from memory, so it says true until loadResource has read the stored value.
    static bool sound() { return _sound; }
    static void setSound(bool on);
    static bool music() { return _music; }
    // Stores the choice and applies it at once, unlike setSound, which leaves running effects
    // alone.
    static void setMusic(bool on);

    // The callback runs after both banks have been dealt with, also when either could not be
    // loaded.
    static void loadResource(std::function<void()> callback);
    // There is one callback slot: a callback given here replaces one still waiting, while an empty
    // one keeps it. The old language bank stays in use until the new load has ended.
    static void loadLocaleSounds(std::function<void()> callback = {});

    // `anyway` lifts only the channel limit; the sound switch and the rule of one channel per name
    // still hold. Nothing tells the caller that an effect was not started, but isPlaying can be
    // asked afterwards.
    static void playEffect(std::string_view name, bool anyway = false, bool repeat = false);
    // Gives null when the language bank, the main bank and the loader's shared domain all lack the
    // name. It ignores the sound switch.
    static std::shared_ptr<platform::Sample> getEffect(std::string_view name);
    // Does nothing while a track is playing, so repeated calls are harmless and do not draw a new
    // random track.
    static void playMusic();
    static void stopMusic();
    // A name that is not playing is ignored.
    static void stopSound(std::string_view name);
    static void stopAll();

    // True from a successful start until the channel ends or is stopped; looped effects count for
    // their whole run.
    static bool isPlaying(std::string_view name) { return _channels.contains(name); }
    static size_t channelCount() { return _channels.size(); }
    static void reset();  // switches on, nothing loaded or playing; for tests

  private:
    static platform::AudioBackend& backend();
    // Finds the entry by channel id, because the backend knows no names. An id that is no longer
    // in the table changes nothing.
    static void onChannelComplete(platform::ChannelId id);
    // Returns an empty string when the screen has no music. On an untimed level each call draws
    // afresh between two tracks.
    static std::string chooseTrack();

    static inline bool _sound = true;
    static inline bool _music = true;
    // Effect name to its running channel; the size is what the limit is checked against.
    // std::less<> allows lookups by string_view without building a string.
    static inline std::map<std::string, platform::ChannelId, std::less<>> _channels;
    // Opened music by track name, kept until reset so that returning to a screen does not open the
    // file again.
    static inline std::map<std::string, std::shared_ptr<platform::Music>, std::less<>> _sounds;
    // Whether a track is on. It takes the result of the backend's playMusic, so a start that
    // failed leaves it false and the next playMusic tries again.
    static inline bool _musicChannel = false;
    // Null until the first load ends; after a failed load it is an empty bank, in which no name is
    // found.
    static inline std::shared_ptr<const platform::SoundBank> _resMain;
    static inline std::shared_ptr<const platform::SoundBank> _resLocale;
    // Shared by loadResource and loadLocaleSounds, and emptied just before it is run.
    static inline std::function<void()> _resLoadedCallback;
    static inline uint64_t _localeLoad = 0;  // the latest language bank asked for wins
    static inline std::function<MusicScreen()> _screenSource;
};
