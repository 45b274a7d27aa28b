// ParaTextPiece: a handle on one text object of a page or form XObject, as one run of a
// paragraph line. The piece keeps no copy of the text; it remembers where the object lies
// (holder and list node), its box, its underlined and struck-out characters, its script
// state and the font a style change replaced. Geometry is in the holder's space.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/objects/object_list.h"
#include "core/objects/text_object.h"
#include "paragraphs/char_ranges.h"
#include "paragraphs/para_quad.h"

class PdfFont;

// Script states of a piece.
enum ParaScript : int { kScriptNormal = 0, kScriptSuper = 1, kScriptSub = 2 };

class ParaTextPiece {
public:
    // A piece over the text object at node of holder's list.
    ParaTextPiece(ContentObjects* holder, ContentObjects::Node position);
    ~ParaTextPiece();
    ParaTextPiece(const ParaTextPiece&) = delete;
    ParaTextPiece& operator=(const ParaTextPiece&) = delete;

    // A piece over a copy of the text object that belongs to no list (same holder and node,
    // box, script, ranges and break hyphen; the marks of a split line cleared).
    std::unique_ptr<ParaTextPiece> Clone() const;
    // Removes the text object from its holder's list and deletes it with the piece.
    static void Destroy(std::unique_ptr<ParaTextPiece> piece);

    ContentObjects* Holder() const { return holder_; }
    ContentObjects::Node Position() const { return position_; }
    PageTextObject* TextObject() const;
    bool OwnsTextObject() const { return owned_ != nullptr; }
    int CountChars() const;

    // Text.
    // Appends each character's Unicode text; a code without one adds its low 16 bits.
    void GetChars(std::u16string& out) const;
    std::u16string Text() const;
    // The first UTF-16 unit of character i; 32 without a font; -1 when unmapped.
    int GetUnicodeAt(int i) const;

    // Geometry.
    // The piece quad; rebuilt from the text object when recompute is set (a skewed piece
    // gets a zero quad).
    const ParaQuad& GetBox(bool recompute);
    const ParaQuad& Box() const { return box_; }
    bool IsSkewed() const;
    // Where the top line of character i (clamped to the text) begins and ends.
    bool GetCharTopEdge(int i, fz_point& start, fz_point& end) const;
    // The effective font size: |size| times the length of the text matrix's second column.
    float GetFontSize() const;
    // The fill colour as 0xAARRGGBB.
    uint32_t GetColor() const;
    // The space-character width along the baseline in the holder's space (space width times a).
    float ScaledSpaceWidth() const;
    // True when the text moves on by at least half a space between character i and the next one
    // of the piece: a word space made by a text-positioning adjustment instead of a character.
    bool HasWordGapAfter(int i) const;
    void Move(float dx, float dy);
    void SetOrigin(float x, float y);
    // Style.
    // Bold: the face's flag, "bold" in its names, or fill-and-stroke rendering.
    bool IsBold() const;
    // Italic: the face's flag or style, "italic" in its names, or a slant of 0.2 to 0.4.
    bool IsItalic() const;
    // A CID font of a CJK collection, or a first character that is CJK.
    bool IsCJK() const;
    // The Windows charset of the first character of a listed script.
    int GetCharsetByText() const;
    // Moves the characters to the font (its instance in this holder's document); false and no
    // change when the font cannot show one of them.
    bool SetFont(const std::shared_ptr<PdfFont>& font);
    // Switches bold or italic: back to a saved face, to a variant face of the family, or
    // synthesised.
    void SetBold(bool on);
    void SetItalic(bool on);

    // Edits.
    // Deletes characters i through j. True when none is left: the text object has then left its
    // holder, and the caller removes the piece. When text of the piece follows them, the word gap
    // after the last one is kept for text put in where they were (TakeDeletedGap).
    bool DeleteChars(int i, int j);
    // The word gap (a TJ adjustment) the last deletion took from after its characters when k is
    // where they were, else 0; either way it is forgotten. Text typed in place of a deleted word
    // keeps the space that followed the word.
    float TakeDeletedGap(int k);
    // Splits at character k into this piece (0 .. k - 1) and a new piece over a tail object that
    // belongs to no list yet; ranges and script state are carried. Null unless 0 < k < count.
    std::unique_ptr<ParaTextPiece> Split(int k);
    // Appends a space when the font has one.
    bool AppendSpace();
    // Puts the copy's own text object into the holder's list before position (end(): last); the
    // piece then stands for it there. Nothing for a piece over a listed object.
    void PlaceBefore(ContentObjects::Node position);
    // Replaces the text object's position after the caller inserted a new object into the list.
    void Rebind(ContentObjects::Node position) { position_ = position; }

    // Sets the text size so that the effective size becomes s (s divided by the matrix's a).
    void SetFontSize(float s);

    // Layout fields kept by the paragraph model.
    int orderKey = 0;
    int breakAfter = 0;
    int spaceMark = 0;
    int lineEnd = 0;
    // 1 when the piece's last character is a hyphen that broke a word at a line end of the file:
    // where the text moves on past that line end, the hyphen goes and the word joins again.
    int breakHyphen = 0;
    CharRanges underlineRanges;
    CharRanges strikeoutRanges;
    int script = kScriptNormal;
    // The font a variant face replaced, and whether it is bold (1) and/or italic (2).
    std::shared_ptr<PdfFont> savedFont;
    int savedStyle = 0;
    int inForm = 0;

private:
    ContentObjects* holder_;
    ContentObjects::Node position_;
    std::unique_ptr<PageTextObject> owned_;
    ParaQuad box_;
    // Where the last deletion was and the word gap it took; at -1 for none.
    struct DeletedGap {
        int at = -1;
        float adjust = 0;
    } deletedGap_;
};

// The caret before character i of the text object (after the last one for i at or past
// the count): its top and bottom points, split between ascent and descent.
void GetCaretEdge(const PageTextObject& text, int i, fz_point& top, fz_point& bottom);
// Where the text running along the baseline reaches offset `along` and height `across`, in
// the holder's space.
fz_point TextSpacePoint(const PageTextObject& text, float along, float across);
// The font size times ascent / (ascent - descent) and descent / (ascent - descent).
float CaretTop(const PageTextObject& text);
float CaretBottom(const PageTextObject& text);
