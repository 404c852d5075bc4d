/*
 * Checks an address and hands it to one replaceable opener function, or to the desktop's program
 * when none is set. The opener and the recorded addresses are shared by the whole process, so what
 * a test installs stays in force until it is replaced or reset.
 */
#include "platform/standins/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "AppLog.h"
#include "platform/net/HttpClient.h"

extern char** environ;

namespace platform {

namespace {
UrlOpener::Open& opener() {
    static UrlOpener::Open fn;
    return fn;
}
std::vector<std::string>& recordedUrls() {
    static std::vector<std::string> urls;
    return urls;
}

bool desktopOpen(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open hands the page to the browser and ends; waiting keeps no zombie behind.
    int status = 0;
    // Blocks the caller until the program ends, since its exit code tells whether the call
    // succeeded.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

bool UrlOpener::open(const std::string& url) {
    // The check comes before the choice of opener, so a recorder too sees only accepted addresses.
    if (!HttpClient::isWebAddress(url) || url.find_first_of("\r\n") != std::string::npos) {
        AppLog::tr("[UrlOpener] refused, not a web address");
        return false;
    }
    if (opener()) return opener()(url);
    return desktopOpen(url);
}

void UrlOpener::setOpener(Open fn) {
    opener() = std::move(fn);
}

void UrlOpener::record() {
    recordedUrls().clear();
    // Replaces whatever opener was set and reports success without starting a program.
    opener() = [](const std::string& url) {
        recordedUrls().push_back(url);
        return true;
    };
}

const std::vector<std::string>& UrlOpener::recorded() {
    return recordedUrls();
}

void UrlOpener::reset() {
    opener() = {};
    recordedUrls().clear();
}

}  // namespace platform
