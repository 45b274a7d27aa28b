// What the status card of the recognising modes says: waiting, recognising one file of the
// list, or what came of the run, with how far its bar is filled.
#pragma once

#include <QString>

namespace batch {

struct StatusCardInput {
    int files = 0;
    bool done = false;
    bool running = false;
    int doneFiles = 0;
    int failedFiles = 0;
    // The row being recognised while a run works; -1 before its first file.
    int currentIndex = -1;
    QString currentFileName;
    int overallPercent = 0;
};

struct StatusCardText {
    QString first;
    QString second;
    QString third;
    int bar = 0;
};

StatusCardText DescribeStatusCard(const StatusCardInput& input);

}  // namespace batch
