/*
 * Gives plugins a C-style table of functions for creating and driving Qt controls. A plugin holds
 * a control as an opaque handle, which is the widget's address. CreateControl builds the widget
 * and records it in a shared set, from which it drops out when Qt destroys it. The other table
 * functions look their handle up in that set before touching the widget, so the set decides which
 * handles work. It has no lock, so calls belong on the GUI thread, as with Qt widgets in general.
 */
#include "plugins/runtime/PluginControls.h"

#include <algorithm>
#include <set>

#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace plugins {

namespace {

// Holds addresses only and owns no widget; deletion stays with the Qt parent or DestroyControl.
std::set<QWidget*>& KnownWidgets() {
    static std::set<QWidget*> widgets;
    return widgets;
}

QWidget* ToWidget(PluginWindow* window) { return reinterpret_cast<QWidget*>(window); }
PluginWindow* ToHandle(QWidget* widget) { return reinterpret_cast<PluginWindow*>(widget); }

// Without a length, fromUtf16 reads up to the terminating zero, so plugin text must have one.
QString Text(const char16_t* text) { return text ? QString::fromUtf16(text) : QString(); }

QWidget* MakeControl(const PluginControlDesc& desc, QWidget* parent) {
    switch (desc.kind) {
    case PELCARO_CONTROL_PUSH_BUTTON: {
        auto* button = new PushButton(Text(desc.text), parent);
        button->SetLook(desc.flags & PELCARO_CONTROL_PRIMARY ? PushButton::Look::kPrimary
                                                             : PushButton::Look::kSecondary);
        return button;
    }
    case PELCARO_CONTROL_CHECK_BOX: return new CheckBox(Text(desc.text), parent);
    case PELCARO_CONTROL_RADIO_BUTTON: return new RadioButton(Text(desc.text), parent);
    case PELCARO_CONTROL_EDIT: {
        auto* edit = new SkinnedEdit(parent);
        edit->setText(Text(desc.text));
        return edit;
    }
    case PELCARO_CONTROL_DROP_DOWN: {
        auto* combo = new ComboBox(parent);
        combo->SetControlId(desc.controlId);
        // Blank pieces are dropped before they get a position: "Red; ;Blue" adds two items, with
        // Blue second, not third.
        for (const QString& piece : Text(desc.items).split(u';')) {
            if (!piece.trimmed().isEmpty())
                combo->AddString(piece.trimmed());
        }
        // A negative value leaves the box's selection as it is.
        if (desc.initialSelection >= 0)
            combo->SetCurSel(desc.initialSelection);
        return combo;
    }
    default: return nullptr;
    }
}

PluginWindow* CreateControl(PluginWindow* parentHandle, const PluginControlDesc* desc, const PluginRect* rect) {
    QWidget* parent = FindPluginWidget(parentHandle);
    // The size is compared before the other fields are read, so a plugin built with a different
    // layout of the struct is refused. The rectangle must be at least 1 by 1.
    if (!parent || !desc || !rect || desc->size != sizeof(PluginControlDesc) || desc->kind < 0 ||
        desc->kind > PELCARO_CONTROL_DROP_DOWN || rect->right - rect->left <= 0 || rect->bottom - rect->top < 1)
        return nullptr;
    QWidget* control = MakeControl(*desc, parent);
    control->setObjectName(QStringLiteral("pluginControl%1").arg(desc->controlId));
    // The rectangle gives edges while Qt wants a size: 10, 20, 110, 45 becomes 100 wide and 25
    // high.
    control->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    control->setEnabled(!(desc->flags & PELCARO_CONTROL_DISABLED));
    // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown
    // explicitly.
    control->show();
    RememberPluginWidget(control);
    return ToHandle(control);
}

int32_t DestroyControl(PluginWindow* window) {
    QWidget* widget = FindPluginWidget(window);
    if (!widget)
        return 0;
    // Deletion waits for the event loop, so a plugin can destroy a control from within that
    // control's own event. Until then the widget is hidden but its handle is still found.
    widget->deleteLater();
    widget->hide();
    return 1;
}

int32_t SetText(PluginWindow* window, const char16_t* text) {
    // An unknown handle gives null, which fails each cast below and so ends in 0.
    QWidget* widget = FindPluginWidget(window);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(Text(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(Text(text));
    else if (auto* combo = qobject_cast<ComboBox*>(widget))
        combo->SetDisplayText(Text(text));
    else
        return 0;
    return 1;
}

QString WidgetText(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<ComboBox*>(widget))
        return combo->DisplayText();
    return {};
}

int32_t GetText(PluginWindow* window, char16_t* buffer, int32_t capacity) {
    QWidget* widget = FindPluginWidget(window);
    if (!widget || !buffer || capacity <= 0)
        return 0;
    const QString text = WidgetText(widget);
    // One place is kept for the terminating zero: "Hello" with a capacity of 4 copies "Hel", and 3
    // is returned.
    const int count = std::min<int>(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), count, buffer);
    buffer[count] = u'\0';
    return count;
}

int32_t Enable(PluginWindow* window, int32_t enable) {
    QWidget* widget = FindPluginWidget(window);
    if (!widget)
        return 0;
    // The answer is the state before the call, 1 for disabled. isEnabled is also false while a
    // parent is disabled, and an unknown handle gives 0 too.
    const bool wasDisabled = !widget->isEnabled();
    widget->setEnabled(enable != 0);
    return wasDisabled ? 1 : 0;
}

int32_t Move(PluginWindow* window, const PluginRect* rect) {
    QWidget* widget = FindPluginWidget(window);
    if (!widget || !rect)
        return 0;
    widget->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return 1;
}

void AddItem(PluginWindow* window, const char16_t* text) {
    // A null text adds nothing here, whereas SetText takes it as empty.
    if (auto* combo = qobject_cast<ComboBox*>(FindPluginWidget(window)); combo && text)
        combo->AddString(QString::fromUtf16(text));
}

int32_t GetSelection(PluginWindow* window) {
    auto* combo = qobject_cast<ComboBox*>(FindPluginWidget(window));
    // -1 also stands for a handle that is not a drop-down.
    return combo ? combo->GetCurSel() : -1;
}

void SetSelection(PluginWindow* window, int32_t index) {
    if (auto* combo = qobject_cast<ComboBox*>(FindPluginWidget(window)))
        combo->SetCurSel(index);
}

int32_t GetCheck(PluginWindow* window) {
    auto* button = qobject_cast<RadioButton*>(FindPluginWidget(window));
    return button ? button->GetCheck() : 0;
}

void SetCheck(PluginWindow* window, int32_t state) {
    if (auto* button = qobject_cast<RadioButton*>(FindPluginWidget(window)))
        button->SetCheck(state);
}

void AddToGroup(PluginWindow* a, PluginWindow* b) {
    auto* first = qobject_cast<RadioButton*>(FindPluginWidget(a));
    auto* second = qobject_cast<RadioButton*>(FindPluginWidget(b));
    if (first && second)
        first->AddToGroup(second);
}

}  // namespace

void RememberPluginWidget(QWidget* widget) {
    KnownWidgets().insert(widget);
    // The signal also fires when a parent deletes the widget, so no dead address stays in the set.
    // By then the widget is half destroyed, so the pointer serves only as a key.
    QObject::connect(widget, &QObject::destroyed, [widget] { KnownWidgets().erase(widget); });
}

QWidget* FindPluginWidget(PluginWindow* window) {
    QWidget* widget = ToWidget(window);
    // Only the address is compared, so a stale handle is turned away without being dereferenced.
    return widget && KnownWidgets().count(widget) ? widget : nullptr;
}

void FillPluginControlFunctions(PluginPanelUiApi& table) {
    table.createControl = CreateControl;
    table.destroyControl = DestroyControl;
    table.setText = SetText;
    table.getText = GetText;
    table.enable = Enable;
    table.move = Move;
    table.addItem = AddItem;
    table.getSelection = GetSelection;
    table.setSelection = SetSelection;
    table.getCheck = GetCheck;
    table.setCheck = SetCheck;
    table.addToGroup = AddToGroup;
}

}  // namespace plugins
