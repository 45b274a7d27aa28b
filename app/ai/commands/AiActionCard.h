// AiActionCard: one action a Smart Command answer asks for: the operation's name, its
// parameters as typed fields, and the lines that describe it to the user before it runs.
// AiActionCardList holds the cards of one answer, in the order they were built.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

struct AiActionCard {
    std::string operation;  // the card table's row name
    int pageIndex = -1;
    QString pageRanges;
    int allOpenDocuments = 0;
    int oddEven = 0;  // 1 odd page numbers, 2 even page numbers, else all
    QString sourceText;
    QString targetText;
    QStringList paths;
    QString savePath;
    float zoomFactor = 0;
    int displayMode = 0;  // single 0, singleRoll 1, double 2, doubleRoll 3, coverPage 4
    int zoomMode = 0;     // originalProportion 2, fitPage 3, fitWidth 4, fitHeight 5, fitVisibility 7
    QString redactionText;
    QString fontName;
    float fontSize = -1;
    int fontColor = -1;  // 0x00BBGGRR
    int italic = -1;
    int bold = -1;
    QString markText;
    QString markFile;
    QString markLayout;
    float opacity = -1;
    int zOrder = -1;
    int markType = 1;          // 1 colour or text, 2 image file, 3 PDF file
    int backgroundColor = -1;  // -1: the background dialog's default
    QString backgroundFile;
    QString headerLeft, headerCenter, headerRight;
    QString headerLocation;
    QString footerLeft, footerCenter, footerRight;
    QString footerLocation;
    QString batesPrefix, batesSuffix, batesStart;
    QString paperSize;
    float pageWidth = 612;
    float pageHeight = 792;
    int position = 0;
    int sameFolder = 1;
    QString targetFormat;
    int saveMode = 0;
    int rotation = -1;
    QString sourcePath;
    QString sourceRanges;
    // Passwords the answer carries are never taken into a card: the password dialog asks the
    // user for them.
    int permAddAnnotation = 0, permCopyText = 0, permEditForm = 0, permExtractPage = 0, permPrint = 0, permEdit = 0;
    int splitMode = 0;  // 1 by size, 2 by top-level bookmarks, 3 by page count
    int pageCount = 1;
    float splitSize = 0;
    QString sourceFileType;
    QStringList languages;
    QString text;  // title line and parameter lines, each ended by CR LF
};

struct AiActionCardList {
    QString messageText;
    std::vector<std::unique_ptr<AiActionCard>> cards;

    void DeleteAll() {
        cards.clear();
        messageText.clear();
    }
};
