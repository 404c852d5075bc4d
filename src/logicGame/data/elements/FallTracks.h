#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "logicGame/data/elements/TrackStep.h"

// The fall tracks of one fall computation: the steps the board view plays one after another (the
// trolleys' rolls first when any rolled, then every other move). Clearing keeps the steps'
// buffers, so the next computation refills them without allocating.
class FallTracks {
  public:
    size_t size() const { return _used; }
    bool empty() const { return _used == 0; }
    const TrackStep& operator[](size_t k) const { return _steps[k]; }
    std::span<const TrackStep> steps() const { return {_steps.data(), _used}; }
    const TrackStep* begin() const { return _steps.data(); }
    const TrackStep* end() const { return _steps.data() + _used; }

    void clear() {
        for (size_t k = 0; k < _used; ++k) _steps[k].clear();
        _used = 0;
    }
    // Spare steps with entries for this many pieces each (TrackStep::reserve).
    void reserve(size_t steps, size_t pieces) {
        while (_steps.size() < steps) _steps.emplace_back();
        for (TrackStep& step : _steps) step.reserve(pieces);
    }
    // Takes the step's moves as the last step; the step comes back empty, holding the buffers of a
    // step cleared earlier.
    void append(TrackStep& step) {
        if (_used == _steps.size()) _steps.emplace_back();
        _steps[_used++].swap(step);
    }

  private:
    // Steps past _used are spare: cleared, with their buffers kept.
    std::vector<TrackStep> _steps;
    size_t _used = 0;
};
