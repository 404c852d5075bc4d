#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "logicGame/data/GameData.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/support/BoardFixture.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/animations/PromotionText.h"
#include "managers/Language.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/tween/Juggler.h"
#include "support/Pictures.h"
#include "support/UiFixture.h"

// Stands for the level screen: a container on the stage, its own clock hung on the global one, the
// score panel's total and the task panels' counts, in the order they came.
class TestLevelHost : public ILevelHost {
  public:
    explicit TestLevelHost(platform::TestDriver& driver) {
        screen = driver.stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
        screen->setName("level_screen");
        clock = std::make_shared<platform::Juggler>();
        driver.juggler().add(clock);
        ILevelHost::install(this);
    }
    ~TestLevelHost() override {
        ILevelHost::install(nullptr);
        clock->purge();
    }

    platform::DisplayObjectContainer* levelScreen() override { return screen; }
    platform::Juggler* levelClock() override { return clock.get(); }
    int score() const override { return total; }
    void setScore(int s) override { total = s; }
    void updateCounter(int targetId, int amount) override { counts.emplace_back(targetId, amount); }
    bool isObjectsReady(const VCellFirstLayer&, const VCellFirstLayer&) override { return tutorialAllows; }

    platform::DisplayObjectContainer* screen;
    std::shared_ptr<platform::Juggler> clock;
    int total = 0;
    std::vector<std::pair<int, int>> counts;
    // The tutorial's answer to every pair of cells the player tries to swap.
    bool tutorialAllows = true;
};

// One play's board model built from a text grid (the board tests' syntax), on the clocks of the running
// stage.
class ViewBoard {
  public:
    explicit ViewBoard(std::string_view grid, int colours = 6,
                       nlohmann::json extra = nlohmann::json::object())
        : _record(std::make_shared<nlohmann::json>(levelRecord(grid, colours, std::move(extra)))) {
        LevelInfoData::Loaded loaded = LevelInfoData::load(_record, 0);
        if (!loaded) ADD_FAILURE() << "level refused: " << loaded.error;
        _level = loaded.level;
        _game = std::make_unique<GameData>(*_level);
    }
    ~ViewBoard() {
        _game->destroy();
        _game.reset();
        _level.reset();
        LevelInfoData::resetInstance();
    }
    GameData& game() { return *_game; }
    int number(int i, int j) const { return i * _game->cols() + j; }

  private:
    std::shared_ptr<nlohmann::json> _record;
    std::shared_ptr<LevelInfoData> _level;
    std::unique_ptr<GameData> _game;
};

// A stage with a level host, the praise texts and the sounds the board's views play.
class ViewFixture : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeBankOf("sounds_main", boardSounds());
        writeBank("sounds_en", {"NiceOne_0", "NiceOne_1", "NiceOne_2", "Brilliant_0", "Brilliant_1",
                                "Brilliant_2", "Magnificent_0", "Magnificent_1", "Magnificent_2",
                                "ChestIsOnTheField_0", "ChestIsOnTheField_1", "ChestIsOnTheField_2"});
        // The fixture's banks are cached already: read the new ones.
        MediaLoader::reset();
        Sounds::loadResource({});
        settle();
        Language::init({{"promotion_text_0", "Nice one!"},
                        {"promotion_text_1", "Brilliant!"},
                        {"promotion_text_2", "Magnificent!"},
                        {"promotion_text_10", "Chest is on the field"}});
        host = std::make_unique<TestLevelHost>(d());
    }
    void TearDown() override {
        PromotionText::reset();
        host.reset();
        UiFixture::TearDown();
    }

    static std::vector<std::string> boardSounds() {
        return {"DropDownShort", "DropDownFinish",  "Combo11",        "Combo21",          "Combo31",
                "Combo41",       "Combo51",         "Combo61",        "Combo71",          "Combo81",
                "Combo91",       "PrismPrismBoom1", "LinePrismBoom2", "SquarePrismBoom2", "PrismaticBoom2",
                "BarrelBoom1",   "TileOut2",        "TileIn2",        "IronTileOut1",     "EarthOut1",
                "GoldOut1",      "PlatinumOut1",    "Column1",        "Column2",          "Column3",
                "IronCrossOut1", "IceOut1",         "IceIn1",         "OilOut",           "OilIn",
                "Lightning1",    "Lightning2",      "Lightning3",     "Choose1"};
    }

    void writeBankOf(const std::string& bank, const std::vector<std::string>& names) {
        std::map<std::string, std::string> sounds;
        for (const auto& n : names) sounds[n] = bank + ":" + n;
        app.write("sounds/" + bank + ".bank", platform::SoundBank::encode(sounds));
    }

    // Small stand-ins for the board's pictures: every layer texture (100 x 100), the highlight, the
    // arrows, the frame and the pieces as plain squares, and each break clip as an atlas of
    // BOARD_CLIP_FRAMES frames, so that a clip plays for BOARD_CLIP_FRAMES / 24 s.
    static constexpr int BOARD_CLIP_FRAMES = 3;
    static constexpr int BOARD_CLIP_MS = 125;
    void loadBoardGraphics() {
        for (const char* clip : {"Tile", "TileIron", "Ground", "Gold", "Platinum", "ColumnTop",
                                 "ColumnMidNormal", "ColumnMidCracked", "ColumnBase", "ColumnBaseCracked",
                                 "IronCross", "Ice", "Oil", "BarrelBoom", "CatLightnight"})
            writeClipAtlas(clip, BOARD_CLIP_FRAMES);
        bool done = false;
        Atlases::loadAllGraphics([&] { done = true; });
        for (int i = 0; i < 1000 && !done; ++i) settle();
        ASSERT_TRUE(done);
        for (const char* t :
             {"plitka_1",         "plitka_2",     "portal",   "rail",     "rail_angle",    "ground",
              "goldmine",         "platinummine", "kolona_1", "kolona_2", "kolona_3",      "kolona_4",
              "kolona_5",         "skobi",        "ice",      "oil",      "ice_generator", "oil_generator",
              "plitka_generator", "active_cell"})
            picture(t, 100, 100, 0x808080);
        picture("spawn_arrow", 36, 26);
        picture("spawn_arrow_trolley", 44, 30);
        picture("cell_bg", 102, 102, 0x303060);
        picture("external_border", 100, 15, 0xc0a000);
        picture("external_border_v", 15, 100, 0xc0a000);
        picture("external_corner", 15, 15, 0xc0a000);
        picture("internal_corner", 17, 17, 0xc0a000);
        for (int c = 1; c <= 6; ++c) picture("color_" + std::to_string(c), 90, 90, 0x204080u * unsigned(c));
    }
    // An atlas of n frames of w x h named <name>_0000, <name>_0001, ...
    void writeClipAtlas(const std::string& name, int n, int w = 20, int h = 20) {
        app.write("atlases/" + name + ".png", pngBytes(n * w, h));
        std::string xml = "<TextureAtlas imagePath=\"" + name + ".png\">";
        for (int k = 0; k < n; ++k)
            xml += "<SubTexture name=\"" + name + "_000" + std::to_string(k) + "\" x=\"" +
                   std::to_string(k * w) + "\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
                   std::to_string(h) + "\"/>";
        app.write("xml_atlases/" + name + ".xml", xml + "</TextureAtlas>");
    }

    // Sounds played since the last call.
    std::vector<std::string> newPlays() {
        auto all = played();
        std::vector<std::string> out(all.begin() + long(_seen), all.end());
        _seen = all.size();
        return out;
    }
    // Lets every play end, so that a name may play again.
    void endPlays() {
        for (int ch = 0; ch < 32; ++ch) fake->finish(ch);
        settle();
    }

    std::unique_ptr<TestLevelHost> host;

  private:
    size_t _seen = 0;
};
