// DocumentSecurityDialog: the Security page of the document properties: the security method and a
// summary of what the document's permissions allow. Pressing "Change Setting..." or choosing
// a method asks for the password protection dialog.
#pragma once

#include <QWidget>

#include <cstdint>

class PushButton;
class QComboBox;
class QLabel;

class DocumentSecurityDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogId = 417;
    static constexpr int kMethodId = 1163;
    static constexpr int kChangeSettingId = 1194;
    static constexpr int kFirstValueId = 1195;  // 1195..1203, in the order of the summary
    static constexpr int kValueCount = 9;

    struct Security {
        uint32_t permissions = 0xFFFFFFFFu;
        bool encrypted = false;
    };

    // Without security data the summary stays empty and the controls keep their defaults.
    DocumentSecurityDialog(const Security* security, QWidget* parent);

    QString ValueText(int controlId) const;
    QComboBox* MethodBox() const { return method_; }
    PushButton* ChangeSettingButton() const { return change_; }

signals:
    void ChangeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* method_ = nullptr;
    PushButton* change_ = nullptr;
    QLabel* values_[kValueCount] = {};
};
