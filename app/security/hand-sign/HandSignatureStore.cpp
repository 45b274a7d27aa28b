/*
 * Turns a picture into a one-page PDF in a numbered slot and draws such a file back as a preview.
 * The object holds nothing but the folder path, so each question is answered from the disk as it
 * is at that moment. Store runs in a fixed order: the new document under a temporary name, the
 * fifth file set aside, the others renamed upward, the new one renamed to 1.pdf, the old fifth
 * deleted. Each rename made on the way is recorded, so a later failure can be rolled back through
 * Undo. RenderSignaturePreview stands apart from the class and needs just a path.
 */
#include "security/hand-sign/HandSignatureStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <vector>

#include "IPDF_Creator.h"
#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "IPDF_Signer.h"
#include "base/engine/EngineHandle.h"
#include "base/engine/PageRendering.h"
#include "platform/crypto/PrivateFile.h"
#include "security/hand-sign/HandSignTexts.h"

namespace {

constexpr char kFolderName[] = "PlaceSign";
// The top byte is the alpha: at 0, whatever the page leaves unpainted stays see-through in the
// preview.
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

// A rename done while making room, undone when a later step fails.
struct Move {
    QString from;
    QString to;
};

// Goes through the moves newest first, because QFile::rename refuses a target that exists. After 4
// to 5 and 3 to 4, the file at 4 must go back to 3 before 5 can return to 4.
void Undo(const std::vector<Move>& moves) {
    for (auto it = moves.rbegin(); it != moves.rend(); ++it)
        QFile::rename(it->to, it->from);
}

// The reason fills the numbered argument of the general failure text, so callers pass a reason
// that is already translated.
QString WriteFailed(const QString& reason) { return HandSignText(hand_sign_texts::kStoreFailed).arg(reason); }

// Writes the picture as a one-page signature document at target (a file that exists).
bool WriteSignatureDocument(const QImage& picture, const QString& target) {
    // The picture travels to the engine through a file only this user can read, removed
    // with its folder whatever happens.
    QTemporaryDir pictureFolder;
    if (!pictureFolder.isValid())
        return false;
    const QString picturePath = pictureFolder.filePath(QStringLiteral("signature.png"));
    // PNG is lossless and keeps the alpha channel, so a transparent background survives the trip
    // through the file.
    if (!picture.save(picturePath, "PNG"))
        return false;
    // Declared ahead of the signer and the creator, so it is destroyed after both of them, which
    // work on it.
    EngineDocumentHandle document(PDSDK_NewDocument());
    EngineHandle<IPDF_Signer> signer(PDSDK_CreateSigner());
    if (!document || !signer || !signer->PrepareDocument(picturePath.toStdU16String().c_str(), document.get()))
        return false;
    EngineHandle<IPDF_Creator> creator(PDSDK_NewCreator());
    if (!creator || !creator->Attach(document.get(), 0))
        return false;
    return creator->SaveToFileW(target.toStdU16String().c_str(), nullptr, nullptr) == kSaveDone;
}

}  // namespace

HandSignatureStore::HandSignatureStore(QString folder) : folder_(std::move(folder)) {}

HandSignatureStore HandSignatureStore::UserStore() {
    return HandSignatureStore(
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QLatin1String(kFolderName)));
}

// Builds the name without checking the range or the disk; the callers here keep number within 1 to
// kSlots.
QString HandSignatureStore::SlotPath(int number) const {
    return QDir(folder_).filePath(QStringLiteral("%1.pdf").arg(number));
}

// Gaps stay gaps: with just 1.pdf and 3.pdf on disk, entries 0 and 2 are filled and the others are
// empty. A folder that happens to be called 2.pdf does not count, since isFile is false for it.
std::array<QString, HandSignatureStore::kSlots> HandSignatureStore::List() const {
    std::array<QString, kSlots> files;
    for (int number = 1; number <= kSlots; ++number) {
        const QString path = SlotPath(number);
        if (QFileInfo(path).isFile())
            files[static_cast<size_t>(number - 1)] = path;
    }
    return files;
}

int HandSignatureStore::Count() const {
    const auto files = List();
    return static_cast<int>(std::count_if(files.begin(), files.end(), [](const QString& p) { return !p.isEmpty(); }));
}

HandSignatureStore::Stored HandSignatureStore::Store(const QImage& picture) const {
    if (picture.isNull())
        return {{}, WriteFailed(HandSignText(hand_sign_texts::kEmptyPicture))};
    // Must come before the temporary files, which are created inside this folder.
    if (!platform::crypto::MakePrivateFolder(folder_.toStdString()))
        return {{}, WriteFailed(HandSignText(hand_sign_texts::kNoFolder).arg(QDir::toNativeSeparators(folder_)))};
    // First the new signature, under a name of its own that no signature can have.
    QTemporaryFile incoming(QDir(folder_).filePath(QStringLiteral("new-XXXXXX.pdf.part")));
    if (!incoming.open())
        return {{}, WriteFailed(incoming.errorString())};
    // The engine writes to the file by name, so the handle is closed first. The object still owns
    // the name and deletes the file when it goes out of scope, which cleans up after each early
    // return below.
    incoming.close();
    if (!WriteSignatureDocument(picture, incoming.fileName()))
        return {{}, WriteFailed(HandSignText(hand_sign_texts::kCannotWrite))};

    // Then room for it: the fifth is set aside, the others move one number up, the newest
    // last. A failed step puts every name back.
    std::vector<Move> moves;
    // Stays empty when there was no fifth file, which the last step uses to decide whether
    // something has to be deleted.
    QString setAside;
    const QString fifth = SlotPath(kSlots);
    if (QFileInfo(fifth).isFile()) {
        QTemporaryFile aside(QDir(folder_).filePath(QStringLiteral("old-XXXXXX.pdf.part")));
        if (!aside.open())
            return {{}, WriteFailed(aside.errorString())};
        aside.close();
        // From here the name is to hold the old fifth signature, which must outlive this block;
        // auto-removal would delete it at the closing brace.
        aside.setAutoRemove(false);
        setAside = aside.fileName();
        // The temporary file served to reserve a unique name; it has to go because rename does not
        // overwrite. If the rename then fails, nothing has moved yet and no Undo is needed.
        QFile::remove(setAside);
        if (!QFile::rename(fifth, setAside))
            return {{}, WriteFailed(HandSignText(hand_sign_texts::kCannotRename).arg(QFileInfo(fifth).fileName()))};
        moves.push_back({fifth, setAside});
    }
    // Runs from the highest number down so that the target has just been vacated: 4 to 5, then 3
    // to 4, and so on. Counting up, 1 to 2 would hit the existing 2.pdf. Missing numbers are
    // skipped, so a gap moves up along with its neighbours.
    for (int number = kSlots - 1; number >= 1; --number) {
        const QString from = SlotPath(number);
        if (!QFileInfo(from).isFile())
            continue;
        const QString to = SlotPath(number + 1);
        if (!QFile::rename(from, to)) {
            // The set-aside fifth is the first entry of moves, so it comes back last, once 5.pdf
            // is free again.
            Undo(moves);
            return {{}, WriteFailed(HandSignText(hand_sign_texts::kCannotRename).arg(QFileInfo(from).fileName()))};
        }
        moves.push_back({from, to});
    }
    const QString newest = SlotPath(1);
    if (!QFile::rename(incoming.fileName(), newest)) {
        Undo(moves);
        return {{}, WriteFailed(HandSignText(hand_sign_texts::kCannotRename).arg(QFileInfo(newest).fileName()))};
    }
    QFile::setPermissions(newest, QFile::ReadOwner | QFile::WriteOwner);
    // Deleted as the very last step, because until 1.pdf is in place Undo may still need this
    // file.
    if (!setAside.isEmpty())
        QFile::remove(setAside);
    return {newest, {}};
}

// Loads the file afresh for each call and renders page 0 at the size worked out below; each engine
// object that cannot be made ends in a null picture.
QImage RenderSignaturePreview(const QString& path, QSize box, bool fitted) {
    if (path.isEmpty() || box.isEmpty())
        return {};
    EngineDocument document(PDSDK_NewDocument());
    if (!document || document->LoadFromFileW(path.toStdU16String().c_str(), 0) != 0 || document->GetPageCount() < 1)
        return {};
    // The page is declared after its document and so is released before it.
    EngineHandle<IPDF_Page> page(document->LoadPage(0));
    if (!page)
        return {};
    page->ParseContent();
    QSize size = box;
    if (fitted) {
        // At least 1, so that a page without extent cannot cause a division by zero.
        const float w = std::max(1.0f, page->GetWidth());
        const float h = std::max(1.0f, page->GetHeight());
        const float scale = std::min(static_cast<float>(box.width()) / w, static_cast<float>(box.height()) / h);
        // Adding 0.5 rounds to the nearest pixel, and the floor of 1 keeps a very thin page from
        // giving an empty bitmap. A 300 x 90 page in a 200 x 100 box has scale 0.667 and becomes
        // 200 x 60.
        size = QSize(std::max(1, static_cast<int>(scale * w + 0.5f)), std::max(1, static_cast<int>(scale * h + 0.5f)));
    }
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, size.width(), size.height()));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context)
        return {};
    // Replaces the identity matrix with one that maps the page onto the full bitmap; when size is
    // the unfitted box, this is what stretches the page.
    page->GetDisplayMatrix(matrix.get(), 0, 0, size.width(), size.height(), 0);
    bitmap->Clear(kTransparentWhite);
    context->AddPageLayer(page.get(), matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    return CopyBitmapPixels(*bitmap);
}
