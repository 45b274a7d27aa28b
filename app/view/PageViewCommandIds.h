// Command numbers the document window's view and its page view answer, beyond the page
// view's own zoom, page and file commands (PdfView.h).
#pragma once

namespace view_commands {

enum : int {
    // Clipboard and selection.
    kEditDelete = 57632,
    kEditCopy = 57634,
    kEditCut = 57635,
    kEditPaste = 57637,
    kEditFind = 57636,
    kEditReplace = 57641,
    kEditSelectAll = 57642,
    kEditDeselectAll = 57633,

    // Tools of the document window's buttons and menus.
    kHandTool = 33071,
    kSelectTextTool = 33072,
    kTranslateTextTool = 34238,
    // The same tools as the page view's own tool strip sends them.
    kStripHandTool = 34721,
    kStripSelectTextTool = 32897,

    // Annotation and editing tools.
    kEditAll = 12782,
    kAddText = 12783,
    kAddImage = 12784,
    kRectLink = 12787,
    kNote = 12792,
    kHighlight = 12793,
    kUnderline = 12794,
    kStrikeOut = 12795,
    kCaret = 12797,
    kSquiggly = 12798,
    kPencil = 12800,
    kEraser = 12801,
    kStamp = 12802,
    kPlaceSignature = 12816,
    kRedaction = 12820,
    kLine = 32979,
    kRectangle = 32981,
    kEllipse = 32982,
    kPolyline = 32983,
    kPolygon = 32984,
    kDistance = 33114,
    kPerimeter = 33115,
    kArea = 33116,
    kTextBox = 33117,
    kTypewriter = 33118,
    kCallout = 33119,
    kInsertSound = 33203,
    kInsertVideo = 33204,
    // The tool-strip range whose items stay enabled unless a handler says otherwise.
    kToolStripFirst = 12775,
    kToolStripLast = 12831,

    // Digital signatures.
    kSignDocument = 33121,
    kCertifyVisible = 33122,
    kDigitalIds = 33125,
    kToggleSignaturePanel = 33126,

    // The AI assistant's drop-down.
    kAiSummarize = 33090,
    kAiTalkPdf = 33091,
    kAiMindMap = 33092,
    kAiPdfAssistant = 33093,

    // Redaction panel.
    kRedactMarkPage = 33128,
    kRedactApply = 33129,
    kRedactSearch = 33130,
    kRedactAppearance = 33131,
    kRedactPanel = 33132,

    // Zoom and pages as the document window's menus number them.
    kMenuActualSize = 32791,
    kMenuFitPage = 32792,
    kMenuFitWidth = 32793,
    kMenuFitVisible = 32794,
    kMenuZoomIn = 33065,
    kMenuZoomOut = 33066,
    kRebuildPages = 33088,
    kNoAction = 33089,
    kNavigationPanel = 33099,

    // Features of other parts of the program, started from the document window.
    kConvertToWord = 12821,
    kConvertToPpt = 12822,
    kConvertToExcel = 12823,
    kConvertToText = 12824,
    kTextRecognize = 12826,
    kCombine = 12828,
    kDoubleLayer = 12891,
    kCompress = 34176,
    kExportJpeg = 34031,
    kExportPng = 34032,
    kExportBitmap = 34033,
    kExportTiff = 34034,
    kExportGif = 32812,
    kPassword = 12814,
    kRemovePassword = 12815,
    kPageViewProperties = 32962,
    kCompare = 34990,
    kSideBySide = 34727,
    kTranslateDocument = 34728,
    kNewBlankDocument = 34171,
    kCreateFromFiles = 34172,
    kCreatePdf = 33948,
    kCropSplit = 12808,
    kSplitPages = 12810,
    kExportImagesMenu = 12825,
    kHeaderFooterMenu = 12789,
    kWatermarkMenu = 12790,
    kBackgroundMenu = 12811,
    kBatesMenu = 12813,
    kWatermarkAdd = 1501,
    kWatermarkUpdate = 1502,
    kWatermarkRemove = 1503,
    kBackgroundAdd = 1504,
    kBackgroundUpdate = 1505,
    kBackgroundRemove = 1506,
    kHeaderFooterAdd = 1507,
    kHeaderFooterUpdate = 1508,
    kHeaderFooterRemove = 1509,
    kBatesAdd = 1510,
    kBatesUpdate = 1511,
    kBatesRemove = 1512,
    kPrint = 57607,
    kSendMail = 134,

    // Markup commands of the text selection's menus.
    kMarkupFirst = 32917,
    kMarkupLast = 32923,
};

}  // namespace view_commands
