// The work one parse of a page may do.
//
// A small content stream can ask for unbounded work: forms that draw forms, each many
// times, multiply. A parse counts the operators it runs and the objects it makes, and a
// form drawn again from a list read before counts its work again, as if it were read
// again: the count is the size of the page as drawn. A parse that would go past the
// limits stops; its page is then only partly read.
#pragma once

#include <cstdint>

namespace pdsdk {

// Far above any real page: the busiest of the real files the engine is tested with run
// about 30,000 operators and make about 3,400 objects on a page; dense maps and plans run
// to some hundred thousand.
constexpr int64_t kMaxParseOperations = 20'000'000;
constexpr int64_t kMaxParseObjects = 2'000'000;

struct ParseWork {
    int64_t operations = 0;
    int64_t objects = 0;
};

class ParseBudget {
public:
    // Counts the work; false, and spent from then on, when it would go past the limits.
    bool Charge(const ParseWork& work) {
        if (spent_)
            return false;
        if (work.operations > kMaxParseOperations - used_.operations ||
            work.objects > kMaxParseObjects - used_.objects) {
            spent_ = true;
            return false;
        }
        used_.operations += work.operations;
        used_.objects += work.objects;
        return true;
    }
    bool Spent() const { return spent_; }
    const ParseWork& Used() const { return used_; }

private:
    ParseWork used_;
    bool spent_ = false;
};

}  // namespace pdsdk
