/*
 * Builds an element tree from bytes in one forward pass. ParseDocument skips to the root's start
 * tag and reads it, then ReadContent handles the text, markup and tags below it with a stack of
 * open elements. The methods share pos_, the place of the next unread byte, which only moves
 * forward; selfClosed_ describes the start tag read last and must be looked at before another is
 * read. Failures come back as false or null, and below the root ReadContent decides which element
 * is lost. Nothing after the root's end tag is read.
 */
#include "implementation/xml/xml_parser.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "core/text_encoding.h"

namespace pdsdk::xml {
namespace {

// Every control byte below 32 counts as white space, zero included, and so do 254 and 255, which
// never occur in UTF-8.
bool IsSpace(unsigned char c) { return c <= 32 || c == 254 || c == 255; }
bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Bytes 128 to 253 are accepted as they come, so names may hold UTF-8 letters without being
// decoded.
bool IsNameStart(unsigned char c) { return IsLetter(c) || c == '_' || c == ':' || (c >= 128 && c <= 253); }
bool IsNameChar(unsigned char c) { return IsNameStart(c) || IsDigit(c) || c == '-' || c == '.'; }
bool IsTrailingSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Serves a single document: pos_ and the flags are not reset, and in_ only views the bytes, which
// must outlive the parser.
class Parser {
public:
    explicit Parser(std::string_view in) : in_(in) {}

    ElementPtr ParseDocument() {
        if (!SkipProlog())
            return nullptr;
        ElementPtr root = ReadStartTag();
        if (!root)
            return nullptr;
        if (selfClosed_)
            return root;
        ReadContent(root.get());
        return rootFailed_ ? nullptr : std::move(root);
    }

private:
    bool AtEnd() const { return pos_ >= in_.size(); }
    // The zero given past the end matches no markup and no name character, so callers can test it
    // without an end check of their own.
    unsigned char Peek(size_t ahead = 0) const {
        return pos_ + ahead < in_.size() ? static_cast<unsigned char>(in_[pos_ + ahead]) : 0;
    }
    // substr throws when pos_ is beyond the end, so pos_ may reach in_.size() but must not pass
    // it.
    bool LooksAt(std::string_view text) const { return in_.substr(pos_, text.size()) == text; }
    void SkipSpace() {
        // The end test is needed: Peek gives 0 there, which IsSpace accepts, and the loop would
        // never stop.
        while (!AtEnd() && IsSpace(Peek()))
            ++pos_;
    }
    // Moves past the next occurrence of terminator; false when there is none.
    bool SkipPast(std::string_view terminator) {
        const size_t end = in_.find(terminator, pos_);
        if (end == std::string_view::npos) {
            pos_ = in_.size();
            return false;
        }
        pos_ = end + terminator.size();
        return true;
    }

    // At "<?" or "<!": skips the instruction, comment, CDATA section or declaration.
    bool SkipMarkup() {
        if (LooksAt("<?"))
            return SkipPast("?>");
        if (LooksAt("<!-"))
            return SkipPast("-->");
        if (LooksAt("<!["))
            return SkipPast("]]>");
        return SkipPast(">");
    }

    // Up to the root's start tag.
    bool SkipProlog() {
        for (;;) {
            const size_t open = in_.find('<', pos_);
            if (open == std::string_view::npos)
                return false;
            pos_ = open;
            if (Peek(1) != '?' && Peek(1) != '!')
                return true;
            if (!SkipMarkup())
                return false;
        }
    }

    std::optional<QualifiedName> ReadName() {
        if (AtEnd() || !IsNameStart(Peek()))
            return std::nullopt;
        const size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek()))
            ++pos_;
        return QualifiedName::Split(in_.substr(start, pos_ - start));
    }

    // At "&": appends the referenced character; false for an unknown or broken reference,
    // or one that does not end before stop.
    bool ReadReference(size_t stop, std::u16string& out) {
        // Searching only up to stop keeps a stray ampersand from pairing with a semicolon beyond
        // the closing quote or in the next tag.
        const size_t end = in_.substr(0, stop).find(';', pos_);
        if (end == std::string_view::npos)
            return false;
        const std::string_view name = in_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        static constexpr std::pair<std::string_view, char16_t> kNamed[] = {
            {"lt", u'<'}, {"gt", u'>'}, {"amp", u'&'}, {"apos", u'\''}, {"quot", u'"'}};
        for (const auto& [entity, character] : kNamed) {
            if (name == entity) {
                out += character;
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#')
            return false;
        const bool hex = name[1] == 'x';
        const std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t cp = 0;
        const char* last = digits.data() + digits.size();
        // The whole run of digits must be used: #x41 gives 65, the letter A, while #12z, #x alone
        // or a number too large for 32 bits is refused.
        const std::from_chars_result read = std::from_chars(digits.data(), last, cp, hex ? 16 : 10);
        if (digits.empty() || read.ec != std::errc() || read.ptr != last || cp > 0x10FFFF)
            return false;
        AppendUtf16(out, cp);
        return true;
    }

    // Decodes the bytes up to stop (not included) with their references.
    bool DecodeUntil(size_t stop, std::u16string& out) {
        while (pos_ < stop) {
            if (Peek() == '&') {
                if (!ReadReference(stop, out))
                    return false;
                continue;
            }
            char32_t cp = 0;
            // The view ends at stop, so a broken sequence cannot take in the quote or tag that
            // follows.
            pos_ += DecodeUtf8(in_.substr(0, stop), pos_, cp);
            AppendUtf16(out, cp);
        }
        return true;
    }

    // At "<" of a start tag: the new element, or null when the tag is broken. Sets
    // selfClosed_ for a tag ending in "/>".
    ElementPtr ReadStartTag() {
        ++pos_;
        std::optional<QualifiedName> tag = ReadName();
        if (!tag)
            return nullptr;
        auto element = std::make_unique<Element>(std::move(*tag));
        for (;;) {
            SkipSpace();
            if (Peek() == '>') {
                ++pos_;
                selfClosed_ = false;
                return element;
            }
            if (LooksAt("/>")) {
                pos_ += 2;
                selfClosed_ = true;
                return element;
            }
            std::optional<QualifiedName> name = ReadName();
            if (!name)
                return nullptr;
            SkipSpace();
            if (Peek() != '=')
                return nullptr;
            ++pos_;
            SkipSpace();
            const char quote = static_cast<char>(Peek());
            if (quote != '"' && quote != '\'')
                return nullptr;
            // The search starts after the opening quote and looks for the same kind, so the other
            // kind may stand inside the value.
            const size_t close = in_.find(quote, ++pos_);
            if (close == std::string_view::npos)
                return nullptr;
            std::u16string value;
            if (!DecodeUntil(close, value))
                return nullptr;
            pos_ = close + 1;
            // Repeated names are all kept; a lookup then finds the first.
            element->AppendParsedAttribute(Attribute{std::move(*name), std::move(value)});
        }
    }

    // A text run up to the next "<" or the end, trailing white space removed.
    bool ReadText(Element* element) {
        // find gives npos when no further tag follows, and min turns that into the end of the
        // input.
        const size_t stop = std::min(in_.find('<', pos_), in_.size());
        std::u16string text;
        if (!DecodeUntil(stop, text))
            return false;
        while (!text.empty() && IsTrailingSpace(text.back()))
            text.pop_back();
        if (!text.empty())
            element->AppendContent(Content{std::move(text), false});
        return true;
    }

    // Reads the children of root and below, keeping the open elements on a stack of its own.
    void ReadContent(Element* root) {
        std::vector<Element*> open{root};
        while (!open.empty()) {
            Element* current = open.back();
            SkipSpace();
            bool ok = true;
            if (AtEnd()) {
                // The stack is not empty here, so the innermost element has no end tag.
                ok = false;
            } else if (Peek() != '<') {
                ok = ReadText(current);
            } else if (LooksAt("</")) {
                ok = SkipPast(">");
                if (ok)
                    open.pop_back();
            } else if (Peek(1) == '?' || Peek(1) == '!') {
                ok = SkipMarkup();
            } else if (ElementPtr child = ReadStartTag()) {
                // The pointer stays valid while siblings are added, since the child list holds
                // owning pointers and not the elements themselves.
                Element* added = current->AppendElement(std::move(child));
                if (!selfClosed_)
                    open.push_back(added);
            } else {
                return;  // a broken child: its parent stops here and keeps what it has
            }
            if (!ok) {
                Fail(open);
                return;
            }
        }
    }

    // The innermost open element cannot be read: it is dropped and reading stops.
    void Fail(const std::vector<Element*>& open) {
        if (open.size() == 1) {
            rootFailed_ = true;
            return;
        }
        // The innermost element is still its parent's last child, as nothing is added to a parent
        // while one of its children is open. With a, b and c nested and the input ending inside c,
        // c is removed and a is returned with b in it.
        open[open.size() - 2]->RemoveLastChild();
    }

    std::string_view in_;
    size_t pos_ = 0;
    bool selfClosed_ = false;
    bool rootFailed_ = false;
};

}  // namespace

ElementPtr Parse(std::string_view bytes) { return Parser(bytes).ParseDocument(); }

}  // namespace pdsdk::xml
