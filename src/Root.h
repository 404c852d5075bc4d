#pragma once
#include "Match3.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class AdminPanel;

// The root of the game's display list: MainView at the bottom, then whatever covers every screen (the
// request veil, the transition loader, the tool-tip), each newer one on top. A test build's admin
// panel stays above all of them: it goes back on top whenever anything is added here.
class Root : public platform::DisplayObjectContainer {
  public:
    explicit Root(bool adminPanel = Match3::isTestMode);

    static Root* instance() { return _instance.get(); }
    AdminPanel* adminPanel() const { return _adminPanel.get(); }

    const char* typeName() const override { return "Root"; }

  protected:
    void onDispose() override;

  private:
    void keepPanelOnTop(const platform::Event& e);

    platform::Borrowed<AdminPanel> _adminPanel;
    platform::Subscription _addedSub;
    static inline platform::Borrowed<Root> _instance;
};
