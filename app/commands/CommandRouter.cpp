/*
 * Carries a command id along its stops to a handler, and carries the stops' answers back to the
 * actions and items that show them. Both directions take their stops from RouteOf, so an origin
 * stop replaces the route for running, enabled state and label alike. A triggered action enters at
 * Dispatch, which queues a refresh; UpdateAll later asks the stops again through StateOf. Keys
 * come through the application-wide event filter, which refreshes the actions that have keys
 * before a shortcut is matched and runs keypad commands itself.
 */
#include "commands/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "base/lang/Localize.h"

namespace {

// The text an action had before the router first gave it a label, restored when the label goes.
constexpr char kOwnTextProperty[] = "commandOwnText";

// The own text is saved only while none is saved, so a second label can't overwrite it: "Undo",
// then label "Undo Move", then label "Undo Cut", then an empty label gives "Undo" again.
void ShowLabel(QAction* action, const QString& label) {
    const QVariant ownText = action->property(kOwnTextProperty);
    if (!label.isEmpty()) {
        if (!ownText.isValid())
            action->setProperty(kOwnTextProperty, action->text());
        action->setText(label);
    } else if (ownText.isValid()) {
        action->setText(ownText.toString());
        // Setting an invalid QVariant removes the dynamic property, so the next label saves the
        // text afresh.
        action->setProperty(kOwnTextProperty, QVariant());
    }
}

}  // namespace

CommandRouter::CommandRouter(std::function<CommandRoute()> route, QObject* parent)
    : QObject(parent), route_(std::move(route)) {
    // Before a key is matched to a shortcut, the widget with the focus is asked whether it
    // wants the key itself; that question passes the application first.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

bool CommandRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride)
        UpdateShortcuts();
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (QAction* action = KeypadActionFor(*key)) {
            // The key is kept from the shortcuts (which would take it for the main keyboard's
            // key) and, when it arrives, runs the keypad's own command.
            if (event->type() == QEvent::KeyPress && action->isEnabled())
                action->trigger();
            // This holds for a disabled action too: its key does nothing, rather than going on to
            // the focused widget.
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QAction* CommandRouter::KeypadActionFor(const QKeyEvent& key) const {
    // X11 hands a keypad key to the shortcuts as the main keyboard's key of the same name,
    // so Ctrl with a keypad digit would run what Ctrl with that digit runs.
    if (!(key.modifiers() & Qt::KeypadModifier))
        return nullptr;
    // The combination includes the keypad mark, so Ctrl with keypad 1 matches only a shortcut
    // stored with that mark, not plain Ctrl+1.
    const QKeySequence pressed(key.keyCombination());
    const QWidget* active = QApplication::activeWindow();
    for (const auto& [action, origin] : actions_) {
        if (!action || !action->shortcuts().contains(pressed))
            continue;
        // A menu is a window of its own, so an action held only by a menu isn't found; it must
        // also be added to a widget of the active window.
        for (const QObject* owner : action->associatedObjects()) {
            const auto* widget = qobject_cast<const QWidget*>(owner);
            if (widget && widget->window() == active)
                return action;
        }
    }
    return nullptr;
}

void CommandRouter::SetOriginStop(CommandOrigin origin, int id, CommandStop stop) {
    originStops_[{origin, id}] = std::move(stop);
}

CommandRoute CommandRouter::RouteOf(int id, CommandOrigin origin) const {
    const auto own = originStops_.find({origin, id});
    if (own != originStops_.end())
        return {own->second};
    return route_ ? route_() : CommandRoute{};
}

bool CommandRouter::Dispatch(int id, CommandOrigin origin) {
    bool taken = false;
    for (const CommandStop& stop : RouteOf(id, origin)) {
        if (stop.run && stop.run(id)) {
            taken = true;
            break;
        }
    }
    // Needed even when no stop took the command: Qt has already flipped a checkable action by the
    // time it emits triggered, and the refresh sets the mark back to what the stops say.
    RequestUpdate();
    return taken;
}

CommandState CommandRouter::StateOf(int id, CommandOrigin origin) const {
    const CommandAnswer merged = AnswerOf(id, origin);
    const bool enabled = merged.enabled ? *merged.enabled : IsTaken(id, origin);
    return {enabled, merged.checked.value_or(false), merged.label.value_or(QString()),
            enabled ? QString() : merged.reason.value_or(QString())};
}

bool CommandRouter::IsTaken(int id, CommandOrigin origin) const {
    const CommandRoute route = RouteOf(id, origin);
    return std::any_of(route.begin(), route.end(),
                       [id](const CommandStop& stop) { return stop.run && (!stop.takes || stop.takes(id)); });
}

// Each point is merged on its own. If the first stop says only checked = true and the second says
// enabled = false and checked = false, the result is disabled and checked.
CommandAnswer CommandRouter::AnswerOf(int id, CommandOrigin origin) const {
    CommandAnswer merged;
    for (const CommandStop& stop : RouteOf(id, origin)) {
        if (!stop.update)
            continue;
        const CommandAnswer answer = stop.update(id);
        if (!merged.enabled)
            merged.enabled = answer.enabled;
        if (!merged.checked)
            merged.checked = answer.checked;
        if (!merged.label)
            merged.label = answer.label;
        if (!merged.reason)
            merged.reason = answer.reason;
    }
    return merged;
}

void CommandRouter::BindAction(QAction* action, CommandOrigin origin) {
    actions_.emplace_back(action, origin);
    // The id is read at trigger time, but the origin is fixed here. Binding an action twice would
    // dispatch its command twice.
    connect(action, &QAction::triggered, this, [this, action, origin] { Dispatch(CommandId(action), origin); });
}

void CommandRouter::AddItem(iCommandItem* item) { items_.push_back(item); }

void CommandRouter::RemoveItem(iCommandItem* item) { std::erase(items_, item); }

void CommandRouter::UpdateAll() {
    // Cleared before the pass, so a request made while items refresh or Updated is handled queues
    // another pass instead of being lost.
    updatePending_ = false;
    // Destroyed actions must go first, because UpdateAction uses the pointer without a null check.
    std::erase_if(actions_, [](const auto& bound) { return bound.first.isNull(); });
    for (const auto& [action, origin] : actions_)
        UpdateAction(action, origin);
    for (iCommandItem* item : items_)
        item->ShowCommandState(StateOf(item->CommandId(), item->Origin()));
    emit Updated();
}

void CommandRouter::UpdateShortcuts() {
    for (const auto& [action, origin] : actions_) {
        if (action && !action->shortcuts().isEmpty())
            UpdateAction(action, origin);
    }
}

void CommandRouter::UpdateAction(QAction* action, CommandOrigin origin) const {
    const CommandState state = StateOf(CommandId(action), origin);
    action->setEnabled(state.enabled);
    // setChecked emits toggled but not triggered, so a refresh never dispatches the command.
    if (action->isCheckable())
        action->setChecked(state.checked);
    ShowLabel(action, state.label);
}

void CommandRouter::RequestUpdate() {
    if (updatePending_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, this, &CommandRouter::UpdateAll);
}
