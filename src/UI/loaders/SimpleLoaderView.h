#pragma once
#include <string>
#include <vector>
#include "platform/display/Borrowed.h"

class LoaderAnimation;

// The request veil. Waits are named by keys (the command of a request that blocks the screen,
// "sn_login", "process_help"); from the first key on, one transparent screen-sized veil takes every
// touch, its spinner shows only once the wait has lasted 1.5 s, and it goes when the last key is
// released. A key shown twice is held once, and hiding a key never shown does nothing.
class SimpleLoaderView {
  public:
    static void show(const std::string& key);
    static void hide(const std::string& key);
    // Whether the veil (and its spinner, shown or still waiting) exists.
    static bool isShown();
    static void updateViewStatic();

    static const std::vector<std::string>& keys() { return _keys; }
    static LoaderAnimation* spinner() { return _spinner.get(); }
    static void reset();  // forgets every key and destroys the veil; for tests

  private:
    static inline std::vector<std::string> _keys;
    static inline platform::Borrowed<LoaderAnimation> _spinner;
};
