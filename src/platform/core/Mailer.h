#pragma once
#include <filesystem>
#include <string>

namespace platform {

struct MailMessage {
    std::string to;
    std::string subject;
    std::string body;
    std::filesystem::path attachment;  // empty: none
};

// The e-mail facility. Linux has none, so the application installs the stand-in that files each
// message in an outbox folder; with nothing installed, sending fails with a message.
class Mailer {
  public:
    virtual ~Mailer() = default;
    virtual bool send(const MailMessage& message, std::string& error) = 0;

    static Mailer* current();
    static void install(Mailer* mailer);  // not owned; nullptr removes
};

}  // namespace platform
