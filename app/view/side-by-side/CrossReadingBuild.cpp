/*
 * Opens two files with the engine, copies the pages of the second into the in-memory document of
 * the first and hands that document over. OpenSource checks one file and stops at the first
 * problem, which Refusal turns into a text naming the file. PartnerIndex gives the places of the
 * copies, and CopyProgress links the engine's copying to the caller, who can cancel it. Handles
 * own both documents, so an early return releases what was opened.
 */
#include "view/side-by-side/CrossReadingBuild.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "IPDF_PageOrganizer.h"
#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "view/PermissionGate.h"
#include "view/side-by-side/FileTitle.h"

namespace {

struct OpenedSource {
    EngineDocument document;
    int pageCount = 0;
    unsigned problem = 0;  // the string that says why the file cannot take part; 0 when it can
};

// The document is kept only while problem is 0; that of a refused file is released before
// returning.
OpenedSource OpenSource(const CrossReadingSide& side) {
    OpenedSource source;
    source.document.reset(PDSDK_NewDocument());
    if (!source.document) {
        source.problem = strings::kCrossSourceUnreadable;
        return source;
    }
    const std::u16string file = side.path.toStdU16String();
    int loaded = source.document->LoadFromFileW(file.c_str(), 0);
    // The password is used only once the engine has asked for one, and the load has to be run
    // again after it is set.
    if (loaded == kLoadPassword && !side.password.empty()) {
        source.document->SetPassword(side.password.c_str());
        loaded = source.document->LoadFromFileW(file.c_str(), 0);
    }
    if (loaded != kLoadSuccess) {
        source.problem = loaded == kLoadPassword ? strings::kCrossSourceLocked : strings::kCrossSourceUnreadable;
    } else if ((source.pageCount = source.document->GetPageCount()) < 1) {
        source.problem = strings::kCrossSourceEmpty;
    } else if (!HasEngineDocumentRight(source.document.get(), DocumentRight::CopyPages)) {
        source.problem = strings::kCrossSourceNoCopying;
    }
    if (source.problem != 0)
        source.document.reset();
    return source;
}

// The engine's report of the copying, passed on page by page.
class CopyProgress final : public IPDF_Progress {
public:
    explicit CopyProgress(CrossReadingProgress& progress) : progress_(progress) {}
    int IsCancelled() override { return progress_.IsCancelled() ? 1 : 0; }
    void SetRange(float, float) override {}
    void SetPos(float position) override { progress_.SetPos(static_cast<int>(position)); }

private:
    CrossReadingProgress& progress_;
};

QString ProblemText(unsigned problem, const QString& path) {
    return LoadLangString(problem).arg(QFileInfo(path).fileName());
}

CrossReadingResult Refusal(unsigned problem, const QString& path) {
    CrossReadingResult result;
    result.problem = ProblemText(problem, path);
    return result;
}

}  // namespace

// With 2 left and 4 right pages, t from 0 to 3 and pageCount from 2 to 5 give the places 1, 3, 4
// and 5: left 1, right 1, left 2, right 2, right 3, right 4.
int PartnerIndex(int t, int pageCount) { return std::min(2 * t + 1, pageCount); }

CrossReadingResult BuildCrossReadingDocument(const CrossReadingSide& left, const CrossReadingSide& right,
                                             CrossReadingProgress& progress) {
    // The default result is a refusal with an empty problem, so a missing path or the same path
    // twice ends here without a message and before a file is opened.
    if (left.path.isEmpty() || right.path.isEmpty() || left.path == right.path)
        return {};
    OpenedSource a = OpenSource(left);
    if (a.problem != 0)
        return Refusal(a.problem, left.path);
    OpenedSource b = OpenSource(right);
    if (b.problem != 0)
        return Refusal(b.problem, right.path);

    progress.Begin(b.pageCount);
    EngineHandle<IPDF_PageOrganizer> organizer(a.document->CreatePageOrganizer());
    if (!organizer)
        return Refusal(strings::kCrossPageNotCopied, right.path);
    // The right-hand pages are copied in one operation, so that their links to one another
    // lead to the copies.
    const int before = a.document->GetPageCount();
    std::vector<int> places;
    std::vector<int> pages;
    for (int t = 0; t < b.pageCount; ++t) {
        // Each place counts the earlier copies as already inserted, hence before + t pages at step
        // t.
        places.push_back(PartnerIndex(t, before + t));
        pages.push_back(t);
    }
    CopyProgress copying(progress);
    organizer->ImportPagesAt(places.data(), b.document.get(), pages.data(), b.pageCount, &copying);
    // The organizer was made by a.document, so it is let go before that document is counted and
    // moved out.
    organizer.reset();
    CrossReadingResult result;
    // Asked before the page count is checked, since a copying cut short would otherwise be
    // reported as a failure.
    if (progress.IsCancelled()) {
        result.end = CrossReadingResult::End::Cancelled;
        return result;
    }
    // The count decides whether the import worked: 3 left and 2 right pages must make 5.
    if (a.document->GetPageCount() != before + b.pageCount)
        return Refusal(strings::kCrossPageNotCopied, right.path);
    b.document.reset();
    result.end = CrossReadingResult::End::Built;
    result.document = std::move(a.document);
    return result;
}

QString CrossReadingTabText(const QString& leftPath, const QString& rightPath) {
    // Both titles go in with one arg call, so a "%2" inside the left title stays as it is and is
    // not replaced by the right title.
    return LoadLangString(strings::kCross) +
           QStringLiteral("-%1-%2").arg(GetFileTitleFromPath(leftPath), GetFileTitleFromPath(rightPath));
}
