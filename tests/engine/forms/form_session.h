// A document opened from bytes with a form-fill environment whose callbacks are recorded,
// and the saved file's field values as qpdf reads them.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_FormFill.h"
#include "IPDF_Page.h"

struct RecordedCallbacks {
    int changes = 0;
    std::vector<std::vector<double>> invalidated;  // left, top, right, bottom
    int lastCursor = -1;
};

class FormSession {
public:
    explicit FormSession(std::string bytes);
    ~FormSession();
    FormSession(const FormSession&) = delete;
    FormSession& operator=(const FormSession&) = delete;

    IPDF_Document* Document() const { return document_; }
    IPDF_Page* Page() const { return page_; }
    IPDF_FormFill* Form() const { return form_; }
    RecordedCallbacks& Calls() { return calls_; }

    void Click(double x, double y);
    void Type(const std::u16string& text);
    // Saves through the engine's creator; false when the save failed.
    bool SaveTo(const std::filesystem::path& path);

private:
    std::string bytes_;
    IPDF_Document* document_ = nullptr;
    IPDF_Page* page_ = nullptr;
    IPDF_FormFill* form_ = nullptr;
    RecordedCallbacks calls_;
};

// Field values of a file by full field name, as qpdf --json shows them ("u:text", "/Name").
std::map<std::string, std::string> QpdfFieldValues(const std::filesystem::path& path);

// One widget of a file as qpdf reads it: its field's full name, type, flags, its rectangle
// and the centre of it, its appearance state and its normal appearances.
struct QpdfWidget {
    std::string name;
    std::string type;  // "/Tx", "/Btn", "/Ch", "/Sig"
    int flags = 0;
    double x = 0;
    double y = 0;
    double rect[4] = {0, 0, 0, 0};  // left, bottom, right, top
    std::string state;              // "/AS", e.g. "/Off"; empty when it has none
    // The data (base64) of each state of /AP /N by state name ("/Yes"); empty for an entry
    // that is not a stream.
    std::map<std::string, std::string> stateAppearances;
};

std::vector<QpdfWidget> QpdfWidgets(const std::filesystem::path& path);
// The nth widget (from 0) of the field with that full name; throws when there is none.
const QpdfWidget& Widget(const std::vector<QpdfWidget>& widgets, const std::string& name, int nth = 0);
