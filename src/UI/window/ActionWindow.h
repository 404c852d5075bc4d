#pragma once
#include "AppLog.h"
#include "UI/window/BaseWindow.h"

// The promotion window. No screen of the game promotes anything, so the one entry the level and shop
// windows call when they close, checkAction, opens nothing; it stays the single place where a
// promotion would be decided, and its log line shows where one would have been.
class ActionWindow : public BaseWindow {
  public:
    static constexpr const char* CHECK_LOG = "[ActionWindow] checkAction :: no promotion";
    static void checkAction() { AppLog::tr(CHECK_LOG); }

    const char* typeName() const override { return "ActionWindow"; }
};
