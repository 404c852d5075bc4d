#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/ImageDecoder.h"

namespace platform {

// Picture files decoded on a worker thread while the start does other work (opening the window and
// its drawing context, reading the data pack), so that the first frame only uploads them. The
// loaders of picture files (Texture::fromFile, the pack's pictures at their first draw) take a
// file's picture from here when it was asked for, and decode it themselves otherwise.
class DecodeAhead {
  public:
    // Decodes these files (full paths), in this order, on one worker; ends a run that is under way.
    static void start(std::vector<std::string> files);
    // Hands the rows of that file's picture to `use`, once; waits for the worker while it is still at
    // that file. False when the file was not asked for, was taken already or did not decode: the
    // caller decodes it as usual.
    static bool take(const std::string& file, const std::function<void(const ImageRows&)>& use);
    // The files asked for that no loader has taken yet.
    static size_t waiting();
    // Waits for the worker and drops every picture nobody took.
    static void reset();
};

}  // namespace platform
