#pragma once
#include <string>

// The screen metrics: the screen's size and sides, the orientation, the scales of the level map and
// of the interface, the board cell's size, the proportion flags, and design pixels to screen pixels.
class Dimansion {
  public:
    static constexpr const char* TYPE_HD = "hd";
    static constexpr double HD_SCALE_PROPORTION = 1;
    static constexpr int MAP_HD_WIDTH = 750;
    static constexpr int MAP_HD_HEIGHT = 1000;
    static constexpr double MIN_PROPORTION_TO_FIELD_COMPRESS = 1.45;
    static constexpr double MIN_SCREEN_PROPORTION = 1.6;
    static constexpr double MIN_LONGER_PROPORTION = 1.7;
    // In screen pixels; the design-pixel factor of the only density type is 1.
    static constexpr int CELL_BORDER = 15;
    static constexpr int CELL_CORNER_INTERNAL = 17;

    static void init(int width, int height);
    static void updateScaling();
    static int propValue(int n) { return static_cast<int>(n * _scaleProportion); }

    static int width() { return _width; }
    static int height() { return _height; }
    static int minSize() { return _minSize; }
    static int maxSize() { return _maxSize; }
    static const std::string& type() { return _type; }
    static double scaleProportion() { return _scaleProportion; }
    static double scaleMap() { return _scaleMap; }
    static double scaleGui() { return _scaleGui; }
    static double screenProportion() { return _screenProportion; }
    static int mapWidth() { return _mapWidth; }
    static int mapHeight() { return _mapHeight; }
    static bool isLandscape() { return _isLandscape; }
    static void setIsLandscape(bool v) { _isLandscape = v; }

    static int cellWidth() { return propValue(100); }
    static int cellHeight() { return propValue(100); }
    static int maxFieldWidth() { return 9 * cellWidth() + 2 * CELL_BORDER; }
    static int maxFieldHeight() { return 9 * cellHeight() + 2 * CELL_BORDER; }

    static bool isTable() { return _screenProportion <= MIN_PROPORTION_TO_FIELD_COMPRESS; }
    static bool needOptimizeGameGui() { return _screenProportion <= MIN_SCREEN_PROPORTION; }
    static bool isScreenLonger() { return _screenProportion > MIN_LONGER_PROPORTION; }

    static void reset();  // the values before the first init; for tests

  private:
    static inline int _width = 0, _height = 0, _minSize = 0, _maxSize = 0;
    static inline bool _isLandscape = false;
    static inline std::string _type = TYPE_HD;
    static inline double _scaleProportion = HD_SCALE_PROPORTION;
    static inline double _scaleMap = 1;
    static inline int _mapWidth = MAP_HD_WIDTH, _mapHeight = MAP_HD_HEIGHT;
    static inline double _scaleGui = 1;
    static inline double _screenProportion = 0;
};
