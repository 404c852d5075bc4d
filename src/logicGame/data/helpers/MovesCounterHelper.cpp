/*
 * Keeps the static instance pointer on the counter constructed last, until that counter is
 * destroyed.
 */
#include "logicGame/data/helpers/MovesCounterHelper.h"

MovesCounterHelper::MovesCounterHelper() {
    _instance = this;
}

MovesCounterHelper::~MovesCounterHelper() {
    // A newer counter may have taken the pointer over, and the end of an older one must not clear
    // it.
    if (_instance == this) _instance = nullptr;
}

void MovesCounterHelper::destroy() {
    _endGameCounter.reset();
    if (_instance == this) _instance = nullptr;
}
