// Makes a PDF of page images searchable: renders each chosen page at 300 dpi, recognises it
// and writes every recognised line back where it was seen, then saves a new file.
#pragma once

#include <QString>

class IPDF_Progress;

struct SearchablePdfOptions {
    // The recogniser's language tag ("en-US", "zh-CN"); empty for the desktop's language.
    QString language;
    // false: an invisible text layer; true: visible black text over the sampled background.
    bool editable = false;
    QString password;
    // Pages to take ("1-3,5;8"); blank for every page.
    QString pageRange;
};

namespace SearchablePdfJob {

// Blocks until the output is written or the run fails; true when the output holds at least
// one processed page. The output must not be the source. Nothing is written on failure,
// cancellation or when no page could be processed; the output appears complete or not at
// all. The progress object (may be null) is called on this thread: SetRange once with the
// number of selected pages, IsCancelled before every page and while a page is recognised,
// SetPos after each processed page.
bool Run(const QString& sourcePath, const QString& outputPath, const SearchablePdfOptions& options,
         IPDF_Progress* progress, QString& errorText);

}  // namespace SearchablePdfJob
