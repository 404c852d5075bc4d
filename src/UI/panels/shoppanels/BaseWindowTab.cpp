#include "UI/panels/shoppanels/BaseWindowTab.h"

#include "Dimansion.h"

void BaseWindowTab::initPosition(int x, int y) {
    setPosition(float(Dimansion::propValue(x)), float(Dimansion::propValue(y)));
}
