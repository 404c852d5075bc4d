#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "logicGame/manager/TutorialSteps.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Geometry.h"
#include "platform/draw/Bitmap.h"

class PersAvatar;
class TutorialCursorAnimation;
class VCellFirstLayer;
namespace platform {
class Image;
}

// The scripted tutorial of a level, a layer over the level screen with one running instance. Each
// step of the record's "tutor_steps" darkens the screen but for holes at the things it focuses
// (board cells, the cells holding given pieces, interface objects carrying its keys), may restrict
// the swap the board accepts and scripts the pieces that fall in. The level screen advances it at
// the end of every turn; the last step's end stores the level under "tutorial" on the device, and a
// stored level never shows its tutorial again.
//
// The layer lets touches through until a touch lands outside every focused thing; from then on its
// full-screen picture catches the touches that begin, until one lands on a focused thing again.
class Tutorial : public platform::DisplayObjectContainer {
  public:
    static constexpr float OVERLAY_ALPHA = 0.7f;
    static constexpr const char* LAYER_NAME = "tutorial_layer";
    static constexpr const char* OVERLAY_NAME = "tutorial_overlay";
    // On this level the tutorial lends the player one booster of this id while it runs.
    static constexpr int LOAN_LEVEL = 31;
    static constexpr int LOAN_BOOSTER = 2;

    // Starts the tutorial of a level (never for a challenge): nothing when the record has no steps
    // or the device has finished its tutorial once.
    static void startLevelTutorial(const std::shared_ptr<nlohmann::json>& levelObj);
    static Tutorial* instance() { return _instance.get(); }
    // The level screen entered the stage: the layer goes on top of the application view; false when
    // there was no layer waiting for it.
    static bool show();
    // Lists every object under the application root that carries tutorial keys.
    static void initTutorObjects();
    // Finishes the tutorial on its last step, else starts the next one.
    static void nextStep();
    // Removes the shown step's overlay; the step stays current.
    static void clear();
    // Shows an earlier step again (never a later one): a booster's bar that a step led into was
    // closed without the booster, and the step that pointed at the booster must come back, or the
    // next step would point at a bar that is gone.
    static void returnToStep(int index);
    static void finishLevelTutorial();
    // Whether the board may swap these two cells.
    static bool isObjectsReady(const VCellFirstLayer& a, const VCellFirstLayer& b);
    static bool hideAfterChange();
    // Redraws the shown step at the new screen size.
    static void updateView();
    // The level screen goes: the tutorial ends without being stored.
    static void abandon();
    static void reset();

    // The overlay's picture: dark at OVERLAY_ALPHA but for the holes, by the even-odd rule, so that
    // where two holes overlap the overlap is dark again.
    static platform::Bitmap overlayBitmap(int width, int height, const std::vector<platform::Rect>& holes);

    // Where the character of a step stands: beside one of the focused things, wholly on the screen and
    // clear of the others, nearest the screen's centre. It shrinks by SCALE_STEP a try while no place
    // will do, down to MIN_SCALE; past that it takes, of the tried places moved onto the screen and
    // the bottom middle of the screen, the one that covers least of the focus, at the biggest size.
    static constexpr float SCALE_STEP = 0.1f;
    static constexpr float MIN_SCALE = 0.3f;
    static constexpr int GAP = 5;
    struct Placement {
        platform::Point at;
        float scale = 1;
        // Whether a place beside a focused thing counted; false for the fallback.
        bool found = false;
    };
    static Placement placeCharacter(const std::vector<platform::Rect>& focused, platform::Point size,
                                    float scale, platform::Rect screen);

    explicit Tutorial(std::shared_ptr<nlohmann::json> levelObj);

    const nlohmann::json& levelObj() const { return *_levelObj; }
    void init();
    bool isLastStep() const { return _walk.isLast(); }
    void startStep();
    void clearStep();
    void destroy();
    // Whether a and b are the shown step's two matched cells, in either order.
    bool compareObjects(const VCellFirstLayer& a, const VCellFirstLayer& b) const;
    bool isOnScreen() const { return _overlay != nullptr; }
    // -1 before the first step.
    int stepIndex() const { return _walk.index(); }
    // Whether the layer catches the touches that begin now.
    bool catchesTouches() const { return touchable(); }
    std::vector<platform::DisplayObject*> focusedObjects() const;
    size_t matchedCount() const { return _matched.size(); }
    TutorialCursorAnimation* cursor() const { return _cursor.get(); }
    PersAvatar* character() const { return _character.get(); }

    const char* typeName() const override { return "Tutorial"; }

  protected:
    void onDispose() override;

  private:
    bool stepHas(const char* key) const { return _walk.currentHas(key); }
    void drawStep();
    void removeOverlay();
    void addCursor();
    void addCharacter(const nlohmann::json& step, const std::vector<platform::Rect>& holes);
    void onStageTouch(const platform::Event& e);

    std::shared_ptr<nlohmann::json> _levelObj;
    TutorialSteps _walk;
    std::vector<platform::Borrowed<platform::DisplayObject>> _focused;
    std::vector<platform::Borrowed<VCellFirstLayer>> _matched;
    platform::Image* _overlay = nullptr;
    platform::Borrowed<TutorialCursorAnimation> _cursor;
    platform::Borrowed<PersAvatar> _character;
    platform::Subscription _touchSub;
    // Until the next press begins, the touch gate leaves the one in progress alone.
    bool _pressBeforeStep = false;

    static inline platform::Borrowed<Tutorial> _instance;
    static inline std::vector<platform::Borrowed<platform::DisplayObject>> _tutorObjects;
    static inline std::unique_ptr<Tutorial> _pending;
};
