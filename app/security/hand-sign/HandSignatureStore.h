// The user's hand signatures: up to five one-page PDF files, 1.pdf the newest and 5.pdf the
// oldest, in the per-user data folder. A new signature is written first and only then do the
// stored ones move one number up (the fifth drops out), so a failed write loses nothing.
// Only the files 1.pdf to 5.pdf are signatures; other files of the folder are never touched.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>

class HandSignatureStore {
public:
    static constexpr int kSlots = 5;
    // Pictures are read at this many pixels per inch: a 500 x 150 picture makes a 300 x 90
    // point page.
    static constexpr int kPicturePixelsPerInch = 120;

    // The store in folder; UserStore() in the per-user data folder.
    explicit HandSignatureStore(QString folder);
    static HandSignatureStore UserStore();

    const QString& Folder() const { return folder_; }
    // The file of slot number (1 to 5), whether it exists or not.
    QString SlotPath(int number) const;
    // The stored signatures by slot: slot i holds (i + 1).pdf, empty when that file is absent.
    std::array<QString, kSlots> List() const;
    // How many slots hold a signature.
    int Count() const;

    struct Stored {
        // The new 1.pdf; empty on failure.
        QString path;
        // The failure in the user's words; empty on success.
        QString error;
    };
    // Makes the picture a stored signature (the new 1.pdf). On failure the stored
    // signatures are as they were.
    Stored Store(const QImage& picture) const;

private:
    QString folder_;
};

// The first page of a stored signature drawn into a picture: fitted keeps the page's
// proportions inside box, otherwise the page is stretched over the whole box. A null picture
// when the file cannot be read or has no page.
QImage RenderSignaturePreview(const QString& path, QSize box, bool fitted);
