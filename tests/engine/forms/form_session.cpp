/*
 * Opens a PDF from memory, sends mouse and character input to its first page through the engine's
 * form-fill environment, and saves the result with the engine's creator. What the engine reports
 * back lands in the session's recorded calls. The saved file is then read with qpdf instead of the
 * engine, so a test compares the engine's output with an independent reading. A failed load stops
 * the constructor early and leaves page and form null, so a test has to check them before it
 * clicks or types.
 */
#include "form_session.h"

#include <json/json.h>

#include <sstream>
#include <stdexcept>

#include "IPDF_Creator.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// The data pointer is the calls_ member that the constructor puts in the form-fill info, which is
// why the cast holds.
void OnInvalidate(void* data, IPDF_Page*, double left, double top, double right, double bottom) {
    static_cast<RecordedCallbacks*>(data)->invalidated.push_back({left, top, right, bottom});
}

void OnChange(void* data) { ++static_cast<RecordedCallbacks*>(data)->changes; }

void OnCursor(void* data, int kind) { static_cast<RecordedCallbacks*>(data)->lastCursor = kind; }

}  // namespace

// The bytes move into the member first, because the document goes on reading from that memory and
// must not outlive it.
FormSession::FormSession(std::string bytes) : bytes_(std::move(bytes)) {
    document_ = PDSDK_NewDocument();
    if (document_->LoadFromMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size())) != kLoadSuccess)
        return;
    page_ = document_->LoadPage(0);
    PDSDK_FormFillInfo info{1, &calls_, OnInvalidate, OnChange, OnCursor, nullptr};
    form_ = PDSDK_NewFormFillEnvironment(document_, &info);
    if (form_ && page_)
        form_->OnAfterLoadPage(page_);
}

FormSession::~FormSession() {
    if (form_) {
        // Teardown runs against the order of creation: the form hears that the page closes while
        // both still exist, and the document goes last.
        form_->OnBeforeClosePage(page_);
        form_->Release();
    }
    if (page_)
        page_->Release();
    PDSDK_ReleaseDocument(document_);
}

void FormSession::Click(double x, double y) {
    form_->OnLButtonDown(page_, 0, x, y);
    form_->OnLButtonUp(page_, 0, x, y);
}

void FormSession::Type(const std::u16string& text) {
    // Input goes in as UTF-16 units, so a character above U+FFFF arrives as two calls, high
    // surrogate first.
    for (const char16_t unit : text)
        form_->OnChar(page_, unit, 0);
}

bool FormSession::SaveTo(const std::filesystem::path& path) {
    IPDF_Creator* creator = PDSDK_NewCreator();
    // The chain stops at the first failure, so nothing is written when the document could not be
    // attached; the creator is released either way.
    const bool saved =
        creator && creator->Attach(document_, 0) && creator->SaveToFile(path.c_str(), nullptr, nullptr) == kSaveDone;
    if (creator)
        creator->Release();
    return saved;
}

std::map<std::string, std::string> QpdfFieldValues(const std::filesystem::path& path) {
    std::string output;
    pelcaro_test::RunTool({"qpdf", "--json", "--json-key=acroform", path.string()}, &output);
    Json::Value root;
    std::istringstream(output) >> root;
    std::map<std::string, std::string> values;
    // A value that is not a string, such as null or an array, reads as empty, and of several
    // entries with one full name the last one stays.
    for (const Json::Value& field : root["acroform"]["fields"])
        values[field["fullname"].asString()] = field["value"].isString() ? field["value"].asString() : "";
    return values;
}

// The result refers into the vector passed in, so that vector must outlive it; a temporary would
// leave it dangling.
const QpdfWidget& Widget(const std::vector<QpdfWidget>& widgets, const std::string& name, int nth) {
    for (const QpdfWidget& widget : widgets) {
        // The count drops only on a matching name. With nth 1, the first match compares 1 with 0
        // and leaves 0, and the second match is returned.
        if (widget.name == name && nth-- == 0)
            return widget;
    }
    throw std::runtime_error("no widget " + name);
}

std::vector<QpdfWidget> QpdfWidgets(const std::filesystem::path& path) {
    std::string output;
    pelcaro_test::RunTool(
        {"qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", "--json-stream-data=inline", path.string()},
        &output);
    Json::Value root;
    std::istringstream(output) >> root;
    // Element 0 of qpdf's array is a header; element 1 maps keys such as "obj:12 0 R" to the
    // objects.
    const Json::Value& objects = root["qpdf"][1];
    // A value that is a reference ("12 0 R") stands for the object it names.
    const auto resolve = [&](const Json::Value& value) -> const Json::Value& {
        if (!value.isString())
            return value;
        const Json::Value& object = objects["obj:" + value.asString()];
        // A stream object has "stream" in place of "value", so it comes back whole and the caller
        // can test for that member.
        return object.isMember("value") ? object["value"] : object;
    };
    std::vector<QpdfWidget> widgets;
    for (const Json::Value& field : root["acroform"]["fields"]) {
        QpdfWidget widget;
        widget.name = field["fullname"].asString();
        widget.type = field["fieldtype"].asString();
        widget.flags = field["fieldflags"].asInt();
        widget.state = field["annotation"]["appearancestate"].asString();
        const Json::Value& dict = objects["obj:" + field["annotation"]["object"].asString()]["value"];
        const Json::Value& rect = dict["/Rect"];
        for (int i = 0; i < 4; ++i)
            widget.rect[i] = rect[i].asDouble();
        // For the rectangle 300, 700, 400, 720 this gives the centre (350, 710), a point that
        // Click can take.
        widget.x = (widget.rect[0] + widget.rect[2]) / 2;
        widget.y = (widget.rect[1] + widget.rect[3]) / 2;
        const Json::Value& normal = resolve(resolve(dict["/AP"])["/N"]);
        // When /N is itself a stream the widget has one appearance and no states, so the map stays
        // empty.
        if (normal.isObject() && !normal.isMember("stream")) {
            for (const std::string& state : normal.getMemberNames()) {
                const Json::Value& appearance = resolve(normal[state]);
                widget.stateAppearances[state] = appearance.isObject() && appearance.isMember("stream")
                                                     ? appearance["stream"]["data"].asString()
                                                     : std::string();
            }
        }
        widgets.push_back(widget);
    }
    return widgets;
}
