// Installs the recognition data of one language as a system package through the package
// service on the system bus: the tag is checked, its package name comes from the program's own
// table ("tesseract-ocr-<code>"), the service resolves it and installs it, and the system's
// permission prompt asks the user. No script and no shell is involved. The system bus is
// reached only when an installation starts, never for merely showing a dialog that offers one.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

class OcrLanguageInstaller : public QObject {
    Q_OBJECT
public:
    enum Result : int {
        kInstalled = 0,
        kStoppedByUser = 1,  // permission declined or Cancel
        kNoPackage = 2,      // an invalid tag, or no package for the language
        kFailed = 3,
        kNotStarted = 4,  // the package service could not be reached
    };

    explicit OcrLanguageInstaller(QObject* parent = nullptr);

    // The package of a listed, well-formed tag; empty otherwise.
    static QString PackageForTag(const QString& tag);

    // Starts the installation; Finished follows exactly once, also when nothing could start.
    void Install(const QString& tag);
    void Cancel();
    bool IsRunning() const { return running_; }

signals:
    void Finished(int result, const QString& errorText);

private slots:
    void OnPackage(uint info, const QString& packageId, const QString& summary);
    void OnErrorCode(uint code, const QString& details);
    void OnFinished(uint exitCode, uint runtime);

private:
    enum class Step { Idle, Resolving, Installing };
    void StartTransaction(Step step);
    void OnTransactionCreated(QDBusPendingCallWatcher* call);
    void OnCallAnswered(QDBusPendingCallWatcher* call);
    void Disconnect();
    void End(int result, const QString& errorText);

    QDBusConnection bus_{QString()};
    bool running_ = false;
    bool cancelled_ = false;
    Step step_ = Step::Idle;
    QString package_;
    QString transaction_;
    QString availableId_;
    bool alreadyInstalled_ = false;
    uint errorCode_ = 0;
    QString errorDetails_;
};
