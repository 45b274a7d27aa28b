// The undo step of a property change of one annotation, and reading and writing those
// properties by kind.
#pragma once

#include "annotations/AnnotUndo.h"

// A line colour, fill colour or border width of an annotation changed. Line colours and
// border widths belong to lines, shapes and ink (types 4 to 9); the fill colour is the
// interior colour of squares, circles and polygons and the colour of notes and text markup.
// Other types are left alone. Colours are 0x00BBGGRR; a fill colour of -1 is none.
enum class AnnotProperty { LineColor, FillColor, BorderWidth };

class AnnotPropertyUndo final : public AnnotUndoStep {
public:
    AnnotPropertyUndo(AnnotRef ref, AnnotProperty property, int before, int after);
    void Undo() override { Apply(before_); }
    void Redo() override { Apply(after_); }

private:
    void Apply(int value);
    AnnotProperty property_;
    int before_;
    int after_;
};

// The opacity of an annotation changed (0 to 1).
class AnnotOpacityUndo final : public AnnotUndoStep {
public:
    AnnotOpacityUndo(AnnotRef ref, float before, float after);
    void Undo() override { Apply(before_); }
    void Redo() override { Apply(after_); }

private:
    void Apply(float opacity);
    float before_;
    float after_;
};

// Whether the property applies to annotations of that type code.
bool AppliesTo(AnnotProperty property, int type);
// The annotation's value of the property; for a fill colour -1 when it has none.
int ReadProperty(IPDF_Annot* annotation, AnnotProperty property);
// Writes the value and rebuilds the appearance; false when the type has no such property.
bool WriteProperty(IPDF_Annot* annotation, AnnotProperty property, int value);
