#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class CheckButton;
namespace platform {
class Image;
}

// The confirm bar of a chosen booster, over the level screen in the band beyond the board: the
// booster's picture between an OK and a No button. For the hamster and the cat the player picks a
// cell on the board first, and OK turns green only on a cell that takes the booster; the old man
// needs none. OK spends one booster through the game server (or hands back the one the tutorial
// lent) and the board then plays it as a turn of its own; a failed payment leaves the bar open.
// At most one is open.
class BoosterAcceptPanel : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* OK_NAME = "booster_ok";
    static constexpr const char* NO_NAME = "booster_no";

    // Opens the bar of a booster and aims the board with it; nothing while one is open, or outside
    // a level. The new bar, else null.
    static BoosterAcceptPanel* show(int boosterId);
    // Closes the open bar, if any.
    static void hide();
    static BoosterAcceptPanel* instance() { return _instance.get(); }
    // Lays the open bar out again after a resize.
    static void updateView();
    // A booster may be chosen and played only between turns, while the board takes touches and the
    // level's result is open: anything else would cut into a running turn.
    static bool levelAcceptsBooster();

    explicit BoosterAcceptPanel(int boosterId);

    int boosterId() const { return _boosterId; }
    CheckButton* okButton() const { return _ok; }
    CheckButton* noButton() const { return _no; }
    bool okEnabled() const { return _okEnabled; }
    // OK was pressed and the answer is awaited.
    bool paying() const { return _paying; }

    const char* typeName() const override { return "BoosterAcceptPanel"; }

    static void reset() { _instance.reset(); }

  protected:
    void onDispose() override;

  private:
    void build();
    void layout();
    void setOkEnabled(bool on);
    void onSelectCell();
    void onOk();
    void onNo();
    void onPaid();
    void onPayFailed();
    void apply();
    void close();

    int _boosterId;
    // The tutorial's step when the bar opened, shown again when the bar closes without the booster.
    int _tutorialStep = -1;
    bool _okEnabled = false;
    bool _paying = false;
    platform::DisplayObjectContainer* _bg = nullptr;
    platform::Image* _picture = nullptr;
    CheckButton* _ok = nullptr;
    CheckButton* _no = nullptr;
    platform::Subscription _selectCell;

    static inline platform::Borrowed<BoosterAcceptPanel> _instance;
};
