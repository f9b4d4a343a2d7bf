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
class OutputLineSplitter {
public:
    // The lines that `bytes` completes, in order.
    QStringList feed(QByteArrayView bytes);

    // At the end of the output: the last line when it had no line end. Resets the splitter.
    std::optional<QString> finish();

private:
    QByteArray partial_line_;
    bool after_cr_ = false; // an LF right after a CR ends no further line
};

} // namespace tavorin
