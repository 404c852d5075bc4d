#pragma once
#include <string>

#include "managers/StoreBuys.h"
#include "platform/display/DisplayObjectContainer.h"

class BaseButton;
class MainGame;
class ProportionTextField;
namespace platform {
class Image;
}

// The offer of a few more moves, or seconds on a timed level, for coins when they run low: a bubble
// beside the moves counter with its button and price, and a warning sound. The level screen shows
// and hides it; at most one is shown.
class AddMovesInGame : public platform::DisplayObjectContainer {
  public:
    static constexpr const char* MOVES_SOUND = "MovesRunOut1";
    static constexpr const char* TIME_SOUND = "TimeRunOut1";
    static constexpr const char* CLICK_SOUND = "ClickPopUpKupit";
    static constexpr const char* COIN_TEXTURE = "coins_icon_1";
    static constexpr int BUBBLE_SIZE = 100;
    static constexpr int BUBBLE_RADIUS = 5;
    static constexpr int POINTER = 14;
    static constexpr uint32_t BUBBLE_COLOR = 0xFFF3D2;

    // Builds the offer on the running level's screen unless one is shown. A level whose product is
    // missing from the store gets none (a log line).
    static void show();
    static void hide();
    static void updateView();
    static void relocaleView();
    static AddMovesInGame* current() { return _shown; }
    static void reset() { _shown = nullptr; }

    const StoreBuys::Product& product() const { return _product; }
    BaseButton* button() const { return _button; }
    ProportionTextField* priceField() const { return _price; }
    platform::Image* bubble() const { return _bubble; }
    const std::string& sound() const { return _sound; }

    const char* typeName() const override { return "AddMovesInGame"; }

  protected:
    void onDispose() override;

  private:
    AddMovesInGame(MainGame& level, StoreBuys::Product product);
    void place();
    void relocale();
    void onBuy();

    MainGame* _level;
    StoreBuys::Product _product;
    bool _timed = false;
    std::string _sound;
    platform::DisplayObjectContainer* _body = nullptr;
    platform::Image* _bubble = nullptr;
    BaseButton* _button = nullptr;
    ProportionTextField* _price = nullptr;
    platform::Image* _coin = nullptr;

    static inline AddMovesInGame* _shown = nullptr;
};
