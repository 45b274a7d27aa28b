// Lookups in a parsed language pack.
//
// A pack's root holds one element per section (every caller uses "Norvanta"); a section holds
// the groups "Strings", "Dialogs" and "Menus"; a group holds entries with an "id" attribute.
// Element names and ids are compared without regard to letter case. Texts may write a tab
// and a line feed as the two characters \t and \n.
#pragma once

#include <QString>

#include <memory>

#include "IPDF_XmlElement.h"

struct XmlRelease {
    void operator()(IPDF_XmlElement* element) const {
        if (element)
            element->Release();
    }
};
using XmlHandle = std::unique_ptr<IPDF_XmlElement, XmlRelease>;

enum class LangTextMode {
    Text,          // the entry's text
    WithGeometry,  // the text, then "|||" and left, top, width, height each followed by "|||"
                   // when the entry carries all four
};

// The first child element whose tag equals the name; null when none.
XmlHandle FindXmlChildByName(IPDF_XmlElement* element, const char* name);
// The first child element whose "id" equals the key; null when none.
XmlHandle FindXmlChildById(IPDF_XmlElement* element, const QString& key);

// Replaces \t and \n from the start, stopping at the first backslash followed by anything else.
QString UnescapeLangText(const QString& text);

// Depth-first: the text of the first element below `element` whose "id" is the key.
QString FindItemText(IPDF_XmlElement* element, const QString& key, LangTextMode mode);

// The text of an item of an entry of a group, or of the entry itself when the item key is
// empty (or is "0" while the dialog itself is being localised). Empty when anything is missing.
QString LookupLangEntry(IPDF_XmlElement* root, const char* section, const char* group, const QString& entryKey,
                        const QString& itemKey, LangTextMode mode, bool dialogItself = false);

struct LangGeometry {
    QString text;
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;

    bool Complete() const { return left != -1 && top != -1 && width != -1 && height != -1; }
};

// Splits a WithGeometry result: left and top are kept when 0 or more, width and height when
// above 0; missing parts stay -1.
LangGeometry SplitAllAttrib(const QString& value);
