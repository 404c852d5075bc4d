#pragma once

// The turn controller of a level. Its state codes are public so that the board model can name the
// controller's next state ("game change state") before and without knowing the controller itself.
class GameControllerMath3 {
  public:
    // Named by the board model.
    static constexpr int stCHANGE = 1;        // a swap was accepted (both cell numbers come along)
    static constexpr int stNOCHANGE = 2;      // a swap was refused; both pieces went back
    static constexpr int stDOWN = 3;          // fall tracks are ready to play
    static constexpr int stEND_DELETE = 5;    // nothing fell, or a fall was played: look again
    static constexpr int stNO_DELETE = 6;     // nothing is left to remove: the turn ends
    static constexpr int stUSE_BOOSTER = 22;  // a booster, an award or the last bombs are on the board
    // Entered by the controller itself.
    static constexpr int stDELETE = 4;  // find and remove groups
    static constexpr int stSTART = 10;
    static constexpr int stWAIT = 11;
    static constexpr int stPERMUTATION = 12;
    static constexpr int stBOOSTER = 21;
    // Reserved: no part of the game requests them.
    static constexpr int stCOMPLETE = 15;
    static constexpr int stCLOSE_LEVEL = 20;
    static constexpr int stCANT_USE_BOOSTER = 23;
    static constexpr int stDETONATE_BOMBS = 24;
    static constexpr int stAWARDING_FOR_SECONDARY_TASK = 24;
};
