/*
 * Plays a module that is spoken to in text datagrams: a text is recorded, then passed to a
 * responder whose string, if there is one, is sent back. Until setResponder() is called the answer
 * is "+ok".
 */
#include "cardsim/WifiModule.h"

namespace cardsim {

WifiModule::WifiModule(Options o)
    : opt_(std::move(o)),
      responder_([](const std::string&) { return std::optional<std::string>("+ok"); }),
      service_({opt_.address, opt_.port, opt_.copies}, [this](const Bytes& d) { return answer(d); }) {}

WifiModule::~WifiModule() { stop(); }

void WifiModule::setResponder(Responder r) {
    std::lock_guard<std::mutex> lk(m_);
    responder_ = std::move(r);
}

bool WifiModule::start() { return service_.start(); }

void WifiModule::stop() { service_.stop(); }

std::vector<std::string> WifiModule::texts() const {
    std::lock_guard<std::mutex> lk(m_);
    return texts_;
}

void WifiModule::clearTexts() {
    std::lock_guard<std::mutex> lk(m_);
    texts_.clear();
}

std::optional<DatagramService::Outgoing> WifiModule::answer(const Bytes& datagram) {
    const std::string text(datagram.begin(), datagram.end());
    std::optional<std::string> reply;
    {
        std::lock_guard<std::mutex> lk(m_);
        texts_.push_back(text);
        // Runs under the lock, so a responder must not call texts(), clearTexts() or
        // setResponder() on this object: std::mutex is not recursive.
        reply = responder_(text);
    }
    if (!reply) return std::nullopt;
    DatagramService::Outgoing out;
    out.bytes = bytesOf(*reply);
    return out;
}

}  // namespace cardsim
