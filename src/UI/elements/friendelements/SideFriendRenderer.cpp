#include "UI/elements/friendelements/SideFriendRenderer.h"

#include <algorithm>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/ProportionTextField.h"
#include "UI/elements/UserPhoto.h"
#include "UI/elements/UserViewWithBoldFrame.h"
#include "managers/Fonts.h"
#include "managers/Language.h"
#include "managers/Requests.h"
#include "net/GiftCommands.h"
#include "net/social/SNConnection.h"
#include "netuser/Friend.h"
#include "utils/ConvertHelper.h"

SideFriendRenderer::SideFriendRenderer(Ranking ranking, Sizes sizes)
    : _ranking(std::move(ranking)), _sizes(sizes) {
    const auto field = [&](int width, int height, uint32_t color) {
        auto f = std::make_unique<ProportionTextField>(width, height, "", Fonts::CENTURY_BOLD,
                                                       _sizes.fontSize, color, true);
        f->setAutoScale(true);
        return addChild(std::move(f));
    };
    _place = field(_sizes.place, _sizes.height, OTHER_COLOR);
    _place->setName("place");
    _place->setHAlign(platform::HAlign::Right);
    auto photo = std::make_unique<UserViewWithBoldFrame>();
    photo->setScale(PHOTO_SCALE);
    auto coin = std::make_unique<BaseButton>(
        "", [this] { onCoinClick(); }, Skin{.normal = COIN, .disable = COIN_DISABLED});
    coin->setName("coin");
    coin->setScale(COIN_SCALE);

    // Place, framed photo and texts in a run from the left; the coin button at the right end. A row
    // of a list aligned to the right starts its run as late as the coin button allows, since the
    // start of such a row hides behind the window it stands beside.
    const float width = float(Dimansion::propValue(_sizes.width));
    const float height = float(Dimansion::propValue(_sizes.height));
    const float place = float(Dimansion::propValue(_sizes.place));
    const float gap = float(Dimansion::propValue(PLACE_GAP));
    const float text = float(Dimansion::propValue(_sizes.text));
    // Both already scaled.
    const float frameWidth = photo->width(), coinWidth = coin->width();
    const float run = place + gap + frameWidth + gap + text;
    const float start = _sizes.flushRight ? std::max(0.f, width - coinWidth - run) : 0;
    _place->setX(start);
    // Placed by its middle; the frame stands out of the photo's square, and begins after the place.
    photo->setPosition(start + place + gap + frameWidth / 2, height / 2);
    _photo = addChild(std::move(photo));
    const float textX = start + place + gap + frameWidth + gap;
    _name = field(_sizes.text, _sizes.height / 2, OTHER_COLOR);
    _name->setName("name");
    _name->setHAlign(platform::HAlign::Left);
    _name->setX(textX);
    _score = field(_sizes.text, _sizes.height / 2, OTHER_COLOR);
    _score->setName("score");
    _score->setHAlign(platform::HAlign::Left);
    _score->setPosition(textX, float(Dimansion::propValue(_sizes.height / 2)));
    coin->setPosition(width - coinWidth, (height - coin->height()) / 2);
    _coin = addChild(std::move(coin));
}

bool SideFriendRenderer::isOwn() const {
    return _friend && _friend->userId() == Match3::user().userId();
}

void SideFriendRenderer::commitData() {
    const int ind = ConvertHelper::getAsInt(ConvertHelper::find(data(), "ind"));
    const int levelId = ConvertHelper::getAsInt(ConvertHelper::find(data(), "levelId"));
    _friend =
        _ranking && ind >= 1 && size_t(ind) <= _ranking->size() ? (*_ranking)[size_t(ind - 1)] : nullptr;
    const bool own = isOwn();
    const uint32_t color = own ? OWN_COLOR : OTHER_COLOR;
    _place->setText(std::to_string(ind));
    _place->setColor(color);
    _name->setText(_friend ? _friend->firstName() : "");
    _name->setColor(color);
    const auto completed = _friend ? _friend->getCompletedLevel(levelId) : std::nullopt;
    _score->setText(completed && completed->score ? std::to_string(*completed->score) : "");
    _photo->addUserPhoto(_friend ? UserPhoto::of(_friend.get()) : nullptr);
    refreshCoinButton();
}

void SideFriendRenderer::refreshCoinButton() {
    if (!_coin) return;
    _coin->setVisible(_friend && !isOwn());
    if (!_friend) return;
    setCoinEnabled(Requests::getMyRequestToUser(Requests::TYPE_COIN, _friend->userId()).is_null());
}

void SideFriendRenderer::setCoinEnabled(bool enabled) {
    _coin->setTouchable(enabled);
    _coin->setButtonState(enabled ? BaseButton::State::Up : BaseButton::State::Disabled);
}

void SideFriendRenderer::onCoinClick() {
    if (!_friend || isOwn()) return;
    setCoinEnabled(false);
    const std::shared_ptr<ISNConnection>& network = SNConnection::snApi();
    if (!network) {
        // A network chosen without its connector: nothing can carry the request.
        AppLog::tr("[SideFriendRenderer] coin :: no connector for", SNConnection::platform());
        setCoinEnabled(true);
        return;
    }
    _requestIds = {_friend->userId()};
    // The row may be given another friend, or be gone, by the time the network answers: its button
    // is worked out anew from whichever friend it shows then.
    const std::function<void()> refresh = guard([this] { refreshCoinButton(); });
    network->sendRequest(
        Language::getString("text_request_send"), _requestIds, Requests::TYPE_COIN,
        // The request did go out: the server is told and it is on record, whatever the server says.
        [refresh](const nlohmann::json& answer) {
            GiftCommands::send(Requests::TYPE_COIN, SNConnection::receivers(answer), false, refresh);
        },
        [refresh](const nlohmann::json&) { refresh(); }, refresh);
}

void SideFriendRenderer::onDispose() {
    if (_photo) _photo->destroyUserView();
    _photo = nullptr;
    _place = _name = _score = nullptr;
    _coin = nullptr;
    _friend.reset();
    platform::ItemRenderer::onDispose();
}
