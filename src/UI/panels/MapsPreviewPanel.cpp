/*
 * Keeps a button and, in a clipped container behind it, a list that a tween slides between two
 * heights. refresh drops the old list and builds a new hidden one, so the pointers into the list
 * are replaced together. A tap on the button goes through show or hide to slide; a tap on a
 * preview goes to onPreview, which loads the map behind a loader. _tween is set just while a slide
 * runs and so doubles as the sliding flag.
 */
#include "UI/panels/MapsPreviewPanel.h"

#include <algorithm>
#include <cmath>

#include "UI/Map.h"
#include "UI/elements/BaseButton.h"
#include "UI/elements/MapPreviewButton.h"
#include "UI/elements/VScrollPanel.h"
#include "UI/loaders/InGameLoaderAnimation.h"
#include "managers/Atlases.h"
#include "managers/Language.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/tween/Juggler.h"

namespace {
constexpr float LABEL_SIZE = 40;
// The list's lower edge hides this far below the button's top, behind the button.
constexpr float LIP = 12;
constexpr float PANE_TOP = 38;
constexpr float PANE_SHRINK_W = 28;
constexpr float PANE_SHRINK_H = 60;
constexpr float PREVIEW_GAP = 10;
// The scroll track's room at the pane's right edge.
constexpr float TRACK_ROOM = 24;
// The list's size when its picture is missing.
constexpr float FALLBACK_W = 250;
constexpr float FALLBACK_H = 460;
}  // namespace

MapsPreviewPanel::MapsPreviewPanel() {
    // Added before the button, so the button covers the list's lower edge.
    _clip = addChild(std::make_unique<platform::DisplayObjectContainer>());
    auto button = std::make_unique<BaseButton>(
        "", [this] { onButton(); }, BaseButton::SKIN_MAPS_PREVIEW_SHOW);
    button->setName("maps_button");
    _button = addChild(std::move(button));
    relocaleView();
    _instance = this;
    // Comes after the button is made, because buildList aligns the list to its width.
    refresh();
}

void MapsPreviewPanel::relocaleView() {
    if (!_button) return;
    _button->setLabel(Language::getString("maps"));
    _button->setLabelFormat({.fontSize = LABEL_SIZE, .autoScale = true});
}

MapPreviewButton* MapsPreviewPanel::preview(int mapId) const {
    for (MapPreviewButton* p : _previews)
        if (p->mapId() == mapId) return p;
    return nullptr;
}

float MapsPreviewPanel::hiddenY() const {
    return LIP;
}

float MapsPreviewPanel::shownY() const {
    // A list 460 tall stands at 12 - 460 = -448, which leaves its bottom at 12, still behind the
    // button.
    return LIP - _listHeight;
}

void MapsPreviewPanel::stopSlide() {
    if (!_tween) return;
    // Left in the juggler, the tween would go on moving a list that clearList is about to dispose.
    if (platform::Juggler* clock = platform::Juggler::global()) clock->remove(_tween.get());
    _tween.reset();
}

void MapsPreviewPanel::clearList() {
    stopSlide();
    _previews.clear();
    _scroll = nullptr;
    if (_list) _list->dispose();
    _list = nullptr;
}

void MapsPreviewPanel::buildList() {
    auto list = std::make_unique<platform::DisplayObjectContainer>();
    list->setName("maps_list");
    float w = FALLBACK_W, h = FALLBACK_H;
    auto bg = Atlases::getImageFromTexture(BG_TEXTURE);
    if (bg) w = bg->width(), h = bg->height();
    // Shorter where the screen is: the plate gives way, and the pane in it scrolls the same six.
    const float full = h;
    // A room of 300 cuts a list of 460 to 300 and its pane to 240. The floor of 70 leaves a pane
    // 10 high where the room is smaller still.
    if (_room > 0 && _room < h) h = std::max(PANE_SHRINK_H + PREVIEW_GAP, _room);
    if (bg) {
        bg->setTouchable(false);
        bg->setScaleY(h / full);
        list->addChild(std::move(bg));
    }
    const float paneW = w - PANE_SHRINK_W, paneH = h - PANE_SHRINK_H;
    auto content = std::make_unique<platform::DisplayObjectContainer>();
    // Under the previews and between them, so that a drag anywhere on the list scrolls it.
    auto area = content->addChild(std::make_unique<platform::Quad>(paneW, paneH, 0x000000));
    area->setAlpha(0);
    float y = 0;
    for (int i = 1; i <= EPISODES; ++i) {
        auto preview = std::make_unique<MapPreviewButton>(i, guard([this](int id) { onPreview(id); }));
        preview->active(i != Map::currentEpisode());
        preview->setPosition(float(int(paneW - TRACK_ROOM - preview->width()) / 2), y);
        y += preview->height() + PREVIEW_GAP;
        _previews.push_back(content->addChild(std::move(preview)));
    }
    // The gap after the last preview is taken off. The area never gets shorter than the pane, so
    // few previews still leave all of it draggable.
    area->setQuadSize(paneW, std::max(paneH, y - PREVIEW_GAP));
    auto scroll = std::make_unique<VScrollPanel>();
    scroll->init(std::move(content), int(paneW), int(paneH));
    // Centred across the plate, so that the track stays on it.
    scroll->setPosition(PANE_SHRINK_W / 2, PANE_TOP);
    _scroll = list->addChild(std::move(scroll));

    _listHeight = h;
    // Lines up the right edges: a button 200 wide and a list 250 wide give -50.
    const float left = (_button ? _button->width() : w) - w;
    list->setPosition(left, hiddenY());
    list->setVisible(false);
    // The clip ends at LIP, just where the hidden list begins, so the list comes into view only as
    // it rises.
    _clip->setClipRect(platform::Rect{left, LIP - h, w, h});
    _list = _clip->addChild(std::move(list));
    _shown = false;
}

void MapsPreviewPanel::setListTop(float parentY) {
    const float scale = scaleY() > 0 ? scaleY() : 1;
    // The distance is turned from the parent's units into the panel's own. With the panel at y 700
    // and scale 0.5, a limit of 500 gives 12 + 400 = 412.
    const float room = std::max(0.f, LIP - (parentY - y()) / scale);
    // A change under half a unit is ignored, as a rebuild would hide an open list.
    if (std::abs(room - _room) < 0.5f) return;
    _room = room;
    refresh();
}

void MapsPreviewPanel::refresh() {
    clearList();
    buildList();
}

void MapsPreviewPanel::onButton() {
    if (isSliding()) return;
    if (_shown)
        hide();
    else
        show();
}

void MapsPreviewPanel::show() {
    Sounds::playEffect(OPEN_SOUND);
    // Made visible before the slide, or the list would rise unseen.
    if (_list) _list->setVisible(true);
    slide(true);
}

void MapsPreviewPanel::hide() {
    Sounds::playEffect(CLOSE_SOUND);
    slide(false);
}

void MapsPreviewPanel::slide(bool up) {
    if (!_list) return;
    stopSlide();
    // Tells where the list is heading, so it changes when the slide starts, not when it ends.
    _shown = up;
    const auto done = [this, up] {
        _tween.reset();
        // Hidden only once it is down, so the way down is seen.
        if (!up && _list) _list->setVisible(false);
    };
    platform::Juggler* clock = platform::Juggler::global();
    // With no clock to advance a tween, the list jumps to its place and the same finishing step
    // runs at once.
    if (!clock) {
        _list->setY(up ? shownY() : hiddenY());
        return done();
    }
    _tween = clock->tween(_list, SLIDE_SECONDS, platform::Transitions::easeOut);
    _tween->animate(platform::Tween::Property::Y, up ? shownY() : hiddenY());
    _tween->onComplete = done;
}

void MapsPreviewPanel::onPreview(int mapId) {
    // A drag that ends on a preview was meant to scroll, not to travel.
    if (_scroll && _scroll->wasDragging()) return;
    if (mapId == Map::currentEpisode()) return;
    InGameLoaderAnimation::show(guard([this, mapId] {
        // Done before loadMap, while currentEpisode still names the map being left.
        if (MapPreviewButton* shown = preview(Map::currentEpisode())) shown->active(true);
        // The callback captures nothing of the panel, so it can hide the loader even if the panel
        // has gone by then.
        Map::loadMap(mapId, [] {
            InGameLoaderAnimation::hide();
            Sounds::playEffect(TRAVEL_SOUND);
        });
        // The load may have built the list again already; the new one knows the episode too.
        if (MapPreviewButton* chosen = preview(mapId)) chosen->active(false);
    }));
}

void MapsPreviewPanel::onDispose() {
    // Stopped while the list still exists, so the juggler is left with no tween for it.
    stopSlide();
    _previews.clear();
    _scroll = nullptr;
    _list = nullptr;
    if (_instance == this) _instance = nullptr;
    _button = nullptr;
    _clip = nullptr;
    DisplayObjectContainer::onDispose();
}
