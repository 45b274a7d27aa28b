// ParaLine: one line of a paragraph, its pieces in the order of the text's advance, its
// box and the marks recognition and editing leave on it. The line owns its pieces (not their
// text objects) and the path objects that draw its underlines and strike-outs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/objects/object_list.h"
#include "paragraphs/para_text_span.h"
#include "paragraphs/text_runs.h"

// A path object of a holder's list that the line drew.
struct DecorationEntry {
    ContentObjects* holder = nullptr;
    ContentObjects::Node node;
};

// A place where a line may break: before character charIndex of the piece at pieceIndex.
struct BreakPosition {
    ParaTextPiece* piece = nullptr;
    int pieceIndex = 0;
    int charIndex = 0;
};

// Where a separator (a rule drawn on the page) stands, normalised.
using SeparatorItem = fz_rect;

class ParaLine {
public:
    ParaLine() = default;
    ~ParaLine();
    ParaLine(const ParaLine&) = delete;
    ParaLine& operator=(const ParaLine&) = delete;

    // A copy over copies of the pieces, with the same box and marks; order key and
    // baseline offset 0, no decorations.
    std::unique_ptr<ParaLine> Clone() const;
    void GetText(std::u16string& out) const;
    std::u16string Text() const;
    int CountPieces() const { return static_cast<int>(pieces.size()); }
    ParaTextPiece* Piece(int i) const { return pieces[static_cast<size_t>(i)].get(); }
    ParaTextPiece* FirstPiece() const { return pieces.empty() ? nullptr : pieces.front().get(); }
    ParaTextPiece* LastPiece() const { return pieces.empty() ? nullptr : pieces.back().get(); }

    // Geometry.
    // The line quad, rebuilt from the pieces when recompute is set.
    const ParaQuad& Layout(bool recompute);
    void Move(float dx, float dy);
    // Maps every piece's text object by m (a line without pieces: its box's corners).
    void Transform(const fz_matrix& m);
    // Where the line's text ends: the last piece's right edge on its baseline.
    fz_point GetEndPoint();
    // Where text added after the line would begin: one space after its end (the end itself when
    // the line ends in a space or tab).
    fz_point GetEndAfterSpace();

    // Assembly.
    // Takes piece n when it continues the line (CanAddPiece), in x order; false otherwise.
    bool AddPiece(const std::vector<SeparatorItem>& separators, std::unique_ptr<ParaTextPiece>& n, bool vertical);
    bool CanAddPiece(const std::vector<SeparatorItem>& separators, ParaTextPiece& n, bool vertical) const;
    // The objects of n's list that a line's last piece must be for the line to take n: the
    // text objects before n back to the first one that is not a lone space, with nothing but
    // other objects between them and n.
    static std::vector<const PageObject*> ObjectsThatMayPrecede(const ParaTextPiece& n);
    // A bulleted or numbered line.
    bool IsListItem() const;
    // The box with its left edge where the text after the list marker begins.
    ParaQuad GetBodyBox() const;
    int GetBreakPositions(std::vector<BreakPosition>& out) const;

    // Text tests recognition uses.
    bool EndsSentence() const;
    bool HasClausePunctuation() const;
    // The first character is a capital A-Z (kind 1), and so is the second (kind 2).
    bool StartsWithCapital(int kind) const;

    // Text edits.
    int IndexOf(const ParaTextPiece* piece) const;
    // Inserts text at character k of piece p: merged into p when nothing about the style
    // changes, else in a new text object next to p. Later pieces move by the growth. Returns
    // the piece that holds the text.
    ParaTextPiece* InsertText(ParaTextPiece* p, int k, const std::u16string& text, const ParaFont& font, float size,
                              uint32_t color, int style, int decorations, int script);
    // The first text of an empty line, after node of holder (at the head of its list when node
    // is the list's end).
    ParaTextPiece* InsertTextAtStart(ContentObjects* holder, ContentObjects::Node node, const std::u16string& text,
                                     const ParaFont& font, float size, uint32_t color, int style);
    // New text at (x, y) of a line that has pieces, before the first piece that starts beyond
    // the point; that piece and the later ones move by its extent.
    ParaTextPiece* InsertTextAtPoint(float x, float y, const std::u16string& text, const ParaFont& font, float size,
                                     uint32_t color, int style);
    // Deletes characters 0 through b of piece p; later pieces move by the change.
    void DeletePieceHead(ParaTextPiece* p, int b);
    // Deletes from the start of piece a through character b of piece last; the text after
    // moves back by the deleted run's extent, so the gaps before and after the run stay.
    void DeleteRange(ParaTextPiece* a, ParaTextPiece* last, int b);
    // Splits piece p at character k; the tail goes into the list after p and into the line
    // after it. Null when k is not inside the piece.
    ParaTextPiece* SplitPieceAt(ParaTextPiece* p, int k, bool trim);

    // Reflow.
    // Moves pieces 0..n of the next line to the end of this one, on this line's baseline after its
    // end (one space further, with a space added to this line's text, when addSpace is set and
    // neither side has one nor is an ideograph). A break hyphen ending this line goes, and the
    // word joins without a space. Neither line is laid out.
    void PullPieces(ParaLine& next, int n, bool addSpace);
    // Joins line m in front of this one, when this line takes it (TakesLineInFront); a break
    // hyphen ending m goes, and its word joins this line's first one. Answers how
    // far the top came down (the right edge moved left on a vertical line) and how far the bottom
    // went down.
    void PrependLine(ParaLine& m, bool addSpace, float& extentChange, float& bottomChange);
    // Whether PrependLine can join a line in front of this one: not in front of a skewed line,
    // nor in front of the text of a vertical one.
    bool TakesLineInFront() const { return !skewed && (pieces.empty() || !vertical); }
    // Where the line must break so that its text ends before x: out names the piece and the
    // character that starts the next line. False for a skewed or vertical line and for a line
    // that ends before x. The break never falls inside a web address nor before punctuation, and
    // a word without a break before it breaks at its first character past x.
    bool FindWrapPoint(float x, BreakPosition& out) const;
    // The nearest break before character a of the piece at pieceIndex whose next character is not
    // punctuation: after a space or a punctuation mark, or before a CJK character. False when
    // there is none on the line before that place.
    bool FindBreakBefore(int pieceIndex, int a, BreakPosition& out) const;
    // Spreads a line that is not wider than right - left and has a break to end at right: the
    // word spacing grows by 0.5 (then shrinks by 0.1) a round, at most 99 rounds each, and what is
    // left is shared by the gaps between pieces.
    void Justify(float left, float right);

    // Styling.
    // Moves a piece along the line's advance (x, or y on a vertical line).
    void MovePieceAlong(ParaTextPiece& piece, float w) const;
    // Font and size of piece p up to character b (the piece's count: all of it); a null font
    // or a size of 0 or less leaves that one as it is.
    void SetPieceFont(ParaTextPiece* p, int b, const std::shared_ptr<PdfFont>& font, float size);
    // Font and size from the start of piece a through piece last up to character b. Nothing
    // changes when the font cannot show the first piece's text. Answers how far the line's top
    // came down (its right edge moved left, on a vertical line).
    float SetFontRange(ParaTextPiece* a, ParaTextPiece* last, int b, const std::shared_ptr<PdfFont>& font, float size);
    // Bold and italic (1 on, 0 off, -1 unchanged) from the start of piece a through piece last up
    // to character b.
    void SetBoldItalic(ParaTextPiece* a, ParaTextPiece* last, int b, int bold, int italic);
    // Character spacing x (in the holder's units) for the characters of piece p from `from` up
    // to `to` (the piece's count: to its end); the TJ adjustments between them are dropped.
    void SetPieceCharSpacing(ParaTextPiece* p, int from, int to, float x);
    // The same from character `from` of piece a up to character `to` of piece last.
    void SetCharSpacing(ParaTextPiece* a, int from, ParaTextPiece* last, int to, float x);
    // Word spacing x for pieces first..last (indexes); nothing for first < 0 or last < 1.
    void SetWordSpacing(int first, int last, float x);
    // Puts pieces first..last (indexes) into script s. With useBase, size and offset are
    // computed from the nearest earlier normal piece (CalcScriptMetrics); otherwise the given
    // ones are applied. Later pieces move by the run's growth.
    void SetScript(int first, int last, int s, bool useBase, float& size, float& offset);

    // Decorations.
    enum DecorationKind : int { kUnderline = 0, kStrikeout = 1 };
    // Draws the line's underlines or strike-outs from its pieces' ranges: one stroked path per
    // run of ranges (a run goes on into the next piece when a range ends at a piece's last
    // character and the next one's first range starts at 0).
    void BuildDecorations(int kind);
    // One decoration path from the start of range i of piece p to the end of range j of piece q.
    void AddDecorationSegment(ParaTextPiece& p, int i, ParaTextPiece& q, int j, int kind);

    // Deletes the decoration path objects of the list from their holders and empties it.
    static void ClearDecorations(std::vector<DecorationEntry>& list);

    int orderKey = 0;
    float baselineOffset = 0;
    std::vector<std::unique_ptr<ParaTextPiece>> pieces;
    int hardBreak = 0;
    int skewed = 0;
    ParaQuad box;
    int vertical = 0;
    int hangingBody = 0;
    int alignment = 0;
    std::vector<DecorationEntry> underlineObjects;
    std::vector<DecorationEntry> strikeoutObjects;
    int indexMarker = -1;
};

// The indexes of a piece's characters where a line may break: spaces and punctuation, but
// not punctuation between two digits.
int GetBreakIndexes(const ParaTextPiece& piece, std::vector<int>& out);
// The last character that is not a space is punctuation.
bool EndsWithPunctuation(const ParaTextPiece& piece);
