/*
 * Runs the tool as a child process in a throwaway home and collects its output and exit code. The
 * constructor points HOME and the XDG folders into a temporary folder, and run() passes that
 * environment on, so changes to `environment` count from the next run. A config.json must be
 * written before the run that should see it.
 */
#include "tool_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace tavorin::test {

QStringList ToolRun::error_lines() const
{
    QStringList lines = QString::fromUtf8(err).split(QLatin1Char('\n'));
    // A final line end leaves an empty last piece: "a\nb\n" splits into "a", "b" and "". Only that
    // piece is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ToolHome::ToolHome() : environment(QProcessEnvironment::systemEnvironment())
{
    environment.insert(QStringLiteral("HOME"), root_.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root_.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("config")));
    QDir().mkpath(root_.filePath(QStringLiteral("home")));
    QDir().mkpath(data_dir());
}

QString ToolHome::data_dir() const
{
    return root_.filePath(QStringLiteral("data/tavorin-flight-console/Tavorin Altimeter"));
}

bool ToolHome::write_config(const QByteArray &json) const
{
    QFile file(QDir(data_dir()).filePath(QStringLiteral("config.json")));
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

ToolRun ToolHome::run(const QStringList &arguments, const QByteArray &input, int timeout_ms) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVORIN_TOOL), arguments);
    ToolRun result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    // Gives the tool end of file, so reading standard input ends even when `input` is empty.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeout_ms);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A crashed or killed run, including one past its timeout, gives -1.
    result.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QByteArray read_whole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tavorin::test
