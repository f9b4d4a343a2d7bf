#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tavorin {

// Bytes as hex dump lines, joined by '\n' without a final line end: each line is the offset
// (8 upper-case hex digits), two spaces, `bytes_per_line` hex bytes one space apart (padded to
// the full width on a short last line), two spaces and the bytes as printable ASCII between
// '|' marks ('.' for the rest). Latin-1, in fact ASCII. Empty for no bytes.
QByteArray hex_dump_text(QByteArrayView bytes, int bytes_per_line);

} // namespace tavorin
