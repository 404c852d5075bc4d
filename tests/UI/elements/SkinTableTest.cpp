/*
 * Loads the real atlases from the built data pack and looks up each picture named by the listed
 * button skins, plus some names used outside them. A missing name would otherwise show only in the
 * running game. The load runs on the runtime clock, which the test advances by hand until the
 * callback reports the end. Folder, atlases and clock are global, so they are set up in order
 * before the load and put back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppLog.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/BaseCheckBox.h"
#include "UI/elements/CheckButton.h"
#include "UI/elements/ScrollTrackButton.h"
#include "managers/Atlases.h"
#include "platform/core/Calls.h"
#include "platform/files/Files.h"

// Every skin of the table, built from the data pack the game ships: each name it gives must be a
// picture of the pack, or a button would show a placeholder (or lose a look) in the game.
TEST(SkinTable, EveryNamedLookIsInTheDataPack) {
    const std::filesystem::path pack = std::filesystem::path(MATCH3_BINARY_DIR) / "app";
    // Without a built pack there is nothing to check, so the test is skipped and not failed. It
    // leaves before any global state has been touched.
    if (!std::filesystem::exists(pack / "atlases")) GTEST_SKIP() << "no data pack built at " << pack;
    platform::Clocks::reset();
    // The folder must be set before Atlases::init and the load, so that they read the pack.
    platform::Files::setAppDir(pack);
    // Emptied so that the search of the log at the end sees only messages from this test.
    AppLog::clear();
    Atlases::init();
    bool loaded = false;
    Atlases::loadAllGraphics([&] { loaded = true; });
    // Loading finishes through callbacks on the clock, so time has to be moved for it to go on.
    // The limit of 10000 steps of 1 ms turns a load that never ends into a failure instead of a
    // hang.
    for (int i = 0; i < 10000 && !loaded; ++i) platform::Clocks::runtime().advanceMs(1);
    ASSERT_TRUE(loaded);

    // The table is copied here by hand: a new skin is checked only once it has been added to this
    // list.
    const Skin skins[] = {BaseButton::SKIN_DEFAULT,
                          BaseButton::SKIN_CLOSE_BTN,
                          BaseButton::SKIN_PLUS_MONEY,
                          BaseButton::SKIN_CIRCLE_BIG,
                          BaseButton::SKIN_SETTINGS,
                          BaseButton::SKIN_MAPS_PREVIEW_SHOW,
                          BaseButton::SKIN_BOOSTER_ITEM,
                          BaseButton::SKIN_MUSIC,
                          BaseButton::SKIN_MUSIC_NO,
                          BaseButton::SKIN_SOUND,
                          BaseButton::SKIN_SOUND_NO,
                          BaseButton::SKIN_EXIT,
                          BaseButton::SKIN_ORANGE,
                          BaseButton::SKIN_ORANGE_LONG,
                          BaseButton::SKIN_ORANGE_MIDDLE,
                          BaseButton::SKIN_GREEN_MIDDLE,
                          BaseButton::SKIN_GREEN_SMALL,
                          BaseButton::SKIN_GREEN_LONG,
                          BaseCheckBox::SKIN_DEFAULT_CHECKBOX,
                          ScrollTrackButton::SKIN_SCROLL_BTN,
                          CheckButton::SKIN};
    for (const Skin& s : skins) {
        // The normal look is wrapped in an optional to give the list one type. The other looks may
        // be absent, and an absent one is skipped, while a name that is given must exist.
        for (const auto& name : {std::optional(s.normal), s.hover, s.down, s.disable})
            if (name) {
                EXPECT_TRUE(Atlases::getTexture(*name)) << *name;
            }
        // Built only for its effect on the log: the search below for the missing-texture message
        // covers what the button itself finds wrong with the skin.
        BaseButton b("", {}, s);
    }
    for (const char* name : {"check", "check_grey", "uncheck", "flag_en", "flag_ru", "rect_bg", "loader",
                             "finish_lv_star_chest", "star_lightning_2", "booster_1", "booster_grey_3"})
        EXPECT_TRUE(Atlases::getTexture(name)) << name;
    EXPECT_EQ(AppLog::text().find("missing up texture"), std::string::npos) << AppLog::text();

    // The atlases go first, while the pack folder and the clock they were loaded with are still in
    // place.
    Atlases::destroyALL();
    platform::Files::resetAppDir();
    platform::Clocks::reset();
}
