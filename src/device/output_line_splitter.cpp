#include "device/output_line_splitter.h"

#include "device/utf8_lossy_decoder.h"

namespace tavorin {
namespace {

QString decoded_line(QByteArrayView bytes)
{
    return decode_utf8_lossy(bytes).trimmed();
}

bool is_continuation_byte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Where to cut `line`, longer than `limit`: at `limit`, moved back by up to three bytes while
// the byte there continues a UTF-8 sequence. Depends on the first limit + 1 bytes only.
qsizetype cut_position(const QByteArray &line, qsizetype limit)
{
    qsizetype cut = limit;
    while (cut > limit - 3 && is_continuation_byte(line[cut]))
        --cut;
    return is_continuation_byte(line[cut]) ? limit : cut;
}

} // namespace

void OutputLineSplitter::append_partial(QByteArrayView bytes, QStringList &lines)
{
    // In pieces of at most one line's worth, so that a flood without line ends never gathers
    // more than twice MAX_LINE_BYTES before it is cut.
    while (!bytes.isEmpty()) {
        const qsizetype piece = qMin(bytes.size(), MAX_LINE_BYTES);
        partial_line_.append(bytes.first(piece));
        bytes = bytes.sliced(piece);
        while (partial_line_.size() > MAX_LINE_BYTES) {
            const qsizetype cut = cut_position(partial_line_, MAX_LINE_BYTES);
            lines.append(decoded_line(QByteArrayView(partial_line_).first(cut)));
            partial_line_.remove(0, cut);
        }
    }
}

QStringList OutputLineSplitter::feed(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype line_start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte != '\r' && byte != '\n') {
            after_cr_ = false;
            continue;
        }
        if (byte == '\n' && after_cr_) {
            after_cr_ = false;
            line_start = i + 1;
            continue;
        }
        const QByteArrayView tail = bytes.sliced(line_start, i - line_start);
        if (partial_line_.isEmpty() && tail.size() <= MAX_LINE_BYTES) {
            lines.append(decoded_line(tail));
        } else {
            append_partial(tail, lines);
            lines.append(decoded_line(partial_line_));
            partial_line_.clear();
        }
        after_cr_ = byte == '\r';
        line_start = i + 1;
    }
    append_partial(bytes.sliced(line_start), lines);
    return lines;
}

std::optional<QString> OutputLineSplitter::finish()
{
    after_cr_ = false;
    if (partial_line_.isEmpty())
        return std::nullopt;
    const QString last = decoded_line(partial_line_);
    partial_line_.clear();
    return last;
}

} // namespace tavorin
