#pragma once
#include "UI/window/ScoreBeatenWindow.h"

// The notice that the player has moved past a friend on the map: the same cards without scores, the
// friend's level beside his photo and the player's new level beside the player's, and Tease.
//
// Params: as ScoreBeatenWindow's.
class FriendPassedWindow : public ScoreBeatenWindow {
  public:
    const char* typeName() const override { return "FriendPassedWindow"; }

  protected:
    std::string openSound() const override { return "LvlBeatenPopUp1"; }
    std::string descriptionKey() const override { return "level_passed_descr_1"; }
    bool withoutScore() const override { return true; }
    std::string postingTextKey() const override { return "friend_passed_wall_msg"; }
    std::string postingPicture() const override { return "320_320_level"; }
};
