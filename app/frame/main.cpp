#include "frame/application/CNorvantaApp.h"

int main(int argc, char** argv) {
    CNorvantaApp app(argc, argv);
    switch (app.InitInstance()) {
    case CNorvantaApp::Start::EndNow:
        return app.JobExitCode();
    case CNorvantaApp::Start::EndInOrder:
        return app.ExitInstance(0);
    case CNorvantaApp::Start::Run:
        break;
    }
    return app.ExitInstance(CNorvantaApp::exec());
}
