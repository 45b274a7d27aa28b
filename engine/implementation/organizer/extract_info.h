// The document information a document receiving extracted pages is given.
#pragma once

#include <string>

inline constexpr char kExtractProducer[] = "Norvanta";

struct ExtractInfo {
    std::string author;  // the name of the user running the program
    std::string date;    // local time as D:YYYYMMDDHHmmSS
};

ExtractInfo CurrentExtractInfo();
