/*
 * Finds texts in an XML tree by going down through section, group and entry, and writes an entry's
 * text and place into one string that is later taken apart again. LookupLangEntry takes one level
 * per step, then reads the entry itself or lets FindItemText search below it. The lookups by name
 * and by id share FindChild, whose handle releases a child that is passed over and goes to the
 * caller for the one found. SplitAllAttrib reads back what EntryText writes, so the two must agree
 * on separator and order.
 */
#include "base/lang/LanguagePackXml.h"

#include <QStringList>

#include <strings.h>

#include <vector>

namespace {

constexpr int kElementChild = 1;
constexpr char kSeparator[] = "|||";

QString Attribute(IPDF_XmlElement* element, const char* name) {
    const char16_t* value = element->GetAttribute(name);
    return value ? QString::fromUtf16(value) : QString();
}

bool HasAllGeometry(IPDF_XmlElement* element) {
    return element->HasAttribute("left") && element->HasAttribute("top") && element->HasAttribute("width") &&
           element->HasAttribute("height");
}

// The text of an entry found by its id.
QString EntryText(IPDF_XmlElement* entry, LangTextMode mode) {
    QString text = UnescapeLangText(Attribute(entry, "text"));
    // All four attributes or none: OK at 10, 20 with size 80 by 24 gives
    // OK|||10|||20|||80|||24|||, and with one attribute absent just OK.
    if (mode == LangTextMode::WithGeometry && HasAllGeometry(entry)) {
        text += QLatin1String(kSeparator);
        for (const char* name : {"left", "top", "width", "height"})
            text += UnescapeLangText(Attribute(entry, name)) + QLatin1String(kSeparator);
    }
    return text;
}

template <typename Accept>
XmlHandle FindChild(IPDF_XmlElement* element, Accept accept) {
    // Null is accepted so that lookups can be chained: a step that found nothing passes null on,
    // and the next step finds nothing either.
    if (!element)
        return nullptr;
    const int count = element->CountChildren();
    for (int i = 0; i < count; ++i) {
        if (element->GetChildType(i) != kElementChild)
            continue;
        XmlHandle child(element->GetChildElement(i));
        if (child && accept(child.get()))
            return child;
    }
    return nullptr;
}

}  // namespace

XmlHandle FindXmlChildByName(IPDF_XmlElement* element, const char* name) {
    return FindChild(element, [name](IPDF_XmlElement* child) {
        const char* tag = child->GetTagName();
        return tag && strcasecmp(tag, name) == 0;
    });
}

XmlHandle FindXmlChildById(IPDF_XmlElement* element, const QString& key) {
    return FindChild(element, [&key](IPDF_XmlElement* child) {
        return child->HasAttribute("id") && Attribute(child, "id").compare(key, Qt::CaseInsensitive) == 0;
    });
}

QString UnescapeLangText(const QString& text) {
    QString result = text;
    // Each search resumes at the character just put in. A\tB\qC\n becomes A, a tab and B\qC\n: the
    // loop stops at \q and leaves the later \n as it stands. A lone backslash at the end stops it
    // too.
    for (qsizetype at = result.indexOf(u'\\'); at >= 0 && at + 1 < result.size(); at = result.indexOf(u'\\', at)) {
        const QChar next = result.at(at + 1);
        if (next == u't')
            result.replace(at, 2, u'\t');
        else if (next == u'n')
            result.replace(at, 2, u'\n');
        else
            break;
    }
    return result;
}

QString FindItemText(IPDF_XmlElement* element, const QString& key, LangTextMode mode) {
    if (!element)
        return {};
    // A direct child with the key settles the search even when its text is empty; only matches
    // further down are passed over for that.
    if (XmlHandle entry = FindXmlChildById(element, key))
        return EntryText(entry.get(), mode);
    // Depth first with a stack of its own: a pack nests as deep as its author likes.
    struct Level {
        XmlHandle owned;  // null for the starting element, which the caller owns
        IPDF_XmlElement* element;
        int next;
    };
    std::vector<Level> levels;
    levels.push_back({nullptr, element, 0});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next >= level.element->CountChildren()) {
            levels.pop_back();
            continue;
        }
        const int index = level.next++;
        if (level.element->GetChildType(index) != kElementChild)
            continue;
        XmlHandle child(level.element->GetChildElement(index));
        if (!child)
            continue;
        if (XmlHandle entry = FindXmlChildById(child.get(), key)) {
            // An entry without text lets the search go on with the next sibling.
            QString text = EntryText(entry.get(), mode);
            // With geometry, an entry that has all four attributes is never empty here, because
            // the separators alone fill the string.
            if (!text.isEmpty())
                return text;
            continue;
        }
        // Taken before the move, which leaves child null. The push may also move the vector's
        // storage, so level must not be used after it.
        IPDF_XmlElement* raw = child.get();
        levels.push_back({std::move(child), raw, 0});
    }
    return {};
}

QString LookupLangEntry(IPDF_XmlElement* root, const char* section, const char* group, const QString& entryKey,
                        const QString& itemKey, LangTextMode mode, bool dialogItself) {
    if (!root || !section || !*section || !group || !*group || entryKey.isEmpty())
        return {};
    XmlHandle sectionElement = FindXmlChildByName(root, section);
    XmlHandle groupElement = FindXmlChildByName(sectionElement.get(), group);
    XmlHandle entry = FindXmlChildById(groupElement.get(), entryKey);
    if (!entry)
        return {};
    // Key 0 means the entry's own text only with dialogItself; otherwise it is searched for like
    // any other item key.
    if (!itemKey.isEmpty() && (itemKey != QLatin1String("0") || !dialogItself))
        return FindItemText(entry.get(), itemKey, mode);
    return EntryText(entry.get(), mode);
}

LangGeometry SplitAllAttrib(const QString& value) {
    LangGeometry geometry;
    if (value.isEmpty())
        return geometry;
    // A non-empty string splits into at least one part, so at(0) exists. The trailing separator
    // adds an empty sixth part, which the loop does not reach.
    const QStringList parts = value.split(QLatin1String(kSeparator));
    geometry.text = parts.at(0);
    int* const numbers[] = {&geometry.left, &geometry.top, &geometry.width, &geometry.height};
    for (int i = 0; i < 4 && i + 1 < parts.size(); ++i) {
        bool ok = false;
        const int number = parts.at(i + 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        const bool isSize = i >= 2;
        // A left of -5 or a width of 0 is dropped and the field stays -1, so Complete() is false.
        if (isSize ? number > 0 : number >= 0)
            *numbers[i] = number;
    }
    return geometry;
}
