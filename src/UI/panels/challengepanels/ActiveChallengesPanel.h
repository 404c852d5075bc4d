#pragma once
#include <vector>

#include "UI/panels/shoppanels/BaseWindowTab.h"

class ActiveChallengeItem;
class ProportionTextField;
class VScrollPanel;

// The friends' challenges to the player, in the order of the list, under a short description: one
// row for each challenge whose sender is among the friends. Start on a row plays its level as a
// challenge and closes the window.
class ActiveChallengesPanel : public BaseWindowTab {
  public:
    static constexpr int LIST_HEIGHT = 540;

    using BaseWindowTab::BaseWindowTab;

    std::string getTitle() const override;
    void initTab() override;
    bool isInited() const override { return _inited; }
    // The rows again from the held challenges, under the same description.
    void updateChallenges();

    const std::vector<ActiveChallengeItem*>& items() const { return _items; }
    VScrollPanel* scrollPane() const { return _scroll; }

    const char* typeName() const override { return "ActiveChallengesPanel"; }

  protected:
    void onDispose() override;

  private:
    void play(ActiveChallengeItem& item);

    ProportionTextField* _description = nullptr;
    VScrollPanel* _scroll = nullptr;
    std::vector<ActiveChallengeItem*> _items;
};
