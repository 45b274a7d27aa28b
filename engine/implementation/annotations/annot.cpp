/*
 * Wraps one annotation dictionary: getters read it and setters write to it directly, with no state
 * in between. Returned strings point into caches of the wrapper that several getters share, so a
 * caller has to copy a result before asking for the next. An annotation without a normal
 * appearance can be shown through a display copy, which BuildDisplayAppearance makes and registers
 * under dict_, and which ShownDict returns. That registration has to be dropped while dict_ is
 * still the dictionary it was made for.
 */
#include "implementation/annotations/annot.h"

#include <cmath>

#include "annotations/annot_properties.h"
#include "annotations/annot_types.h"
#include "annotations/appearance_store.h"
#include "annotations/dict_access.h"
#include "annotations/display_appearance.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "implementation/annotations/annot_list.h"

using namespace pdsdk;
using namespace pdsdk::annot;

namespace {

PageRect ToPageRect(const Box& b) { return PageRect{b.left, b.bottom, b.right, b.top}; }
Box ToBox(const PageRect& r) { return Box{r.left, r.bottom, r.right, r.top}; }

// Keys whose number pairs are points on the page, shifted by a move.
constexpr const char* kPointArrays[] = {"QuadPoints", "Vertices", "L", "CL"};

void ShiftPairs(pdf_obj* dict, const char* key, float dx, float dy) {
    pdf_obj* array = Get(dict, key);
    if (!IsArray(array))
        return;
    std::vector<double> numbers = Numbers(array);
    // The bound skips an odd number at the end: 10 20 30 40 5 moved by (1, 2) becomes 11 22 31 42
    // 5.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
        numbers[i] += dx;
        numbers[i + 1] += dy;
    }
    PutNumbers(dict, key, numbers);
}

}  // namespace

// The wrapper holds its own reference to the dictionary, while doc and list are plain pointers
// that it never releases.
AnnotImpl::AnnotImpl(pdf_obj* dict, pdf_document* doc, AnnotListImpl* list)
    : dict_(pdf_keep_obj(Ctx(), dict)), doc_(doc), list_(list) {}

AnnotImpl::~AnnotImpl() {
    // Comes before the dictionary is released, because the display copy is looked up by dict_.
    DropDisplayAppearance();
    if (fz_context* ctx = Ctx())
        pdf_drop_obj(ctx, dict_);
}

// Bit 0 of flags decides: when set, the wrapper deletes itself and must have come from new;
// otherwise only the cached strings go, and pointers handed out earlier become invalid.
void AnnotImpl::Destroy(int flags) {
    wideCache_.clear();
    fieldNameCache_.clear();
    byteCache_.clear();
    if (flags & 1)
        delete this;
}

void AnnotImpl::Rebind(pdf_obj* dict, pdf_document* doc) {
    // Read first, since dropping the display appearance resets the flag.
    const bool shown = showsDisplayCopy_;
    DropDisplayAppearance();
    fz_context* ctx = Ctx();
    // The new dictionary is kept before the old one is released, in case both are the same object
    // or the old one holds the last reference to the new.
    pdf_obj* kept = pdf_keep_obj(ctx, dict);
    pdf_drop_obj(ctx, dict_);
    dict_ = kept;
    doc_ = doc;
    if (shown)
        BuildDisplayAppearance();
}

void AnnotImpl::BuildDisplayAppearance() {
    if (!dict_ || !EngineBuildsAppearance(dict_) || NormalAppearance(dict_))
        return;
    std::shared_ptr<DisplayCopy> copy = DisplayCopy::Of(dict_);
    // The builder is a second wrapper, around the copy, so the appearance is generated on the
    // copy's dictionary and not on dict_.
    AnnotImpl* builder = copy ? CreateTyped(copy->Dict(), copy->Doc(), nullptr) : nullptr;
    if (!builder)
        return;
    builder->GenerateAppearance();
    // This deletes the builder; the copy lives on through the shared pointer and can still be
    // checked below.
    builder->Destroy(1);
    if (!NormalAppearance(copy->Dict()))
        return;
    // Reached only once a new appearance exists, so a failed build leaves an earlier display copy
    // in place.
    DropDisplayAppearance();
    ShowDisplayCopy(dict_, std::move(copy));
    showsDisplayCopy_ = true;
}

// A normal appearance in dict_ itself takes precedence over the display copy, even when it was
// added after the copy was made. The pointer returned is borrowed.
pdf_obj* AnnotImpl::ShownDict() const {
    if (!showsDisplayCopy_ || NormalAppearance(dict_))
        return dict_;
    // The register keeps the copy alive while this wrapper shows it.
    const std::shared_ptr<const DisplayCopy> copy = DisplayCopyOf(dict_);
    return copy ? copy->Dict() : dict_;
}

// Forgets a copy only when this wrapper registered one, so a second call does nothing.
void AnnotImpl::DropDisplayAppearance() {
    if (showsDisplayCopy_)
        ForgetDisplayCopy(dict_);
    showsDisplayCopy_ = false;
}

// The pointer lasts until wideCache_ is next written: calling GetSubject after GetAuthor
// invalidates the author's text.
const char16_t* AnnotImpl::CacheWide(const std::string& utf8) {
    wideCache_ = Utf8ToUtf16(utf8);
    return wideCache_.c_str();
}

const char* AnnotImpl::CacheBytes(std::string bytes) {
    byteCache_ = std::move(bytes);
    return byteCache_.c_str();
}

// A null text is stored as an empty string; the key is not removed.
void AnnotImpl::WriteText(const char* key, const char16_t* text) {
    if (!dict_)
        return;
    PutTextUtf8(dict_, key, text ? Utf16ToUtf8(text) : std::string());
}

int AnnotImpl::GetType() { return dict_ ? TypeCodeOf(dict_) : -1; }

int AnnotImpl::GetSubKind() { return dict_ ? SubKindOf(dict_) : -1; }

void AnnotImpl::SetSubKind(int kind) {
    if (!dict_)
        return;
    // This kind is recorded through the subject, so any subject set before is replaced.
    if (kind == kSubKindTextBox) {
        SetSubject(u"Textbox");
        return;
    }
    MarkSubKind(dict_, kind);
}

int AnnotImpl::GetFlags() { return static_cast<int>(NumberAt(dict_, "F").value_or(0)); }

void AnnotImpl::SetFlags(int flags) { PutInt(dict_, "F", flags); }

PageRect AnnotImpl::GetRect() { return ToPageRect(ReadRect(dict_)); }
PageRect AnnotImpl::GetRectRaw() { return ToPageRect(ReadRectRaw(dict_)); }

// The same rectangle as GetRect, but with its values in the order left, right, bottom, top.
LibraryOrderRect AnnotImpl::GetInnerRect() {
    const Box b = ReadRect(dict_);
    return LibraryOrderRect{b.left, b.right, b.bottom, b.top};
}

void AnnotImpl::SetRect(PageRect rect) { WriteRect(dict_, ToBox(rect)); }

void AnnotImpl::SetRectRaw(PageRect rect) { WriteRect(dict_, ToBox(rect)); }

void AnnotImpl::Move(float dx, float dy) {
    if (!dict_)
        return;
    // Every type moves all of its geometry; each builder then draws it at the new place.
    Box r = ReadRect(dict_);
    WriteRect(dict_, Box{r.left + dx, r.bottom + dy, r.right + dx, r.top + dy});
    for (const char* key : kPointArrays)
        ShiftPairs(dict_, key, dx, dy);
    // Comes last so that the appearance is built from the shifted rectangle and points.
    GenerateAppearance();
}

bool AnnotImpl::IsSignatureWidget() { return IsSignatureField(dict_); }

// Has a cache of its own, so the name outlives calls to the other text getters.
const char16_t* AnnotImpl::GetFieldFullName() {
    fieldNameCache_ = Utf8ToUtf16(FieldFullName(dict_));
    return fieldNameCache_.c_str();
}

int AnnotImpl::GetStartLineEnding() { return ReadLineEnding(dict_, 0); }
int AnnotImpl::GetEndLineEnding() { return ReadLineEnding(dict_, 1); }

void AnnotImpl::SetStartLineEnding(int ending) { WriteLineEnding(dict_, 0, ending); }

void AnnotImpl::SetEndLineEnding(int ending) { WriteLineEnding(dict_, 1, ending); }

const char* AnnotImpl::GetName() {
    if (!dict_)
        return nullptr;
    return CacheBytes(Bytes(Get(dict_, "NM")));
}

void AnnotImpl::SetName(const char* name) { PutLiteral(dict_, "NM", name ? name : ""); }

// A which of 0 selects the creation date, and any other value the modification date. SetDate
// chooses the same way.
const char* AnnotImpl::GetDate(int which) {
    if (!dict_)
        return nullptr;
    return CacheBytes(Bytes(Get(dict_, which ? "M" : "CreationDate")));
}

void AnnotImpl::SetDate(const char* date, int which) {
    PutLiteral(dict_, which ? "M" : "CreationDate", date ? date : "");
}

const char16_t* AnnotImpl::GetAuthor() { return CacheWide(TextUtf8(Get(dict_, "T"))); }
void AnnotImpl::SetAuthor(const char16_t* author) { WriteText("T", author); }
// The converted temporary lives until the end of the full expression, so its pointer is valid
// throughout the call.
void AnnotImpl::SetAuthorUtf8(const char* author) { SetAuthor(Utf8ToUtf16(author ? author : "").c_str()); }

const char16_t* AnnotImpl::GetSubject() { return CacheWide(TextUtf8(Get(dict_, "Subj"))); }
void AnnotImpl::SetSubject(const char16_t* subject) { WriteText("Subj", subject); }
void AnnotImpl::SetSubjectUtf8(const char* subject) { SetSubject(Utf8ToUtf16(subject ? subject : "").c_str()); }

bool AnnotImpl::HasRichContents() { return Has(dict_, "RC"); }

const char16_t* AnnotImpl::GetContents() {
    wideCache_.clear();
    return CacheWide(TextUtf8(Get(dict_, "Contents")));
}

const char* AnnotImpl::GetContentsUtf8() {
    if (!dict_)
        return nullptr;
    // Going through GetContents also overwrites wideCache_, so wide text fetched earlier is lost
    // as well.
    return CacheBytes(Utf16ToUtf8(GetContents()));
}

// Rich text goes to "RC" alone, which GetContents does not read.
void AnnotImpl::SetContents(const char16_t* text, bool rich) { WriteText(rich ? "RC" : "Contents", text); }

void AnnotImpl::SetContentsUtf8(const char* text, bool rich) {
    SetContents(Utf8ToUtf16(text ? text : "").c_str(), rich);
}

int AnnotImpl::GetColor(int* color) {
    if (!color || !dict_)
        return 0;
    // The caller's current value is passed in too, so *color has to be initialised. It stays
    // unchanged when the result is 0.
    const auto value = ReadColor(dict_, "C", *color);
    if (!value)
        return 0;
    *color = *value;
    return 1;
}

int AnnotImpl::GetInteriorColor(int* color) {
    if (!color || !dict_)
        return 0;
    const auto value = ReadColor(dict_, "IC", *color);
    if (!value)
        return 0;
    *color = *value;
    return 1;
}

void AnnotImpl::SetColor(int color) { WriteColor(dict_, "C", color); }

void AnnotImpl::SetInteriorColor(int color) {
    // Here -1 means no interior colour and removes the entry, so a colour with all bits set cannot
    // be stored.
    if (color == -1)
        Delete(dict_, "IC");
    else
        WriteColor(dict_, "IC", color);
}

float AnnotImpl::GetOpacity() { return ReadOpacity(dict_); }

void AnnotImpl::SetOpacity(float opacity) { PutNumber(dict_, "CA", opacity); }

int AnnotImpl::GetBorderWidth() { return dict_ ? ReadBorderWidth(dict_) : 0; }

void AnnotImpl::SetBorderWidth(int width) { WriteBorderWidth(dict_, width); }

int AnnotImpl::GetBorderStyle() { return ReadBorderStyle(dict_); }

void AnnotImpl::SetBorderStyle(int style) { WriteBorderStyle(dict_, style); }

void AnnotImpl::SetMeasureIntent(int intent) { WriteMeasureIntent(dict_, intent); }

int AnnotImpl::GetMeasureIntent() { return ReadMeasureIntent(dict_); }

void AnnotImpl::SetLeaderLine(float length, float extension) {
    if (!dict_)
        return;
    PutNumber(dict_, "LL", length);
    PutNumber(dict_, "LLE", extension);
    // Other subtypes only get the two numbers stored; their appearance is not rebuilt here.
    if (Bytes(Get(dict_, "Subtype")) == "Line")
        GenerateAppearance();
}

void AnnotImpl::GetLeaderLine(float* length, float* extension) {
    if (length)
        *length = static_cast<float>(NumberAt(dict_, "LL").value_or(0));
    if (extension)
        *extension = static_cast<float>(NumberAt(dict_, "LLE").value_or(0));
}

int AnnotImpl::GetCalloutPoint(float* x, float* y) {
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    return 0;
}

void AnnotImpl::SetOpen(bool open) { PutBool(dict_, "Open", open); }

const char* AnnotImpl::GetURI() {
    if (!dict_)
        return nullptr;
    return CacheBytes(UriOf(dict_));
}

const char16_t* AnnotImpl::GetLaunchFile() { return CacheWide(LaunchFileOf(dict_)); }

// Only signature widgets can be hit; for other annotations the result is 0 even when the point
// lies inside the rectangle.
int AnnotImpl::HitTest(float x, float y) { return IsSignatureWidget() && ReadRect(dict_).Contains(x, y) ? 1 : 0; }

int AnnotImpl::GetTextRect(PageRect* rect) {
    if (!rect)
        return 0;
    *rect = GetRect();
    return 1;
}

// A null value stores an empty string and leaves the key present; a null key is ignored.
void AnnotImpl::SetCustomString(const char* key, const char* value) {
    if (!key)
        return;
    PutLiteral(dict_, key, value ? value : "");
}

bool AnnotImpl::HasKey(const char* key) { return Has(dict_, key ? key : ""); }

const char* AnnotImpl::GetCustomString(const char* key) {
    // Null is returned only for an absent entry, so a caller can tell it from one holding an empty
    // string.
    pdf_obj* value = Get(dict_, key ? key : "");
    if (!value)
        return nullptr;
    return CacheBytes(Bytes(value));
}

// The ID is an ordinary custom entry, and reading it uses byteCache_, which GetName and GetDate
// also overwrite.
void AnnotImpl::SetAnnotID(const char* id) { SetCustomString("AnnotID", id); }
const char* AnnotImpl::GetAnnotID() { return GetCustomString("AnnotID"); }
