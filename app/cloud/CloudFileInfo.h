// One file of the user's cloud storage as the service describes it.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

struct CloudFileInfo {
    QString id;
    QString kind;  // always "file"
    QString name;
    QString displayName;
    QString md5;         // 32 lower-case hex digits
    QString updateTime;  // as the service sends it; empty after an update
    int64_t size = 0;
    int flag = 0;
    int number = 0;
};

using CloudFileInfoArray = std::vector<CloudFileInfo>;
