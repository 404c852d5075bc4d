#pragma once

// All the spawn quota keepers at once: the board set-up and teardown reset every one of them, so
// that no configuration or count of one play leaks into the next.
class SpawnQuotas {
  public:
    static void destroyAll();
};
