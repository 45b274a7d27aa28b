// Signs a document file with one of the user's digital IDs: the document is opened (with its
// open password when it has one), a signature field is added over a rectangle of a page and
// the result is written, signed, to the output as an update appended to the source's bytes.
// Nothing is written when the ID does not open with the passphrase given.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include "platform/crypto/DigitalId.h"
#include "platform/crypto/DigitalIdStore.h"
#include "platform/crypto/SecretText.h"

struct SignatureRequest {
    QString sourcePath;
    // The source's open password (UTF-8), empty for none.
    QByteArray openPassword;
    QString outputPath;
    int pageIndex = 0;
    // The field's rectangle in PDF points (origin at the page's bottom left).
    QRectF rect;
    QString name;
    QString reason;
    QString location;
    // Above 0 the signature certifies the document with this DocMDP permission (1 to 3).
    int certifyPermission = 0;
    std::string idThumbprint;
    // What the field shows; null for a hidden signature's blank field.
    QImage appearance;
};

enum class SigningOutcome {
    Signed,
    WrongPassphrase,
    // The ID is gone from the store or its file cannot be read.
    IdUnavailable,
    CannotOpenDocument,
    NoSuchPage,
    CannotWrite,
    SigningFailed,
};

// What the user is told when a stored ID does not open for signing.
SigningOutcome SigningOutcomeOf(platform::crypto::IdStoreError error);
// Signs with an ID already opened.
SigningOutcome SignDocumentWith(const SignatureRequest& request, const platform::crypto::DigitalId& id);
// Opens the request's ID, then signs with it.
SigningOutcome SignDocument(const SignatureRequest& request, const platform::crypto::DigitalIdStore& store,
                            const platform::crypto::SecretText& passphrase);
