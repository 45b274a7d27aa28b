// PdfView: the Stamp button's drop-down menu, with a picture of every standard stamp
// drawn by the engine as it will be placed.
#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "base/engine/EngineHandle.h"
#include "base/host/AppHostCore.h"
#include "base/host/StampChooser.h"
#include "base/host/ToolInterface.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"
#include "view/PermissionGate.h"
#include "view/side-by-side/FirstPageThumbnail.h"

namespace {

constexpr char kStampTool[] = "Stamp";
constexpr int kStampActivation = 0;
constexpr int kDropDownFlags = PopupMenu::kCenterAlign;
constexpr int kNormalAppearance = 0;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kClear = 0x00FFFFFF;

// The menu's picture: the stamp 200 pixels wide on a white card 224 pixels wide.
constexpr int kCardWidth = 224;
constexpr int kPictureWidth = 200;
constexpr int kPictureLeft = 24;
constexpr int kPictureTop = 7;
constexpr float kPictureArea = 11200.0f;  // width times height of the picture
constexpr int kLowestPicture = 26;
// The picture under the pointer: drawn larger than most zooms show it, then scaled down.
constexpr int kPointerPictureWidth = 400;
// Menu entries are numbered from 1, so that 0 stays "no choice".
constexpr int kFirstStampCommand = 1;
constexpr int kMenuWidth = 160;

// The stamp drawn into a bitmap of that size, over the area, on the background (ARGB).
QImage DrawStamp(const StampLook& look, QSize size, QRect area, uint32_t background) {
    if (look.width <= 0 || size.isEmpty() || area.isEmpty())
        return {};
    EngineDocumentHandle document(PDSDK_NewDocument());
    if (!document || !document->CreateNew(look.width, StampLook::kStampHeight, 1))
        return {};
    const EngineHandle<IPDF_Page> page(document->LoadPage(0));
    if (!page)
        return {};
    if (!page->IsParsed())
        page->ParseContent();
    IPDF_AnnotList* list = page->GetAnnotList();
    IPDF_Annot* stamp = list ? list->CreateAnnot(kAnnotStamp) : nullptr;
    const EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, size.width(), size.height()));
    const EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    if (!stamp || !bitmap || !matrix)
        return {};
    stamp->SetRect(PageRect{0, 0, look.width, StampLook::kStampHeight});
    stamp->SetStampProperties(look.text.toUtf8().constData(), look.icon.c_str(), look.shape, look.filled, look.color,
                              look.dynamicLine.toUtf8().constData());
    bitmap->Clear(background);
    page->GetDisplayMatrix(matrix.get(), area.x(), area.y(), area.width(), area.height(), 0);
    stamp->DrawToBitmap(page.get(), bitmap.get(), matrix.get(), kNormalAppearance);
    return BitmapPixels(*bitmap).copy();
}

}  // namespace

QImage PdfView::RenderStampPreview(const StampLook& look) {
    if (look.width <= 0)
        return {};
    const int height = std::max(kLowestPicture, static_cast<int>(std::lround(kPictureArea / look.width)));
    return DrawStamp(look, QSize(kCardWidth, height + 2 * kPictureTop),
                     QRect(kPictureLeft, kPictureTop, kPictureWidth, height), kWhite);
}

int PdfView::ShowStampMenu(QPoint global) {
    auto* chooser = dynamic_cast<StampChooser*>(host_.GetToolByName(kStampTool));
    if (!chooser)
        return -1;
    PopupMenu menu(this);
    menu.minimumWidth = kMenuWidth;
    for (int i = 0; i < chooser->StampCount(); ++i) {
        const StampLook look = chooser->GetStampLook(i);
        menu.AppendItem(look.text, kFirstStampCommand + i);
        if (const QImage picture = RenderStampPreview(look); !picture.isNull())
            menu.SetItemImage(kFirstStampCommand + i, picture);
    }
    const int index = menu.TrackPopup(kDropDownFlags, global.x(), global.y()) - kFirstStampCommand;
    if (index < 0 || index >= chooser->StampCount())
        return -1;
    if (!EnsureDocumentRight(document_, DocumentRight::AnnotateAndFill, this))
        return -1;
    // The look again: the time on its second line may have turned while the menu was open.
    const StampLook look = chooser->GetStampLook(index);
    const int pointerHeight =
        std::max(1, static_cast<int>(std::lround(kPointerPictureWidth * StampLook::kStampHeight / look.width)));
    const QSize pointerSize(kPointerPictureWidth, pointerHeight);
    chooser->ChooseStamp(index, DrawStamp(look, pointerSize, QRect(QPoint(0, 0), pointerSize), kClear));
    host_.SetCurrentToolByName(kStampTool, kStampActivation);
    return index;
}
