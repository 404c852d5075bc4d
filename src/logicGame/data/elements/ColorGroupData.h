#pragma once

// One colour's weight in the refill generator: a base weight drawn from the level's seed pool and
// the number of pieces of the colour generated so far in the play.
struct ColorGroupData {
    explicit ColorGroupData(int colour) : id(colour) {}

    void inc() { ++count; }
    void dec() { --count; }
    void clear() {
        count = 0;
        defaultValue = 0;
    }

    int id;
    int defaultValue = 0;
    int count = 0;
};
