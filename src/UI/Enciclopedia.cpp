/*
 * Ties levels to pages of the book and opens the matching page when a level with one starts. The
 * table is constant; what changes is the history, a JSON object in local storage with the level id
 * as text for its key. checkShowHelpWindow looks the level up in both, opens the book and writes
 * the history back, while wasShownOnStep only reads it.
 */
#include "UI/Enciclopedia.h"

#include <algorithm>

#include "AppLog.h"
#include "Match3.h"
#include "UI/window/ComicsWindow.h"
#include "helpers/WindowHelper.h"
#include "net/LocalConnection.h"

// Rows run in rising level order. A level may have two rows, as 48 does with Page_10 and Page_7:
// both share the history key "48", so one opening marks the two together. The second text of a
// page, where there is one, has its own language key and a larger top value.
const std::vector<Enciclopedia::Page> Enciclopedia::ENCIC_DATA = {
    {7, {"Page_15", 0, -10}, {{"tutorial_comics_5", 0, 0, 450, 100}}},
    {12, {"Page_1", 0, -35}, {{"tutorial_comics_19", 0, 0, 400, 100}}},
    {19, {"Page_16", 0, -20}, {{"tutorial_comics_4", 0, 20, 500, 100}}},
    {23, {"Page_6", 0, -30}, {{"tutorial_comics_14", 0, 20, 500, 100}}},
    {32,
     {"Page_3", 0, -70},
     {{"tutorial_comics_17_0", 0, 0, 400, 100}, {"tutorial_comics_17_1", 0, 330, 500, 100}}},
    {37,
     {"Page_2", 0, -50},
     {{"tutorial_comics_18_0", 0, 0, 400, 100}, {"tutorial_comics_18_1", 80, 250, 300, 100}}},
    {41, {"Page_8", 0, -30}, {{"tutorial_comics_12", 0, 0, 400, 100}}},
    {44, {"Page_9", 0, -25}, {{"tutorial_comics_11", 0, 0, 420, 100}}},
    {48, {"Page_10", 0, -25}, {{"tutorial_comics_10", 0, 0, 420, 100}}},
    {48,
     {"Page_7", 0, -60},
     {{"tutorial_comics_13_0", 0, 0, 400, 100}, {"tutorial_comics_13_1", 0, 340, 500, 100}}},
    {57, {"Page_17", 0, -20}, {{"tutorial_comics_3", 0, 0, 400, 100}}},
    {69,
     {"Page_14", 0, -70},
     {{"tutorial_comics_6_0", 0, 0, 300, 100}, {"tutorial_comics_6_1", 0, 330, 500, 100}}},
    {84,
     {"Page_11", 0, -30},
     {{"tutorial_comics_9_0", 0, 0, 300, 100}, {"tutorial_comics_9_1", 0, 200, 500, 100}}},
    {95, {"Page_4", 0, -30}, {{"tutorial_comics_16", 0, 0, 400, 100}}},
    {106,
     {"Page_13", 0, -70},
     {{"tutorial_comics_7_0", 0, 0, 400, 100}, {"tutorial_comics_7_1", 0, 340, 500, 100}}},
    {115,
     {"Page_12", 0, -30},
     {{"tutorial_comics_8_0", 0, 0, 400, 100}, {"tutorial_comics_8_1", -80, 270, 280, 100}}},
    {124, {"Page_5", 0, -30}, {{"tutorial_comics_15", 0, 0, 400, 100}}},
};

std::string Enciclopedia::picturePath(const std::string& name) {
    return Match3::guiPath() + "enciklopedia/" + name + ".png";
}

namespace {

// A store that holds no object counts as an empty history, so the callers can look up and add keys
// without checking the type again.
nlohmann::json history() {
    nlohmann::json h = LocalConnection::loadData(LocalConnection::DATA_ENCICLOPEDIA_HISTORY);
    return h.is_object() ? h : nlohmann::json::object();
}

}  // namespace

bool Enciclopedia::wasShownOnStep(int levelId) {
    return history().contains(std::to_string(levelId));
}

void Enciclopedia::checkShowHelpWindow(const nlohmann::json& level) {
    const auto idIt = level.is_object() ? level.find("id") : level.end();
    // A record that is no object, or whose id is absent or not an integer, opens nothing and
    // leaves the history as it is.
    if (!level.is_object() || idIt == level.end() || !idIt->is_number_integer()) return;
    const int id = idIt->get<int>();
    const bool hasPage =
        std::any_of(ENCIC_DATA.begin(), ENCIC_DATA.end(), [id](const Page& p) { return p.level == id; });
    nlohmann::json opened = history();
    if (!hasPage || opened.contains(std::to_string(id))) return;
    AppLog::tr("[Enciclopedia] the page of level", id, "opens");
    WindowParams params;
    params.set("goto", std::string(ComicsWindow::TAB_ENCYCLOPEDIA));
    params.set("levelId", id);
    WindowHelper::show<ComicsWindow>(std::move(params));
    // The mark goes into the object read above and the whole object is saved, so the marks of
    // other levels are kept.
    opened[std::to_string(id)] = 1;
    LocalConnection::saveData(LocalConnection::DATA_ENCICLOPEDIA_HISTORY, opened);
}
