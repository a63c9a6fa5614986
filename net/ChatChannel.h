// ChatChannel: the messages of one public or private chat channel as a client keeps them.
#pragma once

#include <string>
#include <vector>

#include "net/Value.h"

namespace net {

class ChatChannel {
public:
    ChatChannel(std::string name, bool isPrivate, int messageLimit = 0)
        : name_(std::move(name)), isPrivate_(isPrivate), messageLimit_(messageLimit) {}

    const std::string& Name() const { return name_; }
    bool IsPrivate() const { return isPrivate_; }
    const std::vector<std::string>& Senders() const { return senders_; }
    const std::vector<Value>& Messages() const { return messages_; }
    int MessageCount() const { return static_cast<int>(messages_.size()); }
    // Messages kept at most, oldest dropped first; 0 keeps all.
    int MessageLimit() const { return messageLimit_; }
    void SetMessageLimit(int limit);

    void Add(const std::string& sender, const Value& message);
    void ClearMessages();
    // One line per message: "sender: text" (a message that is not a string shows its readable form).
    std::string ToStringMessages() const;

private:
    void Trim();

    std::string name_;
    bool isPrivate_ = false;
    int messageLimit_ = 0;
    std::vector<std::string> senders_;
    std::vector<Value> messages_;
};

}  // namespace net
