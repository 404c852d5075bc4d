#pragma once
#include "UI/window/BaseWindow.h"

// The promotion window. No screen of the game promotes anything, so the one entry the level and shop
// windows call when they close, checkAction, opens nothing; it stays the single place where a
// promotion would be decided.
class ActionWindow : public BaseWindow {
  public:
    static void checkAction() {}

    const char* typeName() const override { return "ActionWindow"; }
};
