#pragma once
#include <string>

// The names of the fonts: bitmap fonts of the "fnt" folder and the two vector faces the program
// carries. Text fields take either kind by name.
class Fonts {
  public:
    static constexpr const char* ARIAL_BLACK = "ArialBold";
    static constexpr const char* CENTURY_BOLD = "CenturyBold";
    static constexpr const char* CENTURY_BOLD_GLOW = "CenturyBoldGlow";
    static constexpr const char* BOOKMAN_POPUP = "Bookman_";
    static constexpr const char* BOOKMAN_FONT = "Bookman";
    static constexpr const char* HELVETICA_FONT = "Helvetica";

    // "Bookman_" + n, and "Bookman_5" for 0.
    static std::string getbookmanFont(unsigned n = 0) {
        return BOOKMAN_POPUP + std::to_string(n == 0 ? 5 : n);
    }
};
