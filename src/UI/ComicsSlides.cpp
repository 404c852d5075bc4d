/*
 * Shows the comic attached to a level once, then lets the caller go on through a callback.
 * checkShowNextStep consults the saved history and calls show, which keeps the new layer in
 * _unplaced until MainView takes it after a short delay. The layer fades in, loads its pictures,
 * reveals the current step and waits for a tap; hide then fades it out and destroy ends it.
 * _instance tracks the one open comic, and closing it runs the callback except after reset().
 */
#include "UI/ComicsSlides.h"

#include <algorithm>
#include <cmath>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "UI/Lobby.h"
#include "UI/MainView.h"
#include "UI/elements/ComicsButton.h"
#include "UI/loaders/LoaderAnimation.h"
#include "net/LocalConnection.h"
#include "platform/core/Calls.h"
#include "platform/display/Disposal.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "platform/tween/Juggler.h"

// Rows with the same first number form one comic, and the second number is the step. Pictures take
// their slots in table order, so the order matters: pair {3, 2} shows 3_1 and 3_2 and leaves a
// third slot free for 3_3.
const std::vector<ComicsSlides::Step> ComicsSlides::COMICS_DATA = {
    {1, 1, 3, {{"1_1_1"}, {"1_1_2", true}, {"1_1_4"}, {"1_1_3", true}}},
    {2, 1, 5, {{"1_2_2"}, {"1_2_1", true}, {"1_2_4"}, {"1_2_3", true}}},
    {3, 1, 34, {{"3_1"}}},
    {3, 2, 46, {{"3_2"}}},
    {3, 3, 51, {{"3_3"}}},
    {4, 1, 58, {{"4_1_1"}}},
    {4, 2, 62, {{"4_1_2"}}},
    {4, 3, 66, {{"4_1_3"}}},
    {5, 1, 71, {{"4_2_1"}}},
    {5, 2, 75, {{"4_2_2"}}},
    {6, 1, 81, {{"5_1_1"}}},
    {6, 2, 87, {{"5_1_2"}}},
    {6, 3, 91, {{"5_1_3"}}},
    {7, 1, 97, {{"5_2_1"}}},
    {7, 2, 101, {{"5_2_2"}}},
    {7, 3, 104, {{"5_2_3"}}},
    {8, 1, 108, {{"6_1"}}},
    {8, 2, 112, {{"6_2"}}},
    {8, 3, 119, {{"6_3"}, {"6_4", true}}},
};

std::string ComicsSlides::picturePath(const std::string& id) {
    return Match3::guiPath() + "comics/" + id + ".png";
}

std::optional<std::pair<int, int>> ComicsSlides::pairOf(const nlohmann::json& level) {
    if (!level.is_object()) return std::nullopt;
    const auto it = level.find("tutor_comics");
    if (it == level.end()) return std::nullopt;
    const nlohmann::json& p = *it;
    // The size is tested before the elements because indexing past the end of a const json array
    // is undefined. A missing tutor_comics passes silently, a malformed one is logged.
    if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer()) {
        AppLog::tr("[ComicsSlides] level", level.value("id", nlohmann::json()).dump(),
                   "carries a tutor_comics that is not a pair of whole numbers:", p.dump(), "- no comic");
        return std::nullopt;
    }
    return std::pair<int, int>{p[0].get<int>(), p[1].get<int>()};
}

std::string ComicsSlides::historyKey(std::pair<int, int> pair) {
    return std::to_string(pair.first) + "_" + std::to_string(pair.second);
}

namespace {

nlohmann::json history() {
    nlohmann::json h = LocalConnection::loadData(LocalConnection::DATA_COMICS_HISTORY);
    // Stored data of another kind, such as null, becomes an empty object so that lookups and the
    // write in checkShowNextStep work.
    return h.is_object() ? h : nlohmann::json::object();
}

}  // namespace

bool ComicsSlides::wasShownOnStep(const nlohmann::json& level) {
    const auto pair = pairOf(level);
    return pair && history().contains(historyKey(*pair));
}

void ComicsSlides::checkShowNextStep(const nlohmann::json& level, const std::function<void()>& callback) {
    const auto pair = pairOf(level);
    nlohmann::json shown = history();
    if (!pair || shown.contains(historyKey(*pair))) {
        if (callback) callback();
        return;
    }
    // The step is recorded before it opens, so a comic that is interrupted or fails to load is not
    // offered again.
    shown[historyKey(*pair)] = 1;
    LocalConnection::saveData(LocalConnection::DATA_COMICS_HISTORY, shown);
    show(*pair, callback);
}

void ComicsSlides::show(std::pair<int, int> pair, std::function<void()> callback) {
    // The refused comic still runs its callback, otherwise whoever waits for it would never
    // continue.
    if (_instance) {
        AppLog::tr("[ComicsSlides] show :: a comic is already open, comic", historyKey(pair), "is dropped");
        if (callback) callback();
        return;
    }
    AppLog::tr("[ComicsSlides] show :: comic", historyKey(pair));
    _unplaced = std::make_unique<ComicsSlides>(pair, std::move(callback));
    _instance = _unplaced.get();
    // _unplaced is looked at again after the delay, since destroy() or reset() may have taken the
    // layer by then.
    platform::Clocks::global().delayedCall(ADD_DELAY_SECONDS, _unplaced->guard([] {
        MainView* view = MainView::instance();
        if (!_unplaced || !view) return;
        view->addChild(std::move(_unplaced));
    }));
}

void ComicsSlides::updateViewStatic() {
    if (ComicsSlides* layer = instance()) layer->updateView();
}

void ComicsSlides::reset() {
    if (ComicsSlides* layer = instance()) {
        // Cleared first because destroy() would otherwise run it.
        layer->_callback = nullptr;
        layer->destroy();
    }
    _unplaced.reset();
    _instance.reset();
}

ComicsSlides::ComicsSlides(std::pair<int, int> pair, std::function<void()> callback)
    : _pair(pair), _callback(std::move(callback)) {
    setName("comics_slides");
    _veil =
        addChild(std::make_unique<platform::Quad>(float(Dimansion::width()), float(Dimansion::height()), 0));
    _veil->setAlpha(VEIL_ALPHA);
    setAlpha(0);
    platform::Juggler* clock = platform::Juggler::global();
    // Without a juggler no tween can run, so the end state is set at once; showPictures and hide
    // follow the same rule.
    if (!clock) {
        setAlpha(1);
        startLoading();
        return;
    }
    auto fade = clock->tween(this, FADE_IN_SECONDS);
    fade->fadeTo(1);
    fade->onComplete = guard([this] { startLoading(); });
}

ComicsSlides::~ComicsSlides() = default;

void ComicsSlides::startLoading() {
    auto spinner = std::make_unique<LoaderAnimation>(0, 0, 0.f, true);
    spinner->setPosition(float(Dimansion::width() >> 1), float(Dimansion::height() >> 1));
    _spinner = addChild(std::move(spinner));
    // Later steps are loaded too, because the slot count comes from the whole comic. _loadSteps,
    // _loadIds and _loaded share one index.
    for (const Step& row : COMICS_DATA) {
        if (row.id != _pair.first) continue;
        for (const Picture& p : row.imgs) {
            _loadSteps.push_back(&row);
            _loadIds.push_back(p.id);
        }
    }
    _loaded.assign(_loadIds.size(), std::nullopt);
    _pending = _loadIds.size();
    if (_pending == 0) return showPictures();
    const size_t count = _loadIds.size();
    const std::weak_ptr<void> alive = lifeWatch();
    for (size_t i = 0; i < count; ++i) {
        auto loader = MediaLoader::load(picturePath(_loadIds[i]),
                                        guard([this, i](const MediaObject& o) { onPictureDone(i, o); }),
                                        guard([this, i] { onPictureDone(i, nullptr); }));
        // A cached picture answers within the call, and the last one may have ended the layer.
        if (alive.expired()) return;
        if (loader) _loaders.push_back(std::move(loader));
    }
}

void ComicsSlides::onPictureDone(size_t index, const MediaObject& object) {
    if (index >= _loaded.size() || _pending == 0) return;
    if (object && object->bitmap && object->bitmap->width > 0 && object->bitmap->height > 0) {
        const std::shared_ptr<const platform::Bitmap> bitmap = object->bitmap;
        platform::Texture texture =
            platform::Texture::fromPixels(bitmap->width, bitmap->height, bitmap->rgba.data());
        // The lambda shares the bitmap, so the pixels stay in memory and can be uploaded again
        // when the texture has to be restored.
        texture.setRestore([bitmap](platform::Texture& base) { base.uploadPixels(bitmap->rgba.data()); });
        _loaded[index] = Loaded{_loadSteps[index], _loadIds[index], std::move(texture)};
    } else {
        AppLog::tr("[ComicsSlides] the picture", picturePath(_loadIds[index]),
                   "did not load; it is left out");
    }
    // Failed pictures count down too; otherwise one missing file would leave the spinner up for
    // good.
    if (--_pending == 0) showPictures();
}

void ComicsSlides::showPictures() {
    _loaders.clear();
    if (_spinner) _spinner->destroyAnimation();
    _spinner.reset();
    // Slots count what loaded for the whole comic, not what is shown, so a picture keeps its place
    // from step to step: step 2 of comic 8 fills two of four slots. A picture that failed gives up
    // its slot.
    _slots = int(std::count_if(_loaded.begin(), _loaded.end(), [](const auto& l) { return l.has_value(); }));
    auto group = std::make_unique<platform::DisplayObjectContainer>();
    group->setName("comics_step");
    group->setAlpha(0);
    _stepGroup = addChild(std::move(group));
    bool stepHasRow = false;
    // A pair whose step is not in the table closes the layer rather than showing only the earlier
    // steps.
    for (const Step& row : COMICS_DATA) stepHasRow |= row.id == _pair.first && row.step == _pair.second;
    for (auto& l : _loaded) {
        if (!l || l->step->step > _pair.second) continue;
        auto image = std::make_unique<platform::Image>(l->texture);
        image->setName(l->id);
        // The pivot in the middle makes the positions set in updateView the centres of the
        // pictures.
        image->setPivot(float(l->texture.width() / 2), float(l->texture.height() / 2));
        // Earlier steps sit on the layer itself, outside the group that starts transparent, so
        // only the current step fades in.
        platform::DisplayObjectContainer* into = l->step->step == _pair.second ? _stepGroup : this;
        _shown.push_back(into->addChild(std::move(image)));
        _textures.push_back(std::move(l->texture));
    }
    _loaded.clear();
    if (_slots == 0 || !stepHasRow || _shown.empty()) {
        AppLog::tr("[ComicsSlides] comic", historyKey(_pair), "has nothing to show; the layer closes");
        return destroy();
    }
    updateView();
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) {
        _stepGroup->setAlpha(1);
        return onStepShown();
    }
    auto fade = clock->tween(_stepGroup, STEP_FADE_SECONDS, platform::Transitions::easeIn);
    fade->fadeTo(1).setDelay(STEP_DELAY_SECONDS);
    fade->onComplete = guard([this] { onStepShown(); });
}

void ComicsSlides::onStepShown() {
    // Taps count only from here, after the fade, so an impatient one cannot close the comic before
    // its new step is visible.
    _touchSub = platform::TouchEvent::listen(*this, [this](const platform::TouchEvent& e) {
        if (e.getTouch(this, platform::TouchPhase::Ended)) hide();
    });
}

void ComicsSlides::updateView() {
    const int w = Dimansion::width(), h = Dimansion::height();
    if (_veil) _veil->setQuadSize(float(w), float(h));
    if (_spinner) _spinner->setPosition(float(w >> 1), float(h >> 1));
    // The shown pictures keep the slots of the whole comic; without any there is no slot to size.
    if (_slots <= 0 || _closing) return;
    const bool landscape = w >= h;
    // The long side is divided into slots and the pictures zigzag across the short one. At 1200 by
    // 800 with four slots, c is 300 and h0 is 280, so the centres are (150, 280), (450, 520),
    // (750, 280) and (1050, 520) before clamping; portrait swaps the axes.
    const int c = std::max(w, h) / _slots;
    const int h0 = int(std::min(w, h) * 0.7) / 2;
    for (size_t k = 0; k < _shown.size(); ++k) {
        platform::Image* image = _shown[k];
        const int i = int(k);
        // A slot a little wider than its share of the screen lets neighbours overlap; a comic of one
        // or two pictures would overflow, so a picture never grows past the margins the clamps keep.
        const float fit = std::min(0.9f * float(w) / std::max(1.f, image->quadWidth()),
                                   0.96f * float(h) / std::max(1.f, image->quadHeight()));
        const float scale = std::min(float(1.1 * c / std::max(1.f, image->quadWidth())), fit);
        image->setScale(scale);
        const int pw = int(std::lround(image->quadWidth() * scale)),
                  ph = int(std::lround(image->quadHeight() * scale));
        double x = 0, y = 0;
        if (landscape) {
            x = c * i + c / 2;
            y = i % 2 == 0 ? h0 : int(h0 + h * 0.3);
        } else {
            x = i % 2 == 0 ? h0 : int(h0 + w * 0.3);
            y = c * i + c / 2;
        }
        // The margins are 5 percent at the sides and 2 percent at top and bottom, matching the 0.9
        // and 0.96 in fit. At width 1200 a picture 330 wide centred at 150 would start at -15, so
        // its centre moves to 225.
        if (x - pw / 2 < w * 0.05) x = int(pw / 2 + w * 0.05);
        if (x + pw / 2 > w * 0.95) x = w * 0.95 - pw / 2;
        if (y - ph / 2 < h * 0.02) y = int(ph / 2 + h * 0.02);
        if (y + ph / 2 > h * 0.98) y = h * 0.98 - ph / 2;
        image->setPosition(float(x), float(y));
    }
}

void ComicsSlides::hide() {
    if (_closing) return;
    // Stops a second tap from starting another close and keeps updateView from moving pictures
    // that are in flight.
    _closing = true;
    _touchSub.reset();
    platform::Juggler* clock = platform::Juggler::global();
    if (!clock) return destroy();
    // Without the lobby's comics button (the stand-in lobby, or the back key took the player to the
    // menu) the pictures stay where they are and fade with the layer.
    ComicsButton* target = nullptr;
    if (Lobby* lobby = Lobby::instance(); lobby && isOnStage()) target = lobby->btnComics();
    if (target && target->isOnStage()) {
        const platform::Rect r = target->bounds(this);
        const float tx = r.x + r.width / 2, ty = r.y + r.height / 2;
        for (platform::Image* image : _shown) {
            // A picture's parent is either the layer or the step group, so the button's centre
            // goes through global coordinates into that parent's own.
            const platform::Point at = image->parent()->globalToLocal(localToGlobal({tx, ty}));
            auto flight = clock->tween(image, FLIGHT_SECONDS, platform::Transitions::easeIn);
            flight->moveTo(at.x, at.y).scaleTo(FLIGHT_SCALE);
        }
    }
    auto fade = clock->tween(this, FADE_OUT_SECONDS);
    fade->fadeTo(0);
    fade->onComplete = guard([this] { destroy(); });
}

void ComicsSlides::stopAll() {
    _touchSub.reset();
    for (auto& loader : _loaders)
        if (loader) loader->clearLoaderInformation();
    _loaders.clear();
    if (platform::Juggler* clock = platform::Juggler::global()) {
        clock->removeTweens(this);
        if (_stepGroup) clock->removeTweens(_stepGroup);
        for (platform::Image* image : _shown) clock->removeTweens(image);
    }
}

void ComicsSlides::destroy() {
    if (disposed()) return;
    // The callback is taken out first so that it runs once and last, when _instance is already
    // clear and show() would accept a new comic.
    auto callback = std::exchange(_callback, nullptr);
    // A layer closed before MainView took it is still owned by _unplaced, so this call takes it
    // over and releases it after dispose().
    std::unique_ptr<ComicsSlides> own = _unplaced.get() == this ? std::move(_unplaced) : nullptr;
    if (_instance.get() == this) _instance.reset();
    dispose();
    if (own) platform::DisposalScope::release(std::move(own));
    if (callback) callback();
}

void ComicsSlides::onDispose() {
    // Comes first, while _shown and _stepGroup still name the tween targets.
    stopAll();
    _shown.clear();
    _stepGroup = nullptr;
    _veil = nullptr;
    _spinner.reset();
    for (auto& t : _textures) t.dispose();
    _textures.clear();
    _loaded.clear();
    platform::DisplayObjectContainer::onDispose();
}
