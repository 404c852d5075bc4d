#pragma once

// The source of combination ids of one play: 1, 2, 3 and so on. An id names one run, one combined
// or special piece, or one booster use, and travels with the blasts it starts.
class AncillaryData {
  public:
    int nextIdCombination() { return ++_counter; }

  private:
    int _counter = 0;
};
