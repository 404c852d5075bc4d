/*
 * Adds a "loading" caption to the veil and spinner that LoaderAnimation provides, and drops its
 * pointer to it on disposal.
 */
#include "UI/loaders/BlockCoinsScreen.h"

#include "Dimansion.h"
#include "UI/elements/ProportionTextField.h"
#include "managers/Fonts.h"
#include "managers/Language.h"

BlockCoinsScreen::BlockCoinsScreen(int width, int height)
    : LoaderAnimation(width, height, VEIL_ALPHA, false) {
    auto text = std::make_unique<ProportionTextField>(int(Dimansion::width() * 0.5), 80,
                                                      Language::getString("loading"),
                                                      Fonts::getbookmanFont(1), 60, 0xffffff);
    text->setAutoScale(true);
    // With the pivot at half the width, x is the caption's centre: on 600 by 400 it stands at 300,
    // from 120 down to the middle line at 200.
    text->setPivot(text->boxWidth() / 2, 0);
    text->setPosition(float(width >> 1), float((height >> 1) - 80));
    _text = addChild(std::move(text));
}

void BlockCoinsScreen::onDispose() {
    _text = nullptr;
    LoaderAnimation::onDispose();
}
