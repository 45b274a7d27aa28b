// ContentWriter: writes the object list of a page or form XObject back as content-stream
// bytes, registering every resource the bytes name.
//
// Only what changes from one object to the next is written: each state is compared with the
// one in force in the output (first by record identity, then field by field). Runs of text
// objects share one text block ("q BT ... ET Q") while their marked content stays the same:
// marked-content sequences open and close outside text blocks. Every distinct clip lives in
// its own save level. At the end of the stream every open text block, marked-content sequence
// and clip level is closed, so the written content is balanced.
//
// One writer serves one write: construct it on the stack, call WritePage or WriteObjectList,
// and let it go.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include <mupdf/fitz.h>

#include "pdf-extensions/extgstate_registry.h"
#include "pdf-extensions/resource_registry.h"
#include "core/objects/content_mark.h"
#include "core/objects/graphic_states.h"
#include "core/objects/object_list.h"

class PageObject;
class PageTextObject;
class PagePathObject;
class PageImageObject;
class PageShadingObject;
class PageFormObject;

class ContentWriter {
public:
    // holder: the page or form whose list is written (nothing is written for none, or for
    // one bound to no document).
    // nameCache: the holder's resource-name cache, kept between writes; a cache of the
    // writer's own is used when none is given.
    explicit ContentWriter(ContentObjects* holder, std::optional<pdsdk::ResourceNameCache>* nameCache = nullptr);

    // Regenerates the holder's content stream (a page's one unshared stream, or the form's
    // own stream) from its object list, uncompressed. An empty list writes an empty stream.
    // A page's resources become its own first (see page_resources.h), so that the names
    // registered, and those pruned after the write, concern this page alone.
    // Answers false, storing nothing, when a resource cannot be registered, the page's
    // "Contents" is of no kind a page can have, or MuPDF fails.
    bool WritePage();

    // Appends the content bytes of the holder's whole list; resources are registered as a
    // side effect. Answers false when a resource cannot be registered (out is then unusable).
    bool WriteObjectList(std::string& out);

    // The resource names the written content uses, by type.
    const pdsdk::UsedResources& UsedNames() const { return used_; }
    // The resources the holder is written with.
    const pdsdk::ResourceHolder& Resources() const { return resources_; }

private:
    enum class Mode { kNone, kText, kOther };

    // Gives the page holder resources of its own; false when MuPDF fails.
    bool OwnResources();
    void WriteObject(std::string& out, const PageObject& object, bool inClipText);
    void EnterTextBlock(std::string& out, const PageTextObject& text);
    // Ends the open text block, closing the marked-content sequences that an object with the
    // marks next does not stay in.
    void LeaveTextBlock(std::string& out, const SharedContentMark& next);
    void BeginText(std::string& out);
    void FinishList(std::string& out);
    void ResetStates();
    void CreateDefaultStates();

    // States (content_writer_states.cpp).
    void WriteGeneralState(std::string& out, const SharedGeneralState& state);
    void WriteGraphState(std::string& out, const SharedGraphState& state);
    void WriteColorState(std::string& out, const SharedColorState& state);
    void WriteTextState(std::string& out, const SharedTextState& state, bool inClipText);
    void WriteMarkedContent(std::string& out, const SharedContentMark& marks);
    // How many of the open marked-content sequences stay open for an object with these marks.
    size_t KeptMarks(const SharedContentMark& marks) const;
    // Whether writing these marks closes or opens a sequence.
    bool MarksChange(const SharedContentMark& marks) const;
    // Closes the open sequences past the first keep.
    void CloseMarks(std::string& out, size_t keep);
    std::string BuildColorOperator(const PaintColor& color, bool stroke);
    // The colour an object shows: the packed RGB value when a colour setter changed it away
    // from what the colour space and components give, else the colour itself.
    static PaintColor ShownColor(const PaintColor& color, int packed);
    std::string Register(pdf_obj* object, const char* type);

    // Text bodies (content_writer.cpp).
    bool UsesBlockCtm(bool inClipText) const;
    void WriteLineMatrix(std::string& out, const Matrix2x2& m);
    void WriteTextObject(std::string& out, const PageTextObject& text, bool inClipText);

    // Geometry (content_writer_geometry.cpp).
    // Sets the clip for the next object; no text block may be open.
    void WriteClipPath(std::string& out, const SharedClipPath& clip);
    void WritePathObject(std::string& out, const PagePathObject& path);
    void WriteImageObject(std::string& out, const PageImageObject& image);
    void WriteShadingObject(std::string& out, const PageShadingObject& shading);
    void WriteFormObject(std::string& out, const PageFormObject& form);

    ContentObjects* holder_;
    bool form_;
    std::optional<pdsdk::ResourceNameCache> ownNameCache_;
    pdsdk::NamedResources namedResources_;
    pdsdk::ExtGStateIndex extGStates_;
    pdsdk::ResourceHolder resources_;
    bool failed_ = false;  // a resource could not be registered
    pdsdk::UsedResources used_;
    // Names already given in this write, by type and object: an object named once keeps
    // its name without another search of the resources.
    std::map<std::pair<std::string, const pdf_obj*>, std::string> named_;

    bool statesReady_ = false;
    Mode mode_ = Mode::kNone;
    SharedClipPath curClip_;
    SharedGraphState curGraphState_;
    SharedTextState curTextState_;
    SharedGeneralState curGeneralState_;
    SharedColorState curColorState_;
    SharedContentMark curMark_;
    // The text CTM of the open text block's objects, and whether it was written as the
    // block's "cm" (otherwise the text matrices hold it).
    Matrix2x2 blockTextCtm_;
    bool blockHasCtm_ = false;
    // The 2x2 part of the text line matrix in force, and the line position in its text
    // space, as written.
    Matrix2x2 lineMatrix_;
    double textX_ = 0;
    double textY_ = 0;
    // The codes of a text object between two adjustments, and its "TJ" array so far: kept
    // from one text object to the next so that their memory is reused.
    std::string textSegment_;
    std::string textShown_;
};
