#pragma once
#include <string>

#include "UI/elements/friendelements/HelpFriendRenderer.h"

// A tile of the help window's gifts tab: what one friend sent the player, of one type — coins with
// their count, or a plea to help open an episode — with an "accept" button. A friend who sent two
// types has two tiles.
//
// Item: {`userId`: the sender's social id, `type`, `count`, `internal_id`: his game-server id}.
// Locked under type + "/" + social id.
class GetHelpFriendRenderer : public HelpFriendRenderer {
  public:
    static constexpr const char* BUTTON = "accept";
    static constexpr float BUTTON_SCALE = 0.8f;

    explicit GetHelpFriendRenderer(Locks locks = {});

    // The type of the request shown.
    std::string type() const;
    int count() const;
    std::string lockKey() const override;
    static std::string lockKeyOf(const std::string& type, const std::string& userId);

    const char* typeName() const override { return "GetHelpFriendRenderer"; }

  protected:
    std::string infoText() const override;
    void onAction() override;
    void commitData() override;
};
