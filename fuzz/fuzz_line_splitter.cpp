// Any tool output cut into any chunks: the lines are those of the whole output at once, and
// those of a plain reference cut at CR, LF and CR LF, and where a line outgrows the limit.
#include "device/output_line_splitter.h"
#include "device/utf8_lossy_decoder.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

QStringList reference_lines(const QByteArray &output)
{
    QStringList lines;
    QByteArray line;
    bool open = false;
    for (qsizetype i = 0; i < output.size(); ++i) {
        const char byte = output[i];
        if (byte == '\r' || byte == '\n') {
            lines << tavorin::decode_utf8_lossy(line).trimmed();
            line.clear();
            open = false;
            if (byte == '\r' && i + 1 < output.size() && output[i + 1] == '\n')
                ++i;
        } else {
            line.append(byte);
            open = true;
            if (line.size() > tavorin::OutputLineSplitter::MAX_LINE_BYTES) {
                // Back to the start of a UTF-8 sequence, at most three bytes.
                qsizetype cut = line.size() - 1;
                for (int back = 0; back < 3 && (uchar(line[cut]) & 0xC0) == 0x80; ++back)
                    --cut;
                if ((uchar(line[cut]) & 0xC0) == 0x80)
                    cut = line.size() - 1;
                lines << tavorin::decode_utf8_lossy(line.first(cut)).trimmed();
                line.remove(0, cut);
            }
        }
    }
    if (open)
        lines << tavorin::decode_utf8_lossy(line).trimmed();
    return lines;
}

QStringList split_whole(const QByteArray &output)
{
    tavorin::OutputLineSplitter splitter;
    QStringList lines = splitter.feed(output);
    if (const auto last = splitter.finish())
        lines << *last;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes seed the chunk sizes; the rest is the output.
    std::uint32_t chunk_seed = data[0] | (data[1] << 8);
    const QByteArray output(reinterpret_cast<const char *>(data + 2),
                            static_cast<qsizetype>(size - 2));

    tavorin::OutputLineSplitter splitter;
    QStringList chunked;
    for (qsizetype at = 0; at < output.size();) {
        chunk_seed = chunk_seed * 1103515245u + 12345u;
        // Mostly small chunks; now and then one large enough to hold several cut lines.
        const qsizetype chunk = (chunk_seed >> 28) == 0
                                    ? 1 + static_cast<qsizetype>((chunk_seed >> 8) % 200000)
                                    : 1 + static_cast<qsizetype>((chunk_seed >> 16) % 17);
        chunked << splitter.feed(
            QByteArrayView(output).sliced(at, qMin(chunk, output.size() - at)));
        at += chunk;
    }
    if (const auto last = splitter.finish())
        chunked << *last;

    const QStringList whole = split_whole(output);
    if (chunked != whole || whole != reference_lines(output))
        __builtin_trap();
    for (const QString &line : whole)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) ||
            line != line.trimmed())
            __builtin_trap();
    return 0;
}
