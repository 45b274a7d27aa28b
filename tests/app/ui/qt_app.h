// One QApplication for the whole test program, made on first need.
#pragma once

#include <QApplication>

inline void EnsureQtApplication() {
    static int argc = 1;
    static char name[] = "pelcaro-ui-test";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    new QApplication(argc, argv);
    // The settings store names the program's settings file after these.
    QCoreApplication::setOrganizationName("Pelcaro");
    QCoreApplication::setApplicationName("Pelcaro");
}
