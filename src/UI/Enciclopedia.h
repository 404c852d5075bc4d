#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The encyclopedia of board elements: one page for each element, opened in the book when the level
// that brings the element in starts for the first time on this device.
class Enciclopedia {
  public:
    struct Img {
        std::string id;
        int dx = 0, dy = 0;  // the picture's offset from the page's centre, in design px
    };
    struct TextBox {
        std::string id;  // language key
        int dx, y;       // the box's top centre: its offset from the page's centre line, its top
        int w, h;
    };
    struct Page {
        int level;  // opens when this level starts; in the book from this player level on
        Img img;
        std::vector<TextBox> texts;
    };
    static const std::vector<Page> ENCIC_DATA;

    static std::string picturePath(const std::string& name);
    // Opens the book on this level's page when it has one not yet opened on this device, and marks
    // it opened.
    static void checkShowHelpWindow(const nlohmann::json& level);
    static bool wasShownOnStep(int levelId);
};
