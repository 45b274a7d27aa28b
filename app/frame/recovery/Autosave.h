// Autosave: keeps a recovery copy of every changed document. The first copy is written soon
// after the document's first change, later ones on the autosave interval when the document
// changed again; a save or the document's close removes its copy. The copies stay when the
// program ends any other way (a crash, a kill, the end of the session), for the next start to
// offer back.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "base/host/Listeners.h"

class AppHostCore;
class PdfDocument;
class RecoveryStore;
struct RecoveryEntry;

class Autosave : public QObject, public DocumentFrameListener {
    Q_OBJECT
public:
    // How soon after its first change a document gets its copy.
    static constexpr int kFirstCopyDelayMs = 10 * 1000;

    using DocumentList = std::function<std::vector<PdfDocument*>()>;

    Autosave(AppHostCore& host, RecoveryStore& store, DocumentList documents, QObject* parent = nullptr);
    ~Autosave() override;
    Autosave(const Autosave&) = delete;
    Autosave& operator=(const Autosave&) = delete;

    // Writes copies every `minutes` from now on (the autosave interval setting).
    void Start(int minutes);
    // A document's changed state may have changed: a first change is copied soon.
    void DocumentChanged(const PdfDocument* document, bool modified);
    // Writes a copy of every changed document that changed since its last copy; answers the
    // number of changed documents that have no up-to-date copy (0 when every one is kept).
    int SaveChanged();
    // What the timers run: nothing while a dialog is open over the window or a save writes
    // (the copies wait for a moment when nothing else works on the documents).
    void SaveChangedWhenIdle();
    // A document restored from its recovery copy keeps that copy as its own.
    void Adopt(PdfDocument* document, const RecoveryEntry& entry);
    // The user let the document's changes go: its copy goes and it gets no new one until it
    // changes again.
    void LetGo(PdfDocument* document);
    // The recovery copy of the document; empty when it has none.
    QString CopyOf(const PdfDocument* document) const;

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface*) override {}
    void OnAfterSave(DocumentInterface* document) override;

private:
    struct Copy {
        QString id;
        QString documentPath;
        // The document's edit count the copy holds.
        uint64_t edits = 0;
    };

    // True when the document's copy holds what it has now.
    bool WriteCopy(PdfDocument& document);
    void Drop(const DocumentInterface* document);

    AppHostCore& host_;
    RecoveryStore& store_;
    DocumentList documents_;
    std::map<const DocumentInterface*, Copy> copies_;
    // Documents whose changes the user let go, with the edit count they had then.
    std::map<const DocumentInterface*, uint64_t> letGo_;
    QTimer interval_;
    QTimer firstCopy_;
};
