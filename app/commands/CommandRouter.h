// CommandRouter: the one way a command of the menus, the keys and the tool buttons reaches
// its handler, and the one place that tells those items whether they are enabled, checked
// and how they read.
//
// A command passes the stops of its route in order (the active document window's view,
// which hands it on to its page view, then its document, then the main frame); the first
// stop that handles it ends the route. A few ids mean different things in different menus;
// where an id was chosen (its origin) can name the one stop that takes it there, in place of
// the route.
//
// The state of an item comes the same way: each stop may say whether the command is enabled
// or checked and what it reads; the earliest stop that says something about a point decides
// it. Where no stop says whether it is enabled, it is enabled when a stop has a handler for
// it and disabled when none has: a command nothing would run is never offered. Items
// register once and are refreshed together by UpdateAll.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QKeyEvent;

// Where a command was chosen.
enum class CommandOrigin {
    Main,      // the main window's menus, its keys and the tool buttons
    TabMenu,   // the context menu of a document tab
    PageMenu,  // the context menu of the page view, and items that share its meanings
    FrameKey,  // keys the main window takes before any menu or view sees them
    ToolTab,   // the tool pane's tab buttons, whose ids other menus reuse (Tool is "User Guide")
};

// What one stop says about a command; an unset point is left to the stops after it.
struct CommandAnswer {
    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<QString> label;
    // Why a disabled command is unavailable, for the item's tooltip.
    std::optional<QString> reason = {};
};

// What an item shows. An empty label keeps the item's own text.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    QString label;
    QString reason;  // set only for a disabled command whose stop says why
};

// One stop of a route: runs a command (true when it took it) and answers its state. takes
// says, without running anything, whether run would take the command; a stop without it
// counts as taking every command.
struct CommandStop {
    std::function<bool(int id)> run;
    std::function<CommandAnswer(int id)> update;
    std::function<bool(int id)> takes{};
};
using CommandRoute = std::vector<CommandStop>;

// An item that shows a command's state: a tool button, for instance. Menu items and keys are
// QActions and are bound with BindAction.
class iCommandItem {
public:
    virtual ~iCommandItem() = default;
    virtual int CommandId() const = 0;
    virtual CommandOrigin Origin() const { return CommandOrigin::Main; }
    virtual void ShowCommandState(const CommandState& state) = 0;
};

class CommandRouter : public QObject {
    Q_OBJECT
public:
    // The route of the moment; asked afresh for every command, so it follows the active window.
    explicit CommandRouter(std::function<CommandRoute()> route, QObject* parent = nullptr);

    // From that origin the id goes to this stop alone.
    void SetOriginStop(CommandOrigin origin, int id, CommandStop stop);

    // True when a stop took the command. The items are refreshed afterwards.
    bool Dispatch(int id, CommandOrigin origin = CommandOrigin::Main);
    // An id whose enabled state no stop answers is enabled when a stop takes it; unchecked
    // and its own text unless a stop says otherwise.
    CommandState StateOf(int id, CommandOrigin origin = CommandOrigin::Main) const;
    // Whether a stop of the id's route would take it.
    bool IsTaken(int id, CommandOrigin origin = CommandOrigin::Main) const;
    // What the stops say, each point left unset when no stop says anything about it.
    CommandAnswer AnswerOf(int id, CommandOrigin origin = CommandOrigin::Main) const;

    // A triggered action dispatches its command id (the "commandId" property) from that
    // origin; the update pass sets its enabled state, its check mark (for a checkable
    // action) and its text. The router forgets an action when it is destroyed.
    void BindAction(QAction* action, CommandOrigin origin = CommandOrigin::Main);
    // The item must be removed before it is destroyed.
    void AddItem(iCommandItem* item);
    void RemoveItem(iCommandItem* item);

    // Refreshes every bound action and item now.
    void UpdateAll();
    // Refreshes the actions that have keys; runs before every key is matched to a shortcut,
    // so a key always meets the state of that moment.
    void UpdateShortcuts();
    // Refreshes them once the current event is done (many requests make one pass).
    void RequestUpdate();

signals:
    // At the end of every update pass: windows that show commands their own way refresh then.
    void Updated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateAction(QAction* action, CommandOrigin origin) const;
    // The bound action of the active window whose keys hold exactly this keypad key; null
    // for other keys.
    QAction* KeypadActionFor(const QKeyEvent& key) const;
    CommandRoute RouteOf(int id, CommandOrigin origin) const;

    std::function<CommandRoute()> route_;
    std::map<std::pair<CommandOrigin, int>, CommandStop> originStops_;
    std::vector<std::pair<QPointer<QAction>, CommandOrigin>> actions_;
    std::vector<iCommandItem*> items_;
    bool updatePending_ = false;
};
