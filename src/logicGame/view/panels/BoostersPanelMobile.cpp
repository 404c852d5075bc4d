/*
 * Places the booster buttons in the space the board leaves free. Each pass works from unit-scale
 * sizes, so it can run again after a resize. The scaled origin is subtracted so that a button's
 * visible bounds, not its zero point, land in the slot.
 */
#include "logicGame/view/panels/BoostersPanelMobile.h"

#include <algorithm>

#include "Dimansion.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/panels/BoosterAcceptPanel.h"
#include "logicGame/view/panels/BoosterItem.h"

void BoostersPanelMobile::updateView() {
    setPosition(0, 0);
    setScale(1);
    const int W = Dimansion::width(), H = Dimansion::height();
    const int edge = FieldPanelMobile::fieldBottom();
    const size_t n = items().size();
    if (n == 0) return;
    if (Dimansion::isLandscape()) {
        // A column from the board's right edge to the screen's, standing on the screen's bottom.
        const float column = float(std::max(1, W - edge));
        float y = float(H);
        // Walked backwards because the column is stacked upwards: the last button stands lowest.
        for (auto it = items().rbegin(); it != items().rend(); ++it) {
            BoosterItem* item = *it;
            const float s = column * BAND_SHARE / std::max(1.f, item->originalWidth());
            item->setScale(s);
            y -= item->originalHeight() * s;
            item->setPosition(float(edge) + (column - item->originalWidth() * s) / 2 - item->origin().x * s,
                              y - item->origin().y * s);
        }
    } else {
        // A row in the band below the board, each button in a third of the screen's width.
        const float band = float(std::max(1, H - edge));
        // The width is shared by the actual number of buttons; the early return keeps n from being
        // zero here.
        const float slot = float(W) / float(n);
        for (size_t k = 0; k < n; ++k) {
            BoosterItem* item = items()[k];
            // The tighter limit wins: slot 240, band 200 and a button of 100 by 125 give min(2.16,
            // 1.44) = 1.44.
            const float s = std::min(slot * BAND_SHARE / std::max(1.f, item->originalWidth()),
                                     band * BAND_SHARE / std::max(1.f, item->originalHeight()));
            item->setScale(s);
            item->setPosition(slot * float(k) + (slot - item->originalWidth() * s) / 2 - item->origin().x * s,
                              float(edge) + (band - item->originalHeight() * s) / 2 - item->origin().y * s);
        }
    }
}
