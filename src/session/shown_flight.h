#pragma once

#include "flight/eeprom_parser.h"
#include "flight/flight.h"
#include "flight/flight_analysis.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace tavorin {

// Why a dump was not shown: the decoder's own last line, empty when it gave none.
struct ShowRefusal {
    QString decoder_line;
};

// The flight on screen: the dump's bytes, where they came from, the sample rate they are
// decoded at, the decoded flight and its analysis. Loading a dump, reopening one and changing
// the rate all go through here, and every change is announced once by `changed`; the pages
// follow that signal. Widget-free.
class ShownFlight : public QObject {
    Q_OBJECT

public:
    explicit ShownFlight(QObject *parent = nullptr);
    ~ShownFlight() override;

    // Decodes `bytes` at `rate_hz` and shows them; a dump that does not decode (or a rate that is
    // not positive and finite) leaves the shown flight as it was, with the reason.
    std::optional<ShowRefusal> show(const QByteArray &bytes, const QString &path, double rate_hz);
    // The same dump again at another rate. Refused when nothing is shown.
    std::optional<ShowRefusal> set_rate_hz(double rate_hz);

    bool has_flight() const { return flight_.has_value(); }
    const QByteArray &bytes() const { return bytes_; }
    const QString &path() const { return path_; }
    // The file name of `path`, for titles and exports.
    QString file_name() const;
    double rate_hz() const { return rate_hz_; }
    // Both are set exactly when has_flight().
    const std::optional<Flight> &flight() const { return flight_; }
    const std::optional<FlightAnalysis> &analysis() const { return analysis_; }
    // The decoder that decoded the shown flight (its header, records and synthesis flag).
    const EEPROMParser &parser() const { return parser_; }
    // The rate the sample-rate check suggests for the shown flight, when it finds a mismatch.
    std::optional<double> suggested_rate_hz() const;

signals:
    void changed();

private:
    EEPROMParser parser_;
    QByteArray bytes_;
    QString path_;
    double rate_hz_ = 0.0;
    std::optional<Flight> flight_;
    std::optional<FlightAnalysis> analysis_;
};

// A suggested rate as a flier would type it: whole hertz from 10 Hz up, two significant digits
// below (187.3 Hz gives 187, 1.96 Hz gives 2, 0.347 Hz gives 0.35).
double rounded_rate_hz(double rate_hz);

} // namespace tavorin
