#pragma once
// The card's state as command handlers see it. Other parts of the simulator
// (file stores, network module, settings) attach their own state objects by
// type; they are created on first use and live as long as the card.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "cardsim/Identity.h"

namespace cardsim {

class CardState {
public:
    Identity identity;

    // The state object of type T (default-constructed on first use).
    template <class T>
    T& ext() {
        auto& slot = exts_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    bool has() const {
        return exts_.count(std::type_index(typeid(T))) != 0;
    }
    template <class T>
    void reset() {
        exts_.erase(std::type_index(typeid(T)));
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> exts_;
};

}  // namespace cardsim
