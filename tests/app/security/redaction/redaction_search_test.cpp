// The number and address patterns of search and redact over a page's text: what each kind
// finds, and that a number is never cut out of a longer run of digits; the dialog's list
// of kinds, each named by what it looks for; the scan on a worker finds what a search of the
// shown document's pages finds, fills the list page by page while the dialog stays live, and
// ends with a change of the document, a new scan or the dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStringList>

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <numeric>
#include <optional>
#include <ostream>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "base/engine/EngineHandle.h"
#include "base/host/ObjectHandler.h"
#include "redaction_fixture.h"
#include "security/redaction/RedactScan.h"
#include "security/redaction/RedactionSearchDialog.h"
#include "security/redaction/RedactSearch.h"
#include "security/redaction/RedactionTexts.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

// Tests the search behind redaction in three layers. First the pattern functions run on plain
// strings: a table of texts with the exact runs expected, then the literal search and the digit
// check on their own. Next the dialog runs over a small page built for it, with the kinds picked
// by the names in its list. Last, the background scan is compared with ShownFinds, a plain loop
// over the open document's pages that serves as the reference. Page results and the end of a scan
// arrive through the event loop, so these tests keep it running while they wait.
struct FindCase {
    const char* name;
    RedactSearchKind kind;
    const char* text;
    QStringList finds;
};

// GoogleTest finds this function by the argument's type and uses it in its messages; without it a
// failing case would be printed as raw bytes.
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class RedactSearchPatterns : public testing::TestWithParam<FindCase> {};

TEST_P(RedactSearchPatterns, FindExactlyTheseRuns) {
    const FindCase& c = GetParam();
    // The positions checked below count QString's 16-bit units and not the bytes of the UTF-8
    // source, which matters for the case with no-break spaces and special hyphens.
    const QString text = QString::fromUtf8(c.text);
    QStringList found;
    for (const TextSpan& span : FindRedactSpans(c.kind, text, QString())) {
        EXPECT_EQ(text.mid(span.start, span.length), span.text) << "positions are the text's own";
        found << span.text;
    }
    // Comparing whole lists makes an extra find, a missing one and a wrong order fail alike; an
    // empty list says that the text must give nothing.
    EXPECT_EQ(found, c.finds);
}

using K = RedactSearchKind;

// Several rows turn on digit counts. A card of 19 digits is found and a run of 20 is not, not even
// in part, yet "4111 1111 1111 1111 2024" gives its first 16 because the year stands apart. For
// grouped phones 2024-01-15 has 8 digits, too few, and the card number 16, too many, while
// 4155550199 has a fitting 10 but no separators. The lambda at the end makes test names from name,
// so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RedactSearchPatterns,
    testing::Values(
        FindCase{"id_alone", K::IdCard, "ID 110101199003074514 issued", {"110101199003074514"}},
        FindCase{"id_ending_in_x",
                 K::IdCard,
                 "no. 11010119900307451X, 11010119900307451x.",
                 {"11010119900307451X", "11010119900307451x"}},
        FindCase{"id_inside_twenty_digits", K::IdCard, "run 11010119900307451412 end", {}},
        FindCase{"mobile_spaced_and_hyphened",
                 K::Mobile,
                 "call 138 1234 5678 or 139-8765-4321 now",
                 {"138 1234 5678", "139-8765-4321"}},
        FindCase{"mobile_plain", K::Mobile, "tel:13912345678", {"13912345678"}},
        FindCase{"mobile_second_digit_two", K::Mobile, "tel 12912345678", {}},
        FindCase{"mobile_inside_longer_run", K::Mobile, "1391234567890", {}},
        FindCase{"mobile_leaves_other_countries", K::Mobile, "SF 415 555 0199, London +44 7700 900123", {}},
        FindCase{"plus_grouped",
                 K::InternationalPhone,
                 "London +44 7700 900123, US +1 (415) 555-0199.",
                 {"+44 7700 900123", "+1 (415) 555-0199"}},
        FindCase{"plus_unspaced_dotted_and_trunk",
                 K::InternationalPhone,
                 "+447700900123; +33.1.23.45.67.89; +44 (0)20 7946 0958",
                 {"+447700900123", "+33.1.23.45.67.89", "+44 (0)20 7946 0958"}},
        FindCase{"plus_no_break_spaces_and_dashes",
                 K::InternationalPhone,
                 "tel +49\u00a030\u2009123\u20114567",
                 {"+49\u00a030\u2009123\u20114567"}},
        FindCase{"plus_too_short_or_long",
                 K::InternationalPhone,
                 "score +12 34; +1234 5678 9012 3456; C+44 7700 900123",
                 {}},
        FindCase{"groups_of_several_countries",
                 K::GroupedPhone,
                 "SF 415 555 0199; (415) 555-0199; 415.555.0199; UK 020 7946 0958; FR 01 23 45 67 89",
                 {"415 555 0199", "(415) 555-0199", "415.555.0199", "020 7946 0958", "01 23 45 67 89"}},
        FindCase{
            "groups_never_the_tail_of_a_plus_number", K::GroupedPhone, "+44 7700 900123 and +1 (415) 555-0199", {}},
        FindCase{"groups_leave_dates_amounts_cards_and_plain_runs",
                 K::GroupedPhone,
                 "2024-01-15, 1 250.00 EUR, 6222 0212 3456 7890, 4155550199, 12 34",
                 {}},
        FindCase{"card_sixteen_grouped", K::BankCard, "card 6222 0212 3456 7890 ok", {"6222 0212 3456 7890"}},
        FindCase{"card_nineteen_grouped", K::BankCard, "card 6222-0212-3456-7890-123 ok", {"6222-0212-3456-7890-123"}},
        FindCase{"card_nineteen_plain", K::BankCard, "card 6222021234567890123 ok", {"6222021234567890123"}},
        FindCase{"card_six_four_nine", K::BankCard, "card 622202 1234 567890123 ok", {"622202 1234 567890123"}},
        FindCase{"card_then_year", K::BankCard, "4111 1111 1111 1111 2024", {"4111 1111 1111 1111"}},
        FindCase{"card_twelve_digits", K::BankCard, "ref 4111 1111 1111", {}},
        FindCase{"card_twenty_digits", K::BankCard, "ref 41111111111111111111", {}},
        FindCase{"card_wrong_first_digit", K::BankCard, "ref 1111 1111 1111 1111", {}},
        FindCase{"email", K::Email, "Write to Jane.Doe+x@mail.example.com today", {"Jane.Doe+x@mail.example.com"}},
        FindCase{"email_inside_word", K::Email, "xx:a@b.cn", {"a@b.cn"}}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(RedactSearchLiteral, FindsEveryCopyWithoutRegardToCase) {
    const QString text = QStringLiteral("Secret plan. SECRET! secretly");
    std::vector<int> starts;
    for (const TextSpan& span : FindRedactSpans(RedactSearchKind::Literal, text, QStringLiteral("secret")))
        starts.push_back(span.start);
    // "Secret plan. " takes 13 characters, so the second copy starts at 13; "SECRET! " takes 8
    // more, which puts the third at 21. That one begins "secretly", so copies inside longer words
    // count.
    EXPECT_EQ(starts, (std::vector<int>{0, 13, 21}));
    // An empty search text has to find nothing; a plain substring search would match it at every
    // position.
    EXPECT_TRUE(FindRedactSpans(RedactSearchKind::Literal, text, QString()).empty());
}

TEST(RedactSearchDigits, CheckTheDigitsOfEachKind) {
    // The check gets a candidate alone, without the text around it, and separators do not count as
    // digits. This kind needs 18 characters, of which the last may be X; the text on the next line
    // has only 16.
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::IdCard, QStringLiteral("11010119900307451X")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::IdCard, QStringLiteral("1101011990030745")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::Mobile, QStringLiteral("139 1234 5678")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::Mobile, QStringLiteral("129 1234 5678")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::BankCard, QStringLiteral("5222-0212-3456-7890-123")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::BankCard, QStringLiteral("5222 0212 3456 7890 1234")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::Email, QStringLiteral("anything")));
    // In each row the first text sits on a limit and must pass, while the second is one digit past
    // it and must fail. Together they fix 8 to 15 digits for numbers with a plus and 9 to 12 for
    // grouped ones.
    const std::pair<K, std::pair<const char*, const char*>> phoneLimits[] = {
        {K::InternationalPhone, {"+12 345 678", "+1234 567"}},                       // 8 digits and 7
        {K::InternationalPhone, {"+123 456 789 012 345", "+1234 567 890 123 456"}},  // 15 and 16
        {K::GroupedPhone, {"123 456 789", "1234 5678"}},                             // 9 digits and 8
        {K::GroupedPhone, {"1234 5678 9012", "1234 5678 9012 3"}},                   // 12 and 13
    };
    for (const auto& [kind, texts] : phoneLimits) {
        EXPECT_TRUE(ValidateRedactMatch(kind, QString::fromLatin1(texts.first))) << texts.first;
        EXPECT_FALSE(ValidateRedactMatch(kind, QString::fromLatin1(texts.second))) << texts.second;
    }
}

// In the dialog each kind is chosen by the name that says what it looks for; numbers of other
// countries are found by the phone kinds and the Chinese mobile pattern stays as it was.
class RedactSearchDialog : public redaction_test::RedactionTest {};

TEST_F(RedactSearchDialog, EachKindIsChosenByWhatItLooksFor) {
    pelcaro_test::TestPage page;
    page.texts = {{72, 720, 14, "San Francisco office: 415 555 0199"},
                  {72, 690, 14, "London mobile: +44 7700 900123"},
                  {72, 660, 14, "Beijing mobile: 138 1234 5678"}};
    OpenFixture(pelcaro_test::PdfBuilder().AddPage(page).Bytes());
    RedactionSearchDialog dialog(document_.get(), 0, {}, nullptr);
    struct Case {
        unsigned name;
        QStringList finds;
    };
    using namespace redaction_texts;
    // The Beijing number is found by two kinds: as a mobile number and, with its 11 digits in
    // groups of 3, 4 and 4, as a grouped phone. The number with a plus stays out of the grouped
    // finds, although its tail 7700 900123 has 10 digits in groups.
    const Case cases[] = {
        {kKindMobile, {QStringLiteral("138 1234 5678")}},
        {kKindInternationalPhone, {QStringLiteral("+44 7700 900123")}},
        {kKindGroupedPhone, {QStringLiteral("415 555 0199"), QStringLiteral("138 1234 5678")}},
    };
    for (const Case& c : cases) {
        const QString name = RedactionText(c.name);
        SCOPED_TRACE(name.toStdString());
        const int entry = dialog.KindList()->FindStringExact(name);
        ASSERT_GE(entry, 0) << "the list offers it";
        dialog.KindList()->SetCurSel(entry);
        // One dialog serves all the cases, so a scan must replace the finds of the one before;
        // leftovers would fail the comparison below.
        redaction_test::ScanToTheEnd(dialog);
        QStringList found;
        for (const RedactSearchMatch& find : dialog.Finds())
            found << find.text;
        EXPECT_EQ(found, c.finds);
        EXPECT_NE(dialog.StatusLine()->text(), RedactionText(kNoFinds));
    }
    QStringList names;
    for (int i = 0; i < dialog.KindList()->Count(); ++i)
        names << dialog.KindList()->GetItemText(i);
    // Two kinds with the same name could not be told apart in the list; a repeated name falls out
    // here and leaves fewer than 7.
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 7) << names.join(u'|').toStdString();
}

// The finds of every page, read from the pages the document shows.
std::vector<RedactSearchMatch> ShownFinds(DocumentInterface& document, RedactSearchKind kind, const QString& literal) {
    std::vector<RedactSearchMatch> finds;
    for (int index = 0; index < document.GetPageCount(); ++index) {
        IPDF_Page* page = document.GetPageObject(index)->GetPage();
        // Holds the text object for one round of the loop. A page that gives no engine page, no
        // text object or text that does not load is passed over and adds no finds.
        EngineHandle<IPDF_PageText> text(page ? page->CreatePageText() : nullptr);
        if (!text || !text->Load())
            continue;
        for (RedactSearchMatch& find : SearchPageText(*text, index, kind, literal))
            finds.push_back(std::move(find));
    }
    return finds;
}

bool SameFinds(const std::vector<RedactSearchMatch>& a, const std::vector<RedactSearchMatch>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].pageIndex != b[i].pageIndex || a[i].text != b[i].text || a[i].rects.size() != b[i].rects.size())
            return false;
        for (size_t r = 0; r < a[i].rects.size(); ++r) {
            // The coordinates are compared exactly, without a tolerance: the scan has to give the
            // very places that the shown pages give, not ones close to them.
            const PageRect& x = a[i].rects[r];
            const PageRect& y = b[i].rects[r];
            if (x.left != y.left || x.bottom != y.bottom || x.right != y.right || x.top != y.top)
                return false;
        }
    }
    return true;
}

class RedactScanTest : public redaction_test::RedactionTest {};

// The worker reads a copy of the document; its finds, page by page and in order, are those
// that the shown document's pages give.
TEST_F(RedactScanTest, FindsWhatTheShownPagesGive) {
    PELCARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        RedactSearchKind kind;
        const char* literal;
    };
    const Case cases[] = {
        {"004-pdflatex-4-pages/pdflatex-4-pages.pdf", RedactSearchKind::Literal, "kjift"},
        {"009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", RedactSearchKind::Literal, "Sphäre"},
        {"026-latex-multicolumn/multicolumn.pdf", RedactSearchKind::Literal, "molestie"},
        {"009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", RedactSearchKind::Email, ""},
        {"009-pdflatex-geotopo/GeoTopo-komprimiert.pdf", RedactSearchKind::GroupedPhone, ""},
        {"011-google-doc-document/google-doc-document.pdf", RedactSearchKind::Literal, "better"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.literal + " " + std::to_string(static_cast<int>(c.kind)));
        OpenFile(view_test::CorpusPath(c.file).toStdString());
        ASSERT_TRUE(document_);
        const QString literal = QString::fromUtf8(c.literal);
        const std::vector<RedactSearchMatch> expected = ShownFinds(*document_, c.kind, literal);
        // Two empty lists would agree without proving anything, so a literal case must have finds.
        // The pattern kinds are allowed to find nothing in these files.
        if (c.kind == RedactSearchKind::Literal) {
            EXPECT_FALSE(expected.empty());
        }
        std::vector<RedactSearchMatch> scanned;
        std::vector<int> pages;
        std::optional<RedactScan::End> ended;
        // Both callbacks write to the locals above by reference; the scan is declared after them
        // and so is destroyed before them.
        RedactScan scan(
            *document_,
            [&](int page, std::vector<RedactSearchMatch> finds) {
                pages.push_back(page);
                for (RedactSearchMatch& find : finds)
                    scanned.push_back(std::move(find));
            },
            [&](RedactScan::End end) { ended = end; });
        scan.Start(c.kind, literal, 0, document_->GetPageCount() - 1);
        // The wait runs the event loop, through which the worker's results arrive; blocking this
        // thread instead would hold them back until the time ran out.
        ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended.has_value(); }, redaction_test::kScanWaitMs))
            << "the scan never ended";
        EXPECT_EQ(*ended, RedactScan::End::kComplete);
        EXPECT_FALSE(scan.IsRunning());
        EXPECT_TRUE(SameFinds(scanned, expected)) << scanned.size() << " against " << expected.size();
        // For a document of 4 pages this is 0, 1, 2, 3. Pages without finds have to be reported
        // too, with an empty list, or the comparison fails.
        std::vector<int> every(static_cast<size_t>(document_->GetPageCount()));
        std::iota(every.begin(), every.end(), 0);
        EXPECT_EQ(pages, every) << "each page once, in order";
    }
}

// Scan returns at once and the list fills while the dialog runs its events; a change of the
// document ends the scan and empties the list (its places were read from the document as it
// was); closing the dialog ends a running scan.
TEST_F(RedactScanTest, TheDialogStaysLiveWhileItScans) {
    PELCARO_REQUIRE_CORPUS();
    OpenFile(view_test::CorpusPath("009-pdflatex-geotopo/GeoTopo-komprimiert.pdf").toStdString());
    ASSERT_TRUE(document_);
    using namespace redaction_texts;
    const size_t expected = ShownFinds(*document_, RedactSearchKind::Literal, QStringLiteral("Sphäre")).size();
    ASSERT_GT(expected, 1u);

    RedactionSearchDialog dialog(document_.get(), 0, {}, nullptr);
    dialog.TextEdit()->setText(QStringLiteral("Sphäre"));
    // Called directly because ScanToTheEnd returns only when the scan is over, and the state right
    // after the start is checked here.
    dialog.Scan();
    EXPECT_TRUE(dialog.IsScanning());
    EXPECT_TRUE(dialog.Finds().empty()) << "nothing is found before the events run";
    EXPECT_TRUE(dialog.StatusLine()->text().endsWith(QStringLiteral("…")));
    bool listedWhileScanning = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked at on each poll and kept once true: finds and a running scan have to be seen
            // at the same moment, and once the scan has ended that moment cannot be caught any
            // more.
            listedWhileScanning = listedWhileScanning || (!dialog.Finds().empty() && dialog.IsScanning());
            return !dialog.IsScanning();
        },
        redaction_test::kScanWaitMs))
        << "the scan never ended";
    EXPECT_TRUE(listedWhileScanning) << "finds are listed before the last page is searched";
    EXPECT_EQ(dialog.Finds().size(), expected);
    EXPECT_EQ(dialog.FindList()->count(), static_cast<int>(expected));
    EXPECT_EQ(dialog.StatusLine()->text(), RedactionText(kFinds).arg(static_cast<int>(expected)));

    dialog.Scan();
    // No event has run since Scan was called, so the change meets a scan that is still going.
    // Finds the worker may already have sent must not reach the list either.
    document_->SetModified(1);
    redaction_test::WaitForScan(dialog);
    EXPECT_TRUE(dialog.Finds().empty());
    EXPECT_EQ(dialog.FindList()->count(), 0);
    EXPECT_FALSE(dialog.MarkButton()->isEnabled());
    EXPECT_EQ(dialog.StatusLine()->text(), RedactionText(kScanStoppedByEdit));

    dialog.Scan();
    ASSERT_TRUE(dialog.IsScanning());
    dialog.reject();
    // Checked with no event run in between: reject itself has to end the scan and not leave that
    // to the event loop.
    EXPECT_FALSE(dialog.IsScanning());
    // Closing joined the scan's worker: what it sent is all queued, and delivered here.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(dialog.Finds().empty()) << "nothing arrives after the dialog closed";
}

}  // namespace
