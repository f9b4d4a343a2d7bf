/*
 * Shows one flight as header values, a verdict, a summary and a table of samples. Every load
 * overload ends in load, which stores the header, records, load time and synthesized flag and then
 * runs the updates that read them. The order of those updates matters, because later ones
 * overwrite or show again what earlier ones set. clear returns both the stored flight and the
 * labels to the empty state. The text report is written here from a copy of the flight, while the
 * other exports are only signalled.
 */
#include "views/flight_data_table.h"

#include "common/text_format.h"
#include "flight/flight_report.h"
#include "flight/phase_queries.h"
#include "views/flight_records_model.h"
#include "views/records_table_view.h"
#include "views/user_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <utility>

namespace tavorin {
namespace {

const QString NO_VALUE = QStringLiteral("-");
// Shared by two verdicts, no records and no apogee sample; only the colour tells them apart.
const QString NO_APOGEE = QStringLiteral("❌ Apogee Tespit Edilemedi");
const QString NO_RECORDS = QStringLiteral("Kayıt bulunamadı");
const QString NOT_LOADED = QStringLiteral("Veri yüklenmedi");

// Verdict colours: no records, apogee confirmed, records without an apogee sample. Each keeps
// a contrast of at least 4.5:1 on the theme's #111827 and #1f2937.
constexpr const char *NO_RECORDS_COLOUR = "#f87171";
constexpr const char *APOGEE_COLOUR = "#22c55e";
constexpr const char *NO_APOGEE_COLOUR = "#f97316";

// Caption and entry name of each value row, top to bottom.
const std::pair<const char *, const char *> HEADER_ROWS[] = {
    {"Taban Basınç:", "baseline_pressure"},
    {"Max Yükseklik:", "max_altitude"},
    {"Uçuş Süresi:", "duration"},
    {"Apogee Basınç:", "apogee_pressure"},
    {"En Yüksek Anlık Ölçüm:", "peak_altitude"},
};

// setStyleSheet replaces the label's whole style sheet, so the font size and padding have to be
// given again with each colour.
void set_verdict(QLabel *label, const QString &text, const char *colour)
{
    label->setText(text);
    label->setStyleSheet(
        QString::fromStdString(fmt::format("font-size: 14px; padding: 8px; color: {};", colour)));
}

} // namespace

FlightDataTable::FlightDataTable(QWidget *parent) : QWidget(parent)
{
    setup_ui();
}

void FlightDataTable::setup_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // Stretch 0 here against 1 for the table below lets the table take the spare height when the
    // panel grows.
    layout->addWidget(create_info_panel(), 0);

    records_model_ = new FlightRecordsModel(this);
    records_table = create_records_table(records_model_, this);
    // With this policy the view emits customContextMenuRequested instead of handling the request
    // itself; without it the connection below would never fire.
    records_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(records_table, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        // For a scroll area such as a table view the position is relative to the viewport, so
        // mapping it from the table itself would shift the menu by the headers. exec blocks until
        // the menu closes, and the temporary pointer keeps the menu alive until then.
        build_records_menu()->exec(records_table->viewport()->mapToGlobal(position));
    });
    layout->addWidget(records_table, 1);
}

// Creates the value labels and files them in header_labels under the entry names of HEADER_ROWS.
// The update methods look them up by the same names and use the result unchecked. QMap::value
// gives a null pointer for an unknown key, so a renamed entry must be changed in both places.
QWidget *FlightDataTable::create_info_panel()
{
    auto *panel = new QWidget(this);
    auto *boxes = new QHBoxLayout(panel);
    boxes->setContentsMargins(0, 0, 0, 0);
    boxes->setSpacing(16);

    auto *flight_box = new QGroupBox(QStringLiteral("Uçuş Bilgileri"), panel);
    flight_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *rows = new QGridLayout(flight_box);
    rows->setContentsMargins(18, 18, 18, 18);
    rows->setHorizontalSpacing(12);
    rows->setVerticalSpacing(8);
    int row = 0;
    for (const auto &[caption, entry] : HEADER_ROWS) {
        rows->addWidget(new QLabel(QString::fromUtf8(caption), flight_box), row, 0);
        auto *value = new QLabel(NO_VALUE, flight_box);
        value->setObjectName(QStringLiteral("headerValue"));
        rows->addWidget(value, row, 1);
        header_labels.insert(QString::fromUtf8(entry), value);
        ++row;
    }
    boxes->addWidget(flight_box, 1);

    // "&&" shows one "&"; a single one would make the next letter a mnemonic instead.
    auto *status_box = new QGroupBox(QStringLiteral("Durum && Çıkış"), panel);
    status_box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *status = new QVBoxLayout(status_box);
    status->setContentsMargins(12, 12, 12, 12);
    status->setSpacing(8);

    // Word wrap together with the Minimum vertical policy keeps the layout from squeezing a label
    // below its size hint, which matters for the four-line record summary.
    const auto summary_label = [status_box](const QString &text, const char *object_name) {
        auto *label = new QLabel(text, status_box);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setObjectName(QString::fromLatin1(object_name));
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        return label;
    };
    record_count_label = summary_label(NO_RECORDS, "recordCountLabel");
    status->addWidget(record_count_label);
    last_loaded_label = summary_label(NOT_LOADED, "lastLoadedLabel");
    status->addWidget(last_loaded_label);

    apogee_status_label = new QLabel(status_box);
    apogee_status_label->setAlignment(Qt::AlignCenter);
    set_verdict(apogee_status_label, NO_APOGEE, NO_RECORDS_COLOUR);
    status->addWidget(apogee_status_label);

    landing_status_label = new QLabel(status_box);
    landing_status_label->hide();
    status->addWidget(landing_status_label);

    format_info_label = new QLabel(status_box);
    format_info_label->setAlignment(Qt::AlignCenter);
    format_info_label->setWordWrap(true);
    format_info_label->hide();
    status->addWidget(format_info_label);

    // The stretch takes up the free height, which keeps the export button at the bottom of the
    // box.
    status->addStretch();

    export_button = new QPushButton(QStringLiteral("Verileri Dışa Aktar"), status_box);
    // Stays disabled until load enables it; clear disables it again.
    export_button->setEnabled(false);
    export_button->setMinimumHeight(40);
    export_button->setObjectName(QStringLiteral("secondaryAction"));
    connect(export_button, &QPushButton::clicked, this, &FlightDataTable::export_to_txt);
    status->addWidget(export_button);
    boxes->addWidget(status_box, 1);

    return panel;
}

void FlightDataTable::load_flight_data(const FlightHeader &header,
                                       const QList<FlightRecord> &records,
                                       const std::optional<QString> &loaded_at)
{
    // The string is unwrapped before it goes into the variant, so a missing time stays an empty
    // optional, distinct from a time given as empty text. load_time_text shows a dash for both.
    std::optional<LoadTime> load_time;
    if (loaded_at)
        load_time = *loaded_at;
    load(header, records, std::move(load_time));
}

void FlightDataTable::load_flight_data(const FlightHeader &header,
                                       const QList<FlightRecord> &records,
                                       const QDateTime &loaded_at)
{
    // A time is stored here even if the QDateTime is invalid; load_time_text deals with that when
    // it formats it.
    load(header, records, LoadTime(loaded_at));
}

void FlightDataTable::load_flight_data(const Flight &flight,
                                       const std::optional<QString> &loaded_at)
{
    std::optional<LoadTime> load_time;
    if (loaded_at)
        load_time = *loaded_at;
    // The only overload that passes the synthesized flag. The others leave it at false, which also
    // resets the flag of a flight loaded earlier.
    load(flight.header, flight.records, std::move(load_time), flight.records_synthesized);
}

// All four members are set before the first update, since the updates take no arguments and read
// the members. update_format_display has to follow update_status_display, which hides the note,
// and update_record_summary has to follow update_header_display, whose peak value it replaces.
void FlightDataTable::load(const FlightHeader &header, const QList<FlightRecord> &records,
                           std::optional<LoadTime> loaded_at, bool records_synthesized)
{
    header_ = header;
    records_ = records;
    loaded_at_ = std::move(loaded_at);
    records_synthesized_ = records_synthesized;

    update_header_display();
    update_status_display();
    update_format_display();
    populate_records_table();
    update_record_summary();
    // Enabled even when the list of records is empty; export_to_txt answers that case with a
    // warning.
    export_button->setEnabled(true);
}

void FlightDataTable::update_header_display()
{
    // The updates are public and can be called before any load, so a missing header leaves the
    // labels as they are.
    if (!header_)
        return;
    const double max_altitude_m = header_->max_altitude_m();
    header_labels.value(QStringLiteral("baseline_pressure"))
        ->setText(format_text("{:.1f} hPa", header_->baseline_pressure()));
    header_labels.value(QStringLiteral("max_altitude"))
        ->setText(format_text("{:.2f} m", max_altitude_m));
    header_labels.value(QStringLiteral("duration"))
        ->setText(format_text("{} sn", header_->duration_s));
    header_labels.value(QStringLiteral("apogee_pressure"))
        ->setText(format_text("{:.1f} hPa", header_->apogee_pressure_hpa()));
    // A first value taken from the header. During a load update_record_summary then puts the
    // highest sample here, or a dash when there are no records.
    header_labels.value(QStringLiteral("peak_altitude"))
        ->setText(format_text("{:.2f} m", max_altitude_m));
}

// The verdict rests on the records alone: a header with a maximum altitude does not confirm an
// apogee unless has_apogee_sample finds one among the samples.
void FlightDataTable::update_status_display()
{
    if (records_.isEmpty()) {
        set_verdict(apogee_status_label, NO_APOGEE, NO_RECORDS_COLOUR);
    } else if (has_apogee_sample(records_)) {
        set_verdict(apogee_status_label, QStringLiteral("✅ Apogee Onaylandı"), APOGEE_COLOUR);
    } else {
        set_verdict(apogee_status_label, NO_APOGEE, NO_APOGEE_COLOUR);
    }
    landing_status_label->hide();
    // Hides the synthesized note as well, so calling this method alone after a load leaves the
    // note hidden until update_format_display runs.
    format_info_label->hide();
}

void FlightDataTable::update_format_display()
{
    // The flag alone is not enough: with no records there is nothing for the note to describe, so
    // it stays hidden.
    const bool synthesized = records_synthesized_ && !records_.isEmpty();
    format_info_label->setText(synthesized ? QString::fromUtf8(SYNTHESIZED_RECORDS_NOTE)
                                           : QString());
    format_info_label->setVisible(synthesized);
}

// Built anew for each request, so the enabled states match the records held at that moment and
// need no updating on load or clear. The caller owns the menu although it has this panel as
// parent: deleting it first removes it from the panel's children, so it is not deleted twice.
std::unique_ptr<QMenu> FlightDataTable::build_records_menu()
{
    auto menu = std::make_unique<QMenu>(this);
    QAction *csv_action = menu->addAction(QStringLiteral("CSV olarak dışa aktar"));
    csv_action->setEnabled(!records_.isEmpty());
    connect(csv_action, &QAction::triggered, this, &FlightDataTable::csv_export_requested);
    QAction *xlsx_action =
        menu->addAction(QStringLiteral("Excel çalışma kitabı olarak dışa aktar…"));
    xlsx_action->setEnabled(!records_.isEmpty());
    connect(xlsx_action, &QAction::triggered, this, &FlightDataTable::xlsx_export_requested);
    menu->addSeparator();
    QAction *pdf_action = menu->addAction(QStringLiteral("Raporu PDF olarak kaydet…"));
    pdf_action->setEnabled(!records_.isEmpty());
    connect(pdf_action, &QAction::triggered, this, &FlightDataTable::pdf_report_requested);
    QAction *print_action = menu->addAction(QStringLiteral("Yazdır…"));
    print_action->setShortcut(QKeySequence::Print);
    print_action->setEnabled(!records_.isEmpty());
    connect(print_action, &QAction::triggered, this, &FlightDataTable::print_requested);
    return menu;
}

void FlightDataTable::populate_records_table()
{
    records_model_->set_records(records_);
}

void FlightDataTable::update_record_summary()
{
    QLabel *peak_label = header_labels.value(QStringLiteral("peak_altitude"));
    // This return also guards the search below: on an empty list max_element gives the end
    // iterator, which must not be dereferenced.
    if (records_.isEmpty()) {
        record_count_label->setText(NO_RECORDS);
        peak_label->setText(NO_VALUE);
        last_loaded_label->setText(NOT_LOADED);
        return;
    }

    const QString duration_text = header_ ? format_text("{} sn", header_->duration_s) : NO_VALUE;
    // This apogee is the header's maximum, while peak_m below is the highest sample. The two come
    // from different sources and can differ, so the summary lists both.
    const QString apogee_text =
        header_ ? format_text("{:.1f} m", header_->max_altitude_m()) : NO_VALUE;
    // Compares the stored alt_cm values and converts only the winner to metres. With 100, 350 and
    // 200 the second sample is chosen; among equal values the first one is.
    const double peak_m = std::max_element(records_.cbegin(), records_.cend(),
                                           [](const FlightRecord &a, const FlightRecord &b) {
                                               return a.alt_cm < b.alt_cm;
                                           })
                              ->altitude_m();

    peak_label->setText(format_text("{:.2f} m", peak_m));
    last_loaded_label->setText(format_text("EEPROM Okuma: {}", load_time_text()));
    record_count_label->setText(
        format_text("Kayıt: {}\nSüre: {}\nApogee: {}\nEn yüksek ölçüm: {:.2f} m", records_.size(),
                    duration_text, apogee_text, peak_m));
}

// Text is shown just as it was passed, while a date-time is formatted here. No time, empty text
// and a date-time that cannot be formatted all end as the dash.
QString FlightDataTable::load_time_text() const
{
    if (!loaded_at_)
        return NO_VALUE;
    if (const QString *text = std::get_if<QString>(&*loaded_at_))
        return text->isEmpty() ? NO_VALUE : *text;

    const QDateTime &moment = std::get<QDateTime>(*loaded_at_);
    QString shown = moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // toString gives an empty string for an invalid date-time. The ISO form is tried next, and if
    // that is empty too the dash is returned.
    if (shown.isEmpty())
        shown = moment.toString(Qt::ISODate);
    return shown.isEmpty() ? NO_VALUE : shown;
}

void FlightDataTable::export_to_txt()
{
    UserDialogs &dialogs = user_dialogs();
    // The button can be enabled with an empty list, and the method is public, so both parts are
    // checked before the header is dereferenced for the copy.
    if (!header_ || records_.isEmpty()) {
        dialogs.show_message(this, UserDialogs::MessageKind::Warning, QStringLiteral("Uyarı"),
                             QStringLiteral("Export edilecek veri bulunamadı!"));
        return;
    }

    // The flight as it is now: a read finishing while the dialog is open may load another.
    const Flight flight{*header_, records_, records_synthesized_};
    const QString proposed_name =
        format_text("ucus_verisi_{}.txt",
                    QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy_HH-mm-ss")));
    const QString path =
        dialogs.save_file_name(this, QStringLiteral("Uçuş Verilerini Kaydet"),
                               report_location_.proposed_path(proposed_name),
                               QStringLiteral("Text Files (*.txt);;All Files (*)"));
    // A cancelled dialog gives an empty path. Returning before remember keeps the earlier location
    // as the next proposal.
    if (path.isEmpty())
        return;
    // Remembered before the write, so the choice is kept even if writing fails.
    report_location_.remember(path);

    // Failure can arrive in two ways, each with its own box: a false result gives a general
    // message, an exception adds its own text. Catching it here also keeps it from passing through
    // Qt's signal delivery, since this method runs as a slot of the button.
    try {
        if (export_flight_report(flight, path)) {
            dialogs.show_message(this, UserDialogs::MessageKind::Information,
                                 QStringLiteral("Başarılı"),
                                 format_text("Veri başarıyla kaydedildi:\n{}", path));
        } else {
            dialogs.show_message(this, UserDialogs::MessageKind::Critical, QStringLiteral("Hata"),
                                 QStringLiteral("Dosya kaydedilirken hata oluştu!"));
        }
    } catch (const std::exception &failure) {
        dialogs.show_message(this, UserDialogs::MessageKind::Critical,
                             QStringLiteral("Export Hatası"),
                             format_text("Hata: {}", QString::fromUtf8(failure.what())));
    }
}

// Resets the members first and then sets each label directly instead of running the updates,
// because update_header_display returns early without a header and would leave the old values on
// screen.
void FlightDataTable::clear()
{
    header_.reset();
    records_synthesized_ = false;
    records_.clear();
    loaded_at_.reset();

    // records_ is already empty here, so this empties the table too.
    records_model_->set_records(records_);
    // as_const makes the loop use const iterators, so a shared QMap is not detached just to be
    // read. The loop covers the peak altitude as well, since it is in the same map.
    for (QLabel *value : std::as_const(header_labels))
        value->setText(NO_VALUE);
    record_count_label->setText(NO_RECORDS);
    last_loaded_label->setText(NOT_LOADED);
    // The same verdict as create_info_panel sets at the start, so a cleared panel looks like one
    // that has never been loaded.
    set_verdict(apogee_status_label, NO_APOGEE, NO_RECORDS_COLOUR);
    landing_status_label->setText(QString());
    landing_status_label->hide();
    format_info_label->setText(QString());
    format_info_label->hide();
    export_button->setEnabled(false);
}

} // namespace tavorin
