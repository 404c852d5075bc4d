/*
 * Keeps one layer's picture in step with the model by comparing _type, the last code seen, with
 * getLayerType. An update goes through destroyPrevState: a code that goes is sounded, then its
 * clip is played on the level clock or, without a clip, the picture is replaced at once.
 * changeType is the one place that builds a picture, from the LOOKS table and the
 * getDestroyAnimation hook, and it always removes the old one first. Subclasses supply the code,
 * the clip and the sound through virtual methods; counting and scoring go to the current level
 * host.
 */
#include "logicGame/view/elements/CellLayerBase.h"

#include <array>
#include <numbers>

#include "Dimansion.h"
#include "logicGame/data/elements/CellData.h"
#include "logicGame/data/helpers/BoardTally.h"
#include "logicGame/event/CellEvent.h"
#include "logicGame/view/ILevelHost.h"
#include "logicGame/view/animations/PopupScore.h"
#include "managers/Atlases.h"
#include "managers/Sounds.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/tween/Juggler.h"

namespace {

// Where a break clip stands in the cell: centred (plus a nudge), or its top-left corner at a point
// with a scale.
struct ClipPlace {
    // changeType applies scale only when this is false. The point is in design units either way:
    // {true, 1, 0} stands one unit right of the cell's centre, at (51, 50).
    bool centred = true;
    float x = 0, y = 0;  // the nudge, or the top-left corner
    float scale = 1;
};

// Changes getImages makes to a texture, so that one drawing can serve several codes.
struct Turn {
    bool flipX = false, flipY = false, quarter = false;
};

// One row of LOOKS, found by its code. The table's size is written out as 24, so removing a row
// means lowering it too: a leftover element would be zero-filled and match code 0 with a null
// texture.
struct LayerLook {
    int code;
    const char* texture;
    Turn turn;
    const char* clip;  // null: the code has none
    ClipPlace place;
    bool sharp;           // the clip is drawn without smoothing
    int textureDrop;      // a column's texture stands this much lower when it stands in for its clip
    const char* goes;     // null: silent
    const char* arrives;  // null: silent
};

using S = StaticData;
using Snd = Sounds;
// The single rail_angle drawing gives four corners: as drawn it is TR, MIRROR makes TL, FLIP makes
// BR and BOTH makes BL. QUARTER turns the V rail into the H one.
constexpr Turn MIRROR{true, false, false}, FLIP{false, true, false}, BOTH{true, true, false},
    QUARTER{false, false, true};
// clang-format off
constexpr std::array<LayerLook, 24> LOOKS = {{
    {S::CELL_TILE,                  "plitka_1",         {},      "Tile",              {},                  false, 0,  Snd::SOUND_TILE_OUT2,       Snd::SOUND_TILE_IN2},
    {S::CELL_TILE_IRON,             "plitka_2",         {},      "TileIron",          {},                  true,  0,  Snd::SOUND_IRON_TILE_OUT1,  nullptr},
    {S::CELL_PORTAL_ENTER,          "portal",           FLIP,    nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_PORTAL_EXIT,           "portal",           {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_V,                "rail",             {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_H,                "rail",             QUARTER, nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_TR,               "rail_angle",       {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_TL,               "rail_angle",       MIRROR,  nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_BR,               "rail_angle",       FLIP,    nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_RAIL_BL,               "rail_angle",       BOTH,    nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_EARTH,                 "ground",           {},      "Ground",            {true, 1, 0},        true,  0,  Snd::SOUND_EARTH_OUT1,      nullptr},
    {S::CELL_GOLD,                  "goldmine",         {},      "Gold",              {},                  false, 0,  Snd::SOUND_GOLD_OUT1,       nullptr},
    {S::CELL_PLATINUM,              "platinummine",     {},      "Platinum",          {true, 1, 1},        false, 0,  Snd::SOUND_PLATINUM_OUT1,   nullptr},
    {S::CELL_COLUMN_CRACKED_TOP,    "kolona_4",         {},      "ColumnTop",         {false, 0, 6, .74f}, false, 6,  Snd::SOUND_COLUMN1,         nullptr},
    {S::CELL_COLUMN_MIDDLE,         "kolona_3",         {},      "ColumnMidNormal",   {false, 14, -6, .72f}, false, 0, nullptr,                   nullptr},
    {S::CELL_COLUMN_CRACKED_MIDDLE, "kolona_5",         {},      "ColumnMidCracked",  {false, 8, 10, .72f}, false, 4, Snd::SOUND_COLUMN2,         nullptr},
    {S::CELL_COLUMN_BASE,           "kolona_2",         {},      "ColumnBase",        {false, 0, -6, .92f}, false, -7, nullptr,                   nullptr},
    {S::CELL_COLUMN_CRACKED_BASE,   "kolona_1",         {},      "ColumnBaseCracked", {false, 0, 7, .85f}, false, 0,  Snd::SOUND_COLUMN3,         nullptr},
    {S::CELL_STAPLES,               "skobi",            {},      "IronCross",         {},                  false, 0,  Snd::SOUND_IRON_CROSS_OUT1, nullptr},
    {S::CELL_ICE,                   "ice",              {},      "Ice",               {},                  false, 0,  Snd::SOUND_ICE_OUT1,        Snd::SOUND_ICE_IN1},
    {S::CELL_OIL,                   "oil",              {},      "Oil",               {},                  false, 0,  Snd::SOUND_OIL_OUT,         Snd::SOUND_OIL_IN},
    {S::CELL_ICE_GEN,               "ice_generator",    {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_OIL_GEN,               "oil_generator",    {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
    {S::CELL_TILE_GEN,              "plitka_generator", {},      nullptr,             {},                  false, 0,  nullptr,                    nullptr},
}};
// clang-format on

const LayerLook* lookOf(int code) {
    for (const auto& l : LOOKS)
        if (l.code == code) return &l;
    return nullptr;
}

// Turns design units into screen units: at a proportion of 0.5, the cell's centre at 50 becomes
// 25.
float design(float v) {
    return v * float(Dimansion::scaleProportion());
}

}  // namespace

// Shows nothing yet, and _type stays -1. The hooks that choose a picture are virtual, and during
// this constructor they would still resolve to the base versions.
CellLayerBase::CellLayerBase(int id, CellData& cell)
    : _id(id), _cellData(&cell), _i(cell.coordI()), _j(cell.coordJ()) {}

CellLayerBase::~CellLayerBase() = default;

std::unique_ptr<platform::Image> CellLayerBase::getImages(int code) {
    const LayerLook* l = lookOf(code);
    if (!l) return nullptr;
    auto img = Atlases::getImageFromTexture(l->texture);
    if (!img) return nullptr;
    // Flips and turns work about the pivot. With the pivot left at the corner, a mirrored picture
    // would land beside its place instead of on it.
    img->setPivot(img->texture().width() / 2, img->texture().height() / 2);
    if (l->turn.flipX) img->setScaleX(-1);
    if (l->turn.flipY) img->setScaleY(-1);
    if (l->turn.quarter) img->setRotation(std::numbers::pi_v<float> / 2);
    return img;
}

std::string_view CellLayerBase::goesSound(int code) {
    const LayerLook* l = lookOf(code);
    // A string_view must not be made from a null pointer, so a silent code gives an empty view,
    // which playGoesSound tests for.
    return l && l->goes ? l->goes : "";
}

std::string_view CellLayerBase::arrivesSound(int code) {
    const LayerLook* l = lookOf(code);
    return l && l->arrives ? l->arrives : "";
}

// With no clip from here, changeType falls back to the texture. An override can hand back
// breakClip(code) to have the layer break with its clip.
std::unique_ptr<platform::MovieClip> CellLayerBase::getDestroyAnimation(int) const {
    return nullptr;
}

void CellLayerBase::playDestroySound(int) {}

std::unique_ptr<platform::MovieClip> CellLayerBase::breakClip(int code) {
    const LayerLook* l = lookOf(code);
    return l && l->clip ? Atlases::getClip(l->clip) : nullptr;
}

void CellLayerBase::playGoesSound(int code) {
    const auto sound = goesSound(code);
    if (!sound.empty()) Sounds::playEffect(sound);
}

void CellLayerBase::alignCenter(platform::DisplayObject& clip) {
    // Measured in the clip's own space, so a position or scale already set on it does not change
    // the pivot.
    const platform::Rect b = clip.bounds(&clip);
    clip.setPivot(b.width / 2, b.height / 2);
    clip.setPosition(design(50), design(50));
}

void CellLayerBase::removePicture() {
    // The subscription goes first, so the old clip can no longer call onClipComplete. _img and
    // _clip name the same object when a clip is shown, so one dispose serves both, and both
    // pointers are emptied because neither owns it.
    _clipDone.reset();
    if (_img) _img->dispose();
    _img = nullptr;
    _clip = nullptr;
    _playing = false;
}

void CellLayerBase::changeType() {
    removePicture();
    _type = getLayerType();
    // A code of 0 or below means no layer: the old picture is already gone and the view stays
    // empty.
    if (_type <= 0) return;
    const LayerLook* l = lookOf(_type);
    if (auto clip = getDestroyAnimation(_type)) {
        clip->setLoop(false);
        if (l && l->sharp) {
            // The frames share one page, so this takes the whole clip.
            platform::Texture page = clip->texture();
            page.setSmoothing(false);
        }
        if (!l || l->place.centred) {
            alignCenter(*clip);
            // The nudge is added to the position alignCenter has just set, so it has to come after
            // it.
            if (l) clip->setPosition(clip->x() + design(l->place.x), clip->y() + design(l->place.y));
        } else {
            clip->setPosition(design(l->place.x), design(l->place.y));
            clip->setScale(l->place.scale);
        }
        _clip = addChild(std::move(clip));
        // The clip counts as the picture too, so that removePicture disposes it through _img.
        _img = _clip;
        return;
    }
    // Reached when the code has no clip to show. The drop moves the texture from the centre at 50:
    // 6 for the cracked column top puts it at 56, and -7 for the column base at 43.
    if (auto img = getImages(_type)) {
        // A column stands lower or higher by its texture than by its clip, whose place it takes here.
        img->setPosition(design(50), design(50) + design(l ? float(l->textureDrop) : 0.f));
        _img = addChild(std::move(img));
    }
}

void CellLayerBase::destroyPrevState() {
    const int now = getLayerType();
    if (_type > 0 && now != _type) {
        // Sounded before _type moves on, so an override that also scores the layer still gets the
        // award of the one that went, as explodeScore reads _type.
        playDestroySound(_type);
        _type = now;
        if (!_clip) {
            changeType();
        } else if (!_playing) {
            // The clip on show belongs to the code that went, while _type already holds the new
            // one, whose picture waits for onClipComplete. If the code changes again meanwhile,
            // only the sound and _type follow, and the clip is not restarted.
            playClipOnce();
        }
        return;
    }
    // A layer arriving where there was none appears at once, without a sound from here. If the
    // clip of the layer before is still playing, changeType cuts it short.
    if (_type <= 0 && now != _type) {
        _type = now;
        changeType();
    }
}

void CellLayerBase::playClipOnce() {
    ILevelHost* host = ILevelHost::current();
    platform::Juggler* clock = host ? host->levelClock() : nullptr;
    if (!clock) {
        // Nothing would play it: the change shows at once.
        changeType();
        return;
    }
    _playing = true;
    _clip->setLoop(false);
    // Subscribed before the clip joins the clock, so its end cannot be missed. The handler
    // captures this view, which is why the subscription is a member that removePicture can drop.
    _clipDone = _clip->on("complete", [this](const platform::Event&) { onClipComplete(); });
    _clip->play();
    clock->add(*_clip);
}

void CellLayerBase::onClipComplete() {
    // Disposing the clip takes it off the level clock; it stays readable until the clock's step ends.
    changeType();
}

void CellLayerBase::onUpdate(const CellEvent&) {
    destroyPrevState();
}

int CellLayerBase::explodeScore() const {
    return BoardTally::brokenLayerAward(_type);
}

void CellLayerBase::updateExplodeCounters(int code) {
    ILevelHost* host = ILevelHost::current();
    if (!host) return;
    host->updateCounter(code, 1);
    // The points come from _type, not from the code passed in for the task counter, so the two
    // agree only while _type still holds the destroyed layer.
    const int points = explodeScore();
    host->setScore(host->score() + points);
    const platform::Point centre = localToGlobal({design(50), design(50)});
    // Only the latest popup is remembered, and that is the one destroyCell ends.
    _score = PopupScore::addScore(points, centre, 0, 0.4);
}

void CellLayerBase::destroyCell() {
    removePicture();
    if (PopupScore* popup = _score.get()) popup->destroyPopup();
    _score.reset();
    // The cell's record is owned by the board model, so the view asks it to drop its links but
    // does not delete it.
    _cellData->destroy();
    disposeChildren();
    dispose();
}
