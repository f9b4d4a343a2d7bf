#pragma once

#include <QString>

#include <optional>

namespace tavorin {

// Where a read's dump is written while the tool runs, and the name it takes when the read has
// succeeded. Two consoles on one data folder whose reads start in the same second choose one
// dump name: each tool writes a temporary of its own, and a dump another console already keeps
// under the name stays, this read's taking the next free numbered name.

// A temporary beside the dump that no other read, of this console or another, writes:
// "{dump}.{process id}-{read number}.part".
QString partial_dump_path(const QString &dump_path);

struct KeptDump {
    std::optional<QString> path; // the dump's name now; none when the temporary stays
    QString error;               // the system's reason when it stays
};

// Gives the complete temporary its dump's name. `replace` says the file under that name is
// this console's own earlier read of the same second, which the new one replaces; any other
// file there is kept and the dump goes to the first free numbered name. A name the dump cannot
// take for another reason (a folder there) leaves it under the temporary.
KeptDump keep_read_dump(const QString &partial_path, const QString &dump_path, bool replace);

} // namespace tavorin
