// Questions about a paragraph's text asked through its character index: the character at an
// index, line starts and ends, words, sentences and hard paragraphs (runs of lines up to a line that
// breaks hard).
#pragma once

#include <optional>

#include "paragraphs/char_index.h"

// The number of characters: one fewer than the places.
int CountChars(const CaretPositions& index);
// The character between place k and the next: the piece's character, else a space.
char16_t CharAt(const CaretPositions& index, int k);
// Place i begins a line (or lies outside the index).
bool IsLineStartPosition(const CaretPositions& index, int i);
// Place i is the last of its line.
bool IsLineEndPosition(const CaretPositions& index, int i);

struct CharRangeOfText {
    int start = 0;
    int end = 0;  // inclusive
};
// The sentence around character i: from after the previous terminator (. ? : ! and their
// CJK forms, a point between digits excepted) or the start of a list item or hard paragraph,
// to the next terminator or hard line end. A terminator is a sentence of its own.
CharRangeOfText GetSentenceRange(const CaretPositions& index, int i);
// The word around character i: the run of characters around it that are neither blank nor
// punctuation (a gap between pieces is a space), on its line, cut at the TJ gaps that stand
// for spaces. Nothing for a character outside words.
std::optional<CharRangeOfText> GetWordRange(const CaretPositions& index, int i);
// The hard paragraph around character i.
CharRangeOfText GetHardParagraphRange(const CaretPositions& index, int i);
// The number of hard paragraphs; 0 when no line but the last breaks hard.
int CountHardParagraphs(const ParaBlock& block);
// The largest order key of the lines (compared unsigned); 0 without lines.
unsigned GetMaxLineKey(const ParaBlock& block);
