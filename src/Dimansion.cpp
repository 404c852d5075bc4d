#include "Dimansion.h"

#include <algorithm>

void Dimansion::init(int width, int height) {
    _width = width;
    _height = height;
    _minSize = std::min(width, height);
    _maxSize = std::max(width, height);
}

void Dimansion::updateScaling() {
    _type = TYPE_HD;
    _scaleProportion = HD_SCALE_PROPORTION;
    _scaleMap = static_cast<double>(_height) / MAP_HD_HEIGHT;
    if (MAP_HD_WIDTH * _scaleMap < _width) _scaleMap = static_cast<double>(_width) / MAP_HD_WIDTH;
    _mapHeight = static_cast<int>(MAP_HD_HEIGHT * _scaleMap);
    _mapWidth = static_cast<int>(MAP_HD_WIDTH * _scaleMap);
    // A screen grown to 750 or more on its short side (a resized window) takes the full interface
    // again rather than keeping the shrink of a smaller screen.
    _scaleGui = _minSize < MAP_HD_WIDTH ? static_cast<double>(_minSize) / MAP_HD_WIDTH : 1.0;
    _screenProportion = _minSize > 0 ? static_cast<double>(_maxSize) / _minSize : 0;
}

void Dimansion::reset() {
    _width = _height = _minSize = _maxSize = 0;
    _isLandscape = false;
    _type = TYPE_HD;
    _scaleProportion = HD_SCALE_PROPORTION;
    _scaleMap = 1;
    _mapWidth = MAP_HD_WIDTH;
    _mapHeight = MAP_HD_HEIGHT;
    _scaleGui = 1;
    _screenProportion = 0;
}
