/*
 * Puts a tutorial character's picture at the left and, if there is a text key, its speech cloud at
 * the picture's right edge; the container owns both, and the pointers only observe them.
 */
#include "logicGame/tutorial/PersAvatar.h"

#include "Dimansion.h"
#include "logicGame/tutorial/PersText.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"

PersAvatar::PersAvatar(const std::string& suffix, const std::string& textKey) {
    setName("pers_avatar");
    setTouchable(false);
    float x = 0;
    // Without a picture x stays 0.
    if (auto img = Atlases::getImageFromTexture(IMG_PREFIX + suffix)) {
        x = img->width();
        _picture = addChild(std::move(img));
    }
    if (textKey.empty()) return;
    auto cloud = std::make_unique<PersText>(textKey);
    cloud->setPosition(x, float(Dimansion::propValue(TEXT_Y)));
    _text = addChild(std::move(cloud));
}

void PersAvatar::onDispose() {
    _picture = nullptr;
    _text = nullptr;
    DisplayObjectContainer::onDispose();
}
