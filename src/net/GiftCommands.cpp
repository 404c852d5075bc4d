#include "net/GiftCommands.h"

#include "AppLog.h"
#include "fakeServerPkg/FakeServer.h"
#include "managers/Friends.h"
#include "managers/Requests.h"
#include "net/Connection.h"
#include "net/ServerCommands.h"

namespace {

// Offline the device's own server answers in the game server's place: what it answered stands, but
// the game server has not heard of it, and nothing sends it again later.
void noteLocalAnswer(const std::string& cmd) {
    if (!FakeServer::isOnline())
        AppLog::tr("[GiftCommands]", cmd, ":: answered by the local server; the game server has not seen it");
}

}  // namespace

void GiftCommands::send(const std::string& type, const std::vector<std::string>& receivers, bool blockScreen,
                        Done onDone) {
    const auto done = [type, receivers, onDone = std::move(onDone)] {
        noteLocalAnswer(Connection::CMD_GIFTS_SEND);
        Requests::addRequests(type, receivers);
        if (onDone) onDone();
    };
    ServerCommands::call(
        Connection::CMD_GIFTS_SEND, {{"to", Friends::getInternalIds(receivers)}, {"type", type}},
        [done](const nlohmann::json&) { done(); }, done, blockScreen);
}

void GiftCommands::sendEpisodeHelp(const std::vector<std::string>& receivers, Done onDone) {
    send(Requests::TYPE_EPISODE, receivers, true, std::move(onDone));
}

void GiftCommands::take(const nlohmann::json& gifts, Done onDone) {
    const auto done = [gifts, onDone = std::move(onDone)] {
        noteLocalAnswer(Connection::CMD_GIFTS_GET);
        Requests::requestAccepted(gifts);
        if (onDone) onDone();
    };
    ServerCommands::call(
        Connection::CMD_GIFTS_GET, {{"gifts", gifts}}, [done](const nlohmann::json&) { done(); }, done,
        false);
}
