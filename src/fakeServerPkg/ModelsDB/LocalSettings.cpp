/*
 * Stores the three settings documents in static members, each passed through one shape check
 * first, so readers can walk a list or look up a key without testing the type again.
 */
#include "fakeServerPkg/ModelsDB/LocalSettings.h"

#include "AppLog.h"

namespace {

// Returns a copy, so the stored value does not depend on the caller's object.
nlohmann::json checked(const nlohmann::json& v, bool wantList, const char* what) {
    if (wantList ? v.is_array() : v.is_object()) return v;
    AppLog::tr("[LocalSettings] init :: refused", what, "that is not", wantList ? "a list" : "an object");
    return wantList ? nlohmann::json::array() : nlohmann::json::object();
}

}  // namespace

void LocalSettings::initLevels(const nlohmann::json& levels) {
    _levels = checked(levels, true, "levels");
}

void LocalSettings::initEpisodes(const nlohmann::json& episodes) {
    _episodes = checked(episodes, true, "episodes");
}

void LocalSettings::initStore(const nlohmann::json& store) {
    _store = checked(store, false, "store");
}

void LocalSettings::reset() {
    _levels = nlohmann::json::array();
    _episodes = nlohmann::json::array();
    _store = nlohmann::json::object();
}
