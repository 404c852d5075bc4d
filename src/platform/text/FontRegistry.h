#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/text/Font.h"

namespace platform {

// The faces text fields find by name: bitmap fonts loaded with the graphics and the vector faces
// the program carries. An unknown name gets the default face, and is logged once.
class FontRegistry {
  public:
    static constexpr const char* DEFAULT_FACE = "Helvetica";

    static void add(std::shared_ptr<Font> font);
    static Font* find(const std::string& name);
    // The face of that name, else the default face, else the first one added, else a face that
    // draws nothing.
    static Font& resolve(const std::string& name);
    static void setDefaultFace(std::string name);

    // Reads the vector faces of a folder whose "fonts.json" names them:
    //   {"Helvetica": {"regular": "Helvetica.otf", "bold": "Helvetica-Bold.otf"}, ...}
    // Returns how many were added; a broken index or face file is logged and skipped.
    static int loadVectorFaces(const std::filesystem::path& folder);

    static void reset();  // forgets every face; for tests
};

}  // namespace platform
