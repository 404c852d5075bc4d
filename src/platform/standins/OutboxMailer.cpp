/*
 * Turns a message into files on disk instead of sending it. One send makes a fresh folder, writes
 * the text, then copies the attachment, and the first step that fails sets the error and ends it
 * with false. What the earlier steps wrote then stays in the outbox.
 */
#include "platform/standins/OutboxMailer.h"

#include <chrono>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

bool OutboxMailer::send(const MailMessage& message, std::string& error) {
    if (_outbox.empty()) {
        error = "there is no outbox folder (no home folder)";
        return false;
    }
    std::error_code ec;
    const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    fs::path dir;
    for (int n = 0;; ++n) {
        dir = _outbox / (std::to_string(stamp) + "_" + std::to_string(n));
        // False without an error means the folder exists already, so another message took this
        // millisecond and the next number is tried: 1000_0, then 1000_1.
        if (fs::create_directories(dir, ec)) break;
        if (ec) {
            error = "cannot create " + dir.string() + ": " + ec.message();
            return false;
        }
    }
    std::ofstream out(dir / "message.txt", std::ios::binary);
    out << "To: " << message.to << "\nSubject: " << message.subject << "\n\n" << message.body << "\n";
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
    out.close();
    if (!out) {
        error = "cannot write the message in " + dir.string();
        return false;
    }
    if (!message.attachment.empty()) {
        fs::copy_file(message.attachment, dir / message.attachment.filename(), ec);
        if (ec) {
            error = "cannot attach " + message.attachment.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace platform
