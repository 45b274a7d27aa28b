// HostRegistry: one of the host's ordered lists of pointers it does not own.
//
// Entries keep their registration order and may repeat. A broadcast walks the entries that
// were registered when it began and skips those removed meanwhile, so a listener may remove
// itself (or another) while it is being told.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

template <typename T>
class HostRegistry {
public:
    void Add(T* entry) { entries_.push_back(entry); }

    int Count() const { return static_cast<int>(entries_.size()); }

    T* At(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("host registry index out of range");
        return entries_[static_cast<size_t>(index)];
    }

    // Removes the first entry equal to the pointer; false when it was not registered.
    bool Remove(T* entry) {
        const auto found = std::find(entries_.begin(), entries_.end(), entry);
        if (found == entries_.end())
            return false;
        entries_.erase(found);
        return true;
    }

    void Clear() { entries_.clear(); }

    // The first non-null entry the predicate accepts, in registration order; null when none.
    template <typename Predicate>
    T* FindFirst(Predicate accepts) const {
        for (T* entry : entries_) {
            if (entry && accepts(entry))
                return entry;
        }
        return nullptr;
    }

    template <typename Call>
    void Broadcast(Call call) const {
        const std::vector<T*> snapshot = entries_;
        for (T* entry : snapshot) {
            if (entry && std::find(entries_.begin(), entries_.end(), entry) != entries_.end())
                call(entry);
        }
    }

private:
    std::vector<T*> entries_;
};
