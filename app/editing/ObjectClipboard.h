// Copying an image object to the clipboard and pasting it onto a page. The object travels as
// an "ImageObject" element under the program's clipboard type, the one annotations use too
// (their container is "Annots"); its pixels go to a file of a private folder that is removed
// when the clipboard goes at exit.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>

class IPDF_Page;
class IPDF_PageObject;

class ObjectClipboard {
public:
    // How far right and down each paste of one copy lands from the one before, in points.
    static constexpr float kPasteStep = 10;

    // Puts the image object on the clipboard; false for other objects or when it cannot be
    // written out.
    bool Copy(IPDF_PageObject* object);
    // Whether the clipboard holds a copied image object.
    static bool HoldsObject();
    // A new object from the clipboard, not yet on the page, a step further from the copy than
    // the paste before; null when the clipboard holds no image object.
    IPDF_PageObject* NewObjectFromClipboard(IPDF_Page* page);

private:
    static QByteArray ClipboardElement();

    QTemporaryDir folder_;
    int copies_ = 0;
    int pastes_ = 0;
};
