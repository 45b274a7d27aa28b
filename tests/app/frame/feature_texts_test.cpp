// Each feature keeps its English texts in a table of its own beside it, looked up by number
// after the language pack and the program's resource tables. A number that another table also
// uses shows that table's text in the feature's place (the optimizer's title once read as a
// cloud error): every feature text reaches the user as its table writes it.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "ai/commands/AiCommandTexts.h"
#include "ai/panel/AiPanelTexts.h"
#include "base/resources/FeatureTexts.h"
#include "batch/BatchTexts.h"
#include "batch/optimizer/OptimizerTexts.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/PluginRunTexts.h"
#include "scan-ocr/ScannerTexts.h"
#include "security/SecurityTexts.h"
#include "security/hand-sign/HandSignTexts.h"
#include "security/redaction/RedactionTexts.h"
#include "security/signatures/SignatureTexts.h"
#include "translate-compare/translate/TranslateTexts.h"

namespace {

struct FeatureTable {
    const char* name;
    std::span<const EnglishText> texts;
    std::function<QString(unsigned)> lookup;
};

std::vector<FeatureTable> FeatureTables() {
    return {
        {"assistant panel", AiPanelEnglishTexts(), AiPanelText},
        {"assistant commands", ai_texts::AiEnglishTexts(), ai_texts::AiText},
        {"scanner", ScannerEnglishTexts(), ScannerText},
        {"translation", translate_texts::TranslateEnglishTexts(), translate_texts::TranslateText},
        {"optimizer", OptimizerEnglishTexts(), LoadAppResourceText},
        {"batch", batch_texts::BatchEnglishTexts(), batch_texts::BatchText},
        {"plugin run", plugin_run_texts::EnglishTexts(), plugin_run_texts::Text},
        {"plugin install", plugin_install_texts::EnglishTexts(), plugin_install_texts::Text},
        {"security", security_texts::SecurityEnglishTexts(), security_texts::SecurityText},
        {"redaction", redaction_texts::RedactionEnglishTexts(), redaction_texts::RedactionText},
        {"signatures", signature_texts::SignatureEnglishTexts(), signature_texts::SignatureText},
        {"hand signatures", hand_sign_texts::HandSignEnglishTexts(), hand_sign_texts::HandSignText},
    };
}

// The table's text as a lookup gives it: "%s" and "%d" may come back numbered.
bool SameText(const QString& shown, const char* english) {
    QString written = QString::fromUtf8(english);
    if (shown == written)
        return true;
    for (int number = 1; written.contains(QLatin1String("%s")) || written.contains(QLatin1String("%d")); ++number) {
        const qsizetype s = written.indexOf(QLatin1String("%s"));
        const qsizetype d = written.indexOf(QLatin1String("%d"));
        const qsizetype at = s < 0 ? d : d < 0 ? s : std::min(s, d);
        written.replace(at, 2, QStringLiteral("%%1").arg(number));
    }
    return shown == written;
}

TEST(FeatureTexts, EveryFeatureShowsItsOwnTexts) {
    for (const FeatureTable& table : FeatureTables()) {
        ASSERT_FALSE(table.texts.empty()) << table.name;
        for (const EnglishText& entry : table.texts)
            EXPECT_TRUE(SameText(table.lookup(entry.id), entry.english))
                << table.name << " " << entry.id << ": \"" << entry.english << "\" shows as \""
                << table.lookup(entry.id).toStdString() << "\"";
    }
}

TEST(FeatureTexts, TwoFeaturesNeverGiveOneNumberTwoTexts) {
    std::map<unsigned, std::pair<const char*, std::string>> seen;
    for (const FeatureTable& table : FeatureTables()) {
        for (const EnglishText& entry : table.texts) {
            const auto [at, added] = seen.try_emplace(entry.id, table.name, entry.english);
            EXPECT_TRUE(added || at->second.second == entry.english)
                << entry.id << " is \"" << entry.english << "\" for the " << table.name << " and \""
                << at->second.second << "\" for the " << at->second.first;
        }
    }
}

}  // namespace
