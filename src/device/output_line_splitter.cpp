#include "device/output_line_splitter.h"

#include "device/utf8_lossy_decoder.h"

namespace tavorin {
namespace {

QString decoded_line(QByteArrayView bytes)
{
    return decode_utf8_lossy(bytes).trimmed();
}

} // namespace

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
        if (partial_line_.isEmpty()) {
            lines.append(decoded_line(tail));
        } else {
            partial_line_.append(tail);
            lines.append(decoded_line(partial_line_));
            partial_line_.clear();
        }
        after_cr_ = byte == '\r';
        line_start = i + 1;
    }
    partial_line_.append(bytes.sliced(line_start));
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
