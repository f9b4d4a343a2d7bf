#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

namespace tavorin {

// Cuts a tool's output, arriving in chunks of any size, into text lines. A line ends at CR, at
// LF, or at CR LF (one end, also when the CR closes one chunk and the LF opens the next). Each
// line is decoded as UTF-8 (ill-formed parts become U+FFFD, see decode_utf8_lossy) and trimmed of
// white space at both ends. CR and LF never occur inside a multi-byte UTF-8 sequence, so cutting
// bytes first and decoding whole lines afterwards equals decoding the stream first.
//
// A line that grows beyond MAX_LINE_BYTES without an end (a tool printing without newlines) is
// cut: its first MAX_LINE_BYTES bytes, less up to three so that no UTF-8 sequence is split,
// become a line of their own and the rest goes on as the next line. So the splitter never holds
// more than MAX_LINE_BYTES of a line, and where the chunks are cut still never matters.
class OutputLineSplitter {
public:
    static constexpr qsizetype MAX_LINE_BYTES = 64 * 1024;

    // The lines that `bytes` completes, in order.
    QStringList feed(QByteArrayView bytes);

    // At the end of the output: the last line when it had no line end. Resets the splitter.
    std::optional<QString> finish();

private:
    // Adds bytes of the open line, cutting it wherever it grows beyond MAX_LINE_BYTES.
    void append_partial(QByteArrayView bytes, QStringList &lines);

    QByteArray partial_line_;
    bool after_cr_ = false; // an LF right after a CR ends no further line
};

} // namespace tavorin
