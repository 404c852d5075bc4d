#pragma once
#include <string>

#include "UI/elements/friendelements/HelpFriendRenderer.h"

// A tile of the help window's send tab: an app friend with his level and a "send_coin" button, which
// is disabled once the player has sent him a coin; or, for the entry "-100", the invitation button.
//
// Item: {`userId`: the friend's social id}. Locked under the friend's social id.
class SendHelpFriendRenderer : public HelpFriendRenderer {
  public:
    static constexpr const char* BUTTON = "send_coin";
    static constexpr float BUTTON_SCALE = 0.7f;

    explicit SendHelpFriendRenderer(Locks locks = {});

    std::string lockKey() const override;

    const char* typeName() const override { return "SendHelpFriendRenderer"; }

  protected:
    std::string infoText() const override;
    bool actionAllowed() const override;
    void onAction() override;
};
