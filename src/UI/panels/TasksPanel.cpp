/*
 * Builds a centred display of a level's targets from its JSON record. The constructor reads the
 * target pairs, picks a row for each and has the item factory make the element; once the items are
 * in, the rows are centred against the background. The panel's children own the display objects,
 * so the raw pointers kept here are borrowed and have to be dropped at disposal.
 */
#include "UI/panels/TasksPanel.h"

#include "AppLog.h"
#include "logicGame/StaticData.h"
#include "managers/Atlases.h"
#include "platform/display/Image.h"
#include "utils/ConvertHelper.h"

TasksPanel::TasksPanel(std::shared_ptr<nlohmann::json> levelData, ItemClass itemClass, bool withStars)
    : _levelData(levelData ? std::move(levelData) : std::make_shared<nlohmann::json>()),
      _itemClass(std::move(itemClass)) {
    if (auto bg = Atlases::getImageFromTexture(BACKGROUND)) _bg = addChild(std::move(bg));
    _firstRow = addChild(std::make_unique<platform::DisplayObjectContainer>());
    _secondRow = addChild(std::make_unique<platform::DisplayObjectContainer>());
    const nlohmann::json* targets = ConvertHelper::find(*_levelData, "target_type");
    if (!targets || !targets->is_array()) return;
    size_t taken = 0;
    for (const nlohmann::json& pair : *targets) {
        if (taken == MAX_TARGETS) break;
        // The slot is counted before the pair is checked, so a malformed entry uses one up: with
        // four pairs and the second malformed, only the first and third are shown.
        ++taken;
        if (!pair.is_array() || pair.size() < 2) {
            AppLog::tr("[TasksPanel] level", ConvertHelper::getAsInt(ConvertHelper::find(*_levelData, "id")),
                       ":: target without id and need:", pair.dump());
            continue;
        }
        const int id = ConvertHelper::getAsInt(&pair[0]), need = ConvertHelper::getAsInt(&pair[1]);
        addItem(id == StaticData::SCORE ? *_secondRow : *_firstRow, id, need);
    }
    if (withStars) addStarsTask();
    layoutRows();
}

void TasksPanel::addStarsTask() {
    addItem(*_secondRow, StaticData::STARS, 1);
    layoutRows();
}

void TasksPanel::addItem(platform::DisplayObjectContainer& row, int targetId, int need) {
    if (!_itemClass) return;
    std::unique_ptr<WindowTaskItem> item = _itemClass(targetId, need, _levelData);
    if (!item) return;
    // Measured before the new item joins the row, in the row's own coordinates, so the row's
    // position has no effect: content ending at 80 puts the next item at 90.
    const float x = row.numChildren() > 0 ? row.bounds(&row).right() + ITEM_GAP : 0;
    item->setX(x);
    _items.push_back(row.addChild(std::move(item)));
}

void TasksPanel::layoutRows() {
    const float width = _bg ? _bg->width() : std::max(_firstRow->width(), _secondRow->width());
    const float height = _bg ? _bg->height() : 0;
    const bool first = _firstRow->numChildren() > 0, second = _secondRow->numChildren() > 0;
    const float h1 = first ? _firstRow->height() : 0, h2 = second ? _secondRow->height() : 0;
    const float total = h1 + h2 + (first && second ? float(ROW_GAP) : 0);
    // With a background 125 high and rows of 60 and 40, the total is 105, top is 10 and the second
    // row starts at 75. Without a background the height is 0, so top turns negative and the rows
    // centre on the panel's origin.
    const float top = float(int((height - total) / 2));
    _firstRow->setPosition(float(int((width - _firstRow->width()) / 2)), top);
    _secondRow->setPosition(float(int((width - _secondRow->width()) / 2)),
                            top + h1 + (first ? float(ROW_GAP) : 0));
}

void TasksPanel::destroyPanel() {
    // Items go before the rows that hold them.
    for (WindowTaskItem* item : _items) item->destroyItem();
    _items.clear();
    if (_firstRow) _firstRow->dispose();
    if (_secondRow) _secondRow->dispose();
    dispose();
}

void TasksPanel::onDispose() {
    _items.clear();
    _bg = nullptr;
    _firstRow = nullptr;
    _secondRow = nullptr;
    DisplayObjectContainer::onDispose();
}
