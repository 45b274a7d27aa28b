// AttachmentsPanel: the Attachment panel's view. It lists the files embedded in the
// document (document-level attachments and the files of attachment annotations on pages), one
// rounded row each with name, date, size, description and page, and adds, opens, saves,
// describes and deletes them through the engine's attachment manager. The list is read once,
// when the view first meets a loaded document; afterwards only its own commands change it.
// Adding, deleting and describing mark the document modified. Every save makes the engine
// read the document again, so the view then reads the list anew through a new manager.
// UI thread only.
#pragma once

#include <QRect>
#include <QWidget>

#include <memory>
#include <vector>

#include "base/host/Listeners.h"
#include "panels/attachments/AttachmentPrompts.h"

class AppHostCore;
class AttachmentPanelHeader;
class IPDF_AttachmentMgr;
class DocumentInterface;

class AttachmentsPanel : public QWidget, public DocumentFrameListener {
    Q_OBJECT
public:
    static constexpr int kTopMargin = 12;
    static constexpr int kRowSpacing = 4;

    // The document and the host must outlive the view.
    AttachmentsPanel(DocumentInterface* document, AppHostCore& host, QWidget* parent);
    ~AttachmentsPanel() override;

    void SetHeader(AttachmentPanelHeader* header) { header_ = header; }
    // Tests answer the view's questions in place of its dialogs.
    void SetPrompts(std::unique_ptr<AttachmentPrompts> prompts) { prompts_ = std::move(prompts); }

    // Reads the list when it was not read yet and the document is loaded.
    void OnInitialUpdate();
    bool IsLoaded() const { return manager_ != nullptr; }

    void OnAddAttachment();
    void OnOpenAttachment();
    void OnEditDescription();
    void OnSaveAttachmentAs();
    void OnDeleteAttachment();

    int RowCount() const { return static_cast<int>(rows_.size()); }
    QRect RowRect(int row) const { return rows_.at(static_cast<std::size_t>(row)).rect; }
    // The selected row; -1 when none.
    int SelectedRow() const { return selected_; }
    // The folder the last opened attachment was written to; empty before.
    const QString& LastOpenedPath() const { return lastOpened_; }

    // What a row shows.
    QString FileName(int row) const;
    QString Description(int row) const;
    QString SizeText(int row) const;
    // The creation date as the locale shows it; empty when the attachment has none.
    QString DateText(int row) const;
    // "Page N" for a page's attachment, else empty.
    QString PageLabel(int row) const;

    // DocumentFrameListener
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface*) override {}
    void OnBeforeSave(DocumentInterface*) override {}
    void OnAfterSave(DocumentInterface* document) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Row {
        QRect rect;
        bool pressed = false;
    };
    struct ManagerRelease {
        void operator()(IPDF_AttachmentMgr* manager) const;
    };

    void LayoutRows();
    int MeasureRowHeight(int row) const;
    void DrawRow(class QPainter& painter, int row) const;
    int RowFromPoint(const QPoint& point) const;
    // The entry's decoded bytes; false (with the failure told) when they cannot be read.
    bool ReadData(int row, QByteArray& data);
    void MarkModified();

    DocumentInterface* document_;
    AppHostCore& host_;
    AttachmentPanelHeader* header_ = nullptr;
    std::unique_ptr<AttachmentPrompts> prompts_;
    std::unique_ptr<IPDF_AttachmentMgr, ManagerRelease> manager_;
    std::vector<Row> rows_;
    int selected_ = -1;
    int hover_ = -1;
    QString lastOpened_;
};
