/*
 * Runs a level's scripted tutorial: static entry points act on one borrowed instance, while the
 * layer is owned first by _pending and, after show(), by the application view. startStep() asks
 * _walk for the next step and gathers the cells and interface objects it names into _focused and
 * _matched; drawStep() paints the dark picture, the hand and the character from them.
 * initTutorObjects() has to list the interface objects before a step that focuses them starts.
 * Stage touches and the board's swap checks are judged by the same two lists.
 * finishLevelTutorial() stores the level before destroy(), abandon() only destroys.
 */
#include "logicGame/tutorial/Tutorial.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "AppLog.h"
#include "Dimansion.h"
#include "Match3.h"
#include "Root.h"
#include "UI/MainView.h"
#include "UI/elements/TutorKeys.h"
#include "UI/window/BaseWindow.h"
#include "logicGame/MainGame.h"
#include "logicGame/data/storedData/LevelInfoData.h"
#include "logicGame/tutorial/PersAvatar.h"
#include "logicGame/tutorial/TutorialCursorAnimation.h"
#include "logicGame/view/FieldPanel.h"
#include "logicGame/view/elements/VCellFirstLayer.h"
#include "net/LocalConnection.h"
#include "netuser/User.h"
#include "platform/app/Application.h"
#include "platform/display/Image.h"
#include "platform/draw/Canvas.h"
#include "platform/input/TouchEvent.h"
#include "utils/ConvertHelper.h"

namespace {

// The check at the start and the store at the end both build their key here, so they must keep
// agreeing on its form.
std::string levelKey(const nlohmann::json& levelObj) {
    return std::to_string(ConvertHelper::getAsInt(ConvertHelper::find(levelObj, "id")));
}

// Walks the tree depth first, parents before children. The container test comes first, so a leaf
// or a null ends the branch without being listed.
void scan(platform::DisplayObject* obj, std::vector<platform::Borrowed<platform::DisplayObject>>& out) {
    auto* container = dynamic_cast<platform::DisplayObjectContainer*>(obj);
    if (!container) return;
    if (auto* carrier = dynamic_cast<TutorKeys*>(obj); carrier && !carrier->tutorKeys.empty())
        out.emplace_back(obj);
    for (int i = 0; i < container->numChildren(); ++i) scan(container->childAt(i), out);
}

// One shared key is enough. An empty key list matches nothing, so a step without "focused_objects"
// focuses no interface object.
bool carriesAny(platform::DisplayObject* obj, const std::vector<std::string>& keys) {
    auto* carrier = dynamic_cast<TutorKeys*>(obj);
    if (!carrier) return false;
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) {
        return std::find(carrier->tutorKeys.begin(), carrier->tutorKeys.end(), k) != carrier->tutorKeys.end();
    });
}

}  // namespace

// ---- The running tutorial ----------------------------------------------------------------------

void Tutorial::startLevelTutorial(const std::shared_ptr<nlohmann::json>& levelObj) {
    if (!levelObj || !levelObj->contains("tutor_steps")) return;
    const nlohmann::json done = LocalConnection::loadData(LocalConnection::DATA_TUTORIAL);
    if (done.is_object() && done.contains(levelKey(*levelObj))) return;
    // The old tutorial has to go before the new one is put in place, because destroy() also ends
    // the level's scripted pieces.
    if (Tutorial* old = instance()) old->destroy();
    auto made = std::make_unique<Tutorial>(levelObj);
    made->init();
    _instance = made.get();
    // The layer waits, unshown, for the level screen to enter the stage; until then nobody owns it.
    _pending = std::move(made);
    if (ConvertHelper::getAsInt(ConvertHelper::find(*levelObj, "id")) == LOAN_LEVEL)
        Match3::user().addTutorBooster(LOAN_BOOSTER);
}

bool Tutorial::show() {
    MainView* view = MainView::instance();
    if (!_pending || !view) return false;
    // Ownership passes to the view and _pending is left empty, so a second call returns false;
    // _instance goes on pointing at the same layer.
    view->addChild(std::move(_pending));
    return true;
}

// The list is a snapshot: objects created after this call are not found by startStep() until it is
// taken again.
void Tutorial::initTutorObjects() {
    if (!instance()) return;
    _tutorObjects.clear();
    if (Root* root = Root::instance()) scan(root, _tutorObjects);
}

void Tutorial::nextStep() {
    Tutorial* t = instance();
    if (!t) return;
    // With three steps, index 2 finishes and index -1 starts the first. With no steps at all, -1
    // >= -1 counts as the last, so the tutorial finishes at once.
    if (t->isLastStep()) return finishLevelTutorial();
    t->startStep();
}

void Tutorial::clear() {
    if (Tutorial* t = instance()) t->clearStep();
}

void Tutorial::returnToStep(int index) {
    Tutorial* t = instance();
    // Before the first step the index is -1, so any return is refused here.
    if (!t || index < 0 || index >= t->stepIndex()) return;
    initTutorObjects();
    t->_walk.backTo(index);
    t->startStep();
}

void Tutorial::finishLevelTutorial() {
    Tutorial* t = instance();
    if (!t) return;
    // The stored record is loaded again and extended, so that the levels finished earlier stay in
    // it; anything but an object is replaced by an empty one.
    nlohmann::json done = LocalConnection::loadData(LocalConnection::DATA_TUTORIAL);
    if (!done.is_object()) done = nlohmann::json::object();
    done[levelKey(t->levelObj())] = 1;
    LocalConnection::saveData(LocalConnection::DATA_TUTORIAL, done);
    // The key was read above because t must not be used after this call: a layer still in _pending
    // is deleted by it.
    t->destroy();
    _tutorObjects.clear();
}

bool Tutorial::isObjectsReady(const VCellFirstLayer& a, const VCellFirstLayer& b) {
    const Tutorial* t = instance();
    if (!t || t->stepIndex() < 0) return true;
    // This asks the current step, not the overlay, so the ban on swaps outlasts clear() and holds
    // until another step starts.
    if (t->stepHas("no_cell_change")) return false;
    // The pair rule ends with the overlay: after a clear no pair is shown.
    if (t->_matched.size() != 2) return true;
    return t->compareObjects(a, b);
}

bool Tutorial::hideAfterChange() {
    const Tutorial* t = instance();
    return t && t->stepHas("hide_after_change");
}

void Tutorial::updateView() {
    Tutorial* t = instance();
    // A step that was cleared must not come back just because the screen changed size.
    if (t && t->isOnScreen()) t->drawStep();
}

void Tutorial::abandon() {
    if (Tutorial* t = instance()) t->destroy();
    _tutorObjects.clear();
}

// Does not go through destroy(), so TutorialSteps::end() is not called and the level's scripted
// pieces are left as they are.
void Tutorial::reset() {
    _pending.reset();
    _instance.reset();
    _tutorObjects.clear();
}

// ---- One tutorial --------------------------------------------------------------------------------

Tutorial::Tutorial(std::shared_ptr<nlohmann::json> levelObj)
    : _levelObj(std::move(levelObj)), _walk(*_levelObj) {
    setName(LAYER_NAME);
}

void Tutorial::init() {
    setTouchable(false);
}

void Tutorial::startStep() {
    // Cleared before the walk is asked: when the next step is held, waiting or finished, the old
    // overlay is gone and nothing replaces it.
    clearStep();
    MainGame* level = MainGame::instance();
    if (_walk.next(level ? level->model() : nullptr, level && level->isMainComplete()) !=
        TutorialSteps::Next::Started)
        return;
    const nlohmann::json& step = *_walk.current();
    FieldPanel* board = FieldPanel::instance();
    const std::vector<int> kinds = TutorialSteps::ints(step, "need_objs");
    if (board && !kinds.empty())
        for (VCellFirstLayer* cell : board->getCellsBySpeckTypes(kinds)) _focused.emplace_back(cell);
    const auto matchedPairs = TutorialSteps::cells(step, "matched_cells");
    // A matched cell counts only if it is focused too, and the order comes from "focused_cells".
    // With focused (2,3), (2,4), (3,3) and matched (2,4), (2,3), _matched holds (2,3) then (2,4),
    // so the hand starts on (2,4). If one of them is not on the board, a single match is left, and
    // there is neither a hand nor a pair rule.
    for (const auto& [i, j] : TutorialSteps::cells(step, "focused_cells")) {
        VCellFirstLayer* cell = board ? board->getCellByCoords(i, j) : nullptr;
        if (!cell) continue;
        _focused.emplace_back(cell);
        if (std::find(matchedPairs.begin(), matchedPairs.end(), std::pair{i, j}) != matchedPairs.end())
            _matched.emplace_back(cell);
    }
    const std::vector<std::string> keys = TutorialSteps::texts(step, "focused_objects");
    // Entries whose object has gone since the list was taken read as null and are skipped.
    for (const auto& obj : _tutorObjects)
        if (platform::DisplayObject* o = obj.get(); o && carriesAny(o, keys)) _focused.emplace_back(o);
    drawStep();
}

std::vector<platform::DisplayObject*> Tutorial::focusedObjects() const {
    std::vector<platform::DisplayObject*> out;
    for (const auto& f : _focused)
        if (platform::DisplayObject* o = f.get()) out.push_back(o);
    return out;
}

platform::Bitmap Tutorial::overlayBitmap(int width, int height, const std::vector<platform::Rect>& holes) {
    const float w = float(width), h = float(height);
    // The screen is the outer contour and each hole adds one. A point in one hole lies inside two
    // contours, an even number, and stays clear; in two holes it lies inside three and is dark.
    // All contours turn the same way, so a nonzero winding rule would fill the holes.
    std::vector<std::vector<platform::Point>> contours{{{0, 0}, {w, 0}, {w, h}, {0, h}}};
    for (const platform::Rect& r : holes)
        contours.push_back(
            {{r.left(), r.top()}, {r.right(), r.top()}, {r.right(), r.bottom()}, {r.left(), r.bottom()}});
    platform::Canvas canvas(width, height);
    canvas.fillPolygon(contours, 0x000000, OVERLAY_ALPHA);
    return canvas.toBitmap();
}

// Goes from the biggest size down and returns at the first size where some place counts, so size
// outranks closeness to the centre. With nothing focused only the bottom middle is weighed, and
// the result is the fallback: on an 800 by 600 screen a 100 by 200 character stands at (350, 395).
Tutorial::Placement Tutorial::placeCharacter(const std::vector<platform::Rect>& focused, platform::Point size,
                                             float scale, platform::Rect screen) {
    // These serve as the right and bottom edges below, so the screen rectangle has to start at (0,
    // 0), as addCharacter() passes it.
    const int sw = int(screen.width), sh = int(screen.height);
    const auto distance = [&](int x, int y, int w, int h) {
        return int(std::hypot(double(x + w / 2) - sw / 2, double(y + h / 2) - sh / 2));
    };
    // The four places beside focused thing i for a character of w by h, in the order they are tried.
    const auto places = [&](size_t i, int w, int h) {
        const platform::Rect& r = focused[i];
        const int l = int(r.left()), t = int(r.top()), rr = int(r.right()), b = int(r.bottom());
        // The character's middle is lined up with the thing's top or left edge, not with its
        // centre. For a thing at (100, 200) of 50 by 60 and a character of 40 by 80 the places are
        // (55, 160), (155, 160), (80, 265) and (80, 115).
        return std::array<std::pair<int, int>, 4>{{{l - (w + GAP), t - h / 2},
                                                   {rr + GAP, t - h / 2},
                                                   {l - w / 2, b + GAP},
                                                   {l - w / 2, t - (h + GAP)}}};
    };
    // How much of the focused things other than `own` a character at (x, y) covers.
    const auto covered = [&](int x, int y, int w, int h, size_t own) {
        const platform::Rect me{float(x), float(y), float(w), float(h)};
        float area = 0;
        for (size_t j = 0; j < focused.size(); ++j)
            if (j != own) {
                const platform::Rect o = me.intersection(focused[j]);
                // Areas are summed thing by thing, so a spot shared by two focused things weighs
                // double.
                area += o.width * o.height;
            }
        return area;
    };
    // The fallback, should no place count at any size: the place that covers least of the focused
    // things and of what lies off the screen, the biggest of those, then the nearest the centre.
    Placement fallback;
    // Infinity lets the first place considered win, whatever it covers.
    float fallbackHarm = std::numeric_limits<float>::infinity();
    int fallbackDistance = 0;
    const auto consider = [&](int x, int y, int w, int h, float s) {
        // A character wider or taller than the screen ends at 0 on that axis, and its overhang is
        // charged as harm: 500 by 100 on a 400 by 300 screen costs 50000 - 40000 = 10000.
        x = std::max(0, std::min(x, sw - w));
        y = std::max(0, std::min(y, sh - h));
        const float offScreen =
            float(w) * float(h) - std::min(float(w), float(sw)) * std::min(float(h), float(sh));
        const float harm = covered(x, y, w, h, focused.size()) + offScreen;
        const int d = distance(x, y, w, h);
        // Distance decides only within one try, where every call passes the identical s, so the
        // exact comparison holds. At equal harm a later, smaller size loses.
        const bool better =
            harm < fallbackHarm || (harm == fallbackHarm && s == fallback.scale && d < fallbackDistance);
        if (!better) return;
        fallback = {{float(x), float(y)}, s, false};
        fallbackHarm = harm;
        fallbackDistance = d;
    };
    for (int tried = 0;; ++tried) {
        const float s = scale - SCALE_STEP * float(tried);
        // The first size is tried even when it is below MIN_SCALE. The small tolerance keeps
        // rounding from dropping the last size: from 1.5 the thirteenth try comes to about 0.3 and
        // still runs.
        if (tried > 0 && s < MIN_SCALE - 1e-4f) break;
        const int w = int(size.x * s), h = int(size.y * s);
        std::optional<Placement> best;
        int bestDistance = 0;
        // The bottom middle can only become the fallback; it never counts as a found place.
        consider((sw - w) / 2, sh - h - GAP, w, h, s);
        // Each place is offered to the fallback first, which clamps its own copy; the strict test
        // after it sees the unmoved x and y. On equal distance the earlier place stays.
        for (size_t i = 0; i < focused.size(); ++i)
            for (const auto& [x, y] : places(i, w, h)) {
                consider(x, y, w, h, s);
                const bool onScreen = x >= screen.x && y >= screen.y && x + w <= sw && y + h <= sh;
                if (!onScreen || covered(x, y, w, h, i) > 0) continue;
                const int d = distance(x, y, w, h);
                if (best && d >= bestDistance) continue;
                best = Placement{{float(x), float(y)}, s, true};
                bestDistance = d;
            }
        if (best) return *best;
    }
    return fallback;
}

// Works from whatever is present, so drawStep() and clearStep() can call it with nothing shown.
// The texture was made for this one picture, so it is released along with it.
void Tutorial::removeOverlay() {
    if (TutorialCursorAnimation* c = _cursor.get()) c->destroyAnimation();
    if (PersAvatar* p = _character.get()) p->dispose();
    _cursor.reset();
    _character.reset();
    if (!_overlay) return;
    platform::Texture texture = _overlay->texture();
    texture.dispose();
    _overlay->dispose();
    _overlay = nullptr;
}

// Needs exactly two entries in _matched, which drawStep() checks. The centres are taken in this
// layer's space because the hand becomes its child.
void Tutorial::addCursor() {
    const VCellFirstLayer* first = _matched[0].get();
    const VCellFirstLayer* second = _matched[1].get();
    if (!first || !second) return;
    const auto centre = [this](const VCellFirstLayer* c) {
        const platform::Rect r = c->bounds(this);
        return platform::Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    _cursor = addChild(ISpeckAnimation::make<TutorialCursorAnimation>(centre(first), centre(second)));
}

void Tutorial::addCharacter(const nlohmann::json& step, const std::vector<platform::Rect>& holes) {
    const nlohmann::json* suffix = ConvertHelper::find(step, "pers_img");
    const nlohmann::json* text = ConvertHelper::find(step, "text");
    auto character =
        std::make_unique<PersAvatar>(suffix && suffix->is_string() ? suffix->get<std::string>() : "",
                                     text && text->is_string() ? text->get<std::string>() : "");
    // Measured in the character's own space, before scale and position are set, so that the
    // placement can apply its own scale.
    const platform::Rect own = character->bounds(character.get());
    const Placement p = placeCharacter(
        holes, {own.width, own.height}, float(1.5 * Dimansion::scaleGui()),
        {0, 0, float(std::max(1, Dimansion::width())), float(std::max(1, Dimansion::height()))});
    character->setScale(p.scale);
    // Takes out the offset of the content's corner. With own.x = -10, scale 0.5 and a wanted left
    // edge of 100 the position is 105, and the content starts at 105 - 5 = 100.
    character->setPosition(p.at.x - own.x * p.scale, p.at.y - own.y * p.scale);
    _character = addChild(std::move(character));
}

void Tutorial::drawStep() {
    removeOverlay();
    const int w = std::max(1, Dimansion::width()), h = std::max(1, Dimansion::height());
    std::vector<platform::Rect> holes;
    // Bounds are measured afresh on each draw, so after a resize the holes follow the objects.
    for (platform::DisplayObject* o : focusedObjects()) holes.push_back(o->bounds(this));
    // The lambda keeps its own copies of the size and the holes, so it can still run after this
    // method has returned.
    const auto paint = [w, h, holes] { return overlayBitmap(w, h, holes); };
    auto image = std::make_unique<platform::Image>(platform::textureOf(paint(), paint));
    image->setName(OVERLAY_NAME);
    // Index 0 keeps the dark picture beneath the hand and the character.
    _overlay = addChildAt(std::move(image), 0);
    // A redraw sets this too: a press in progress at that moment is ignored until the next one
    // begins.
    _pressBeforeStep = true;
    if (_matched.size() == 2) addCursor();
    // The step's pieces were scripted when it started: a redraw (the device turned during the
    // step's first fall) must not hand out the ones that have fallen again.
    const nlohmann::json* step = _walk.current();
    if (step && step->contains("pers_img")) addCharacter(*step, holes);
    // One subscription serves all redraws of a step; clearStep() drops it.
    if (!_touchSub)
        if (Match3* app = Match3::instance())
            _touchSub = app->app().stage().on(platform::Event::TOUCH,
                                              [this](const platform::Event& e) { onStageTouch(e); });
}

// Drops what is shown but leaves _walk alone, so the current step's keys can still be asked about.
void Tutorial::clearStep() {
    _touchSub.reset();
    _matched.clear();
    _focused.clear();
    removeOverlay();
}

void Tutorial::onStageTouch(const platform::Event& e) {
    const auto* te = dynamic_cast<const platform::TouchEvent*>(&e);
    if (!te || te->touches().empty()) return;
    const platform::Touch& touch = te->touches().front();
    // The rest of a press that began before this step was drawn (the tap on a booster that brought
    // the step pointing at the bar's tick) belongs to the step before: judged against this step's
    // focus, its release would shut the very thing the step points at.
    if (touch.phase == platform::TouchPhase::Began) _pressBeforeStep = false;
    // Hover still gets through, so a pointer resting outside the focus can close the gate before
    // the press begins.
    if (_pressBeforeStep && touch.phase != platform::TouchPhase::Hover) return;
    // A touch on a window over the level (the pre-start window above all) is the window's: it must
    // neither close a step the player has not yet seen nor shut the focus of the one shown.
    for (const platform::DisplayObject* o = touch.target; o; o = o->parent())
        if (dynamic_cast<const BaseWindow*>(o)) return;
    // Such a step lets every touch through to what lies beneath and closes on the release. Unless
    // it is the last one, the next step waits for nextStep(). The return right after finishing
    // matters, since the layer has been destroyed by then.
    if (stepHas("close_on_touch")) {
        setTouchable(false);
        if (touch.phase != platform::TouchPhase::Ended) return;
        if (isLastStep()) return finishLevelTutorial();
        clearStep();
        return;
    }
    const platform::Point p{touch.globalX, touch.globalY};
    bool onFocus = false;
    for (platform::DisplayObject* o : focusedObjects())
        if (o->bounds(o).contains(o->globalToLocal(p))) onFocus = true;
    setTouchable(!onFocus);
}

bool Tutorial::compareObjects(const VCellFirstLayer& a, const VCellFirstLayer& b) const {
    if (_matched.size() != 2) return false;
    const VCellFirstLayer* m0 = _matched[0].get();
    const VCellFirstLayer* m1 = _matched[1].get();
    // Cells are compared by identity. One that has gone reads as null and equals neither argument,
    // so no swap passes as the pair.
    return (m0 == &a && m1 == &b) || (m0 == &b && m1 == &a);
}

void Tutorial::destroy() {
    clearStep();
    if (LevelInfoData* info = LevelInfoData::instance().get()) TutorialSteps::end(*info);
    if (_instance.get() == this) _instance.reset();
    // Resetting _pending deletes this very object, so nothing may touch a member afterwards. A
    // layer already handed to the view is disposed instead.
    if (_pending.get() == this) {
        _pending.reset();
        return;
    }
    dispose();
}

// Covers a layer disposed without destroy(); coming from destroy(), both are already released.
void Tutorial::onDispose() {
    _touchSub.reset();
    if (_instance.get() == this) _instance.reset();
    DisplayObjectContainer::onDispose();
}
