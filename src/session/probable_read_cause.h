#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavorin {

// Why a failed read probably failed, told from avrdude's own lines.
//
// A cause is one row: the patterns (regular expressions, any of which may match one tool line)
// and the Turkish text of the log line ">>> Olası neden: {text}". Rows are tried in order and the
// first row with a matching line wins, so a row that names a precise fault stands above one that
// matches the lines every fault ends with ("unable to open programmer"). A programmer of another
// kind adds its own rows.
struct ReadCauseRow {
    QStringList patterns;
    QString text;
    // Where the advice depends on the lines and the port, it gives the text in place of `text`.
    std::function<QString(const QStringList &tool_lines, const QString &port)> advice = {};
};

// The rows for avrdude with a jtag2updi programmer, in order. On Windows a port opened by another
// program is refused as "Access is denied" (in the system's language), which is why that counts
// as busy there, while Linux's "Permission denied" is the user's permission.
const std::vector<ReadCauseRow> &avrdude_read_cause_rows();

// The log line for the probable cause of a failed read whose tool printed `tool_lines` on
// `port`, or none when no row matches. Port permission gives the port permission hint's advice.
std::optional<QString>
probable_read_cause(const QStringList &tool_lines, const QString &port,
                    const std::vector<ReadCauseRow> &rows = avrdude_read_cause_rows());

} // namespace tavorin
