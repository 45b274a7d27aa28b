// Small recording implementations of the host's interfaces for the host tests.
#pragma once

#include <string>
#include <vector>

#include "base/host/AnnotHandlerInterface.h"
#include "base/host/Listeners.h"
#include "base/host/ModuleInterface.h"
#include "base/host/ObjectHandler.h"
#include "base/host/ToolInterface.h"

namespace host_fakes {

using Log = std::vector<std::string>;

// Writes what the host tells it into a Log that the test owns and that must outlive the tool.
// GetName and GetObjectHandler leave no entry, so the host may ask them at any time without
// changing an expected log.
class FakeTool : public ToolInterface {
public:
    FakeTool(std::string name, Log* log, ObjectHandler* own = nullptr) : name_(std::move(name)), log_(log), own_(own) {}
    void SetHost(AppHost*) override {}
    // Only records the call and frees nothing, because the tests hold their tools on the stack or
    // in a unique_ptr and deleting here would destroy them twice.
    void Release() override { log_->push_back(name_ + ".reset"); }
    // The pointer leads into name_, which does not change after construction, so it stays valid as
    // long as the tool lives.
    const char* GetName() override { return name_.c_str(); }
    void Activate(int argument) override { log_->push_back(name_ + ".activate(" + std::to_string(argument) + ")"); }
    // The next tool may be null and is then written as "null"; otherwise its name goes into the
    // entry, as in "Hand.deactivate(Ink)".
    void Deactivate(ToolInterface* next) override {
        log_->push_back(name_ + ".deactivate(" + (next ? next->GetName() : "null") + ")");
    }
    ObjectHandler* GetObjectHandler() override { return own_; }
    void OnFrameSize(int value) override { log_->push_back(name_ + ".size(" + std::to_string(value) + ")"); }

private:
    std::string name_;
    Log* log_;
    // Borrowed, and null for a tool without a handler of its own, which is what sends the host to
    // its base handler.
    ObjectHandler* own_;
};

// Records Init and Stop in the shared Log, so that the order in which the host treats several
// modules can be read from the entries.
class FakeModule : public ModuleInterface {
public:
    FakeModule(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    const char* GetName() override { return name_.c_str(); }
    void SetHost(AppHost*) override {}
    void Stop() override { log_->push_back(name_ + ".stop"); }
    void Reserved3() override {}
    void Init() override { log_->push_back(name_ + ".init"); }

private:
    std::string name_;
    Log* log_;
};

// Offers the host a type name to choose a handler by and an engine pointer to compare. The pointer
// is handed back untouched, so a made-up address will do.
class FakeViewObject : public ViewObject {
public:
    FakeViewObject(std::string type, void* engineObject = nullptr) : type_(std::move(type)), engine_(engineObject) {}
    const char* GetTypeName() override { return type_.c_str(); }
    void* GetEngineObject() override { return engine_; }
    PageItemInterface* GetPageItem() override { return nullptr; }

private:
    std::string type_;
    void* engine_;
};

// Answers `result` to every event and records "<family>.<event>".
class FakeObjectHandler : public ObjectHandler {
public:
    FakeObjectHandler(std::string family, Log* log, int result = 1, ViewObject* under = nullptr)
        : family_(std::move(family)), log_(log), result_(result), under_(under) {}
    const char* GetFamilyName() override { return family_.c_str(); }
    // Ignores page and coordinates and gives the object fixed at construction, or null for a
    // family that finds nothing. The query is logged too, so a test that compares logs has to
    // expect the ".at" entry.
    ViewObject* ObjectAtPoint(PageItemInterface*, float, float) override {
        log_->push_back(family_ + ".at");
        return under_;
    }
    int OnLButtonDown(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("down"); }
    int OnLButtonUp(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("up"); }
    int OnLButtonDblClk(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("dbl"); }
    int OnMouseMove(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("move"); }
    int OnRButtonDown(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("rdown"); }
    int OnRButtonUp(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("rup"); }
    int OnExtraEvent(ViewHost*, ViewObject*, uint32_t, IntPoint) override { return Note("extra"); }
    // Puts the delta into the entry, since result_ has no room for it: -120 gives "wheel-120" and
    // 5 gives "wheel5".
    int OnMouseWheel(ViewHost*, ViewObject*, uint32_t, int16_t delta, IntPoint) override {
        return Note("wheel" + std::to_string(delta));
    }
    // Enter and leave have no result to hand back, so the number from Note is dropped and only the
    // log shows the call.
    void OnMouseEnter(ViewHost*, ViewObject*) override { Note("enter"); }
    void OnMouseLeave(ViewHost*, ViewObject*) override { Note("leave"); }

private:
    // Every event passes through here and gets the same answer, so the number identifies the
    // handler and the entry identifies the event.
    int Note(const std::string& event) {
        log_->push_back(family_ + "." + event);
        return result_;
    }
    std::string family_;
    Log* log_;
    int result_;
    // Borrowed from the test, which has to keep the object alive while the handler can be asked
    // for it.
    ViewObject* under_;
};

// Takes exactly one annotation and marks its answers with its id, so that two handlers accepting
// the same annotation can be told apart.
class FakeAnnotHandler : public AnnotHandlerInterface {
public:
    FakeAnnotHandler(int id, IPDF_Annot* accepted, Log* log) : id_(id), accepted_(accepted), log_(log) {}
    int GetId() override { return id_; }
    // Compares addresses only and never looks into the annotation, which allows pointers with no
    // object behind them.
    bool Accepts(IPDF_Annot* annotation) override { return annotation == accepted_; }
    int OnLButtonDown(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("down"); }
    int OnLButtonUp(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("up"); }
    int OnLButtonDblClk(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("dbl"); }
    int OnMouseMove(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("move"); }
    // Adds the delta to the result instead of the log: handler 2 with delta 5 records
    // "annot2.wheel" and returns 205.
    int OnMouseWheel(PageViewItem*, IPDF_Annot*, uint32_t, int delta, IntPoint) override {
        return Note("wheel") + delta;
    }
    int OnRButtonDown(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("rdown"); }
    int OnRButtonUp(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("rup"); }
    int OnExtraEvent(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) override { return Note("extra"); }

private:
    // The answer is the id times 100, so handler 2 gives 200. Use ids above 0, because 0 is also
    // the host's answer when no handler accepts.
    int Note(const std::string& event) {
        log_->push_back("annot" + std::to_string(id_) + "." + event);
        return id_ * 100;
    }
    int id_;
    IPDF_Annot* accepted_;
    Log* log_;
};

// Keeps no log; the registry tests recognise it by its address, found through its type name, and
// both key calls answer 1.
class FakeSelectionHandler : public SelectionHandler {
public:
    explicit FakeSelectionHandler(std::string type) : type_(std::move(type)) {}
    const char* GetTypeName() override { return type_.c_str(); }
    int OnKeyDown(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 1; }
    int OnKeyUp(DocumentInterface*, SelectableItem*, uint32_t, uint32_t) override { return 1; }

private:
    std::string type_;
};

}  // namespace host_fakes
