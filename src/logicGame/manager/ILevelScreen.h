#pragma once
#include <string_view>

// What the turn controller needs of the level it runs in: the level screen's clock and end-of-turn
// decision, its moves counter, its tutorial and its sounds. The level screen answers it on the
// screen; headless play and tests answer it with small stand-ins.
class ILevelScreen {
  public:
    virtual ~ILevelScreen() = default;

    // The countdown of a timed level stops and starts again; a level with a move limit ignores both.
    virtual void pause() = 0;
    virtual void resume() = 0;
    // The end-of-turn decision: the level goes on, awards a secondary task, blows its last bombs,
    // or ends.
    virtual void checkEndGame() = 0;
    // The level is lost for want of a possible move.
    virtual void looseGameNoPossibleMoves() = 0;
    // Whether the level's result (a win or a loss) has been decided.
    virtual bool isResultDecided() const = 0;
    // The controller waits for the player again: a decision that came due while it was between two
    // steps (a timed level's clock ran out) is taken now.
    virtual void onControllerWait() {}

    // The moves counter: moves left on a level with a move limit, seconds left on a timed one.
    virtual int moves() const = 0;
    virtual void setMoves(int moves) = 0;

    // The tutorial's current step asks to be hidden once the player has swapped.
    virtual bool hideAfterChange() const = 0;
    virtual void clearTutorial() = 0;

    // A sound effect by name.
    virtual void playEffect(std::string_view name) = 0;
};
