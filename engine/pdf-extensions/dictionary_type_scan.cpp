#include "pdf-extensions/dictionary_type_scan.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "core/mupdf_guard.h"
#include "pdf-extensions/content_syntax.h"

using pdsdk::IsPdfDelimiter;
using pdsdk::IsPdfWhiteSpace;
using pdsdk::TryMu;

namespace pdfext {

namespace {

// Bytes read from the object's offset; a dictionary that does not end within them is left
// to the parser.
constexpr size_t kScanWindow = 4096;

enum class Token {
    kOpenDict,
    kCloseDict,
    kOpenArray,
    kCloseArray,
    kName,
    kString,  // literal or hexadecimal
    kInteger,
    kOtherValue,  // a real number, true, false or null
    kReference,   // the R of "num gen R"
    kObj,
    kEnd,    // the window ended
    kOther,  // anything the scan does not follow
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A word of regular characters as MuPDF's lexer reads it: an integer, a real number in plain
// notation, or one of the keywords a dictionary may hold.
Token Classify(std::string_view word) {
    size_t at = !word.empty() && (word[0] == '+' || word[0] == '-') ? 1 : 0;
    const size_t digitsFrom = at;
    while (at < word.size() && IsDigit(word[at]))
        ++at;
    const bool leadingDigits = at > digitsFrom;
    if (at == word.size() && leadingDigits)
        return Token::kInteger;
    if (at < word.size() && word[at] == '.') {
        const size_t fractionFrom = ++at;
        while (at < word.size() && IsDigit(word[at]))
            ++at;
        if (at == word.size() && (leadingDigits || at > fractionFrom))
            return Token::kOtherValue;
        return Token::kOther;
    }
    if (word == "true" || word == "false" || word == "null")
        return Token::kOtherValue;
    if (word == "R")
        return Token::kReference;
    if (word == "obj")
        return Token::kObj;
    return Token::kOther;
}

// Splits the window into tokens the way MuPDF's lexer does, for the tokens a dictionary is
// made of; anything else is kOther.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    Token Next() {
        SkipWhiteAndComments();
        if (at_ >= text_.size())
            return Token::kEnd;
        const char c = text_[at_];
        if (c == '<') {
            if (Peek(1) == '<') {
                at_ += 2;
                return Token::kOpenDict;
            }
            return HexString();
        }
        if (c == '>') {
            if (Peek(1) != '>')
                return Token::kOther;
            at_ += 2;
            return Token::kCloseDict;
        }
        if (c == '[' || c == ']') {
            ++at_;
            return c == '[' ? Token::kOpenArray : Token::kCloseArray;
        }
        if (c == '(')
            return LiteralString();
        if (c == '/') {
            ++at_;
            word_ = Word();
            return Token::kName;
        }
        if (IsPdfDelimiter(c))
            return Token::kOther;
        word_ = Word();
        return Classify(word_);
    }

    // The text of the last name (without its slash) or word.
    std::string_view Text() const { return word_; }

private:
    char Peek(size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    void SkipWhiteAndComments() {
        while (at_ < text_.size()) {
            if (IsPdfWhiteSpace(text_[at_])) {
                ++at_;
            } else if (text_[at_] == '%') {
                while (at_ < text_.size() && text_[at_] != '\r' && text_[at_] != '\n')
                    ++at_;
            } else {
                return;
            }
        }
    }

    std::string_view Word() {
        const size_t start = at_;
        while (at_ < text_.size() && !IsPdfWhiteSpace(text_[at_]) && !IsPdfDelimiter(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }

    Token LiteralString() {
        int depth = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '\\') {
                ++at_;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                ++at_;
                return Token::kString;
            }
        }
        return Token::kEnd;
    }

    Token HexString() {
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '>') {
                ++at_;
                return Token::kString;
            }
            if (!IsPdfWhiteSpace(c) && !std::isxdigit(static_cast<unsigned char>(c)))
                return Token::kOther;
        }
        return Token::kEnd;
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string_view word_;
};

// Skips the rest of an array or dictionary whose opening token was just read. False at a
// token the scan does not follow.
bool SkipNested(Lexer& lexer) {
    int depth = 1;
    while (depth > 0) {
        switch (lexer.Next()) {
        case Token::kOpenArray:
        case Token::kOpenDict: ++depth; break;
        case Token::kCloseArray:
        case Token::kCloseDict: --depth; break;
        case Token::kName:
        case Token::kString:
        case Token::kInteger:
        case Token::kOtherValue:
        case Token::kReference: break;
        default: return false;
        }
    }
    return true;
}

// A name the scan takes as it stands: one with a #-escape is left to the parser.
bool Plain(std::string_view name) { return name.find('#') == std::string_view::npos; }

// Reads the entries of the dictionary whose "<<" was just read up to its ">>", and answers by
// the last /Type among them.
ScannedType ScanEntries(Lexer& lexer) {
    std::string_view type;
    Token token = lexer.Next();
    for (;;) {
        if (token == Token::kCloseDict)
            break;
        if (token != Token::kName || !Plain(lexer.Text()))
            return ScannedType::kUnknown;
        const bool isType = lexer.Text() == "Type";
        if (isType)
            type = {};
        token = lexer.Next();
        switch (token) {
        case Token::kName:
            if (isType) {
                if (!Plain(lexer.Text()))
                    return ScannedType::kUnknown;
                type = lexer.Text();
            }
            break;
        case Token::kOpenArray:
        case Token::kOpenDict:
            if (!SkipNested(lexer))
                return ScannedType::kUnknown;
            break;
        case Token::kString:
        case Token::kOtherValue: break;
        case Token::kInteger:
            // A number, or the first part of a reference.
            token = lexer.Next();
            if (token == Token::kCloseDict || token == Token::kName)
                continue;
            if (token != Token::kInteger || lexer.Next() != Token::kReference)
                return ScannedType::kUnknown;
            break;
        default: return ScannedType::kUnknown;
        }
        token = lexer.Next();
    }
    if (type.empty())
        return ScannedType::kUnknown;
    return type == "Pages" ? ScannedType::kPages : ScannedType::kOther;
}

// Reads "num gen obj" and the dictionary after it.
ScannedType ScanObject(std::string_view text, int num) {
    Lexer lexer(text);
    if (lexer.Next() != Token::kInteger || lexer.Text() != std::to_string(num))
        return ScannedType::kUnknown;
    if (lexer.Next() != Token::kInteger || lexer.Next() != Token::kObj || lexer.Next() != Token::kOpenDict)
        return ScannedType::kUnknown;
    return ScanEntries(lexer);
}

}  // namespace

ScannedType ScanDictionaryType(fz_context* ctx, pdf_document* doc, int num) {
    char window[kScanWindow];
    size_t length = 0;
    const bool read = TryMu(ctx, [&] {
        if (!doc->file || num <= 0 || num >= pdf_xref_len(ctx, doc))
            return;
        const pdf_xref_entry* entry = pdf_get_xref_entry(ctx, doc, num);
        if (!entry || entry->type != 'n' || entry->obj || entry->stm_buf || entry->ofs <= 0)
            return;
        fz_seek(ctx, doc->file, entry->ofs, SEEK_SET);
        length = fz_read(ctx, doc->file, reinterpret_cast<unsigned char*>(window), sizeof window);
    });
    if (!read || length == 0)
        return ScannedType::kUnknown;
    return ScanObject(std::string_view(window, length), num);
}

ScannedType ScanDictionaryText(std::string_view text) {
    Lexer lexer(text.substr(0, kScanWindow));
    if (lexer.Next() != Token::kOpenDict)
        return ScannedType::kUnknown;
    return ScanEntries(lexer);
}

}  // namespace pdfext
