#pragma once
#include <memory>
#include <string_view>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"
#include "platform/display/DisplayObjectContainer.h"

class CellData;
struct CellEvent;
class PopupScore;
namespace platform {
class Image;
class MovieClip;
}  // namespace platform

// One layer of one cell on the screen: it shows the layer code of its range, plays the code's break
// clip once when the model changes the code, sounds the layers that go and come, and counts and
// scores each layer it sees destroyed. The cell's record is shared with the cell's other views and
// the board model, which owns it.
//
// A code with a break clip shows the clip held on its first frame (on no clock until it plays);
// other codes show their texture. A clip plays on the level clock and, at its end, the view shows
// whatever code is current then; a further change during the clip sounds at once and lets it run on.
class CellLayerBase : public platform::DisplayObjectContainer {
  public:
    CellLayerBase(int id, CellData& cell);
    ~CellLayerBase() override;

    // A new image of the code's texture, turned or flipped as the code asks and with its pivot at its
    // centre, or null for a code without one. Task lists draw layer targets with it.
    static std::unique_ptr<platform::Image> getImages(int code);
    // The sound of a code that goes, and of one that a spreading layer brings; empty for none.
    static std::string_view goesSound(int code);
    static std::string_view arrivesSound(int code);

    virtual void onUpdate(const CellEvent& e);
    virtual int getLayerType() const { return -1; }
    CellData& cellData() const { return *_cellData; }
    int type() const { return _type; }
    int id() const { return _id; }
    // The break clip playing now, or null.
    const platform::MovieClip* playingClip() const { return _playing ? _clip : nullptr; }
    // What the view shows: the clip (still or playing), the texture image, or null.
    const platform::DisplayObject* picture() const { return _img; }
    const PopupScore* lastPopup() const { return _score.get(); }

    // Ends the view: a playing clip, the last popup, the record's links, its pictures and itself.
    virtual void destroyCell();

  protected:
    // Counts a destroyed layer of the code toward the tasks, adds the points of the code shown now to
    // the score and pops them up over the cell.
    void updateExplodeCounters(int code);
    int explodeScore() const;
    virtual std::unique_ptr<platform::MovieClip> getDestroyAnimation(int code) const;
    virtual void playDestroySound(int code);
    // Shows the current code at once.
    void changeType();
    // Compares the code shown with the current one and changes it, by its clip where it has one.
    void destroyPrevState();
    // The break clip of a code, held on its first frame, or null; and the sound of a code that goes.
    static std::unique_ptr<platform::MovieClip> breakClip(int code);
    static void playGoesSound(int code);
    // Pivot at the clip's centre, standing at the cell's centre.
    static void alignCenter(platform::DisplayObject& clip);

  private:
    void removePicture();
    void playClipOnce();
    void onClipComplete();

    int _id;
    CellData* _cellData;
    int _i, _j;
    int _type = -1;
    platform::DisplayObject* _img = nullptr;
    platform::MovieClip* _clip = nullptr;  // _img when it is a clip
    bool _playing = false;
    platform::Subscription _clipDone;
    platform::Borrowed<PopupScore> _score;
};
