#pragma once
#include <functional>
#include <string>
#include <vector>

#include "UI/window/BaseWindow.h"

class RequestFriendsPanel;
class WndSimpleTitle;

// The friend picker: the one window through which the player sends a social request (an invitation,
// a plea for help after a failed level or to open the next episode, a challenge) to friends of his
// choice. Its close button sends nothing. Once the network has sent the request the window closes and
// then hands the receivers' game-server ids to the opener's callback.
//
// Params: `title` (a text key), `requestType`, `users` (social ids, std::vector<std::string>),
// `onOnSendRequest` (optional: an OnSendRequest, or a callback without arguments; given, it also
// selects every listed friend at once, except on VK, where a request goes to one friend).
class SendRequestFriendsWindow : public BaseWindow {
  public:
    // Called with the receivers' game-server ids, a JSON list (empty when none of them plays).
    using OnSendRequest = WindowParams::ValueCallback;

    static constexpr const char* MODE_INVITE = "invite";
    static constexpr const char* MODE_ASK_HELP_LEVEL_FAILED = "ask_help_level_failed";
    static constexpr const char* MODE_ASK_HELP_NEW_CHAPTER = "ask_help_new_chapter";
    static constexpr int TITLE_Y = 28, TITLE_WIDTH = 540, TITLE_HEIGHT = 52;
    static constexpr int PANEL_Y = 96;

    // Opens the picker with the params of the mode; an unknown mode invites. Nothing while one is open.
    static void show(const std::string& mode = MODE_INVITE);

    void init(WindowParams params) override;
    // After a turn of the device the window is fitted to the screen again, not only centred.
    void updateView() override;

    WndSimpleTitle* title() const { return _title; }
    RequestFriendsPanel* panel() const { return _panel; }

    const char* typeName() const override { return "SendRequestFriendsWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_6"; }
    // The tall window fits the screen's height as well as its width, in either orientation.
    double windowScale() const override;
    void createContent() override;
    void onDispose() override;

  private:
    void onSent(const std::vector<std::string>& iIds);

    WndSimpleTitle* _title = nullptr;
    RequestFriendsPanel* _panel = nullptr;
    platform::Subscription _sentSub;
};
