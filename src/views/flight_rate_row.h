#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavorin {

// The shown flight's file name and the sample rate it is decoded at, with the rate editable:
// "Örnekleme hızı: [ 200 ] Hz". A rate typed and confirmed (Enter or leaving the field) is
// asked for at once through `rate_requested`; text that is not a positive number puts the rate
// in use back. When a better fitting rate is known, one button asks for it ("2 Hz ile göster").
class FlightRateRow : public QWidget {
    Q_OBJECT

public:
    explicit FlightRateRow(QWidget *parent = nullptr);
    ~FlightRateRow() override;

    void show_source(const QString &file_name, double rate_hz,
                     std::optional<double> suggested_rate_hz);

    double rate_hz() const { return rate_hz_; }

    QLabel *file_label = nullptr;
    QLineEdit *rate_edit = nullptr;
    QPushButton *suggestion_button = nullptr; // hidden without a suggestion

signals:
    void rate_requested(double rate_hz);

private:
    void apply_typed_rate();

    double rate_hz_ = 0.0;
    std::optional<double> suggested_rate_hz_;
};

// A rate as the row shows it: shortest form, a point for decimals ("200", "2", "0.35").
QString rate_text(double rate_hz);
// A rate as typed: a positive finite number, with a point or a comma for decimals.
std::optional<double> parse_rate_text(const QString &text);

} // namespace tavorin
