#pragma once

#include "common/length_unit.h"
#include "flight/flight.h"

#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace tavorin {

// "CSV olarak dışa aktar" of the graph and of the sample table: holds the flight shown, asks
// for a file name and writes the flight there; a failed write gives one "Hata" box.
class FlightCsvExport : public QObject {
    Q_OBJECT

public:
    explicit FlightCsvExport(QObject *parent = nullptr);

    // The flight to write, the dump it came from and the rate its records were decoded at.
    void set_flight(const Flight &flight, const QString &source_file, double sample_rate_hz);
    void clear();
    // The unit the file is written in (metres at first).
    void set_units(LengthUnit unit) { unit_ = unit; }
    bool has_flight() const { return flight_.has_value(); }

    // Does nothing without a flight or when the dialog is cancelled.
    void export_csv(QWidget *dialog_parent);

private:
    std::optional<Flight> flight_;
    QString source_file_;
    double sample_rate_hz_ = 0.0;
    LengthUnit unit_ = LengthUnit::Metres;
};

} // namespace tavorin
