// What a home file list asks of the program around it: opening a file as a document, showing
// a file in the desktop's file manager, the cloud file service, and the questions it puts to
// the user. The main frame fills these; an unset question falls back to the program's own
// dialog, so tests can answer them without a modal loop.
#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class PopupMenu;
class ICloudFileService;
class QWidget;

struct HomeFileActions {
    std::function<void(const QString& path)> openDocument;
    std::function<void(const QString& path)> showInFolder;
    // Before a double-click opens a file from the home page.
    std::function<void()> hideHomePage;
    // Null when there is none; the list then uploads and downloads nothing.
    std::function<ICloudFileService*()> cloudService;
    // Opens the sign-in to the cloud service; unset, the lists offer no sign-in.
    std::function<void()> signIn;

    // True when the user agrees.
    std::function<bool(const QString& question)> confirm;
    // The answer the user chose to a question with two answers and Cancel (a ChoiceAnswer).
    std::function<int(const QString& question)> choose;
    std::function<void(const QString& message)> tell;
    // The name the user typed for a file offered under `offered`; empty when cancelled.
    std::function<QString(const QString& offered)> askName;
    // Shows the menu at a global point and answers the chosen command (0: none).
    std::function<int(PopupMenu& menu, QPoint global)> trackMenu;
    // A file to upload, a path to save a download to (suggested name); empty: cancelled.
    std::function<QString()> chooseUpload;
    std::function<QString(const QString& suggested)> chooseSavePath;
};

// The questions of an action set, each answered by the program's own dialog over parent
// when the set leaves it open.
bool AskConfirm(const HomeFileActions& actions, QWidget* parent, const QString& question);
// The answers of AskChoice (and of HomeFileActions::choose).
enum ChoiceAnswer : int { kChoseFirst, kChoseSecond, kChoseCancel };
ChoiceAnswer AskChoice(const HomeFileActions& actions, QWidget* parent, const QString& question, const QString& first,
                       const QString& second);
void Tell(const HomeFileActions& actions, QWidget* parent, const QString& message);
QString AskName(const HomeFileActions& actions, QWidget* parent, const QString& offered);
int TrackMenu(const HomeFileActions& actions, PopupMenu& menu, QPoint global);
QString ChooseUpload(const HomeFileActions& actions, QWidget* parent);
QString ChooseSavePath(const HomeFileActions& actions, QWidget* parent, const QString& suggested);
