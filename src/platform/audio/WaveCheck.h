#pragma once
#include <string>
#include <string_view>

namespace platform {

// Why the bytes are no sound file the mixer may be given, or "" when they are a RIFF/WAVE file whose
// every chunk, as declared, lies within the bytes and which has a format and a data chunk. The
// mixer's loader trusts the declared sizes: a file of a few hundred bytes can make it ask for
// gigabytes.
std::string waveProblem(std::string_view bytes);

}  // namespace platform
