/*
 * Sets up the shared state a Map reads (episodes, player level, pictures, server commands,
 * application directory) and clears it again after each test. A test usually fills the level table
 * with holdLevels, writes map pictures with writeMap, then calls build, and reads the outcome
 * through buttonIds, levelLists and bitmapRed.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/Map.h"
#include "managers/Episodes.h"
#include "managers/Fonts.h"
#include "managers/Friends.h"
#include "managers/Levels.h"
#include "managers/Requests.h"
#include "net/CommandRecorder.h"
#include "net/MediaLoader.h"
#include "net/social/SNConnection.h"
#include "netuser/User.h"
#include "platform/files/Files.h"
#include "support/Pictures.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"

// The map on a bare stage: pictures registered as plain colours, the level list answered by a
// recorder, map pictures read from a directory of the test's own.
class MapFixture : public UiFixture {
  protected:
    using json = nlohmann::json;

    void SetUp() override {
        UiFixture::SetUp();
        addFace(Fonts::CENTURY_BOLD_GLOW);
        picture("level_finished", 60, 60, 0xF0B428);
        picture("level_current", 60, 60, 0x4CC23A);
        picture("level_disabled", 60, 60, 0x8C8C8C);
        picture("level_star", 20, 20, 0xFFFF00);
        picture("star_lightning_3", 40, 40, 0xFFFFFF);
        server = CommandRecorder::install();
        // The base SetUp has already written and loaded its sound banks from its own directory;
        // from here files are looked up in this one.
        platform::Files::setAppDir(app.path());
        // The ranges join without gaps: level 5 ends episode 1 and level 6 opens episode 2.
        Episodes::updateEpisodes(json::array({{{"episode", 1}, {"min", 1}, {"max", 5}},
                                              {{"episode", 2}, {"min", 6}, {"max", 15}},
                                              {{"episode", 3}, {"min", 16}, {"max", 24}}}));
        setPlayerLevel(1);
        AppLog::clear();
    }
    void TearDown() override {
        // The map goes while the stage still exists; UiFixture::TearDown destroys the driver that
        // owns it.
        if (Map* map = Map::instance()) map->destroyMap();
        Map::reset();
        Levels::reset();
        Episodes::reset();
        Friends::reset();
        Requests::reset();
        SNConnection::reset();
        Match3::reset();
        MediaLoader::reset();
        ServerCommands::install(nullptr);
        platform::Files::resetAppDir();
        UiFixture::TearDown();
    }

    static void setPlayerLevel(int level) {
        Match3::user().setLevel(level);
        Episodes::updateCurrentEpisode(level);
    }
    // Fills the level table through one answered level list.
    void holdLevels(const json& list) {
        Levels::loadLevels(1, {}, true);
        // Answers the newest call, so loadLevels must have recorded its request by now.
        server->answer(server->calls.size() - 1, list);
    }
    size_t levelLists() const {
        size_t n = 0;
        for (const auto& c : server->calls) n += c.cmd == "level/list";
        return n;
    }
    static json level(int id, int episode, int x, int y, json extra = json::object()) {
        json r = {{"id", id}, {"episode", episode}, {"coords_in_lobby", {x, y}}};
        // Keys in extra replace those set above, so a test can override even the id.
        r.update(extra);
        return r;
    }
    Map* build(int w, int h) {
        // The metrics are set before the Map is constructed. The stage owns the map; the returned
        // pointer only borrows it.
        Dimansion::init(w, h);
        Dimansion::updateScaling();
        return stage().addChild(std::make_unique<Map>());
    }
    static std::vector<int> buttonIds(const Map& map) {
        std::vector<int> ids;
        for (const auto& [id, button] : map.mapLevels()) ids.push_back(id);
        return ids;
    }
    void writeMap(int episode, uint32_t rgba) {
        // PNG bytes under a .jpg name: the reader has to go by content. The colour is 0xRRGGBBAA,
        // unlike the 0xRRGGBB of picture().
        app.write("gui_mobile/hd/maps/map_" + std::to_string(episode) + ".jpg", pngBytes(75, 100, rgba));
    }
    // The red byte of the kept map picture, which tells the test's pictures apart.
    static int bitmapRed() {
        // A map written with 0x400000ff gives 64; -1, which no byte can equal, means no picture is
        // kept.
        const auto& b = Map::mapBitmap();
        return b ? b->pixel(0, 0)[0] : -1;
    }

    // Hides the base fixture's member of the same name, so writeBank still writes to the other
    // directory.
    TempDir app;
    std::shared_ptr<CommandRecorder> server;
};
