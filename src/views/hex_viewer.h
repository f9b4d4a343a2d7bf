#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
class QTextEdit;

namespace tavorin {

// Raw bytes as a hex dump: offset, the bytes in hexadecimal and their printable characters,
// with a line giving the total size.
class HexViewer : public QWidget {
    Q_OBJECT

public:
    explicit HexViewer(QWidget *parent = nullptr);

    // Shows a copy of `bytes`, replacing whatever was shown.
    void load_data(const QByteArray &bytes);
    void update_display();
    void clear();

    const QByteArray &data() const { return data_; }

    const int bytes_per_line = 16;
    QTextEdit *hex_text = nullptr;
    QLabel *info_label = nullptr;

private:
    void setup_ui();

    QByteArray data_;
};

} // namespace tavorin
