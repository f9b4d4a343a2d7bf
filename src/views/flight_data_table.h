#pragma once

#include "flight/flight.h"
#include "flight/flight_header.h"
#include "flight/flight_record.h"
#include "views/save_location.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <variant>

class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace tavorin {

class FlightRecordsModel;

// The flight data panel: header values, apogee verdict, a summary with the time of loading,
// every sample in a read-only table, and the export of the text report.
class FlightDataTable : public QWidget {
    Q_OBJECT

public:
    // The load time as the window passes it (text) or as a date-time value.
    using LoadTime = std::variant<QString, QDateTime>;

    explicit FlightDataTable(QWidget *parent = nullptr);

    void load_flight_data(const FlightHeader &header, const QList<FlightRecord> &records,
                          const std::optional<QString> &loaded_at = std::nullopt);
    void load_flight_data(const FlightHeader &header, const QList<FlightRecord> &records,
                          const QDateTime &loaded_at);
    // A flight that may have been synthesised: format_info_label then says so.
    void load_flight_data(const Flight &flight,
                          const std::optional<QString> &loaded_at = std::nullopt);

    // The five updates of a load, in the order a load runs them.
    void update_header_display();
    void update_status_display();
    void update_format_display();
    void populate_records_table();
    void update_record_summary();

    // Writes the report of the flight held when it is called, wherever the save dialog's answer
    // points; the dialog proposes the folder last chosen, else the user's documents folder.
    void export_to_txt();
    void clear();

    // The sample table's context menu: "CSV olarak dışa aktar", "Excel çalışma kitabı olarak
    // dışa aktar…", "Raporu PDF olarak kaydet…" and "Yazdır…", enabled while samples are shown.
    std::unique_ptr<QMenu> build_records_menu();

    // The flight held; absent, empty and absent when nothing is loaded.
    const std::optional<FlightHeader> &header() const { return header_; }
    const QList<FlightRecord> &records() const { return records_; }
    const std::optional<LoadTime> &loaded_at() const { return loaded_at_; }
    bool records_synthesized() const { return records_synthesized_; }

    // Parts, created by setup_ui and owned by the panel.
    QMap<QString, QLabel *> header_labels; // baseline_pressure, max_altitude, duration,
                                           // apogee_pressure, peak_altitude
    QLabel *record_count_label = nullptr;
    QLabel *last_loaded_label = nullptr;
    QLabel *apogee_status_label = nullptr;
    QLabel *landing_status_label = nullptr;
    QLabel *format_info_label = nullptr;
    QPushButton *export_button = nullptr;
    QTableView *records_table = nullptr; // shows records_model_

signals:
    // "CSV olarak dışa aktar" was chosen; whoever holds the flight writes it.
    void csv_export_requested();
    // The workbook, the PDF report or printing was chosen; whoever holds the flight does it.
    void xlsx_export_requested();
    void pdf_report_requested();
    void print_requested();

private:
    void setup_ui();
    QWidget *create_info_panel();
    void load(const FlightHeader &header, const QList<FlightRecord> &records,
              std::optional<LoadTime> loaded_at, bool records_synthesized = false);
    QString load_time_text() const;

    std::optional<FlightHeader> header_;
    QList<FlightRecord> records_; // shared with records_model_, not copied
    FlightRecordsModel *records_model_ = nullptr;
    SaveLocation report_location_;
    std::optional<LoadTime> loaded_at_;
    bool records_synthesized_ = false;
};

} // namespace tavorin
