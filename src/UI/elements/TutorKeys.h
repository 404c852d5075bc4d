#pragma once
#include <string>
#include <vector>

// What an interface object carries for the level tutorial to find it: the keys a step names in its
// focused objects. The tutorial scans the display tree for objects of this kind.
class TutorKeys {
  public:
    virtual ~TutorKeys() = default;
    std::vector<std::string> tutorKeys;
};
