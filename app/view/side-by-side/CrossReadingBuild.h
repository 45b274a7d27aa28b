// The side-by-side document: the left file's pages with each right-hand page right after its
// partner, made in memory from the two files the picker chose.
#pragma once

#include <QString>

#include <algorithm>
#include <string>
#include <utility>

#include "base/values/SecretWipe.h"
#include "base/engine/EngineHandle.h"

// One side's file and the password (UTF-8, empty for none) that opens it. The password is
// overwritten when the side goes.
struct CrossReadingSide {
    QString path;
    std::string password;

    CrossReadingSide() = default;
    CrossReadingSide(QString filePath, std::string filePassword)
        : path(std::move(filePath)), password(std::move(filePassword)) {}
    CrossReadingSide(const CrossReadingSide&) = default;
    CrossReadingSide(CrossReadingSide&&) = default;
    CrossReadingSide& operator=(const CrossReadingSide&) = default;
    CrossReadingSide& operator=(CrossReadingSide&&) = default;
    ~CrossReadingSide() { WipeSecret(password); }
};

// How the copying of the right-hand pages reports and learns that the user cancelled.
class CrossReadingProgress {
public:
    virtual ~CrossReadingProgress() = default;
    // Copying `count` pages begins.
    virtual void Begin(int count) = 0;
    // `position` pages are under way; the window shows it and reacts to the user.
    virtual void SetPos(int position) = 0;
    virtual bool IsCancelled() = 0;
};

struct CrossReadingResult {
    enum class End {
        Built,
        Refused,    // a file cannot take part; `problem` says which and why (empty: nothing to say)
        Cancelled,  // the user stopped the copying; everything made was released
    };
    End end = End::Refused;
    EngineDocument document;  // the new document, when built
    QString problem;
};

// Opens both files, checks that each opens, has pages and lets its pages be copied, then
// copies right page t after left page t; right pages without a partner follow the last pair
// in their order. Nothing of either file is written.
CrossReadingResult BuildCrossReadingDocument(const CrossReadingSide& left, const CrossReadingSide& right,
                                             CrossReadingProgress& progress);

// Where right page t goes while the document holds `pageCount` pages: right after left page t,
// or at the end once the left pages have run out.
int PartnerIndex(int t, int pageCount);

// "Cross-<left title>-<right title>".
QString CrossReadingTabText(const QString& leftPath, const QString& rightPath);
