/*
 * Places a shop tab in design pixels and gives its rows a background, a picture from the atlases
 * or a plain plate, returning the height so that the caller can lay out the row.
 */
#include "UI/panels/shoppanels/BaseWindowTab.h"

#include "Dimansion.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

namespace {
constexpr uint32_t PLAIN_ROW_COLOR = 0xF2DDB0;
}  // namespace

void BaseWindowTab::initPosition(int x, int y) {
    setPosition(float(Dimansion::propValue(x)), float(Dimansion::propValue(y)));
}

float BaseWindowTab::addRowBackground(platform::DisplayObjectContainer& row, const std::string& texture,
                                      float fallbackHeight) {
    if (auto bg = Atlases::getImageFromTexture(texture)) {
        // Read before the move, which leaves bg empty.
        const float height = bg->height();
        row.addChild(std::move(bg));
        return height;
    }
    row.addChild(std::make_unique<platform::Quad>(float(ROW_WIDTH), fallbackHeight, PLAIN_ROW_COLOR));
    return fallbackHeight;
}
