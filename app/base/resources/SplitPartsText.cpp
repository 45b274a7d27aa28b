/*
 * Words the split result in two steps: CountText's result first, then the folder fills its
 * lowest-numbered remaining placeholder.
 */
#include "base/resources/SplitPartsText.h"

#include <QDir>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CountText.h"
#include "base/resources/StringTable.h"

QString SplitPartsWrittenText(int count, const QString& folder) {
    return CountText(count, LoadLangString(strings::kSplitWrittenOne), LoadLangString(strings::kSplitWritten))
        .arg(QDir::toNativeSeparators(folder));
}
