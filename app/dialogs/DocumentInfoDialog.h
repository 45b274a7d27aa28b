// DocumentInfoDialog: the Description page of the document properties: the file and the Info texts
// in read-only fields, then the dates, producer, PDF version, page size and page count.
#pragma once

#include <QWidget>

#include "dialogs/DocumentInfoValues.h"

class QLabel;
class QLineEdit;

class DocumentInfoDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 415;
    // Control ids of the values.
    static constexpr int kFileId = 1166;
    static constexpr int kTitleId = 1167;
    static constexpr int kAuthorId = 1168;
    static constexpr int kSubjectId = 1169;
    static constexpr int kKeywordsId = 1170;
    static constexpr int kCreatedId = 1188;
    static constexpr int kModifiedId = 1189;
    static constexpr int kProducerId = 1190;
    static constexpr int kPdfVersionId = 1191;
    static constexpr int kPageSizeId = 1192;
    static constexpr int kPageCountId = 1193;

    DocumentInfoDialog(const DocumentInfoValues& values, QWidget* parent);

    // The text shown for a value's control id; empty for an unknown id.
    QString ValueText(int controlId) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* AddHeading(const QString& text, int id, int top);
    void AddRow(const QString& label, const QString& value, int id, bool field, int top);

    QLabel* description_ = nullptr;
    QLabel* advance_ = nullptr;
};
