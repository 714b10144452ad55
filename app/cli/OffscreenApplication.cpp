#include "app/cli/OffscreenApplication.h"

#include <QtGlobal>

namespace trelok::cli {

namespace {

int argumentCount = 1;
char programName[] = "trelok-cli";
char* arguments[] = {programName, nullptr};

// Qt's debug and informational output, and its warnings about the session (a missing runtime
// directory, say), are not the tool's business; its critical and fatal messages pass.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

OffscreenApplication::OffscreenApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&QuietMessages);
    application_ = std::make_unique<QApplication>(argumentCount, arguments);
}

OffscreenApplication::~OffscreenApplication()
{
    application_.reset();
    qInstallMessageHandler(nullptr);
}

}  // namespace trelok::cli
