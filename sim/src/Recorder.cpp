#include "cardsim/Recorder.h"

namespace cardsim {

size_t Recorder::add(Request r) {
    std::lock_guard<std::mutex> lk(m_);
    r.index = next_++;
    size_t idx = r.index;
    list_.push_back(std::move(r));
    cv_.notify_all();
    return idx;
}

void Recorder::setAnswer(size_t index, const Bytes& answer) {
    std::lock_guard<std::mutex> lk(m_);
    if (index < base_ || index - base_ >= list_.size()) return;
    list_[index - base_].answer = answer;
}

std::vector<Request> Recorder::all() const {
    std::lock_guard<std::mutex> lk(m_);
    return list_;
}

size_t Recorder::count() const {
    std::lock_guard<std::mutex> lk(m_);
    return list_.size();
}

Request Recorder::at(size_t i) const {
    std::lock_guard<std::mutex> lk(m_);
    return list_.at(i);
}

bool Recorder::waitFor(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return list_.size() >= n; });
}

void Recorder::clear() {
    std::lock_guard<std::mutex> lk(m_);
    base_ = next_;
    list_.clear();
}

}  // namespace cardsim
