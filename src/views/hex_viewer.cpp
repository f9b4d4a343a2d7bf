#include "views/hex_viewer.h"

#include "common/text_format.h"

#include <QFont>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <string_view>

namespace tavorin {
namespace {

const QString NOT_LOADED = QStringLiteral("Veri yüklenmedi");

constexpr unsigned char FIRST_PRINTABLE = 32;
constexpr unsigned char LAST_PRINTABLE = 126;

// One dump line: offset, hex field padded to the full width of a line, bare ASCII field.
void append_line(fmt::memory_buffer &dump, const unsigned char *chunk, int chunk_size,
                 int bytes_per_line, qsizetype offset)
{
    fmt::format_to(std::back_inserter(dump), "{:08X}  ", offset);
    for (int index = 0; index < bytes_per_line; ++index) {
        if (index > 0)
            dump.push_back(' ');
        if (index < chunk_size)
            fmt::format_to(std::back_inserter(dump), "{:02X}", chunk[index]);
        else
            dump.append(std::string_view("  "));
    }
    dump.append(std::string_view("  |"));
    for (int index = 0; index < chunk_size; ++index) {
        const unsigned char byte = chunk[index];
        const bool printable = byte >= FIRST_PRINTABLE && byte <= LAST_PRINTABLE;
        dump.push_back(printable ? static_cast<char>(byte) : '.');
    }
    dump.push_back('|');
}

} // namespace

HexViewer::HexViewer(QWidget *parent) : QWidget(parent)
{
    setup_ui();
}

void HexViewer::setup_ui()
{
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(QStringLiteral("Ham Veri (Hex Görünümü)"), this);
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; margin: 5px;"));
    layout->addWidget(title);

    hex_text = new QTextEdit(this);
    hex_text->setReadOnly(true);
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::Monospace);
    hex_text->setFont(font);
    hex_text->setStyleSheet(QStringLiteral(
        "QTextEdit { background-color: #f8f8f8; border: 1px solid #ddd; padding: 10px; }"));
    layout->addWidget(hex_text);

    info_label = new QLabel(NOT_LOADED, this);
    info_label->setStyleSheet(QStringLiteral("color: #666; font-size: 12px; margin: 5px;"));
    layout->addWidget(info_label);
}

void HexViewer::load_data(const QByteArray &bytes)
{
    data_ = bytes;
    update_display();
}

void HexViewer::update_display()
{
    if (data_.isEmpty()) {
        hex_text->clear();
        info_label->setText(NOT_LOADED);
        return;
    }

    const auto *bytes = reinterpret_cast<const unsigned char *>(data_.constData());
    const qsizetype byte_count = data_.size();
    const qsizetype line_count = (byte_count + bytes_per_line - 1) / bytes_per_line;
    fmt::memory_buffer dump;
    for (qsizetype offset = 0; offset < byte_count; offset += bytes_per_line) {
        if (offset > 0)
            dump.push_back('\n');
        const auto chunk_size =
            static_cast<int>(std::min<qsizetype>(bytes_per_line, byte_count - offset));
        append_line(dump, bytes + offset, chunk_size, bytes_per_line, offset);
    }
    hex_text->setPlainText(QString::fromLatin1(dump.data(), static_cast<qsizetype>(dump.size())));
    info_label->setText(format_text("Toplam: {} byte, {} satır", byte_count, line_count));
}

void HexViewer::clear()
{
    data_.clear();
    hex_text->clear();
    info_label->setText(NOT_LOADED);
}

} // namespace tavorin
