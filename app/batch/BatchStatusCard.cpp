/*
 * Turns the state of a run into the texts and bar of the status card, without touching any widget.
 * A finished run is looked at first, then a running one with a valid row, and all else reads as
 * waiting.
 */
#include "batch/BatchStatusCard.h"

#include "batch/BatchTexts.h"
#include "base/resources/CountText.h"

namespace batch {

using namespace batch_texts;

StatusCardText DescribeStatusCard(const StatusCardInput& input) {
    constexpr int kFull = 100;
    StatusCardText card;
    // The number of files stands here unless a running file's name replaces it below.
    card.third = CountText(input.files, BatchText(kOneFile), BatchText(kFileCount));
    if (input.done) {
        card.bar = kFull;
        if (input.failedFiles == 0) {
            card.first = BatchText(kAllDone);
        } else {
            card.first = BatchText(kSomeDone).arg(input.doneFiles).arg(input.files);
            card.second = BatchText(kSomeFailed).arg(input.failedFiles);
        }
    } else if (input.running && input.currentIndex >= 0 && input.currentIndex < input.files) {
        // Rows count from 0 and the text from 1: row 2 of 5 files reads as 3 and 5.
        card.first = BatchText(kRecognizing).arg(input.currentIndex + 1).arg(input.files);
        card.third = input.currentFileName;
        card.bar = input.overallPercent;
    } else {
        card.first = BatchText(kWaitingToStart);
    }
    return card;
}

}  // namespace batch
