/*
 * Shows a row of task items, one per target of the level, under a header on a background, and
 * keeps their counts. build() must run once after construction to create the children;
 * updateView() can then be repeated for each new area. Counts arrive by target id and reach the
 * item through a map, while a separate list keeps the items in order for the layout. Layout runs
 * from the outside in: the background is fitted to the area, the header to the background, and the
 * items to what remains below the header.
 */
#include "logicGame/view/panels/NencyTasksPanel.h"

#include <algorithm>

#include "Dimansion.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/view/panels/TaskItem.h"
#include "logicGame/view/panels/TaskPanelHeader.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"

namespace {

constexpr const char* PLATE_TEXTURE = "map_btn_lobby";
// Applies to tablets in landscape only; upright, the background takes the full height.
constexpr float TABLET_BG = 0.9f;
// The header's width as a share of the background's, and its height at most.
constexpr float HEADER_PART = 0.75f;
// Also for landscape alone: an upright tablet uses the upright share, as a phone does.
constexpr float TABLET_HEADER_PART = 0.6f;
constexpr float UPRIGHT_HEADER_PART = 0.95f;
constexpr float HEADER_HEIGHT_PART = 0.45f;
constexpr float ITEMS_WIDTH_PART = 0.8f;
constexpr float UPRIGHT_ITEMS_WIDTH_PART = 0.96f;
// The inner margin of the background, as a share of its width.
constexpr float PAD_PART = 0.03f;
// The items never grow past this many times their design size, however much room there is.
constexpr float MAX_ITEMS_SCALE = 1.6f;

// The scale that fits a box of w x h into maxW x maxH.
float fitScale(float w, float h, float maxW, float maxH) {
    // An empty row measures nothing and would divide by zero. Otherwise the tightest limit wins:
    // 200 x 100 into 240 x 90 gives 0.9, while 50 x 50 would allow 1.8 and is capped at 1.6.
    if (w <= 0 || h <= 0) return 1;
    return std::max(0.01f, std::min({maxW / w, maxH / h, MAX_ITEMS_SCALE}));
}

}  // namespace

// Keeps a pointer to the level, which must still exist when build() reads the targets from it. A
// level without an info object gives the items an empty JSON object.
NencyTasksPanel::NencyTasksPanel(const LevelInfoData& level)
    : _levelData(level.levelInfoObj() ? *level.levelInfoObj() : nlohmann::json::object()), _level(&level) {
    setName("nency_tasks_panel");
}

NencyTasksPanel::~NencyTasksPanel() = default;

void NencyTasksPanel::build() {
    if (auto bg = Atlases::getImageFromTexture(BG_TEXTURE)) _bg = addChild(std::move(bg));
    // Has to exist before addItem() is called, and goes in before the header so that the header is
    // drawn over the items.
    _itemsArea = addChild(std::make_unique<platform::DisplayObjectContainer>());
    makeHeader(TITLE_KEY, AVATAR_TEXTURE);
    for (const TaskRules::Target& t : TaskRules::mainTargets(*_level)) addItem(t);
    layoutItems();
}

void NencyTasksPanel::makeHeader(const std::string& titleKey, const std::string& avatarTexture) {
    _header =
        addChild(std::make_unique<TaskPanelHeader>(PLATE_TEXTURE, titleKey, avatarTexture, rightHand()));
}

std::unique_ptr<TaskItem> NencyTasksPanel::makeItem(int targetId, int need) {
    return std::make_unique<TaskItem>(targetId, need, _levelData);
}

// The items area owns the item; the list and the map hold plain pointers. If an id comes twice,
// both items are shown but the map keeps the later one, so only that one receives counts.
TaskItem* NencyTasksPanel::addItem(const TaskRules::Target& target) {
    std::unique_ptr<TaskItem> made = makeItem(target.id, target.need);
    made->build();
    TaskItem* item = _itemsArea->addChild(std::move(made));
    _items.push_back(item);
    _map[std::to_string(target.id)] = item;
    return item;
}

void NencyTasksPanel::clearItems() {
    // Destroyed through the list, which holds every item, before both sets of pointers are
    // dropped.
    for (TaskItem* item : _items) item->destroyItem();
    _items.clear();
    _map.clear();
}

void NencyTasksPanel::layoutItems() {
    for (size_t k = 0; k < _items.size(); ++k) _items[k]->setPosition(float(k) * itemSpacing(), 0);
}

// Returns null for an id not on this panel, which lets the counter methods ignore targets that
// belong elsewhere.
TaskItem* NencyTasksPanel::item(int targetId) const {
    auto it = _map.find(std::to_string(targetId));
    return it == _map.end() ? nullptr : it->second;
}

void NencyTasksPanel::updateCounter(int targetId, int n) {
    if (TaskItem* it = item(targetId)) it->addCount(n);
}

void NencyTasksPanel::setCounter(int targetId, int value) {
    if (TaskItem* it = item(targetId)) it->setCount(value);
}

// Zero can mean either an item with no count or no such item.
int NencyTasksPanel::getItemCount(int targetId) const {
    const TaskItem* it = item(targetId);
    return it ? it->getCount() : 0;
}

std::optional<platform::Point> NencyTasksPanel::getItemCoords(int targetId) {
    TaskItem* it = item(targetId);
    // A completed item gives no point, just like a missing one, so callers must handle the empty
    // result.
    if (!it || it->isComplete()) return std::nullopt;
    const platform::Rect b = it->bounds(nullptr);
    return platform::Point{b.x + b.width / 2, b.y + b.height / 2};
}

// True for a panel without items, as all_of is on an empty range.
bool NencyTasksPanel::isAllComplete() const {
    return std::all_of(_map.begin(), _map.end(),
                       [](const auto& entry) { return entry.second->isComplete(); });
}

void NencyTasksPanel::relocaleView() {
    if (_header) _header->relocaleView();
}

void NencyTasksPanel::destroyPanel() {
    clearItems();
    if (_header) _header->dispose();
    _header = nullptr;
    dispose();
}

// The lower edge in global coordinates. The unscaled quad height is right here because
// localToGlobal applies the scale; without a background the panel's own origin stands in.
float NencyTasksPanel::bottom() const {
    if (!_bg) return localToGlobal({0, 0}).y;
    return _bg->localToGlobal({0, _bg->quadHeight()}).y;
}

void NencyTasksPanel::updateView(const platform::Rect& area) {
    _area = area;
    setScale(1);
    setPosition(area.x, area.y);
    const bool landscape = Dimansion::isLandscape();
    const bool tablet = Dimansion::isTable();
    // The side panel can pass an area of zero width or height; the minimum of 1 keeps the scales
    // below above zero.
    const float w = std::max(1.f, area.width), h = std::max(1.f, area.height);

    // The background: as high as the room (a little less on tablets), stretched when too narrow.
    bool stretched = false;
    float bgW = w, bgH = h, bgX = 0, bgY = 0;
    if (_bg) {
        const float k = landscape && tablet ? TABLET_BG : 1.f;
        const float s = h * k / std::max(1.f, _bg->quadHeight());
        _bg->setScale(s);
        // Both branches end at width w, but only widening sets the flag that later calls
        // downName(). A 200 x 100 image in a 400 x 150 area scales to 300 wide, then stretches to
        // 400; in a 240 wide area it is narrowed instead.
        if (_bg->width() < w) {
            _bg->setScaleX(w / std::max(1.f, _bg->quadWidth()));
            stretched = true;
        } else if (_bg->width() > w) {
            _bg->setScaleX(w / std::max(1.f, _bg->quadWidth()));
        }
        bgW = _bg->width();
        bgH = _bg->height();
        bgX = float(int((w - bgW) / 2));
        bgY = float(int((h - bgH) / 2));
        _bg->setPosition(bgX, bgY);
    }

    // The header heads the panel, the items fill the room under it. Upright, the header stands at
    // the screen's edge of its side: the main panel's at the left, the secondary one's at the right.
    const float pad = std::max(2.f, bgW * PAD_PART);
    // Where the items start if there is no header.
    float headerBottom = bgY + pad;
    if (_header) {
        _header->setRightHand(rightHand() && !landscape);
        _header->updateView();
        const float part = landscape ? (tablet ? TABLET_HEADER_PART : HEADER_PART) : UPRIGHT_HEADER_PART;
        _header->scaleToWidth(bgW * part);
        const float tallest = bgH * HEADER_HEIGHT_PART;
        // Fitting the width may make the header too tall. On a background 200 high the limit is
        // 90, so a header of normal height 60 at scale 2 drops to 1.5.
        if (_header->normalHeight() * _header->scaleY() > tallest)
            _header->setScale(tallest / std::max(1.f, _header->normalHeight()));
        if (landscape && stretched) _header->downName();
        if (landscape && Dimansion::isScreenLonger()) _header->setupForLonger(false);
        // Measured after the height limit, which may have made the header narrower than its share.
        const float hw = _header->normalWidth() * _header->scaleX();
        const float x = landscape ? bgX + (bgW - hw) / 2 : rightHand() ? bgX + bgW - hw - pad : bgX + pad;
        _header->setPosition(float(int(x)), float(int(bgY + pad)));
        headerBottom = _header->y() + _header->normalHeight() * _header->scaleY();
    }

    const float room = std::max(1.f, bgY + bgH - pad - headerBottom);
    _itemsRoom = {bgX + pad, headerBottom, std::max(1.f, bgW - 2 * pad), room};
    if (_itemsArea) {
        _itemsArea->setScale(1);
        layoutItems();
        // Taken in the area's own space, so the scale chosen below never feeds into the
        // measurement.
        const platform::Rect raw = _itemsArea->bounds(_itemsArea);
        const float s = fitScale(raw.width, raw.height,
                                 bgW * (landscape ? ITEMS_WIDTH_PART : UPRIGHT_ITEMS_WIDTH_PART), room);
        _itemsArea->setScale(s);
        // The row's bounds need not start at its origin, hence the raw.x term: with a background
        // 300 wide at 0, raw.x -20, raw width 200 and scale 1, the area goes to 70 and the row
        // spans 50 to 250.
        _itemsArea->setPosition(float(int(bgX + (bgW - raw.width * s) / 2 - raw.x * s)),
                                float(int(headerBottom + (room - raw.height * s) / 2 - raw.y * s)));
    }
}

// Drops the plain pointers first, so the null checks in the other methods hold after disposal.
void NencyTasksPanel::onDispose() {
    _bg = nullptr;
    _header = nullptr;
    _itemsArea = nullptr;
    _items.clear();
    _map.clear();
    DisplayObjectContainer::onDispose();
}
