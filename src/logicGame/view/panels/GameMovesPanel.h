#pragma once
#include "platform/display/DisplayObjectContainer.h"

class LevelInfoData;
class ProportionTextField;

// The moves left of the running level, or the seconds left on a timed one: the level's only record
// of them. It starts at the level's limit; its field always shows the number.
class GameMovesPanel : public platform::DisplayObjectContainer {
  public:
    explicit GameMovesPanel(const LevelInfoData& level);
    ~GameMovesPanel() override;

    static GameMovesPanel* instance() { return _instance; }

    int moves() const { return _moves; }
    void setMoves(int moves);

    // The count field: where the add-moves offer and the flying extra-moves badges point.
    virtual platform::DisplayObject* getMovesDO();
    virtual void relocaleView() {}
    virtual void destroyPanel();

    ProportionTextField* movesField() const { return _movesField; }

    const char* typeName() const override { return "GameMovesPanel"; }

    static void reset() { _instance = nullptr; }

  protected:
    void onDispose() override;

    ProportionTextField* _movesField = nullptr;

  private:
    int _moves = 0;

    static inline GameMovesPanel* _instance = nullptr;
};
