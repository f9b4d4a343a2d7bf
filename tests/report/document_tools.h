#pragma once

// Runs the outside programs that read documents back.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavorin::test {

struct ToolRun {
    int exit_code = -1;
    QByteArray output;
    QByteArray errors;
};

// None when the program is not installed.
inline std::optional<ToolRun> run_tool(const QString &program, const QStringList &arguments,
                                       const QByteArray &input = {})
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(input);
    // Closing standard input lets a program that reads until end of file finish.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   process.readAllStandardOutput(), process.readAllStandardError()};
}

// The first Python that has openpyxl: Debian's, else the one on the path; empty when none.
inline QString python_with_openpyxl()
{
    for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        const std::optional<ToolRun> run =
            run_tool(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (run && run->exit_code == 0)
            return python;
    }
    return QString();
}

} // namespace tavorin::test
