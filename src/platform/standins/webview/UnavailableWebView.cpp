#include "platform/standins/webview/UnavailableWebView.h"

#include "AppLog.h"

namespace platform {

void UnavailableWebView::load(const std::string&) {
    // The address is not logged: it may carry what a page needs to sign in.
    AppLog::tr("[WebView] load :: no embedded web view on this device");
}

}  // namespace platform
