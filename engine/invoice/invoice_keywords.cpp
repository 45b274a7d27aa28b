/*
 * Keeps the table of printed keywords, indexed by field number, and answers lookups on it. The
 * splitter cuts an entry at its "%" into wordings. The matching functions scan the whole table,
 * comparing a text either with the raw entries or with the split wordings.
 */
#include "invoice/invoice_keywords.h"

#include <algorithm>
#include <array>

namespace {

// The order must follow InvoiceField, since the field number is the index. "名称:" stands twice, for
// buyer and seller, so its text alone cannot tell them apart.
constexpr std::array<std::u16string_view, kInvoiceFieldCount> kKeywords = {
    u"发票代码:",
    u"发票号码:",
    u"开票日期:",
    u"密码区",
    u"购买方信息",
    u"名称:",
    u"统一社会信用代码/纳税人识别号:%纳税人识别号:",
    u"销售方信息",
    u"名称:",
    u"统一社会信用代码/纳税人识别号:%纳税人识别号:",
    u"项目名称%货物或应税劳务、服务名称",
    u"规格型号",
    u"单位",
    u"数量",
    u"单价",
    u"金额",
    u"税率/征收率%税率",
    u"税额",
    u"合计",
    u"价税合计(大写)",
    u"(小写)",
    u"备注",
    u"收款人:",
    u"复核:",
    u"开票人:",
};

// Counts both wordings and the "%": a tax number entry gives 16 + 1 + 7 = 24.
constexpr size_t kLongestKeyword =
    std::max_element(kKeywords.begin(), kKeywords.end(), [](std::u16string_view a, std::u16string_view b) {
        return a.size() < b.size();
    })->size();

}  // namespace

std::u16string_view InvoiceKeyword(int field) {
    return field >= 0 && field < kInvoiceFieldCount ? kKeywords[field] : std::u16string_view();
}

// The returned views share the argument's characters, which must outlive them.
std::vector<std::u16string_view> KeywordAlternatives(std::u16string_view keyword) {
    const size_t split = keyword.find(u'%');
    if (split == std::u16string_view::npos || split == 0)
        return {keyword};
    return {keyword.substr(0, split), keyword.substr(split + 1)};
}

size_t LongestKeywordLength() { return kLongestKeyword; }

bool EqualsAnyKeyword(std::u16string_view text) {
    return std::find(kKeywords.begin(), kKeywords.end(), text) != kKeywords.end();
}

bool EqualsAnyKeywordAlternative(std::u16string_view text) {
    return std::any_of(kKeywords.begin(), kKeywords.end(), [text](std::u16string_view keyword) {
        const auto wordings = KeywordAlternatives(keyword);
        return std::find(wordings.begin(), wordings.end(), text) != wordings.end();
    });
}

// An empty text counts as inside, because find matches it at position 0.
bool InsideAnyKeyword(std::u16string_view text) {
    return std::any_of(kKeywords.begin(), kKeywords.end(),
                       [text](std::u16string_view keyword) { return keyword.find(text) != std::u16string_view::npos; });
}
