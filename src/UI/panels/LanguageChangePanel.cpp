/*
 * Builds a row of flags and switches the language when one is tapped. The new language is set
 * first, then the windows close, and the atlases, the game's view and the sounds follow it in
 * turn.
 */
#include "UI/panels/LanguageChangePanel.h"

#include <string>

#include "Match3.h"
#include "UI/elements/BaseLNGButton.h"
#include "helpers/WindowHelper.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "managers/Sounds.h"

LanguageChangePanel::LanguageChangePanel() {
    float x = 0;
    for (const char* code : {Language::LANG_EN, Language::LANG_RU}) {
        auto flag = std::make_unique<BaseLNGButton>(code, "", [](BaseLNGButton& b) { onFlag(b); });
        flag->setName(std::string("flag_") + code);
        flag->setX(x);
        // With textures 60 wide the flags stand at 0 and 100.
        x += flag->upTexture().width() + FLAG_GAP;
        _flags.push_back(addChild(std::move(flag)));
    }
}

void LanguageChangePanel::onFlag(const BaseLNGButton& flag) {
    // A copy: closing the windows may end this flag before the steps that follow.
    const std::string code = flag.type();
    if (code == Language::lang()) return;
    Language::setNewLanguage(code);
    WindowHelper::closeAll();
    Atlases::updateLanguage();
    if (Match3* game = Match3::instance()) game->relocaleView();
    Sounds::loadLocaleSounds();
}

void LanguageChangePanel::onDispose() {
    // These plain pointers go before the base class disposes the flags they point to.
    _flags.clear();
    DisplayObjectContainer::onDispose();
}
