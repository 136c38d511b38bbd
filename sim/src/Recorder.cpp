/*
 * Keeps a log of requests, shared between threads under one mutex, and lets callers wait for new
 * ones. Each request gets an ever-rising index; base_ is the index of the first one still listed,
 * so index minus base_ is its position.
 */
#include "cardsim/Recorder.h"

namespace cardsim {

size_t Recorder::add(Request r) {
    std::lock_guard<std::mutex> lk(m_);
    r.index = next_++;
    size_t idx = r.index;
    list_.push_back(std::move(r));
    if (limit_ && list_.size() > limit_) {
        size_t drop = list_.size() - limit_;
        // With a limit of 3, adding index 3 drops index 0 and moves base_ to 1.
        list_.erase(list_.begin(), list_.begin() + static_cast<std::ptrdiff_t>(drop));
        base_ += drop;
    }
    cv_.notify_all();
    return idx;
}

void Recorder::setAnswer(size_t index, const Bytes& answer) {
    std::lock_guard<std::mutex> lk(m_);
    // The request may already have been dropped or cleared; its answer is then ignored.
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
    // Takes a position in the current list, not a request index.
    return list_.at(i);
}

bool Recorder::waitFor(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return next_ - since_ >= n; });
}

bool Recorder::waitUntil(const std::function<bool(const std::vector<Request>&)>& pred,
                         std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lk(m_);
    return cv_.wait_for(lk, timeout, [&] { return pred(list_); });
}

void Recorder::clear() {
    std::lock_guard<std::mutex> lk(m_);
    base_ = since_ = next_;
    list_.clear();
    cv_.notify_all();
}

void Recorder::setLimit(size_t n) {
    std::lock_guard<std::mutex> lk(m_);
    limit_ = n;
}

}  // namespace cardsim
