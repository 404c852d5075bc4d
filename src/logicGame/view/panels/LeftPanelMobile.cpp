#include "logicGame/view/panels/LeftPanelMobile.h"

#include <algorithm>
#include <numbers>

#include "Dimansion.h"
#include "UI/panels/LobbyMoneyPanel.h"
#include "UI/panels/SettingsPanel.h"
#include "logicGame/view/FieldPanelMobile.h"
#include "logicGame/view/panels/AddMovesInGame.h"
#include "logicGame/view/panels/GameMovesPanelMobile.h"
#include "logicGame/view/panels/GameScorePanelMobile.h"
#include "logicGame/view/panels/NencyTasksPanel.h"
#include "logicGame/view/panels/RichieTasksPanel.h"
#include "managers/Atlases.h"
#include "platform/ui/ThreeSliceImage.h"

namespace {
constexpr float HALF_PI = std::numbers::pi_v<float> / 2;
// The gear's share of the screen's short side, as on the other screens.
constexpr float GEAR_SHARE = 0.1f;
// A screen no longer than 1.6 times its width takes a smaller coins tab in portrait.
constexpr float SMALL_COINS = 0.8f;
// The plate's middle stands this far down the screen's height in landscape.
constexpr float PLATE_CENTRE = 0.55f;
// The least share of the screen's height (landscape) or width (upright) each task panel keeps: the
// plate gives way to them, or their headers and items would shrink past reading.
constexpr float TASK_SHARE_LANDSCAPE = 0.2f;
constexpr float TASK_SHARE_UPRIGHT = 0.25f;
}  // namespace

std::unique_ptr<platform::DisplayObjectContainer> LeftPanelMobile::makeCoinsPanel() {
    return std::make_unique<LobbyMoneyPanel>();
}

std::unique_ptr<platform::DisplayObjectContainer> LeftPanelMobile::makeSettingsPanel(const LevelInfoData&) {
    return std::make_unique<SettingsPanel>(true);
}

std::unique_ptr<platform::DisplayObject> LeftPanelMobile::makePlate() {
    const platform::Texture texture = Atlases::getTexture(PLATE_TEXTURE);
    if (!texture.valid()) return nullptr;
    auto plate = std::make_unique<platform::ThreeSliceImage>(texture, PLATE_ENDS,
                                                             std::max(0.f, texture.width() - 2 * PLATE_ENDS));
    plate->setTouchable(false);
    plate->setName("side_plate");
    _plateImage = plate.get();
    return plate;
}

std::unique_ptr<GameScorePanel> LeftPanelMobile::makeScorePanel(const LevelInfoData& level) {
    return std::make_unique<GameScorePanelMobile>(level);
}

std::unique_ptr<GameMovesPanel> LeftPanelMobile::makeMovesPanel(const LevelInfoData& level) {
    return std::make_unique<GameMovesPanelMobile>(level);
}

GameScorePanelMobile* LeftPanelMobile::scorePanelMobile() const {
    return dynamic_cast<GameScorePanelMobile*>(_scorePanel);
}

GameMovesPanelMobile* LeftPanelMobile::movesPanelMobile() const {
    return dynamic_cast<GameMovesPanelMobile*>(_movesPanel);
}

void LeftPanelMobile::updateView() {
    // Every layout starts from unit scales and the unscaled plate, so it can be repeated.
    const float scale = float(Dimansion::scaleGui());
    for (platform::DisplayObject* part : {static_cast<platform::DisplayObject*>(_coinsPanel),
                                          static_cast<platform::DisplayObject*>(_settingsPanel),
                                          static_cast<platform::DisplayObject*>(_plateImage)}) {
        if (!part) continue;
        part->setScale(1);
        part->setRotation(0);
    }
    if (auto* settings = dynamic_cast<SettingsPanel*>(_settingsPanel)) settings->updateView();
    if (Dimansion::isLandscape())
        layoutLandscape(scale);
    else
        layoutPortrait(scale);
    placeTasks();
    AddMovesInGame::updateView();
}

void LeftPanelMobile::layoutLandscape(float scale) {
    const float column = float(FieldPanelMobile::fieldTop());
    const float height = float(Dimansion::height());
    float top = MARGIN, bottom = height - MARGIN;
    if (_coinsPanel) {
        const float w = std::max(1.f, _coinsPanel->width());
        _coinsPanel->setScale(std::min(scale * 1.2f, (column - 2 * MARGIN) / w));
        _coinsPanel->setPosition(MARGIN, MARGIN);
        top = _coinsPanel->y() + _coinsPanel->height() + MARGIN;
    }
    if (auto* settings = dynamic_cast<SettingsPanel*>(_settingsPanel)) {
        const float gear = settings->gearWidth();
        settings->setScale(gear > 0 ? GEAR_SHARE * float(Dimansion::minSize()) / gear : scale);
        settings->setPosition(MARGIN, height - settings->normalHeight() - MARGIN);
        bottom = settings->y() - MARGIN;
    }
    if (!_plateImage) return;
    const float thick = _plateImage->sliceHeight();
    _plateImage->setSize(PLATE_LENGTH_UPRIGHT, thick);
    const float taskRoom = TASK_SHARE_LANDSCAPE * height + MARGIN;
    const float plateRoom = std::max((bottom - top) / 2, bottom - top - 2 * taskRoom);
    const float plateScale =
        std::min({scale, (column - MARGIN) / std::max(1.f, thick), plateRoom / PLATE_LENGTH_UPRIGHT});
    _plateImage->setScale(plateScale);
    _plateImage->setRotation(HALF_PI);
    const float length = PLATE_LENGTH_UPRIGHT * plateScale;
    const float lo = top + taskRoom, hi = bottom - length - taskRoom;
    // Without room for both task panels at their least, they share what is left evenly.
    const float y =
        lo <= hi ? std::clamp(height * PLATE_CENTRE - length / 2, lo, hi) : top + (bottom - top - length) / 2;
    // Turned a quarter clockwise, the plate hangs to the left of its origin: it ends on the board.
    _plateImage->setPosition(column, float(int(y)));
    const platform::Rect plate = _plateImage->bounds(this);
    if (auto* score = scorePanelMobile()) score->updateView(plate, plateScale, true);
    if (auto* moves = movesPanelMobile()) moves->updateView(plate, plateScale, true);
    // Each task panel gets the smaller of the two free heights, and no more than half the plate.
    const float free = std::min({plate.top() - top, bottom - plate.bottom(), length / 2});
    _nencyArea = {0, plate.top() - MARGIN - std::max(0.f, free), column, std::max(0.f, free)};
    _richieArea = {0, plate.bottom() + MARGIN, column, std::max(0.f, free)};
}

void LeftPanelMobile::layoutPortrait(float scale) {
    const float band = float(FieldPanelMobile::fieldTop());
    const float width = float(Dimansion::width());
    float rowBottom = MARGIN;
    if (_coinsPanel) {
        _coinsPanel->setScale(scale * (Dimansion::needOptimizeGameGui() ? SMALL_COINS : 1));
        _coinsPanel->setPosition(MARGIN, MARGIN);
        rowBottom = std::max(rowBottom, _coinsPanel->y() + _coinsPanel->height());
    }
    if (auto* settings = dynamic_cast<SettingsPanel*>(_settingsPanel)) {
        const float gear = settings->gearWidth();
        const float s = gear > 0 ? GEAR_SHARE * float(Dimansion::minSize()) / gear : scale;
        settings->setScale(s);
        settings->setPosition(width - gear * s - MARGIN, MARGIN);
        rowBottom = std::max(rowBottom, settings->y() + settings->normalHeight());
    }
    rowBottom += MARGIN;
    if (!_plateImage) return;
    const float thick = _plateImage->sliceHeight();
    _plateImage->setSize(PLATE_LENGTH_FLAT, thick);
    const float taskRoom = TASK_SHARE_UPRIGHT * width + 2 * MARGIN;
    const float plateRoom = std::max(width / 2, width - 2 * taskRoom);
    const float plateScale =
        std::min({scale, (band - rowBottom - MARGIN) / std::max(1.f, thick), plateRoom / PLATE_LENGTH_FLAT});
    _plateImage->setScale(std::max(0.f, plateScale));
    const float length = PLATE_LENGTH_FLAT * plateScale;
    const float bottom = band - MARGIN;
    _plateImage->setPosition(float(int((width - length) / 2)), float(int(bottom - thick * plateScale)));
    const platform::Rect plate = _plateImage->bounds(this);
    if (auto* score = scorePanelMobile()) score->updateView(plate, plateScale, false);
    if (auto* moves = movesPanelMobile()) moves->updateView(plate, plateScale, false);
    // Main on the left of the plate, secondary on its right, both ending level with it.
    const float side = std::max(0.f, plate.left() - 2 * MARGIN);
    const float h = std::max(0.f, bottom - rowBottom);
    _nencyArea = {MARGIN, rowBottom, side, h};
    _richieArea = {plate.right() + MARGIN, rowBottom, std::max(0.f, width - plate.right() - 2 * MARGIN), h};
}

void LeftPanelMobile::placeTasks() {
    if (NencyTasksPanel* main = nency()) main->updateView(_nencyArea);
    if (RichieTasksPanel* secondary = richie()) secondary->updateView(_richieArea);
}

void LeftPanelMobile::relocaleView() {
    LeftPanel::relocaleView();
    if (auto* settings = dynamic_cast<SettingsPanel*>(_settingsPanel)) settings->relocaleView();
    AddMovesInGame::relocaleView();
}

void LeftPanelMobile::onDispose() {
    _plateImage = nullptr;
    LeftPanel::onDispose();
}
