#include "UI/window/SocialConnectWindow.h"

#include "UI/elements/WndSimpleTitle.h"
#include "managers/Language.h"
#include "net/social/SNConnection.h"

void SocialConnectWindow::createContent() {
    const char* key = SNConnection::loggined() ? "you_connected" : "connect_to_sn";
    _title = addWndChildCenter(std::make_unique<WndSimpleTitle>(340, 60, Language::getString(key)), 40);
}
