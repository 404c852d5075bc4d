#include "logicGame/data/helpers/BarrelHelper.h"

#include "utils/ConvertHelper.h"

void BarrelHelper::init(const nlohmann::json& conf) {
    QuotaKeeper::init(conf);
    _fuse = DEFAULT_FUSE;
    // A configuration that leaves the fuse out gets the same fuse as a level without one, rather
    // than a barrel that has burnt out before it lands.
    const nlohmann::json* fuse = ConvertHelper::find(conf, "fuse");
    if (fuse && !fuse->is_null()) _fuse = ConvertHelper::toInt(*fuse);
}

void BarrelHelper::destroy() {
    QuotaKeeper::destroy();
    _fuse = DEFAULT_FUSE;
}
