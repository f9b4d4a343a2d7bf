/*
 * Runs the picture program as a child process and turns its outcome into an exit code. The child
 * shares the tool's standard streams, so nothing is relayed here, and the call blocks until the
 * child ends.
 */
#include "tool/picture_helper.h"

#include "tool/tool_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tavorin::tool {
namespace {

QString helper_path()
{
    const QString application_dir = QCoreApplication::applicationDirPath();
    const QString installed =
        QDir::cleanPath(application_dir + QStringLiteral("/../libexec/tavorin-flight-console/") +
                        QLatin1String(PICTURE_HELPER_NAME));
    // The installed place wins. The path beside the tool is returned unchecked, so a missing
    // helper shows up as a start failure.
    if (QFileInfo(installed).isExecutable())
        return installed;
    return QDir(application_dir).filePath(QLatin1String(PICTURE_HELPER_NAME));
}

} // namespace

int run_picture_helper(const QStringList &arguments)
{
    const QString program = helper_path();
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    helper.setInputChannelMode(QProcess::ForwardedInputChannel);
    helper.start(program, arguments);
    // -1 turns off QProcess's default 30-second limit, which a long drawing could exceed.
    if (!helper.waitForStarted(-1) || !helper.waitForFinished(-1)) {
        print_error(QStringLiteral("Grafik yardımcısı çalıştırılamadı: ") + program +
                    QStringLiteral(": ") + helper.errorString());
        return EXIT_WORK_FAILED;
    }
    // exitCode() is not valid after a crash, so this test comes first.
    if (helper.exitStatus() != QProcess::NormalExit) {
        print_error(QStringLiteral("Grafik yardımcısı çöktü: ") + program);
        return EXIT_WORK_FAILED;
    }
    return helper.exitCode();
}

} // namespace tavorin::tool
