#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/data/elements/TrackStep.h"
#include "platform/core/Calls.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class SpeckData;
struct SpeckEvent;
struct DeletedInfo;
class ISpeckAnimation;
class PopupScore;
class SpeckCounter;
class SpeckAddedMoves;
namespace platform {
class Image;
class MovieClip;
class Tween;
}  // namespace platform

// The view of one piece of the board model: its code drawn as a main image and
// an overlay, the looping decoration of bombs, strips and barrels, the lives,
// fuse and extra-moves badges, and the piece's changes played as they come
// (VSpeck.cpp); its moves, falls, removal, pushes and hint (VSpeckMotion.cpp).
// The board view makes one per piece id and routes the piece's events to
// onUpdate.
//
// Two clocks drive it: the global one (the flip, the badge's flight,
// decorations, moves, falls, pushes and the hint) and the level's own (one-shot
// clips, the removal and its out clip). destroySpeck stops everything it
// started on either.
//
// Positions are in the coordinates of the board's layer of cells and pieces;
// the view's origin is the centre of its piece's cell.
class VSpeck : public platform::DisplayObjectContainer {
  public:
    struct Images {
        std::unique_ptr<platform::Image> img;
        std::unique_ptr<platform::Image> img2;
    };

    // Durations in seconds.
    static constexpr double POSITION_TIME = 0.2;
    static constexpr double CELL_TIME = 0.12;
    static constexpr double FLIP_TIME = 0.2;
    static constexpr double BADGE_FLIGHT_TIME = 0.5;
    static constexpr double FLIGHT_TIME = 0.6;
    static constexpr double SHRINK_TIME = 0.3;
    static constexpr double PUSHED_SHRINK_TIME = 0.1;
    static constexpr double PUSH_DELAY = 0.2;
    static constexpr double HINT_TIME = 0.6;
    static constexpr int CREATE_HEIGHT = 650;
    static constexpr float RAISE_SWELL = 0.5f;
    static constexpr float PORTAL_ALPHA = 0.2f;
    static constexpr float OUT_SCALE = 3.2f;
    static constexpr float OUT_FPS = 18;
    // The trolley on a rail corner that runs top to right or bottom to left;
    // mirrored for the other two corners.
    static constexpr const char* TROLLEY_CORNER = "trolley_angle";

    // The images of a code, with the colour order of a level record (none: the
    // colours as they are). A code without pictures (the combinations of two
    // special pieces) gives none and a log line.
    static Images getImages(int code, const nlohmann::json* levelRecord = nullptr);
    // The number in the textures' names for a colour of the model.
    static int displayedColour(int colour, const nlohmann::json* levelRecord);

    explicit VSpeck(SpeckData& speck);
    ~VSpeck() override;

    // Shows the view and takes the model's code when it differs from the one
    // drawn.
    void changeType();
    void onUpdate(const SpeckEvent& e);
    // A new piece in this slot: above its cell, to be brought in by the fall.
    void onCreate();

    int idSpeck() const;
    // The model's row and column of the piece, -1 while it is off the board.
    int ci() const;
    int cj() const;
    int type() const { return _type; }
    platform::Image* img() const { return _img; }
    platform::Image* img2() const { return _img2; }
    SpeckData& speckData() const { return *_speckData; }
    const ISpeckAnimation* decoration() const { return _animation.get(); }
    const ISpeckAnimation* oneShotEffect() const { return _convertAnim.get(); }
    const SpeckCounter* livesBadge() const { return _speckLives; }
    const SpeckCounter* counterBadge() const { return _speckCounter; }
    const SpeckAddedMoves* addedMovesBadge() const { return _addedMoves.get(); }
    bool badgeFlying() const { return _addedMovesTw != nullptr; }
    const platform::MovieClip* outAnimation() const { return _outAnimation; }
    // The container that carries the images of the removed piece, while they fly.
    const platform::DisplayObjectContainer* flying() const { return _flying.get(); }
    bool inPositionMove() const { return _twPosition2 != nullptr; }
    bool falling() const { return !_fall.empty(); }
    bool hinting() const { return _twHelpAnim != nullptr; }

    // Ends the view and everything it started (a badge in flight adds no moves).
    void destroySpeck();

    // ---- Motion (VSpeckMotion.cpp)
    // ---------------------------------------------------------------- At once on
    // the piece's cell centre; a running move or fall goes on from the next
    // frame.
    void putOnPlacePromptly();
    // A move of 0.2 s to the piece's cell centre.
    void putOnPlace();
    // The same, after the running move when there is one.
    void back();
    // The swap's move to a point; a raised piece comes on top and swells on its
    // way.
    void attemptRearrange(int x, int y, bool raise = false);
    // Plays one fall track, calling back exactly once when it is done.
    void moveTo(std::span<const TrackMove> moves, std::function<void()> callback);
    void startHelpAnimation();
    void stopHelpAnimation();

    const char* typeName() const override { return "VSpeck"; }

  protected:
    void onDispose() override;

  private:
    // ---- Look and state (VSpeck.cpp)
    // --------------------------------------------------------------
    void setType();
    void disposeImages();
    void addAnimations();
    void destroyDecoration();
    void destroyBadges();
    void onConversion(const DeletedInfo& info);
    void convertBox();
    void convertGem();
    void remixType();
    void stopFlip();
    void checkAddedMoves();
    void removeAddedMoves();
    void additionalMovesAdded();
    void stopBadgeFlight();
    void playScore(int points);
    void remove();
    int colourOfCode() const;

    // ---- Motion and removal (VSpeckMotion.cpp)
    // ----------------------------------------------------
    struct Push {
        double time = 0;
        platform::Point offset;
        bool linear = true;
    };
    std::optional<platform::Point> cellCentre(int i, int j) const;
    void changePositionTween(float x, float y, bool raise);
    void stopPositionTween();
    void stopFall();
    // The tweens of one move of a fall, appended to the running fall.
    void appendMove(const TrackMove& move);
    void checkTrolleyImg(const TrackMove& move);
    void deleteSpeck(int ci, int cj, const DeletedInfo& info);
    void removeWithoutAnimation();
    void animateSpeckRemove(int kind, const DeletedInfo& info, int ci, int cj);
    std::optional<platform::Point> existInTask() const;
    std::optional<Push> getBlastParams(int kind, const DeletedInfo& info, int ci, int cj) const;
    void flyOff(std::optional<platform::Point> target, bool pushed);
    void endRemoval();
    void playOutAnimation();
    void stopOutAnimation();
    void endHint();
    void animateBlow(int kind, int ci, int cj);
    void playRemoveSounds(int kind);
    void pullSpecksOnBomb(int i, int j, int radius, int length, double time);
    void pullSpecksOnLine(int i, int j, int distance, int length, double time, bool vertical,
                          bool horizontal);
    void schedulePush(std::function<void()> push);
    // Pushes the main image of the piece on cell (i, j) by an offset and back,
    // when it may be pushed.
    static void pushSpeckAt(int i, int j, double time,
                            const std::function<std::optional<platform::Point>(VSpeck&)>& offset);
    void cancelPushes();
    void disposeFlying();

    SpeckData* _speckData;
    int _type;
    platform::Image* _img = nullptr;
    platform::Image* _img2 = nullptr;
    SpeckCounter* _speckLives = nullptr;
    SpeckCounter* _speckCounter = nullptr;
    // Borrowed: during its flight the badge stands in the moves panel.
    platform::Borrowed<SpeckAddedMoves> _addedMoves;
    platform::Borrowed<PopupScore> _score;
    platform::Borrowed<ISpeckAnimation> _animation;
    std::shared_ptr<platform::Tween> _addedMovesTw;
    platform::Borrowed<ISpeckAnimation> _convertAnim;
    std::shared_ptr<platform::Tween> _twRemix;

    platform::MovieClip* _outAnimation = nullptr;
    platform::Subscription _outDone;
    // Every tween of the running fall, the first one first.
    std::vector<std::shared_ptr<platform::Tween>> _fall;
    std::shared_ptr<platform::Tween> _twPosition2;
    std::shared_ptr<platform::Tween> _twRemove;
    platform::CallHandle _removeDelay;
    bool _goBack = false;
    platform::Borrowed<platform::DisplayObjectContainer> _flying;
    std::unique_ptr<platform::Image> _imgHelpAnim;
    platform::Image* _helpStar = nullptr;
    std::shared_ptr<platform::Tween> _twHelpAnim;
    std::vector<platform::CallHandle> _pushes;
};
