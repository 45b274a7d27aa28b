// Several steps recorded as one: undone last to first, redone first to last.
#pragma once

#include <functional>
#include <vector>

#include "document/UndoAction.h"

class UndoActionGroup : public UndoAction {
public:
    explicit UndoActionGroup(QString name) : name_(std::move(name)) {}

    void Release() override { delete this; }
    QString GetName() const override { return name_; }
    void Undo() override;
    void Redo() override;
    // Steps inside a group are not refreshed.
    void Refresh() override {}

    // Appends a step; the group takes the step's name while its own is still empty.
    void Append(UndoActionPtr step);
    bool IsEmpty() const { return steps_.empty(); }
    // Whether match picks one of the group's steps.
    bool HasStep(const std::function<bool(const UndoAction&)>& match) const {
        for (const UndoActionPtr& step : steps_) {
            if (match(*step))
                return true;
        }
        return false;
    }

private:
    ~UndoActionGroup() override = default;

    QString name_;
    std::vector<UndoActionPtr> steps_;
};
