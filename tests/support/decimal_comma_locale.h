// A German numeric locale for the length of a scope, so tests can show that numbers written
// into streams and files never take the process locale's decimal comma.
#pragma once

#include <string>

namespace pelcaro_test {

// Switches LC_NUMERIC to de_DE.UTF-8 and back at the end. When the system lacks that
// locale, it is compiled from the system's locale sources into the run's private folder
// (LOCPATH), so no root rights and no system change are needed.
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // True when the locale is in force (its decimal point is a comma).
    bool Active() const { return active_; }
    // Why it is not, for the test's failure message.
    const std::string& Problem() const { return problem_; }

private:
    std::string previous_;
    bool active_ = false;
    std::string problem_;
};

}  // namespace pelcaro_test
