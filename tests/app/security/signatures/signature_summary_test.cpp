// The summary shown when a signed document opens, and the question before its first edit: the
// mark of all signatures together (invalid before expired before an unknown signer before
// unchecked before valid), the note on invalid ones with their count, what editing does to the
// signatures and the question before editing that says the same, the page of a field without
// one, and the answers the two dialogs give.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLocale>

#include <vector>

#include "app/view/view_test_support.h"
#include "document/SignedFields.h"
#include "pdsdk_types.h"
#include "security/signatures/ConfirmEditSignedDialog.h"
#include "security/signatures/SignatureStatusDialog.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using platform::crypto::SignatureStatus;

// Sets only the two fields that counting depends on, so the verification summary can be tested
// without signing or checking a real file. Status and trust are separate inputs: a signature can
// be Valid while its signer is not trusted.
DocumentSignature Checked(SignatureStatus status, bool signerTrusted) {
    DocumentSignature signature;
    signature.result.status = status;
    signature.result.signerTrusted = signerTrusted;
    return signature;
}

// Validate All counts a signature whose signer is not trusted apart from the valid ones.
TEST(SignatureSummary, ValidateAllCountsAnUnknownSignerApart) {
    // The second case puts exactly one signature in each of the five counts and mixes the trust
    // flags on purpose. Trust splits only the Valid ones: Valid with true counts as valid and
    // Valid with false as an unknown signer, while Invalid with true is still invalid and Expired
    // with false still expired. The two cases also pin the singular and plural of the opening
    // words.
    const struct {
        std::vector<DocumentSignature> signatures;
        const char* summary;
    } cases[] = {
        {{Checked(SignatureStatus::Valid, false)},
         "1 signature:\nvalid 0, intact but the signer is unknown 1, invalid 0, certificate expired 0, could not "
         "verify 0."},
        {{Checked(SignatureStatus::Valid, true), Checked(SignatureStatus::Valid, false),
          Checked(SignatureStatus::Invalid, true), Checked(SignatureStatus::Expired, false),
          Checked(SignatureStatus::NotVerified, false)},
         "5 signatures:\nvalid 1, intact but the signer is unknown 1, invalid 1, certificate expired 1, could not "
         "verify 1."},
    };
    // The summary is turned into a std::string so that the comparison with the C string is by
    // content and a failure prints both texts.
    for (const auto& c : cases)
        EXPECT_EQ(VerificationSummary(c.signatures).toStdString(), c.summary);
}

// Stands in for one checked field of a document. The state text is the same for every icon, so a
// test that varies the icon varies nothing else, and the certification keeps its default until a
// test sets it on the returned field.
SignedField Field(const char* signer, StatusIcon icon, int page = 0) {
    SignedField field;
    field.signer = QString::fromLatin1(signer);
    field.field = QStringLiteral("Signature1");
    field.page = page;
    field.state = QStringLiteral("checked");
    field.icon = icon;
    return field;
}

TEST(SignatureSummary, TheMarkAndTheInvalidNoteFollowTheWorstSignature) {
    struct Case {
        const char* name;
        std::vector<StatusIcon> icons;
        StatusIcon mark;
        const char* invalidNote;  // null: no note
    };
    // Together the cases compare each neighbouring pair in the ranking, so swapping two ranks
    // fails at least one of them. The worst icon also changes place: Expired and Invalid each
    // stand in the middle of a list of three, which rules out a result that just takes the first
    // or last signature.
    const Case cases[] = {
        {"all valid", {StatusIcon::Valid, StatusIcon::Valid}, StatusIcon::Valid, nullptr},
        {"valid, expired, unchecked",
         {StatusIcon::Valid, StatusIcon::Expired, StatusIcon::Unknown},
         StatusIcon::Expired,
         nullptr},
        {"valid and unchecked", {StatusIcon::Valid, StatusIcon::Unknown}, StatusIcon::Unknown, nullptr},
        {"valid and an unknown signer",
         {StatusIcon::Valid, StatusIcon::UnknownSigner},
         StatusIcon::UnknownSigner,
         nullptr},
        {"unknown signer and unchecked",
         {StatusIcon::Unknown, StatusIcon::UnknownSigner},
         StatusIcon::UnknownSigner,
         nullptr},
        {"unknown signer and expired", {StatusIcon::UnknownSigner, StatusIcon::Expired}, StatusIcon::Expired, nullptr},
        {"one invalid among others",
         {StatusIcon::Expired, StatusIcon::Invalid, StatusIcon::Valid},
         StatusIcon::Invalid,
         "Note: one of the signatures"},
        {"two invalid", {StatusIcon::Invalid, StatusIcon::Invalid}, StatusIcon::Invalid, "Note: 2 of the signatures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SignedField> fields;
        for (StatusIcon icon : c.icons)
            fields.push_back(Field("Ada", icon));
        const SignatureSummary summary = SummarizeSignatures(fields);
        EXPECT_EQ(summary.icon, c.mark);
        // The space after the number matters: with two icons the text must begin with "This
        // document contains 2 ", which a count such as 21 would not match.
        EXPECT_TRUE(summary.text.startsWith(QStringLiteral("This document contains %1 ").arg(c.icons.size())))
            << summary.text.toStdString();
        // Without an invalid signature the word "Note:" must be missing altogether, so an expired
        // or unknown signer may not bring in a note of its own. One invalid signature is counted
        // in words, several in digits.
        if (c.invalidNote)
            EXPECT_TRUE(summary.text.contains(QLatin1String(c.invalidNote))) << summary.text.toStdString();
        else
            EXPECT_FALSE(summary.text.contains(QLatin1String("Note:"))) << summary.text.toStdString();
    }
}

// Saving appends changes after the signed content, so the summary tells what editing does by
// the strictest certification: nothing to plain signatures, only the changes its level allows
// keep a certified document valid, and no change where none is allowed.
TEST(SignatureSummary, WhatEditingDoesFollowsTheStrictestCertification) {
    using signature_texts::SignatureText;
    struct Case {
        const char* name;
        // One entry for each signature, in document order.
        std::vector<int> certifications;
        QString note;
    };
    // The mixed cases show that strictness decides, not position: form filling wins over comments,
    // and no changes wins over form filling, with the stricter level standing second. Plain
    // signatures beside a certified one do not loosen it, whether they come before or after.
    const Case cases[] = {
        {"plain signatures",
         {kCertificationNone, kCertificationNone},
         SignatureText(signature_texts::kChangesKeepSignatures)},
        {"form filling",
         {kCertificationNone, kCertificationFormFill},
         SignatureText(signature_texts::kCertifiedKeepsFormFill)},
        {"comments",
         {kCertificationAnnotateAndFormFill, kCertificationNone},
         SignatureText(signature_texts::kCertifiedKeepsAnnotate)},
        {"comments and a stricter form filling",
         {kCertificationAnnotateAndFormFill, kCertificationFormFill},
         SignatureText(signature_texts::kCertifiedKeepsFormFill)},
        {"no changes",
         {kCertificationFormFill, kCertificationNoChanges},
         LoadLangString(strings::kSignedDocumentEditWarning)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SignedField> fields;
        for (const int certification : c.certifications) {
            fields.push_back(Field("Ada", StatusIcon::Valid));
            // Signer and icon are the same for every signature here, so a different note can only
            // come from the certification.
            fields.back().certification = certification;
        }
        const QString text = SummarizeSignatures(fields).text;
        EXPECT_TRUE(text.contains(c.note)) << text.toStdString();
        // Whether a case counts as certified is read from its expected note, so a new case needs
        // no extra flag.
        const bool certified = c.note != SignatureText(signature_texts::kChangesKeepSignatures);
        // Checks both directions: the reassurance must appear when nothing is certified and must
        // not stand beside a certification's note.
        EXPECT_EQ(text.contains(QLatin1String("the signatures stay valid")), !certified) << text.toStdString();
    }
}

// The question before the first edit says what the summary says editing does: today's
// question where no signature certifies, the certification's note where one does.
TEST(SignatureSummary, TheQuestionBeforeEditingSaysWhatTheSummarySays) {
    using signature_texts::SignatureText;
    // The dialogs below are widgets, which Qt allows only once the application object exists.
    view_test::StartQtEngineAndTheme();
    struct Case {
        const char* name;
        int certification;
        QString note;
    };
    const Case cases[] = {
        {"plain signatures", kCertificationNone, LoadLangString(strings::kEditSignedDocument)},
        {"form filling", kCertificationFormFill, SignatureText(signature_texts::kCertifiedKeepsFormFill)},
        {"comments", kCertificationAnnotateAndFormFill, SignatureText(signature_texts::kCertifiedKeepsAnnotate)},
        {"no changes", kCertificationNoChanges, LoadLangString(strings::kSignedDocumentEditWarning)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfirmEditSignedDialog question(c.certification, nullptr);
        // Searching without an object name gives the first label found, so this relies on the
        // message being that label.
        const QLabel* message = question.findChild<QLabel*>();
        ASSERT_NE(message, nullptr);
        const QString text = message->text();
        const bool certified = c.certification != kCertificationNone;
        EXPECT_EQ(text.contains(QLatin1String("the signatures stay valid")), !certified) << text.toStdString();
        // Without a certification the whole message is fixed text and is compared in full. With
        // one, the message is the note followed by the question, so its start and end are checked
        // separately.
        if (!certified) {
            EXPECT_EQ(text, c.note);
            continue;
        }
        EXPECT_TRUE(text.startsWith(c.note)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QLatin1String("Continue editing?"))) << text.toStdString();
        // Runs the same certification through the summary, so the two wordings cannot drift apart
        // unnoticed.
        std::vector<SignedField> fields{Field("Ada", StatusIcon::Valid)};
        fields.back().certification = c.certification;
        EXPECT_TRUE(SummarizeSignatures(fields).text.contains(c.note));
    }
}

// The signing time reads as the user's locale writes a date and time, in the user's own time
// zone, never as the PDF date's raw zone.
TEST(SignatureSummary, TheSigningTimeReadsInTheUsersLocaleAndZone) {
    DocumentSignature signature;
    signature.signingTime = QStringLiteral("D:20260304050607+09'00'");
    // 05:06:07 on 4 March at nine hours ahead of UTC is 20:06:07 on 3 March in UTC. Converting
    // that to local time here lets the test pass in whatever zone the machine uses.
    const QDateTime local = QDateTime(QDate(2026, 3, 3), QTime(20, 6, 7), Qt::UTC).toLocalTime();
    const QString expected = signature_texts::SignatureText(signature_texts::kSignedAt)
                                 .arg(QLocale::system().toString(local, QLocale::ShortFormat));
    const QStringList lines = SignatureResultLines(signature);
    EXPECT_TRUE(lines.contains(expected)) << lines.join(u'\n').toStdString();
    // A PDF date writes its zone with apostrophes, as in +09'00', so one left in any line would
    // show that the raw date came through.
    EXPECT_FALSE(lines.join(u'\n').contains(u'\'')) << lines.join(u'\n').toStdString();
}

TEST(SignatureSummary, AFieldWithoutAPageReadsAsPageZero) {
    // A page of -1 means the field has no page, and it must read as 0 rather than as a negative
    // number.
    const SignatureSummary summary = SummarizeSignatures({Field("Ada", StatusIcon::Valid, -1)});
    EXPECT_TRUE(summary.text.contains(QStringLiteral("Field: Signature1 \u00b7 Page 0"))) << summary.text.toStdString();
}

TEST(SignatureSummary, TheDialogsAnswerWithTheButtonChosen) {
    view_test::StartQtEngineAndTheme();
    {
        // Each block builds a new dialog because a dialog keeps its result after closing. None is
        // run modally: click() calls the connected slots directly, so the result can be read at
        // once without an event loop.
        SignatureStatusDialog summary(QStringLiteral("text"), StatusIcon::Expired, nullptr);
        EXPECT_EQ(summary.IconControl()->Icon(), StatusIcon::Expired);
        summary.OpenPanelButton()->click();
        EXPECT_EQ(summary.result(), QDialog::Accepted) << "Open Signature Panel";
    }
    {
        SignatureStatusDialog summary(QStringLiteral("text"), StatusIcon::Valid, nullptr);
        summary.CloseButton()->click();
        EXPECT_EQ(summary.result(), QDialog::Rejected) << "Close";
    }
    {
        ConfirmEditSignedDialog question(kCertificationNone, nullptr);
        EXPECT_EQ(question.ContinueButton()->text(), QStringLiteral("Continue Editing"));
        question.ContinueButton()->click();
        EXPECT_EQ(question.result(), QDialog::Accepted);
    }
    {
        ConfirmEditSignedDialog question(kCertificationNone, nullptr);
        question.CancelButton()->click();
        EXPECT_EQ(question.result(), QDialog::Rejected);
    }
}

}  // namespace
