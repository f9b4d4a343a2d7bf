/*
 * Shows a byte array as a read-only hex dump with a line of totals below it. Loading stores the
 * bytes and then rebuilds both texts from them; the widgets already exist by then, because the
 * constructor creates them. Empty data and clear() lead to the same display.
 */
#include "views/hex_viewer.h"

#include "common/hex_dump.h"
#include "common/text_format.h"

#include <QFont>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavorin {
namespace {

const QString NOT_LOADED = QStringLiteral("Veri yüklenmedi");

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
    // Asks for another fixed-width font where the named one is absent, so that the dump's columns
    // stay aligned.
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

    const qsizetype byte_count = data_.size();
    // Rounds up so that a partly filled last line counts: 17 bytes at 16 per line give (17 + 15) /
    // 16 = 2.
    const qsizetype line_count = (byte_count + bytes_per_line - 1) / bytes_per_line;
    const QByteArray dump = hex_dump_text(data_, bytes_per_line);
    hex_text->setPlainText(QString::fromLatin1(dump));
    info_label->setText(format_text("Toplam: {} byte, {} satır", byte_count, line_count));
}

void HexViewer::clear()
{
    data_.clear();
    hex_text->clear();
    info_label->setText(NOT_LOADED);
}

} // namespace tavorin
