// DesktopLinkOpener: what a followed link reaches on the desktop: the prompts over the view,
// the browser and mail client through the desktop's URL handlers, and documents opened in
// the program itself.
#pragma once

#include "annotations/LinkTargets.h"

class AppHost;

class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(AppHost& host) : host_(host) {}

    bool ConfirmWebAddress(const QString& address) override;
    bool ConfirmDocument(const QString& path) override;
    void OpenWebAddress(const QUrl& address) override;
    void WriteMail(const QUrl& address) override;
    void OpenDocument(const QString& path) override;

private:
    AppHost& host_;
};
