// ComparePagePane: the large pane of the compare view. It shows one page index of the compare
// in one of three modes: the old and new pages side by side with boxes over the changes, the
// page's revision text (deletions struck out, insertions underlined), or the old page alone
// with every change boxed and numbered. A page the old file does not have shows from the new
// file in the last two modes. It renders the pages from the two files itself and
// reads the view's results without owning them.
#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

#include "base/engine/EngineHandle.h"
#include "translate-compare/compare/CompareTypes.h"

class ComparePagePane : public QWidget {
    Q_OBJECT
public:
    enum Mode { kSideBySide = 0, kRevision = 1, kRegions = 2 };
    static constexpr int kControlId = 2048;

    explicit ComparePagePane(QWidget* parent = nullptr);
    ~ComparePagePane() override;

    // The files and the view's page results (kept alive by the view); page 0, scrolled to the top.
    void SetData(const CompareSource& oldFile, const CompareSource& newFile,
                 const std::vector<ComparePageResult>* pages);
    void SetRevisionStreams(const std::vector<RevisionStream>* streams);
    void SetViewMode(int mode);
    void SetKindFilter(int filter);
    // Selects the change (index in the page's changes; -1 for none) and shows its page.
    void SelectChange(int page, int change);
    void ScrollBy(int pixels);

    int CurrentPage() const { return currentPage_; }
    int ViewMode() const { return viewMode_; }
    int Scroll() const { return scroll_; }
    // Where a change of the current page is drawn on the old (0) or new (1) side; empty when
    // it is not drawn there.
    QRect ChangeBox(int change, int side) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Column {
        QPoint origin;
        float scale = 0;
        float pageHeight = 0;
    };
    void ReleasePageImages();
    void OpenDocuments();
    int PageCount() const;
    // The file whose page the revision and region modes show: 0 the old one, 1 the new one
    // where the old file has no such page.
    int SingleSide() const;
    void PrepareImages(int width);
    void ClampScroll();
    void DrawLabel(QPainter& painter, const QString& text, int centreX, bool pill);
    void DrawPage(QPainter& painter, int side, const QPoint& origin);
    void DrawChangeBoxes(QPainter& painter, int side, const Column& column);
    void DrawRevisionText(QPainter& painter, const QRect& area, float scale);
    QRect BoxOf(const CompareChange& change, const Column& column) const;
    const ComparePageResult* CurrentResult() const;

    CompareSource oldFile_;
    CompareSource newFile_;
    const std::vector<ComparePageResult>* pages_ = nullptr;
    const std::vector<RevisionStream>* streams_ = nullptr;
    int viewMode_ = kSideBySide;
    int kindFilter_ = 0;
    int currentPage_ = 0;
    int selectedPage_ = -1;
    int selectedChange_ = -1;
    int scroll_ = 0;
    EngineDocument oldDocument_;
    EngineDocument newDocument_;
    QImage oldImage_;
    QImage newImage_;
    int imagePage_ = -1;
    int imageMode_ = -1;
    int imageWidth_ = 0;
    int pageHeight_ = 0;
    Column columns_[2];
};
