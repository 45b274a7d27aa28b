// The one QCoreApplication of a test program that needs an event loop but no window; made
// the first time it is asked for and kept until the program ends.
#pragma once

#include <QCoreApplication>

namespace pelcaro_test {

inline void EnsureCoreApplication() {
    static int argc = 1;
    static char name[] = "pelcaro_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

}  // namespace pelcaro_test
