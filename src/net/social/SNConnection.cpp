#include "net/social/SNConnection.h"

#include "AppLog.h"

void SNConnection::create(const std::string& type) {
    _platform = type;
    AppLog::tr("[SNConnection] create :: " + type);
}
