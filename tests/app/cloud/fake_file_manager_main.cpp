// pelcaro_fake_file_manager: a file manager on the session bus, for trying "show in folder"
// in a running program on a private bus.
//
//   pelcaro_fake_file_manager LOG
//
// Owns org.freedesktop.FileManager1 and appends every ShowItems call's URIs, one a line, to
// LOG.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FakeFileManager(QString log) : log_(std::move(log)) {}

public slots:
    Q_SCRIPTABLE void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        QFile file(log_);
        if (!file.open(QIODevice::Append | QIODevice::Text))
            return;
        QTextStream out(&file);
        for (const QString& uri : uris)
            out << "ShowItems " << uri << "\n";
    }

private:
    QString log_;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: pelcaro_fake_file_manager LOG\n");
        return 2;
    }
    FakeFileManager manager(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                            QDBusConnection::ExportScriptableSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.FileManager1"))) {
        std::fprintf(stderr, "cannot own org.freedesktop.FileManager1\n");
        return 1;
    }
    std::printf("serving org.freedesktop.FileManager1\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_file_manager_main.moc"
