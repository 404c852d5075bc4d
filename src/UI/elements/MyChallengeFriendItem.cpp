/*
 * Builds one fixed row from a challenge entry: background first, so that it lies beneath, then
 * photo, name, score and, for a decided result, an arrow. Everything is laid out in the
 * constructor around the row's vertical middle, and the entry is not kept. The children belong to
 * the display tree; the row holds plain pointers to some of them, which onDispose clears.
 */
#include "UI/elements/MyChallengeFriendItem.h"

#include "UI/elements/ChallengeParts.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "managers/Atlases.h"
#include "managers/Friends.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "utils/ConvertHelper.h"

namespace {
constexpr float ROW_HEIGHT = 64;
constexpr float PHOTO_X = 40, PHOTO_SCALE = 0.6f * 1.6f;
constexpr int NAME_X = 84, NAME_WIDTH = 200, NAME_HEIGHT = 40, NAME_SIZE = 20;
constexpr int SCORE_X = 300, SCORE_WIDTH = 140, SCORE_SIZE = 24;
constexpr float ARROW_X = 452;
constexpr uint32_t PLAIN_COLOR = 0xF2DDB0;
}  // namespace

// Any other status, the empty string included, gets the neutral colour and no arrow.
MyChallengeFriendItem::Look MyChallengeFriendItem::lookOf(const std::string& status) {
    if (status == "loose") return {COLOR_LOOSE, ARROW_DOWN};
    if (status == "win") return {COLOR_WIN, ARROW_UP};
    return {COLOR_NONE, ""};
}

MyChallengeFriendItem::MyChallengeFriendItem(const nlohmann::json& entry, std::shared_ptr<Friend> receiver)
    : _receiver(std::move(receiver)) {
    setName("my_challenge_friend_" + Friends::idOf(entry, "uid"));
    // The receivers' column is narrower than a shop row: the row's picture is squeezed to it.
    if (auto bg = Atlases::getImageFromTexture(BACKGROUND)) {
        // Each axis has its own factor, so the proportions may change: a picture 650 wide gets 520
        // / 650 = 0.8 across, whatever its height needs.
        bg->setScaleX(float(WIDTH) / bg->width());
        bg->setScaleY(ROW_HEIGHT / bg->height());
        addChild(std::move(bg));
    } else {
        addChild(std::make_unique<platform::Quad>(float(WIDTH), ROW_HEIGHT, PLAIN_COLOR));
    }
    const float mid = ROW_HEIGHT / 2;
    _photo = ChallengeParts::addPhoto(*this, _receiver.get(), PHOTO_SCALE, PHOTO_X, mid);
    auto name = ChallengeParts::line(NAME_WIDTH, NAME_HEIGHT, _receiver ? _receiver->firstName() : "",
                                     NAME_SIZE, ChallengeParts::TEXT_COLOR, platform::HAlign::Left);
    name->setPosition(NAME_X, mid - NAME_HEIGHT / 2.0f);
    addChild(std::move(name));

    // The lookup comes first because operator[] on a const json must not be used with a missing
    // key. A status that is absent or not a string becomes the empty one.
    const Look look = lookOf(ConvertHelper::find(entry, "status") && entry["status"].is_string()
                                 ? entry["status"].get<std::string>()
                                 : std::string());
    auto score = ChallengeParts::line(
        SCORE_WIDTH, NAME_HEIGHT,
        std::to_string(ConvertHelper::getAsInt(ConvertHelper::find(entry, "winner_score"))), SCORE_SIZE,
        look.color, platform::HAlign::Right);
    score->setPosition(SCORE_X, mid - NAME_HEIGHT / 2.0f);
    score->setName("score");
    _score = addChild(std::move(score));
    // An empty arrow name starts with the terminating zero, so this test skips the icon and _arrow
    // stays null.
    if (*look.arrow) _arrow = ChallengeParts::addIcon(*this, look.arrow, 1, ARROW_X, mid);
}

void MyChallengeFriendItem::onDispose() {
    // The photo is taken down before the base disposes the row, while the pointer to it can still
    // be used.
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    _score = nullptr;
    _arrow = nullptr;
    platform::DisplayObjectContainer::onDispose();
}
