#pragma once
#include <string>

#include "UI/window/BaseWindow.h"

class WndSimpleTitle;

// The friend picker, in its minimal form until the friends' requests come: its background, its
// title and the close button. It lists nobody and never sends, so it never calls back.
//
// Params: `title` (a text key), `requestType`, `users` (social ids, std::vector<std::string>),
// `onOnSendRequest` (optional).
class SendRequestFriendsWindow : public BaseWindow {
  public:
    static constexpr const char* MODE_INVITE = "invite";
    static constexpr const char* MODE_ASK_HELP_LEVEL_FAILED = "ask_help_level_failed";
    static constexpr const char* MODE_ASK_HELP_NEW_CHAPTER = "ask_help_new_chapter";

    // Opens the picker with the params of the mode; an unknown mode invites.
    static void show(const std::string& mode = MODE_INVITE);

    void init(WindowParams params) override;

    WndSimpleTitle* title() const { return _title; }

    const char* typeName() const override { return "SendRequestFriendsWindow"; }

  protected:
    std::string bgTextureName() const override { return "win_bg_6"; }
    void createContent() override;
    void onDispose() override;

  private:
    WndSimpleTitle* _title = nullptr;
};
