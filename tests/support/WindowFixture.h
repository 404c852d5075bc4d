/*
 * Gives a test a stage on which windows can open and close. SetUp hands WindowHelper a container,
 * registers the pictures and texts, and subscribes two counters to its open and close events; a
 * test then reads the counters, the sounds played and the log. TearDown goes backwards, from the
 * subscriptions to the registry to the base fixture.
 */
#pragma once
#include <string>
#include <vector>

#include "AppLog.h"
#include "helpers/WindowHelper.h"
#include "managers/Language.h"
#include "support/UiFixture.h"

// A screen container on the stage that windows open in, the window pictures and sounds, the texts
// of the message window, and a count of the registry's announcements.
class WindowFixture : public UiFixture {
  protected:
    void SetUp() override {
        // The base comes first, since stage() is used on the next line.
        UiFixture::SetUp();
        layer = stage().addChild(std::make_unique<platform::DisplayObjectContainer>());
        WindowHelper::setContainer(layer);
        picture("win_bg_1", 600, 400, 0x808080);
        picture("win_bg_7", 500, 300, 0xc0a060);
        picture("close_btn", 40, 40, 0xff0000);
        picture("btn_green_normal", 120, 48, 0x00ff00);
        picture("shop_tab_btn", 100, 40, 0x0000ff);
        picture("shop_tab_btn_active", 100, 40, 0x000080);
        Language::init({{"btn_ok", "OK"}, {"btn_cancel", "Cancel"}, {"have_not_internet_title", "Warning"}});
        subs.push_back(WindowHelper::dispetcher().add(WindowHelper::WINDOW_OPEN,
                                                      [this](const std::string&) { ++opens; }));
        subs.push_back(WindowHelper::dispetcher().add(WindowHelper::WINDOW_CLOSE,
                                                      [this](const std::string&) { ++closes; }));
        // Cleared last, so that logged() finds just what the test itself causes.
        AppLog::clear();
    }
    void TearDown() override {
        // The handlers capture this fixture, so they are dropped before the registry is reset.
        subs.clear();
        WindowHelper::reset();
        UiFixture::TearDown();
    }
    std::vector<std::string> extraSounds() const override {
        return {"PopUpOpen1", "ClickClosePopUp", "PopUpMiniSoobshenie", "PopUpClickZakladka"};
    }

    int count(const std::string& sound) const {
        int n = 0;
        for (const std::string& s : played()) n += s == sound;
        return n;
    }
    static bool logged(const std::string& text) { return AppLog::text().find(text) != std::string::npos; }

    // Not owned: the unique_ptr went to the stage.
    platform::DisplayObjectContainer* layer = nullptr;
    std::vector<platform::Subscription> subs;
    int opens = 0, closes = 0;
};
