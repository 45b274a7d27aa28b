// What the page-view tests share: one QApplication, the engine and the theme started once,
// document services that answer nothing, and documents opened from files.
#pragma once

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/DocumentServices.h"
#include "base/host/AppHostCore.h"
#include "toolbars/PageViewToolbarsInstall.h"

class PdfView;

namespace view_test {

void StartQtEngineAndTheme();

class QuietServices : public DocumentServices {
public:
    AppHostCore host;

    // The page views get their tool bars, as in the main window.
    QuietServices() { InstallPageViewToolbars(host); }

    AppHostCore& Host() override { return host; }
    PasswordAnswer AskPassword(const QString&, const QString&) override { return {}; }
    QString AskSavePath(const QString&) override { return {}; }
    // Saves go on as they always did.
    RepairedFileSave AskToReplaceRepairedFile(const QString&) override { return RepairedFileSave::Replace; }
    bool ConfirmEditSignedDocument(int) override { return true; }
    void ShowMessage(const QString&, bool) override {}
    std::unique_ptr<ProgressSession> BeginProgress(const QString&) override { return nullptr; }
    void UpdateDocumentTab(PdfDocument*, const QString&, bool, bool) override {}
    PageItemInterface* PageItem(PdfDocument*, int) override { return nullptr; }
    PageItemInterface* PageItemByDict(PdfDocument*, PDSDK_Object*) override { return nullptr; }
    PageItemInterface* CurrentPageItem(PdfDocument*, int*) override { return nullptr; }
    void EngineDocumentReplaced(PdfDocument*) override {}
    void AddRecentFile(const QString&) override {}
    MailResult SendMail(const QString&, const QString&) override { return {}; }
    bool AskToSaveBeforeMail(const QString&) override { return false; }
};

// Opens the file into a new document of these services; null when it does not load.
std::unique_ptr<PdfDocument> OpenDocument(const QString& path, DocumentServices& services);

// Paints out the bars that float over a page view's pages (the tab tool strip, the find bar,
// the page-number badge and the page-navigation bar) with their shadows, in two pictures of a
// part of the view, so that comparing them compares the pages only. The part is in picture
// pixels, `ratio` of them to a view pixel.
void PaintOutFloatingBars(const QWidget& view, const QRect& part, QImage& shown, QImage& reference, int ratio = 1);

// What the view shows once it is idle: it is painted, each rendering pass it starts runs to its
// end, and it is painted again until a paint starts no further pass (a resize or another change
// that arrives meanwhile starts one, whose first step shows the page without its annotations).
QImage RenderToTheEnd(PdfView& view);

// A file of the shared sample corpus.
QString CorpusPath(const char* file);

// The occurrences of the word (UTF-8) on each page of the file, as pdftotext reads it (opened with
// the password when one is given): in any case, none overlapping, by page index; a page without
// any is left out.
std::map<int, int> PdftotextHits(const std::filesystem::path& file, const std::string& word,
                                 const std::string& password = {});

// Page 1 of the file as `mutool draw` makes it at that width in pixels; null when it fails.
QImage MutoolFirstPage(const QString& path, int width);

struct Comparison {
    double meanDifference = 255;  // grey levels
    int inkPixels = 0;            // dark pixels shown
    int differingPixels = 0;      // pixels whose colour is clearly not the reference's
};

// Compares what a view shows of a page with a reference picture of it, over the area both
// cover, two pixels in from the page's edge. The view stretches a page to whole pixels both
// ways, so its rows may lie up to a pixel off the reference's own rows at the bottom: each
// pixel counts against the nearest of three rows.
Comparison Compare(const QImage& shown, const QImage& reference);

// Of the 2 x 2 blocks of device pixels (at even positions) that hold ink, the share whose four
// pixels are not all alike: none when a picture was drawn at half the size and scaled up.
double MixedInkBlocks(const QImage& image);

}  // namespace view_test
