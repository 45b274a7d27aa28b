// AiCommandExecutor: carries out one action card on the active document and its page view.
// Every operation takes a validated set of pages, asks the document's permission check, runs
// as one undo step, and says in the user's words what it did or why it refused; passwords and
// paths from the answer are never used as they stand (the password window and the folder
// choice ask the user).
#pragma once

#include <QString>

#include <functional>

#include "ai/commands/AiActionCard.h"
#include "ai/commands/AiCommandHooks.h"
#include "base/host/Listeners.h"

class AppHostCore;
class IPDF_Document;
class PdfView;
class QWidget;
class DocumentInterface;

struct AiCommandContext {
    DocumentInterface* document = nullptr;
    PdfView* view = nullptr;
    AppHostCore* host = nullptr;
    QWidget* parent = nullptr;
    const AiCommandHooks* hooks = nullptr;
    // The folder a split writes into, chosen by the user (the suggestion only pre-fills the
    // choice); empty when cancelled. Unset: a folder dialog asks.
    std::function<QString(const QString& suggestion)> chooseFolder;
    // Shows a file a command wrote in the file manager. Unset: the desktop's file manager.
    std::function<void(const QString& file)> showInFolder;
    // The file an operation reads (a source of pages or of a mark), chosen by the user with
    // the answer's path only pre-filled; empty when cancelled. Unset: a file dialog asks.
    std::function<QString(const QString& suggestion)> chooseFile;
    // Asks for the permission password before security changes; unset: the document asks.
    std::function<bool()> requestOwnerPassword;
};

class AiCommandExecutor {
public:
    explicit AiCommandExecutor(AiCommandContext context) : context_(std::move(context)) {}

    // What the last operation says to the user: its refusal or its result.
    const QString& Message() const { return message_; }

    int Open(const AiActionCard& card);
    int Search(const AiActionCard& card);
    int AdvancedSearch(const AiActionCard& card);
    int ReplaceText(const AiActionCard& card);
    int AddBlankPages(const AiActionCard& card);
    int DeletePages(const AiActionCard& card);
    int ExtractPages(const AiActionCard& card);
    int RotatePages(const AiActionCard& card);
    int InsertPages(const AiActionCard& card);
    int ReplacePages(const AiActionCard& card);
    int AddBackground(const AiActionCard& card);
    int ModifyBackground(const AiActionCard& card);
    int RemoveBackground(const AiActionCard& card);
    int AddWatermark(const AiActionCard& card);
    int ModifyWatermark(const AiActionCard& card);
    int RemoveWatermark(const AiActionCard& card);
    int AddHeaderFooter(const AiActionCard& card);
    int ModifyHeaderFooter(const AiActionCard& card);
    int RemoveHeaderFooter(const AiActionCard& card);
    int AddBatesNumber(const AiActionCard& card);
    int RemoveBatesNumber(const AiActionCard& card);
    int SetOpenPassword(const AiActionCard& card);
    int SetPermissions(const AiActionCard& card);
    int RemoveSecurity(const AiActionCard& card);
    int Save(const AiActionCard& card);
    int SaveCopy(const AiActionCard& card);
    int SplitDocument(const AiActionCard& card);
    int Convert(const AiActionCard& card);
    int MergeFiles(const AiActionCard& card);
    int TranslateDocument(const AiActionCard& card);
    // Rows the program has no operation for.
    int NotAvailable(const AiActionCard& card);

private:
    int Refuse(const QString& message);
    int Done(const QString& message = {});
    // The active document with an engine document; refuses (0) without one.
    DocumentInterface* RequireDocument();
    bool OwnerRights();
    // The user's choice of the file the answer names; empty when cancelled.
    QString ChooseSourceFile(const QString& suggestion, const QString& filter);
    enum class SecurityChange { OpenPassword, Permissions, Remove };
    int ChangeSecurity(SecurityChange change);
    // Whether the pages of the source read from `path` may go into the document: the file
    // allows it, or the user gave its permission password; refuses (false) otherwise.
    bool MayTakePagesOf(IPDF_Document& source, const QString& path);
    // Inserts the source's pages as one undo step and shows the first of them.
    int InsertAndShow(DocumentInterface& document, int position, IPDF_Document& source, const PageIndexArray& pages);
    int StampMark(const AiActionCard& card, int markType, bool modify);
    int RemoveMarks(int markType);

    AiCommandContext context_;
    QString message_;
};
