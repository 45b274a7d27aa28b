// A shared, copy-on-write state record.
//
// Page objects share their state records (graph state, colour state, text state, general
// state, clip path, content marks) with their neighbours: objects drawn under the same
// state hold the very same record, so comparing two records by identity tells whether a
// state changed. A record is changed through MakePrivate, which copies it first when
// anyone else holds it, so a change never reaches another object.
#pragma once

#include <memory>

namespace pdsdk {

template <typename T>
class CountedRef {
public:
    CountedRef() = default;
    static CountedRef Make(T value) { return CountedRef(std::make_shared<T>(std::move(value))); }

    const T* get() const { return p_.get(); }
    const T* operator->() const { return p_.get(); }
    const T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // The record, made this holder's own first (a default record when there is none).
    T& MakePrivate() {
        if (!p_)
            p_ = std::make_shared<T>();
        else if (p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return *p_;
    }
    void Reset() { p_.reset(); }

    // Identity, not value: two holders of equal but separate records differ.
    bool operator==(const CountedRef& other) const { return p_ == other.p_; }

private:
    explicit CountedRef(std::shared_ptr<T> p) : p_(std::move(p)) {}

    std::shared_ptr<T> p_;
};

}  // namespace pdsdk
