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
#include "base/lang/LanguageLayer.h"
#include "base/lang/LanguagePackXml.h"
#include "base/resources/FeatureTexts.h"
#include "batch/BatchTexts.h"
#include "batch/optimizer/OptimizerTexts.h"
#include "plugins/ui/PluginInstallTexts.h"
#include "plugins/ui/PluginRunTexts.h"
#include "scan-ocr/ScannerTexts.h"
#include "security/SecurityTexts.h"
#include "support/test_env.h"
#include "security/hand-sign/HandSignTexts.h"
#include "security/redaction/RedactionTexts.h"
#include "security/signatures/SignatureTexts.h"
#include "translate-compare/translate/TranslateTexts.h"

namespace {

// One feature under test: its table as written, the function its texts are looked up through, and
// a name used only in failure messages. The span does not own the entries, so a table must outlive
// the row that points at it.
struct FeatureTable {
    const char* name;
    std::span<const EnglishText> texts;
    std::function<QString(unsigned)> lookup;
};

// The three tests below all walk this list, so a feature without a row here goes unchecked. The
// optimizer's row looks its numbers up straight through LoadAppResourceText; the other rows name a
// function of their feature.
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

// Both sides pass through NumberArguments, so a difference which that function levels out is no
// mismatch.
bool SameText(const QString& shown, const char* english) {
    return NumberArguments(shown) == NumberArguments(QString::fromUtf8(english));
}

TEST(FeatureTexts, EveryFeatureShowsItsOwnTexts) {
    for (const FeatureTable& table : FeatureTables()) {
        // An empty table would let the loop below pass without checking a thing.
        ASSERT_FALSE(table.texts.empty()) << table.name;
        for (const EnglishText& entry : table.texts)
            EXPECT_TRUE(SameText(table.lookup(entry.id), entry.english))
                << table.name << " " << entry.id << ": \"" << entry.english << "\" shows as \""
                << table.lookup(entry.id).toStdString() << "\"";
    }
}

TEST(FeatureTexts, TwoFeaturesNeverGiveOneNumberTwoTexts) {
    // Keeps, for each number, the first table that used it and the text it had there.
    std::map<unsigned, std::pair<const char*, std::string>> seen;
    for (const FeatureTable& table : FeatureTables()) {
        for (const EnglishText& entry : table.texts) {
            // try_emplace leaves an entry that is already there untouched, so when added is false,
            // at is the number's first holder. If number 7 came first as "Open", a second "Open"
            // passes and a "Close" fails, even within one table. The comparison is exact: unlike
            // SameText, it evens out nothing.
            const auto [at, added] = seen.try_emplace(entry.id, table.name, entry.english);
            EXPECT_TRUE(added || at->second.second == entry.english)
                << entry.id << " is \"" << entry.english << "\" for the " << table.name << " and \""
                << at->second.second << "\" for the " << at->second.first;
        }
    }
}

// The English pack the program ships and loads at start answers a number before any table.
TEST(FeatureTexts, TheShippedEnglishPackGivesEveryFeatureTextAsWritten) {
    const QString shipped =
        QString::fromStdString((pelcaro_test::SourceDir() / "app/base/resources/lang/en_us/lang_en_us.xml").string());
    XmlHandle root = LanguageLayer::ParseLanguageFile(shipped);
    // The lookups below work on this tree, so a pack that cannot be read ends the test here.
    ASSERT_NE(root, nullptr);
    for (const FeatureTable& table : FeatureTables()) {
        for (const EnglishText& entry : table.texts) {
            const QString packed = LookupLangEntry(root.get(), "Norvanta", "Strings", QString::number(entry.id),
                                                   QString(), LangTextMode::Text);
            // An empty answer means the pack gives no text for that number, which leaves it to the
            // feature's own table; only a differing text fails.
            EXPECT_TRUE(packed.isEmpty() || SameText(packed, entry.english))
                << table.name << " " << entry.id << ": \"" << entry.english << "\" is \"" << packed.toStdString()
                << "\" in the English pack";
        }
    }
}

}  // namespace
