#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tavorin::test {

// What one run of tavorin-flight-tool gave.
struct ToolRun {
    int exit_code = -1;
    QByteArray out;
    QByteArray err;
    bool finished = false;

    // Standard error's lines, without their line ends.
    QStringList error_lines() const;
};

// A home of its own for the tool: per-user folders in a temporary folder, so the console's
// config.json is the one a test writes.
class ToolHome {
public:
    ToolHome();

    // The console's data folder under this home (where config.json lives); created.
    QString data_dir() const;
    // Writes the console's config.json.
    bool write_config(const QByteArray &json) const;
    QString path(const QString &relative) const { return root_.filePath(relative); }

    // Runs the tool with `arguments`, `input` on its standard input; waits at most `timeout_ms`.
    ToolRun run(const QStringList &arguments, const QByteArray &input = {},
                int timeout_ms = 30000) const;

    QProcessEnvironment environment;

private:
    QTemporaryDir root_;
};

QByteArray read_whole(const QString &path);

} // namespace tavorin::test
