// ChatChannel: kept messages, the limit on them and their text form.
#include "net/ChatChannel.h"

namespace net {

// Keeps senders_ and messages_ as parallel vectors, where the same index in both is one message.
// Add and SetMessageLimit both end in Trim, so the limit holds after either.
void ChatChannel::SetMessageLimit(int limit) {
    messageLimit_ = limit < 0 ? 0 : limit;
    Trim();
}

void ChatChannel::Add(const std::string& sender, const Value& message) {
    senders_.push_back(sender);
    messages_.push_back(message);
    Trim();
}

void ChatChannel::ClearMessages() {
    senders_.clear();
    messages_.clear();
}

void ChatChannel::Trim() {
    if (messageLimit_ <= 0 || static_cast<int>(messages_.size()) <= messageLimit_) return;
    // With 5 messages and a limit of 3, drop is 2; both vectors lose the same front entries, which
    // keeps the pairs aligned.
    const auto drop = static_cast<std::ptrdiff_t>(messages_.size() - messageLimit_);
    senders_.erase(senders_.begin(), senders_.begin() + drop);
    messages_.erase(messages_.begin(), messages_.begin() + drop);
}

std::string ChatChannel::ToStringMessages() const {
    std::string out;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        const std::string* text = messages_[i].TryGet<std::string>();
        out += senders_[i];
        out += ": ";
        out += text ? *text : messages_[i].ToString();
        out += '\n';
    }
    return out;
}

}  // namespace net
