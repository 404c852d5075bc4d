/*
 * Stores a row's item and index, and calls commitData only when a call actually changes one of
 * them.
 */
#include "platform/ui/ItemRenderer.h"

namespace platform {

void ItemRenderer::setData(const nlohmann::json& item, int index) {
    if (_index == index && _data == item) return;
    _data = item;
    _index = index;
    commitData();
}

void ItemRenderer::clearData() {
    if (_index < 0 && _data.is_null()) return;
    _data = nullptr;
    _index = -1;
    commitData();
}

}  // namespace platform
