// The cards of document passwords, permissions and redaction. A password the answer carries
// is never taken into a card, shown or kept: the card says so, and running it opens the
// password window with empty fields.
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CardBuilders.h"
#include "ai/commands/CardReading.h"
#include "ai/commands/CardValues.h"

namespace ai_commands {

namespace {

using namespace ai_texts;

// Takes just a flag for the presence of a password, so the value itself never reaches the card.
// The notice is appended, which keeps text already on the card.
void PasswordNotice(AiActionCard& card, bool answerHasPassword) {
    if (answerHasPassword)
        card.text += AiText(kPasswordIgnored) + QStringLiteral("\r\n");
}

// Reads one permission into the card field passed by reference and adds a line showing the choice.
// Any non-zero value means allow. A missing value leaves the field as it was and adds no line, so
// the card lists just the permissions the answer mentions.
void PermissionLine(AiActionCard& card, const CardItem& item, const char* key, int& field, unsigned label) {
    if (const std::optional<int> value = item.Int(key)) {
        field = *value;
        AddLine(card, label, AiText(*value != 0 ? kAllow : kDeny));
    }
}

}  // namespace

// The answer's password affects nothing but the notice; no other field of the item is read here.
bool BuildAddPasswordCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kAddPasswordTitle, [](AiActionCard& card, const CardItem& item, int) {
        PasswordNotice(card, item.Has("password"));
    });
}

// Either the new or the original password in the item triggers the same single notice.
bool BuildModifyPasswordCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kModifyPasswordTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                PasswordNotice(card, item.Has("password") || item.Has("originalPassword"));
                            });
}

// The lines appear on the card in the order of these calls, after any password notice and before
// the file line. Each JSON key has to stay paired with its own card field and label, since nothing
// else ties the three together.
bool BuildPermissionCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kSetPermissionsTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                PasswordNotice(card, item.Has("password"));
                                PermissionLine(card, item, "addAnnotation", card.permAddAnnotation, kAddCommentsLabel);
                                PermissionLine(card, item, "editForm", card.permEditForm, kEditFormsLabel);
                                PermissionLine(card, item, "extractPage", card.permExtractPage, kExtractPagesLabel);
                                PermissionLine(card, item, "copyText", card.permCopyText, kCopyTextLabel);
                                PermissionLine(card, item, "print", card.permPrint, kPrintLabel);
                                PermissionLine(card, item, "edit", card.permEdit, kEditContentLabel);
                                // The path goes both into the card's data and onto its visible
                                // text; without one, neither is touched.
                                if (const std::optional<QString> path = item.Text("targetPath")) {
                                    card.paths.push_back(*path);
                                    AddLine(card, kFileLabel, *path);
                                }
                            });
}

// Reads nothing but the optional target path; an item without it adds no path and no file line.
bool BuildRemovePermissionCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kRemovePermissionsTitle,
                            [](AiActionCard& card, const CardItem& item, int) {
                                if (const std::optional<QString> path = item.Text("targetPath")) {
                                    card.paths.push_back(*path);
                                    AddLine(card, kFileLabel, *path);
                                }
                            });
}

// Fills a redaction card from three parts: the replacement text and the overlay colour are
// optional, while the page range line is added in either case.
bool BuildSetCipherTextCard(AiActionCardList& list, int row, const Json::Value& payload) {
    return BuildCardPerItem(list, row, payload, kRedactTitle, [](AiActionCard& card, const CardItem& item, int) {
        if (const std::optional<QString> text = item.Text("text")) {
            card.redactionText = *text;
            AddLine(card, kRedactionTextLabel, *text);
        }
        const QString range = RangePair(item);
        // The range is appended to the card's data even when the all-pages flag is set; the flag
        // merely changes what the line below shows.
        card.pageRanges += range;
        AddLine(card, kPageRangeLabel, AllPagesFlag(item) ? AiText(kAllPages) : range);
        if (const std::optional<QString> color = item.Text("color")) {
            // The card stores the parsed colour, whereas the line shows the colour text as the
            // service wrote it.
            card.fontColor = ParseColorText(*color);
            AddLine(card, kOverlayColorLabel, *color);
        }
    });
}

}  // namespace ai_commands
