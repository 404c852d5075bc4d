/*
 * Fills a ranking list and sizes it to whole rows. prepareFriends makes the list, copies the
 * ranking into the shared vector and hands over items that carry ids and places; the rows get the
 * same vector through the factories. fitWholeRows comes after it, since it needs a measured row.
 */
#include "UI/panels/BottomSideFriendPanel.h"

#include <algorithm>
#include <cmath>

#include "Dimansion.h"
#include "UI/elements/friendelements/RightSideFriendRenderer.h"
#include "UI/panels/RightSideFriendPanel.h"
#include "netuser/Friend.h"
#include "platform/ui/VerticalLayout.h"

void BottomSideFriendPanel::setListSize(int width, int height) {
    if (_friendList) _friendList->setSize(float(width), float(height));
}

std::unique_ptr<platform::Layout> BottomSideFriendPanel::listLayout() const {
    auto layout = std::make_unique<platform::VerticalLayout>(float(Dimansion::propValue(ROW_GAP)));
    layout->paddingRight = float(Dimansion::propValue(RIGHT_MARGIN));
    layout->paddingTop = layout->paddingBottom = float(Dimansion::propValue(FRAME_ROOM));
    layout->hAlign = rowAlign();
    return layout;
}

platform::List::RendererFactory BottomSideFriendPanel::itemClass() const {
    // Captured as a shared pointer, so the rows see the friends that a later prepareFriends
    // assigns into the same vector.
    return [ranking = _ranking] { return std::make_unique<SideFriendRenderer>(ranking); };
}

platform::List::RendererFactory RightSideFriendPanel::itemClass() const {
    return [ranking = _ranking] { return std::make_unique<RightSideFriendRenderer>(ranking); };
}

void BottomSideFriendPanel::fitWholeRows() {
    if (!_friendList) return;
    const float row = _friendList->typicalItemSize().y;
    if (row <= 0) return;
    const float gap = float(Dimansion::propValue(ROW_GAP)),
                room = 2 * float(Dimansion::propValue(FRAME_ROOM));
    // n rows take n * row + (n - 1) * gap, so one gap is added before dividing. With row 50, gap
    // 10 and room 6, a view of 300 gives 304 / 60, rounded to 5, and the height becomes 6 + 250 +
    // 40 = 296.
    const int rows = std::max(1, int(std::lround((_friendList->viewHeight() - room + gap) / (row + gap))));
    _friendList->setSize(_friendList->viewWidth(), room + float(rows) * row + float(rows - 1) * gap);
}

void BottomSideFriendPanel::prepareFriends(const FriendList& friends, int levelId) {
    createList();
    if (!_friendList) return;
    *_ranking = friends;
    std::vector<nlohmann::json> items;
    items.reserve(friends.size());
    for (size_t i = 0; i < friends.size(); ++i)
        items.push_back({{"ind", i + 1}, {"levelId", levelId}, {"userId", friends[i]->userId()}});
    _listCollection->setItems(std::move(items));
    _friendList->setDataProvider(_listCollection);
}
