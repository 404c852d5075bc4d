/*
 * Fits the board to the screen in two steps that must run in this order: alignField sets the pivot
 * and scale, then updateView multiplies by that scale to place the board's square and record its
 * edges.
 */
#include "logicGame/view/FieldPanelMobile.h"

#include <cmath>

#include "Dimansion.h"

void FieldPanelMobile::alignField() {
    // The pivot is taken before any piece exists, so only the cells and the frame count.
    const platform::Rect b = bounds(this);
    setPivot(float((int(b.width) - 40) >> 1), float((int(b.height) - 40) >> 1));
    double s = std::round(double(Dimansion::minSize()) / maxFieldSize() * 100) / 100;
    if (Dimansion::isTable()) s *= 0.8;
    setScale(float(s));
}

void FieldPanelMobile::updateView() {
    const int W = Dimansion::width(), H = Dimansion::height();
    const double side = maxFieldSize() * double(scaleX());
    if (Dimansion::isLandscape()) {
        double a = 0.7, b = 0.3;
        if (Dimansion::isScreenLonger()) a = 0.6, b = 0.4;
        if (Dimansion::isTable()) a = 0.57, b = 0.43;
        _fieldTop = int((W - side) * a);
        _fieldBottom = int(W - int((W - side) * b));
        setPosition(float(_fieldTop + int(side * 0.5)), float(H >> 1));
    } else {
        // With H 1000 and side 600 the spare 400 splits into 280 above and 120 below, giving edges
        // 280 and 880.
        _fieldTop = int((H - side) * 0.7);
        _fieldBottom = H - int((H - side) * 0.3);
        setPosition(float(W >> 1), float(_fieldTop + int(side * 0.5)));
    }
}
