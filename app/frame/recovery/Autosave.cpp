/*
 * Remembers for each document the edit count its recovery copy holds, and writes a new copy only
 * when that count or the path has changed. Both timers lead to SaveChangedWhenIdle, which goes on
 * to SaveChanged and WriteCopy once no write or modal dialog is in the way; the host's save and
 * close events lead to Drop. The maps are keyed by document address, so a closing document must
 * leave both.
 */
#include "frame/recovery/Autosave.h"

#include <QApplication>
#include <QDateTime>

#include <algorithm>

#include "base/host/AppHostCore.h"
#include "document/PdfDocument.h"
#include "document/RecoveryStore.h"

namespace {

constexpr int kMsPerMinute = 60 * 1000;

}  // namespace

Autosave::Autosave(AppHostCore& host, RecoveryStore& store, DocumentList documents, QObject* parent)
    : QObject(parent), host_(host), store_(store), documents_(std::move(documents)) {
    firstCopy_.setSingleShot(true);
    firstCopy_.setInterval(kFirstCopyDelayMs);
    connect(&firstCopy_, &QTimer::timeout, this, &Autosave::SaveChangedWhenIdle);
    connect(&interval_, &QTimer::timeout, this, &Autosave::SaveChangedWhenIdle);
    host_.AddDocFrameListener(this);
}

Autosave::~Autosave() { host_.RemoveDocFrameListener(this); }

void Autosave::Start(int minutes) { interval_.start(minutes * kMsPerMinute); }

void Autosave::DocumentChanged(const PdfDocument* document, bool modified) {
    // A running timer is not started again, so steady editing cannot keep pushing the first copy
    // back.
    if (modified && !copies_.count(document) && !firstCopy_.isActive())
        firstCopy_.start();
}

int Autosave::SaveChanged() {
    int unkept = 0;
    for (PdfDocument* document : documents_()) {
        if (document->IsModified() && !WriteCopy(*document))
            ++unkept;
    }
    return unkept;
}

void Autosave::SaveChangedWhenIdle() {
    const std::vector<PdfDocument*> documents = documents_();
    const bool writing =
        std::any_of(documents.begin(), documents.end(), [](const PdfDocument* d) { return d->IsWriting(); });
    if (writing || QApplication::activeModalWidget()) {
        // Tries again in 10 seconds, also when the interval timer led here; otherwise that round
        // would be lost until the next interval.
        firstCopy_.start();
        return;
    }
    SaveChanged();
}

bool Autosave::WriteCopy(PdfDocument& document) {
    const uint64_t edits = document.GetEditCount();
    if (const auto letGo = letGo_.find(&document); letGo != letGo_.end()) {
        // The count is still the one the user let go, so the document counts as kept without a
        // file. Let go at 12 and edited to 13, it loses this mark and gets a copy.
        if (letGo->second == edits)
            return true;
        letGo_.erase(letGo);
    }
    auto found = copies_.find(&document);
    if (found != copies_.end() && found->second.edits == edits && found->second.documentPath == document.PathName())
        return true;
    if (!store_.Prepare())
        return false;
    // A document keeps its id from copy to copy, and with it the path derived from the id.
    Copy copy = found != copies_.end() ? found->second : Copy{RecoveryStore::NewId(document.Title()), {}, 0};
    if (!store_.ReserveCopy(copy.id) || !document.WriteRecoveryCopy(store_.CopyPathOf(copy.id)))
        return false;
    RecoveryEntry entry;
    entry.id = copy.id;
    entry.documentPath = document.PathName();
    entry.untitled = document.NeedsFileName();
    entry.written = QDateTime::currentDateTime();
    if (!store_.Record(entry))
        return false;
    // Noted only after both the copy and its record are stored, so a failure leaves the old count
    // and the next round tries again.
    copy.edits = edits;
    copy.documentPath = entry.documentPath;
    copies_[&document] = copy;
    return true;
}

void Autosave::Adopt(PdfDocument* document, const RecoveryEntry& entry) {
    copies_[document] = Copy{entry.id, entry.documentPath, document->GetEditCount()};
}

void Autosave::LetGo(PdfDocument* document) {
    Drop(document);
    letGo_[document] = document->GetEditCount();
}

QString Autosave::CopyOf(const PdfDocument* document) const {
    const auto found = copies_.find(document);
    return found == copies_.end() ? QString() : store_.CopyPathOf(found->second.id);
}

void Autosave::Drop(const DocumentInterface* document) {
    const auto found = copies_.find(document);
    if (found == copies_.end())
        return;
    store_.Remove(found->second.id);
    copies_.erase(found);
}

void Autosave::OnDocumentClosing(DocumentInterface* document) {
    Drop(document);
    // A later document may be allocated at the same address and would otherwise inherit this mark.
    letGo_.erase(document);
}

void Autosave::OnAfterSave(DocumentInterface* document) { Drop(document); }
