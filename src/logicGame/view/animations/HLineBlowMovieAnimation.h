#pragma once
#include <memory>
#include <vector>

#include "logicGame/view/animations/ISpeckAnimation.h"
#include "logicGame/view/animations/LineBlastMarks.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Borrowed.h"

namespace platform {
class MovieClip;
}

// A strip's blast along its row: a flash at the strip's cell and a beam each way to the farthest
// real cell of the row, crossing holes. A trio blast (a bomb and a strip swapped together) is three
// rows wide. It runs on the global clock and ends itself when the flash ends; nothing holds it.
//
// One row (or column, for VLineBlowMovieAnimation) carries one blast at a time: the board's marks
// name the lines a blast runs on, a trio blast marking its two neighbours as well, and a blast asked
// for on a marked line is not started. Only the asked line itself is tested.
class HLineBlowMovieAnimation : public ISpeckAnimation {
  public:
    static constexpr const char* BLOW = "LineBoom";
    static constexpr const char* TRIO_BLOW = "TrioLineBoom";
    static constexpr const char* BEAM = "Line";
    static constexpr const char* TRIO_BEAM = "TrioLine";
    static constexpr float TRIO_ALPHA = 0.9f;
    static constexpr int BEAM_BREADTH = 100;
    static constexpr int TRIO_BEAM_BREADTH = 300;

    // A row blast (or with horizontal false a column blast) at cell (i, j) of the running board;
    // null when its line is marked, the cell has no view, or nothing could be shown.
    static HLineBlowMovieAnimation* add(int i, int j, bool trio = false, bool horizontal = true);
    // Clears the running board's marks of a key (and its neighbours for a trio).
    static void remove(int key, bool trio, bool horizontal);
    // The length of a beam reaching n cells from its source: to the outer edge of the n-th cell.
    static constexpr int beamLength(int n) { return (n + 1) * 100 - 50; }

    HLineBlowMovieAnimation(platform::DisplayObject& source, int i, int j, bool trio, bool horizontal = true);
    ~HLineBlowMovieAnimation() override;

    void init() override;
    // The registry key: the row (the column for a column blast).
    virtual int rowKey() const { return _pi; }
    int row() const { return _pi; }
    int column() const { return _pj; }
    bool trio() const { return _trio; }
    bool horizontal() const { return _horisont; }
    platform::MovieClip* blowMC() const { return _blowMC; }
    // The beams, forward first; a side without a real cell beyond the source has none.
    const std::vector<platform::MovieClip*>& beams() const { return _mcs; }
    const char* typeName() const override { return "LineBlowMovieAnimation"; }

  protected:
    virtual void addBlow();
    virtual void onBlowComplete();
    // Towards the end of the line, and towards its start.
    virtual void addRightArrows();
    virtual void addLeftArrows();
    virtual void placeAtSource();
    // The cells a beam reaches from the source, 0 for none.
    int beamReach(bool forward) const;
    // A beam reaching n cells, turned from pointing down by the given radians.
    void addBeam(int n, float rotation);
    void onDispose() override;

  private:
    static void clearMarks(LineBlastMarks& marks, int key, bool trio, bool horizontal);
    void releaseMarks();

    std::vector<platform::MovieClip*> _mcs;
    platform::Borrowed<platform::DisplayObject> _parentSpeck;
    int _pi, _pj;
    bool _trio;
    bool _horisont;
    platform::MovieClip* _blowMC = nullptr;
    platform::Subscription _blowDone;
    // The marks of the board the blast stands on, which may be gone before it.
    std::weak_ptr<LineBlastMarks> _marks;
    bool _marked = false;
    int _markKey = 0;
};
