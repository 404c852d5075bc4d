#include "AppLog.h"

void AppLog::append(const std::string& line) {
    _log += line;
}
