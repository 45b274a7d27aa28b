// The English defaults of a feature's own texts, kept in a table beside the feature, and the
// one lookup every such table goes through.
#pragma once

#include <QString>

#include <span>

struct EnglishText {
    unsigned id;
    const char* english;  // UTF-8
};

// The language pack's text of the id when the pack has one, else the table's English text;
// empty when neither has it. With numberedArguments the pack's "%s" and "%d" become Qt's "%1",
// "%2", ... in their order, as the table's defaults are written.
QString FeatureText(unsigned id, std::span<const EnglishText> table, bool numberedArguments = false);

// The text with its "%s" and "%d" turned into Qt's "%1", "%2", ... in their order.
QString NumberArguments(QString text);
