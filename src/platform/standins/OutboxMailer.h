#pragma once
#include <filesystem>

#include "platform/core/Mailer.h"

namespace platform {

// The e-mail stand-in: each message becomes a folder in the outbox with "message.txt" (the
// address, subject and body) and a copy of the attachment under its own name.
class OutboxMailer final : public Mailer {
  public:
    explicit OutboxMailer(std::filesystem::path outbox) : _outbox(std::move(outbox)) {}
    bool send(const MailMessage& message, std::string& error) override;
    const std::filesystem::path& outbox() const { return _outbox; }

  private:
    std::filesystem::path _outbox;
};

}  // namespace platform
