/*
 * Runs the steps it owns in order, backwards for undo because later steps may build on earlier
 * ones.
 */
#include "document/UndoActionGroup.h"

#include <ranges>

void UndoActionGroup::Undo() {
    for (const UndoActionPtr& step : steps_ | std::views::reverse)
        step->Undo();
}

void UndoActionGroup::Redo() {
    for (const UndoActionPtr& step : steps_)
        step->Redo();
}

void UndoActionGroup::Append(UndoActionPtr step) {
    // The name is read before the move below empties step.
    if (name_.isEmpty())
        name_ = step->GetName();
    steps_.push_back(std::move(step));
}
