/*
 * Lists the installed fonts and finds the list entry that fits a font of a PDF, a name or a
 * character set. Enumerate must fill the list before lookups can succeed, and it also sets the
 * code page that decides which fonts come first and which default is offered. MapPdfFont tries
 * styled standard fonts, then direct matches in the list, then substitute names and the character
 * set. Positions it returns can go to AddToDocument, and they hold until the next Enumerate
 * reorders the list.
 */
#include "base/fonts/FontList.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "IPDF_Font.h"
#include "platform/fonts/InstalledFonts.h"
#include "base/fonts/FontNameTables.h"

namespace {

constexpr int kCjkCharsets[] = {128, 129, 134, 136};

// Gives the character set whose fonts lead the list for a code page: 932 gives 128, and 1251 gives
// 204. Code pages outside the table give 0.
int PreferredCharset(int codePage) {
    static constexpr struct {
        int codePage;
        int charset;
    } kTable[] = {{1256, 178}, {1253, 161}, {1257, 186}, {855, 204}, {1254, 162}, {864, 178}, {866, 204},
                  {1251, 204}, {874, 222},  {936, 134},  {950, 136}, {932, 128},  {949, 129}};
    for (const auto& row : kTable) {
        if (row.codePage == codePage)
            return row.charset;
    }
    return 0;
}

PDSDK_LogFontW MakeLogFont(const platform::InstalledFace& face, int charset) {
    PDSDK_LogFontW logFont{};
    logFont.lfWeight = face.weight;
    logFont.lfItalic = face.italic ? 1 : 0;
    logFont.lfCharSet = static_cast<uint8_t>(charset);
    logFont.lfPitchAndFamily = face.fixedPitch ? 1 : 2;
    // At most 31 UTF-16 units of the family are copied, so a longer name is cut; the record was
    // zeroed beforehand.
    const qsizetype length = std::min<qsizetype>(face.family.size(), 31);
    for (qsizetype i = 0; i < length; ++i)
        logFont.lfFaceName[i] = face.family.at(i).unicode();
    return logFont;
}

QString FromEngine(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

// Looks for the plus sign after six characters, as in "ABCDEF+Arial". The length test ensures that
// something is left once the seven characters of the tag are cut off.
bool HasSubsetTag(const QString& name) { return name.size() > 7 && name.at(6) == u'+'; }

// The standard font of a styled name: "Arial" in bold is "Arial,Bold" (5). -1 without style.
int StyledStandardFont(const QString& name, bool italic, bool bold) {
    QString dashed;
    QString comma;
    if (bold && italic) {
        if (name.contains(QLatin1String("BoldItalic")) && name.contains(QLatin1String("BoldOblique")))
            return -1;
        dashed = name + QLatin1String("-BoldOblique");
        comma = name + QLatin1String(",BoldItalic");
    } else if (bold) {
        if (name.contains(QLatin1String("Bold")))
            return -1;
        dashed = name + QLatin1String("-Bold");
        comma = name + QLatin1String(",Bold");
    } else if (italic) {
        if (name.contains(QLatin1String("Italic")) && name.contains(QLatin1String("Oblique")))
            return -1;
        dashed = name + QLatin1String("-Oblique");
        comma = name + QLatin1String(",Italic");
    } else {
        return -1;
    }
    // The dashed spelling is tried before the comma one: "Courier" in bold asks for "Courier-Bold"
    // and then for "Courier,Bold".
    const int number = StandardFontNumber(dashed);
    return number >= 0 ? number : StandardFontNumber(comma);
}

}  // namespace

void FontList::Enumerate() { Enumerate(platform::EnumerateInstalledFaces(), platform::SystemAnsiCodePage()); }

// Works in two passes. The first uses entries_ to number the faces and spot duplicates while
// sorting them into groups; the second empties it and fills it again in display order. An entry's
// id therefore reflects the order of enumeration, not its final position.
void FontList::Enumerate(const std::vector<platform::InstalledFace>& faces, int ansiCodePage) {
    ansiCodePage_ = ansiCodePage;
    entries_.clear();
    // Character-set groups in ascending order, each keyed by face name.
    std::map<int, std::map<QString, Entry>> groups;
    // Ignores case and looks across character sets, so a face is listed once, under the first of
    // its character sets.
    const auto listed = [this](const QString& face) {
        return std::any_of(entries_.begin(), entries_.end(), [&face](const Entry& entry) {
            return entry.faceName.compare(face, Qt::CaseInsensitive) == 0;
        });
    };
    for (const platform::InstalledFace& face : faces) {
        for (const int charset : face.charsets) {
            // Faces starting with "@" are the vertical-writing twins of other faces.
            if (face.family.startsWith(u'@') || listed(face.family))
                continue;
            Entry entry;
            entry.id = GetCount() + kFirstListedId;
            entry.logFont = MakeLogFont(face, charset);
            entry.faceName = face.family;
            entry.postscriptName = face.postscriptName;
            entries_.push_back(entry);
            groups[charset].emplace(face.family, entry);
        }
    }

    const int preferred = PreferredCharset(ansiCodePage);
    entries_.clear();
    size_t front = 0;
    // Preferred entries are inserted at a growing front position, which keeps them in name order
    // ahead of the rest. With code page 1251, group 204 comes first, followed by groups 0 and 128.
    for (const auto& [charset, group] : groups) {
        for (const auto& [name, entry] : group) {
            if (charset == preferred)
                entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(front++), entry);
            else
                entries_.push_back(entry);
        }
    }
}

// Returns a position in the list, or -1. The name without spaces is also compared with PostScript
// names, so "Times New Roman" finds an entry whose PostScript name is "TimesNewRoman".
int FontList::FindByName(const QString& name) const {
    if (name.isEmpty())
        return -1;
    QString compact = name;
    compact.remove(u' ');
    for (int i = 0; i < GetCount(); ++i) {
        const Entry& entry = entries_[static_cast<size_t>(i)];
        if (entry.faceName.compare(name, Qt::CaseInsensitive) == 0 ||
            entry.postscriptName.compare(name, Qt::CaseInsensitive) == 0 ||
            entry.postscriptName.compare(compact, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The first entry in list order wins.
int FontList::FindByCharset(int charset) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (entries_[static_cast<size_t>(i)].logFont.lfCharSet == charset)
            return i;
    }
    return -1;
}

// Expects a non-null font, which MapPdfFont has checked. Entries are tried in list order against
// the names together, so an earlier entry matching the PostScript name beats a later one matching
// the family.
int FontList::MapToListEntry(const FontMapRequest& request) const {
    const QString family = FromEngine(request.font->GetFamilyName());
    const QString postscript = FromEngine(request.font->GetPsName());
    const QString adobe = request.adobeNames ? AdobeSubstituteName(family) : QString();
    for (int i = 0; i < GetCount(); ++i) {
        const Entry& entry = entries_[static_cast<size_t>(i)];
        const int charset = entry.logFont.lfCharSet;
        const bool cjk = std::find(std::begin(kCjkCharsets), std::end(kCjkCharsets), charset) != std::end(kCjkCharsets);
        // Entries of these character sets may also match by PostScript name. The empty test keeps
        // an entry without one from matching a font that lacks a name.
        if (cjk && !entry.postscriptName.isEmpty() &&
            (entry.postscriptName.compare(family, Qt::CaseInsensitive) == 0 ||
             entry.postscriptName.compare(postscript, Qt::CaseInsensitive) == 0))
            return i;
        if (entry.faceName.compare(family, Qt::CaseInsensitive) == 0 ||
            (!adobe.isEmpty() && entry.faceName.compare(adobe, Qt::CaseInsensitive) == 0) ||
            entry.faceName.compare(postscript, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int FontList::MapPdfFont(const FontMapRequest& request) const {
    if (!request.font)
        return -1;
    const bool embedded = request.font->IsEmbedded() != 0;
    const QString baseName = FromEngine(request.font->GetBaseFontName());
    const QString familyName = FromEngine(request.font->GetFamilyName());
    const QString postscriptName = FromEngine(request.font->GetPsName());
    const QString* const names[] = {&baseName, &familyName, &postscriptName};

    for (const QString* name : names) {
        if (name->isEmpty())
            continue;
        // A subset tag is cut off for embedded fonts alone: "ABCDEF+Arial" is looked up as
        // "Arial".
        const QString plain = embedded && HasSubsetTag(*name) ? name->mid(7) : *name;
        const int standard = StyledStandardFont(plain, request.italic, request.bold);
        if (standard >= 0)
            return standard;
    }

    const int listed = MapToListEntry(request);
    if (listed >= 0)
        return listed;

    QString face;
    // The first name that yields a substitute face is used; the later ones are then skipped.
    for (const QString* name : names) {
        if (name->isEmpty() || !face.isEmpty())
            continue;
        QString key = *name;
        if (name == &baseName)
            key.remove(u' ');
        if (embedded && HasSubsetTag(key)) {
            key = key.mid(7);
            // Drops the style after a dash, except from the PostScript name: "ABCDEF+SimSun-Bold"
            // becomes "SimSun" as a base or family name, but "SimSun-Bold" as a PostScript name. A
            // dash at the very start is left, so the key cannot become empty.
            const qsizetype dash = key.indexOf(u'-');
            if (name != &postscriptName && dash > 0)
                key.truncate(dash);
        }
        face = CjkFaceName(key);
    }
    // Without a substitute name, the requested character set picks a stock face, provided the
    // request allows it.
    if (face.isEmpty() && request.cjkDefault) {
        switch (request.charset) {
        case 128: face = QStringLiteral("MS Gothic"); break;
        case 129: face = QStringLiteral("Gulim"); break;
        case 134: face = QStringLiteral("宋体"); break;
        case 136:
            face = postscriptName.contains(QLatin1String("MSung")) ? QStringLiteral("MingLiu")
                                                                   : QStringLiteral("PMingLiU");
            break;
        default: break;
        }
    }
    // The last name to try is the font's own base name, without its subset tag.
    if (face.isEmpty() && !baseName.isEmpty())
        face = embedded && HasSubsetTag(baseName) ? baseName.mid(7) : baseName;

    int index = FindByName(face);
    // An unlisted face falls back to the first font of the requested character set; a negative
    // charset skips this.
    if (index < 0 && request.charset >= 0)
        index = FindByCharset(request.charset);
    if (index < 0 && request.cjkDefault)
        index = 4;
    return index;
}

// Names without a CJK substitute come back unchanged.
QString FontList::MapFontName(const QString& name) {
    const QString face = CjkFaceName(name);
    return face.isEmpty() ? name : face;
}

IPDF_Font* FontList::AddToDocument(IPDF_Document* document, int index) const {
    if (!document || index < 0 || index >= GetCount())
        return nullptr;
    const Entry& entry = entries_[static_cast<size_t>(index)];
    // The id tells the two kinds apart: those below kFirstListedId name a standard font, and the
    // others are added through their log font record. A bad index or missing document gives null.
    if (entry.id < kFirstListedId)
        return document->AddStandardFont(StandardFontName(entry.id), 1);
    return document->AddSystemFontW(&entry.logFont, 0, 1);
}

// Throws on a bad index, where the lookups return -1 and AddToDocument returns null.
const FontList::Entry& FontList::EntryAt(int index) const {
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("font list index out of range");
    return entries_[static_cast<size_t>(index)];
}

// The pointer leads into entries_, so it must not be kept across another Enumerate.
const PDSDK_LogFontW* FontList::GetLogFont(int index) const { return &EntryAt(index).logFont; }

QString FontList::DefaultFontForCharset(int charset) {
    switch (charset) {
    case 128: return QStringLiteral("Meiryo");
    case 129: return QStringLiteral("Malgun Gothic");
    case 134: return QStringLiteral("SimSun");
    case 136: return QStringLiteral("Microsoft JhenHei");
    case 222: return QStringLiteral("Leelawadee");
    default: return QStringLiteral("Arial");
    }
}

// Uses the code page of the latest Enumerate: 932 gives "Meiryo", while 1251 has no case and gives
// "Arial".
QString FontList::DefaultFontForCodePage() const {
    switch (ansiCodePage_) {
    case 874: return QStringLiteral("Leelawadee");
    case 932: return QStringLiteral("Meiryo");
    case 936: return QStringLiteral("Simsun");
    case 949: return QStringLiteral("Malgun Gothic");
    case 950: return QStringLiteral("Microsoft JhenHei");
    default: return QStringLiteral("Arial");
    }
}
