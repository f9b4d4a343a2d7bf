/*
 * Drives the flight data panel as a user would and checks what it then shows: header values,
 * status labels, the sample table and the text export. A typical test builds a header and records,
 * passes them to load_flight_data and reads the labels and the table's model back as text. In the
 * export tests FakeDialogs stands in for the real dialogs and records each question and message;
 * an answer has to be set before the export starts, since a question without one counts as
 * cancelled. Two helpers gather the visible state: one describes a panel without a flight, the
 * other compares a panel before and after an export.
 */
#include "flight/eeprom_parser.h"
#include "support/console_capture.h"
#include "support/fake_dialogs.h"
#include "support/proposed_save_folder.h"
#include "support/sample_flight.h"
#include "views/ui_components.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using tavorin::FlightDataTable;
using tavorin::FlightHeader;
using tavorin::FlightRecord;
using tavorin::UserDialogs;
using tavorin::test::ConsoleCapture;
using tavorin::test::FakeDialogs;
using tavorin::test::HeaderBuilder;

// Lets a list of records travel through QVariant, which addColumn and QFETCH use to store test
// data. The macro has to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(QList<FlightRecord>)

namespace {

// Keys into header_labels, in the order of the grid rows. parts_are_built_as_described pairs entry
// and row by index, so a reordered list breaks that test even when the panel is unchanged.
const QStringList ENTRY_NAMES = {"baseline_pressure", "max_altitude", "duration", "apogee_pressure",
                                 "peak_altitude"};
// The verdict without records and the verdict without an apogee sample share the same text. Their
// colour, red here and orange in STYLE_NO_APOGEE, is what tells the two apart, so tests of that
// label compare the style as well.
const QString STYLE_NO_RECORDS = "font-size: 14px; padding: 8px; color: #f87171;";
const QString STYLE_APOGEE = "font-size: 14px; padding: 8px; color: #22c55e;";
const QString STYLE_NO_APOGEE = "font-size: 14px; padding: 8px; color: #f97316;";

// The entry has to be one of ENTRY_NAMES: the label found is dereferenced without a null check.
QString value_of(const FlightDataTable &panel, const QString &entry)
{
    return panel.header_labels.value(entry)->text();
}

int row_count(const QTableView &table)
{
    return table.model()->rowCount();
}

QStringList row_texts(const QTableView &table, int row)
{
    QStringList texts;
    const QAbstractItemModel &cells = *table.model();
    for (int column = 0; column < cells.columnCount(); ++column) {
        const QVariant text = cells.index(row, column).data();
        texts.append(text.isValid() ? text.toString() : "<none>");
    }
    return texts;
}

// Everything a user can see of the panel, for before/after comparisons.
QStringList snapshot(const FlightDataTable &panel)
{
    QStringList seen;
    for (const QString &entry : ENTRY_NAMES)
        seen << value_of(panel, entry);
    for (const QLabel *label :
         {panel.record_count_label, panel.last_loaded_label, panel.apogee_status_label,
          panel.landing_status_label, panel.format_info_label}) {
        // isHidden() tells whether the label itself was hidden. isVisible() would be false for
        // each label here, because the panel around them is not on screen.
        seen << label->text() << label->styleSheet() << (label->isHidden() ? "hidden" : "shown");
    }
    seen << (panel.export_button->isEnabled() ? "enabled" : "disabled");
    for (int row = 0; row < row_count(*panel.records_table); ++row)
        seen << row_texts(*panel.records_table, row).join('|');
    // header() is null without a flight, so −1 takes the place of the altitude. The table's
    // selection is not part of the snapshot; a test that cares about it has to check it
    // separately.
    seen << QString::number(panel.header() ? panel.header()->max_alt_cm : -1)
         << QString::number(panel.records().size());
    return seen;
}

// The folder proposed by a panel that has not yet saved a file anywhere.
QString documents_folder()
{
    return tavorin::test::proposed_save_folder();
}

// A file that can't be opened reads as empty, so two unreadable files would compare equal. The
// callers therefore also check the start of the text or the success message.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Used for a new panel and for one cleared after a load, so both have to look alike in full. A
// failing check leaves this helper but not the calling test, which goes on and is still marked as
// failed.
void verify_empty_state(const FlightDataTable &panel)
{
    for (const QString &entry : ENTRY_NAMES)
        QCOMPARE(value_of(panel, entry), "-");
    QCOMPARE(panel.record_count_label->text(), "Kayıt bulunamadı");
    QCOMPARE(panel.last_loaded_label->text(), "Veri yüklenmedi");
    QCOMPARE(panel.apogee_status_label->text(), "❌ Apogee Tespit Edilemedi");
    QCOMPARE(panel.apogee_status_label->styleSheet(), STYLE_NO_RECORDS);
    QVERIFY(panel.landing_status_label->isHidden());
    QVERIFY(panel.landing_status_label->text().isEmpty());
    QVERIFY(panel.format_info_label->isHidden());
    QVERIFY(panel.format_info_label->text().isEmpty());
    QCOMPARE(row_count(*panel.records_table), 0);
    QVERIFY(!panel.export_button->isEnabled());
    QVERIFY(!panel.header());
    QVERIFY(panel.records().isEmpty());
    QVERIFY(!panel.loaded_at());
}

// Pixels of the rendered label that are close to `colour`.
int pixels_near(QWidget &widget, const QColor &colour, int tolerance = 24)
{
    // grab() renders the widget without showing it. The fixed format gives each pixel plain red,
    // green and blue values to compare.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel has to be within the tolerance, which itself is excluded. With the
            // default of 24 and a wanted red of 34, a red of 57 still counts and 58 does not.
            if (std::abs(pixel.red() - colour.red()) < tolerance &&
                std::abs(pixel.green() - colour.green()) < tolerance &&
                std::abs(pixel.blue() - colour.blue()) < tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestFlightDataTable : public QObject {
    Q_OBJECT

private slots:
    void fresh_panel_is_empty()
    {
        FlightDataTable panel;
        verify_empty_state(panel);
        const QTableView &table = *panel.records_table;
        // The columns and their titles exist before the first load, so an empty table still shows
        // its header row.
        QCOMPARE(table.model()->columnCount(), 4);
        QStringList titles;
        for (int column = 0; column < 4; ++column)
            titles << table.model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(titles, (QStringList{"Zaman (s)", "Yükseklik (m)", "Hız (m/s)", "Faz"}));
    }

    void parts_are_built_as_described()
    {
        FlightDataTable panel;
        QCOMPARE(panel.records_table->objectName(), "recordsTable");
        QCOMPARE(panel.record_count_label->objectName(), "recordCountLabel");
        QCOMPARE(panel.last_loaded_label->objectName(), "lastLoadedLabel");
        QCOMPARE(panel.export_button->objectName(), "secondaryAction");
        QCOMPARE(panel.export_button->text(), "Verileri Dışa Aktar");
        QCOMPARE(panel.export_button->minimumHeight(), 40);
        QCOMPARE(panel.apogee_status_label->alignment(), Qt::AlignCenter);
        QVERIFY(panel.record_count_label->wordWrap());

        // The boxes are told apart by their position among the children, so building them in
        // another order, or adding a third one, breaks the checks below.
        const QList<QGroupBox *> boxes = panel.findChildren<QGroupBox *>();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0)->title(), "Uçuş Bilgileri");
        // The title shows "Durum & Çıkış": a doubled "&" is one visible "&", not a mnemonic.
        QCOMPARE(boxes.at(1)->title(), "Durum && Çıkış");

        auto *rows = qobject_cast<QGridLayout *>(boxes.at(0)->layout());
        // qobject_cast gives null for any other kind of layout; stopping here keeps the row checks
        // from dereferencing it.
        QVERIFY(rows);
        const QStringList captions = {"Taban Basınç:", "Max Yükseklik:", "Uçuş Süresi:",
                                      "Apogee Basınç:", "En Yüksek Anlık Ölçüm:"};
        QCOMPARE(rows->rowCount(), captions.size());
        for (int row = 0; row < captions.size(); ++row) {
            auto *caption = qobject_cast<QLabel *>(rows->itemAtPosition(row, 0)->widget());
            auto *value = qobject_cast<QLabel *>(rows->itemAtPosition(row, 1)->widget());
            QCOMPARE(caption->text(), captions.at(row));
            // Compares pointers, not texts: the label in the grid has to be the very object that
            // header_labels holds under this entry. Otherwise a load could fill a label that the
            // user doesn't see beside its caption.
            QCOMPARE(value, panel.header_labels.value(ENTRY_NAMES.at(row)));
            QCOMPARE(value->objectName(), "headerValue");
        }

        const QTableView &table = *panel.records_table;
        QVERIFY(table.verticalHeader()->isHidden());
        QVERIFY(table.alternatingRowColors());
        QVERIFY(table.horizontalHeader()->stretchLastSection());
        // Each column is checked, as the resize mode belongs to the single section and not to the
        // header as a whole.
        for (int column = 0; column < 4; ++column)
            QCOMPARE(table.horizontalHeader()->sectionResizeMode(column), QHeaderView::Stretch);
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table.minimumHeight(), 240);
        QCOMPARE(table.palette().color(QPalette::AlternateBase), QColor(0x1f, 0x29, 0x37));
    }

    // Two sources meet here. The maximum altitude of 152.31 m and the duration of 12 s come from
    // the header, while the highest measurement, 151.87 m, is taken from the records. The samples
    // themselves span just 0.285 s, so the duration can't have been derived from them.
    void state_after_a_load()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");

        QCOMPARE(value_of(panel, "baseline_pressure"), "1013.2 hPa");
        QCOMPARE(value_of(panel, "max_altitude"), "152.31 m");
        QCOMPARE(value_of(panel, "duration"), "12 sn");
        // The pressure falls by 0.12 hPa per metre of maximum altitude: 1013.2 − 152.31 × 0.12 =
        // 994.92, shown as 994.9.
        QCOMPARE(value_of(panel, "apogee_pressure"), "994.9 hPa");
        QCOMPARE(value_of(panel, "peak_altitude"), "151.87 m");
        // The summary rounds the header's apogee to one decimal, 152.3 m, but keeps two for the
        // highest measurement. The same numbers stand with other precision in the value labels
        // above.
        QCOMPARE(panel.record_count_label->text(),
                 "Kayıt: 58\nSüre: 12 sn\nApogee: 152.3 m\nEn yüksek ölçüm: 151.87 m");
        QCOMPARE(panel.last_loaded_label->text(), "EEPROM Okuma: 14:03:27");
        QCOMPARE(panel.apogee_status_label->text(), "✅ Apogee Onaylandı");
        QCOMPARE(panel.apogee_status_label->styleSheet(), STYLE_APOGEE);
        QVERIFY(panel.landing_status_label->isHidden());
        QVERIFY(panel.landing_status_label->text().isEmpty());
        QVERIFY(panel.format_info_label->isHidden());
        QVERIFY(panel.format_info_label->text().isEmpty());
        QCOMPARE(row_count(*panel.records_table), 58);
        QVERIFY(panel.export_button->isEnabled());
    }

    // A record lists time in seconds, altitude in centimetres, velocity and phase code. The second
    // one, {0.5, 1234, −3, 5}, becomes 0.50, 12.34, −3.00 and the name of phase 5. Code 9 has no
    // name, so the fallback text carries the number. 0.125 is an exact tie in binary and goes to
    // the even digit, 0.12.
    void cells_show_every_record_data()
    {
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("named and fallback phases")
            << QList<FlightRecord>{{0, 0, 0, 1}, {0.5, 1234, -3, 5}, {0.125, 99, 127, 9}}
            << QStringList{"0.00|0.00|0.00|Yerde", "0.50|12.34|-3.00|Drogue İniş",
                           "0.12|0.99|127.00|Bilinmeyen Faz (9)"};
        // The ends of the int range have to survive the conversion to two decimals without
        // overflow. The lowest value is written as −2147483647 − 1 because the literal 2147483648
        // doesn't fit an int. Negative zero keeps its sign in the time column, and an altitude of
        // −1 cm reads −0.01.
        QTest::newRow("extreme values and codes")
            << QList<FlightRecord>{{1e9, 2147483647, -2147483647 - 1, -1},
                                   {-0.0, -1, 2147483647, 2147483647}}
            << QStringList{"1000000000.00|21474836.47|-2147483648.00|Bilinmeyen Faz (-1)",
                           "-0.00|-0.01|2147483647.00|Bilinmeyen Faz (2147483647)"};
    }
    void cells_show_every_record()
    {
        QFETCH(QList<FlightRecord>, records);
        QFETCH(QStringList, rows);
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), records, "12:00:00");

        // Comes before the loop so that a wrong number of rows fails here, not by reading cells
        // past the end of the model.
        QCOMPARE(row_count(*panel.records_table), rows.size());
        for (int row = 0; row < rows.size(); ++row) {
            QCOMPARE(row_texts(*panel.records_table, row).join('|'), rows.at(row));
            for (int column = 0; column < 4; ++column) {
                const Qt::ItemFlags flags =
                    panel.records_table->model()->index(row, column).flags();
                // The flags are tested on the model's own indexes, since the view's edit triggers
                // say nothing about what the model itself would allow.
                QVERIFY(!(flags & Qt::ItemIsEditable));
                QVERIFY(flags & Qt::ItemIsSelectable);
                QVERIFY(flags & Qt::ItemIsEnabled);
            }
        }
    }

    // 58 samples at 200 Hz read "0.00 0.01 0.01 0.01" at two decimals; the column takes a
    // third for such a flight and goes back to two for one that reads apart with two.
    void time_column_tells_samples_apart()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");
        QStringList times;
        for (int row = 0; row < 5; ++row)
            times << row_texts(*panel.records_table, row).first();
        // Samples 5 ms apart need three decimals to read as different times. Row 57 confirms the
        // step to the end of the flight: 57 × 0.005 = 0.285.
        QCOMPARE(times, (QStringList{"0.000", "0.005", "0.010", "0.015", "0.020"}));
        QCOMPARE(row_texts(*panel.records_table, 57).first(), "0.285");

        // Loads into the same panel, so the precision has to be worked out again for each flight.
        // Times 0 and 0.01 already differ with two decimals.
        panel.load_flight_data(HeaderBuilder(), {{0, 250, 4, 2}, {0.01, 300, -2, 6}}, "15:00:01");
        QCOMPARE(row_texts(*panel.records_table, 1).join('|'), "0.01|3.00|-2.00|Ana Paraşüt İniş");
    }

    // A header without records is a state of its own. The four values from the header are filled
    // in and export is enabled, yet the highest measurement, the status labels and the table stay
    // as in an empty panel.
    void header_with_no_records()
    {
        FakeDialogs dialogs;
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder().max_alt_cm(10000), {}, "14:03:27");

        QCOMPARE(value_of(panel, "baseline_pressure"), "1013.2 hPa");
        QCOMPARE(value_of(panel, "max_altitude"), "100.00 m");
        QCOMPARE(value_of(panel, "duration"), "12 sn");
        // 100 m of altitude take 12 hPa off the 1013.2 hPa baseline.
        QCOMPARE(value_of(panel, "apogee_pressure"), "1001.2 hPa");
        QCOMPARE(value_of(panel, "peak_altitude"), "-");
        QCOMPARE(panel.record_count_label->text(), "Kayıt bulunamadı");
        QCOMPARE(panel.last_loaded_label->text(), "Veri yüklenmedi");
        QCOMPARE(panel.apogee_status_label->text(), "❌ Apogee Tespit Edilemedi");
        QCOMPARE(panel.apogee_status_label->styleSheet(), STYLE_NO_RECORDS);
        QCOMPARE(row_count(*panel.records_table), 0);
        QVERIFY(panel.export_button->isEnabled());

        // The button is enabled, but with no records to write the click ends in a warning before a
        // file name is asked for.
        QTest::mouseClick(panel.export_button, Qt::LeftButton);
        QVERIFY(dialogs.questions.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, UserDialogs::MessageKind::Warning);
        QCOMPARE(dialogs.messages.first().title, "Uyarı");
        QCOMPARE(dialogs.messages.first().text, "Export edilecek veri bulunamadı!");
        QCOMPARE(dialogs.messages.first().parent, &panel);
    }

    // The second flight differs from the first in header, row count, load time and verdict, so
    // anything left over from the first load shows up. The new table has 3 rows in place of 58,
    // and the highest measurement is the second record's 300 cm, not the last record's 0.
    void second_load_replaces_the_first()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");
        const QList<FlightRecord> shorter = {{0, 250, 4, 2}, {0.01, 300, -2, 6}, {0.02, 0, 0, 7}};
        panel.load_flight_data(HeaderBuilder().max_alt_cm(300).duration_s(3).baseline_x10(9998),
                               shorter, "15:00:01");

        QCOMPARE(row_count(*panel.records_table), 3);
        QCOMPARE(row_texts(*panel.records_table, 0).join('|'), "0.00|2.50|4.00|Motorlu Uçuş");
        QCOMPARE(row_texts(*panel.records_table, 1).join('|'), "0.01|3.00|-2.00|Ana Paraşüt İniş");
        QCOMPARE(row_texts(*panel.records_table, 2).join('|'), "0.02|0.00|0.00|İniş Tamamlandı");
        QCOMPARE(value_of(panel, "baseline_pressure"), "999.8 hPa");
        QCOMPARE(value_of(panel, "peak_altitude"), "3.00 m");
        QCOMPARE(panel.record_count_label->text(),
                 "Kayıt: 3\nSüre: 3 sn\nApogee: 3.0 m\nEn yüksek ölçüm: 3.00 m");
        QCOMPARE(panel.last_loaded_label->text(), "EEPROM Okuma: 15:00:01");
        // The phases of this flight are 2, 6 and 7. Without a sample in phase 4 the green verdict
        // of the first load has to give way to the orange one.
        QCOMPARE(panel.apogee_status_label->styleSheet(), STYLE_NO_APOGEE);
        QCOMPARE(panel.records().size(), 3);
    }

    // The verdict hangs on whether some sample has phase code 4. The last row surrounds that code
    // with near misses: the neighbours 3 and 5, then 40 and −4, which would pass a comparison by
    // digits or by absolute value.
    void apogee_verdict_data()
    {
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QColor>("colour");
        using tavorin::test::records_with_phases;
        QTest::newRow("no records") << QList<FlightRecord>() << "❌ Apogee Tespit Edilemedi"
                                    << STYLE_NO_RECORDS << QColor("#f87171");
        QTest::newRow("apogee sample") << records_with_phases({2, 3, 4, 5}) << "✅ Apogee Onaylandı"
                                       << STYLE_APOGEE << QColor("#22c55e");
        QTest::newRow("only apogee sample") << records_with_phases({4}) << "✅ Apogee Onaylandı"
                                            << STYLE_APOGEE << QColor("#22c55e");
        QTest::newRow("no apogee sample")
            << records_with_phases({2, 3, 5, 6, 7, 8, 40, -4}) << "❌ Apogee Tespit Edilemedi"
            << STYLE_NO_APOGEE << QColor("#f97316");
    }
    void apogee_verdict()
    {
        QFETCH(QList<FlightRecord>, records);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QFETCH(QColor, colour);
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), records, "10:00:00");

        QCOMPARE(panel.apogee_status_label->text(), text);
        QCOMPARE(panel.apogee_status_label->styleSheet(), style);
        // Gives the label enough room to draw its whole text before it is rendered; the panel is
        // not shown in this test.
        panel.resize(900, 600);
        // Checks the drawn pixels as well as the style text, since a correct style sheet could
        // still be overridden when the label is painted.
        QVERIFY2(pixels_near(*panel.apogee_status_label, colour) > 10,
                 "the verdict is drawn in its colour");
        // Glyphs are filled with their exact colour; the colour emoji's red edges blend into
        // shades near the no-records red, so only near-exact pixels count against the others.
        for (const char *other : {"#f87171", "#22c55e", "#f97316"}) {
            // The row's own colour is skipped and the other two must be absent. A tolerance of 3
            // lets each channel differ by 2 at the most.
            if (QColor(other) != colour)
                QCOMPARE(pixels_near(*panel.apogee_status_label, QColor(other), 3), 0);
        }
    }

    // The linear fall of 0.12 hPa per metre is carried on below zero instead of being clamped: 10
    // 000 m give 1013.2 − 1200 = −186.8 hPa. In the tie row, 6.25 m take off 0.75, and 1000 − 0.75
    // = 999.25 is rounded to the even digit, 999.2.
    void apogee_pressure_has_no_lower_limit_data()
    {
        QTest::addColumn<int>("baseline_x10");
        QTest::addColumn<int>("max_alt_cm");
        QTest::addColumn<QString>("pressure");
        QTest::newRow("100 m") << 10132 << 10000 << "1001.2 hPa";
        QTest::newRow("10 000 m") << 10132 << 1000000 << "-186.8 hPa";
        QTest::newRow("tie to even") << 10000 << 625 << "999.2 hPa";
        QTest::newRow("largest") << 10132 << 2147483647 << "-2575967.2 hPa";
    }
    void apogee_pressure_has_no_lower_limit()
    {
        QFETCH(int, baseline_x10);
        QFETCH(int, max_alt_cm);
        QFETCH(QString, pressure);
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder().baseline_x10(baseline_x10).max_alt_cm(max_alt_cm),
                               tavorin::test::records_with_phases({2}));
        QCOMPARE(value_of(panel, "apogee_pressure"), pressure);
    }

    // Each header number is the lowest int, so dividing by 10 or 100 and the pressure formula have
    // to work in floating point. An altitude this far below zero raises the pressure: −214748364.8
    // + 2576980.4 gives −212171384.4 hPa.
    void extreme_header_values_are_shown()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder()
                                   .baseline_x10(-2147483647 - 1)
                                   .max_alt_cm(-2147483647 - 1)
                                   .duration_s(-2147483647 - 1),
                               {{-1.0, -2147483647 - 1, 0, 4}}, "00:00:00");

        QCOMPARE(value_of(panel, "baseline_pressure"), "-214748364.8 hPa");
        QCOMPARE(value_of(panel, "max_altitude"), "-21474836.48 m");
        QCOMPARE(value_of(panel, "duration"), "-2147483648 sn");
        QCOMPARE(value_of(panel, "apogee_pressure"), "-212171384.4 hPa");
        // The one sample lies far below zero, so the search for the highest measurement has to
        // start from a record. Starting from 0 would show 0.00 m here.
        QCOMPARE(value_of(panel, "peak_altitude"), "-21474836.48 m");
        QCOMPARE(panel.record_count_label->text(),
                 "Kayıt: 1\nSüre: -2147483648 sn\nApogee: "
                 "-21474836.5 m\nEn yüksek ölçüm: -21474836.48 m");
        QCOMPARE(row_texts(*panel.records_table, 0).join('|'), "-1.00|-21474836.48|0.00|Apogee");
    }

    // Text is shown as it stands, whatever it says, while a date-time is formatted with day, month
    // and year first. An absent, empty or invalid load time ends as a dash.
    void load_time_forms_data()
    {
        QTest::addColumn<QVariant>("loaded_at"); // invalid: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QVariant(QString("14:03:27")) << "EEPROM Okuma: 14:03:27";
        QTest::newRow("any text unchanged") << QVariant(QString("dün")) << "EEPROM Okuma: dün";
        QTest::newRow("absent") << QVariant() << "EEPROM Okuma: -";
        // The variant is valid although its string is empty, so this row goes through the text
        // call. The row above holds no value at all and takes the call without a third argument.
        QTest::newRow("empty text") << QVariant(QString()) << "EEPROM Okuma: -";
        QTest::newRow("date-time") << QVariant(QDateTime(QDate(2025, 7, 5), QTime(14, 3, 27)))
                                   << "EEPROM Okuma: 05.07.2025 14:03:27";
        QTest::newRow("invalid date-time") << QVariant(QDateTime()) << "EEPROM Okuma: -";
    }
    void load_time_forms()
    {
        QFETCH(QVariant, loaded_at);
        QFETCH(QString, shown);
        FlightDataTable panel;
        const FlightHeader header = HeaderBuilder();
        const QList<FlightRecord> records = tavorin::test::records_with_phases({2, 4});
        // Turns the one test column into the three ways of calling load_flight_data: without a
        // time, with a QDateTime, or with a text. The validity check comes first because an
        // invalid variant has neither type.
        if (!loaded_at.isValid())
            panel.load_flight_data(header, records);
        else if (loaded_at.typeId() == QMetaType::QDateTime)
            panel.load_flight_data(header, records, loaded_at.toDateTime());
        else
            panel.load_flight_data(header, records, loaded_at.toString());
        QCOMPARE(panel.last_loaded_label->text(), shown);
    }

    void cells_are_read_only_and_rows_selected_whole()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");
        panel.resize(900, 700);
        panel.show();
        // The clicks below aim at positions on screen, so the window has to be shown and laid out
        // before a cell's rectangle is asked for.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTableView &table = *panel.records_table;
        const auto cell_at = [&table](int row, int column) {
            return table.model()->index(row, column);
        };

        const QRect cell = table.visualRect(cell_at(2, 1));
        const QString cell_text = cell_at(2, 1).data().toString();
        // visualRect() gives viewport coordinates, so the click goes to the viewport; sent to the
        // table itself, it would be off by the height of the header.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().first().row(), 2);
        // Four selected cells in one row show that a click on a single cell takes in the whole
        // row.
        QCOMPARE(table.selectionModel()->selectedIndexes().size(), 4);

        // Double click, F2 and typing are the usual ways to open a cell editor. An editor for text
        // would appear as a QLineEdit inside the table, so its absence and the unchanged cell text
        // together show that none of them worked.
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::keyClick(&table, Qt::Key_F2);
        QTest::keyClicks(&table, "999");
        QVERIFY(!table.findChild<QLineEdit *>());
        QCOMPARE(cell_at(2, 1).data().toString(), cell_text);

        const QRect other = table.visualRect(cell_at(5, 3));
        // Control usually adds to a selection. With single selection the new row replaces the old
        // one, so one row stays selected.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::ControlModifier, other.center());
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table.selectionModel()->selectedRows().first().row(), 5);
    }

    void clear_returns_to_the_empty_state()
    {
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");
        panel.clear();
        verify_empty_state(panel);
    }

    // Calls the method directly, because the export button of an empty panel is disabled and a
    // click on it would do nothing.
    void export_without_flight_warns()
    {
        FakeDialogs dialogs;
        FlightDataTable panel;
        panel.export_to_txt();
        QVERIFY(dialogs.questions.isEmpty());
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, UserDialogs::MessageKind::Warning);
        QCOMPARE(dialogs.messages.first().title, "Uyarı");
        QCOMPARE(dialogs.messages.first().text, "Export edilecek veri bulunamadı!");
    }

    void export_asks_for_a_file()
    {
        FakeDialogs dialogs;
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");

        // The proposed name holds the time to the second, and the clock may tick over during the
        // click. Taking the time on both sides and accepting either name keeps the test from
        // failing at such a moment.
        const QDateTime before = QDateTime::currentDateTime();
        QTest::mouseClick(panel.export_button, Qt::LeftButton);
        const QDateTime after = QDateTime::currentDateTime();

        QCOMPARE(dialogs.questions.size(), 1);
        const FakeDialogs::Question &question = dialogs.questions.first();
        QCOMPARE(question.parent, &panel);
        QCOMPARE(question.title, "Uçuş Verilerini Kaydet");
        QCOMPARE(question.filter, "Text Files (*.txt);;All Files (*)");
        const auto name_at = [](const QDateTime &moment) {
            return "ucus_verisi_" + moment.toString("dd-MM-yyyy_HH-mm-ss") + ".txt";
        };
        // The name is proposed inside the user's documents folder.
        const QFileInfo proposed(question.start);
        QCOMPARE(proposed.path(), documents_folder());
        QVERIFY2(proposed.fileName() == name_at(before) || proposed.fileName() == name_at(after),
                 qPrintable(question.start));
        // Checks the name's shape apart from the date format used above: two-digit fields and a
        // four-digit year, as in ucus_verisi_05-07-2025_14-03-27.txt.
        QVERIFY(QRegularExpression(R"(^ucus_verisi_\d\d-\d\d-\d{4}_\d\d-\d\d-\d\d\.txt$)")
                    .match(proposed.fileName())
                    .hasMatch());
        // Cancelled: no message.
        QVERIFY(dialogs.messages.isEmpty());
    }

    void export_writes_the_report()
    {
        QTemporaryDir dir;
        // The chosen path holds a space and non-ASCII letters, so it also checks that the name
        // reaches the file system unaltered.
        const QString path = dir.filePath("uçuş raporu"); // no extension is added
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        FlightDataTable panel;
        const QList<FlightRecord> records = tavorin::test::example_records();
        panel.load_flight_data(HeaderBuilder(), records, "14:03:27");

        panel.export_to_txt();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, UserDialogs::MessageKind::Information);
        QCOMPARE(dialogs.messages.first().title, "Başarılı");
        QCOMPARE(dialogs.messages.first().text, "Veri başarıyla kaydedildi:\n" + path);
        QCOMPARE(dialogs.messages.first().parent, &panel);

        // The expected file is written by the parser's own text export from an equal header and
        // the same records. The panel's report has to match it byte for byte, so a change of
        // layout in one of them alone fails here.
        tavorin::EEPROMParser reference(7);
        reference.header = HeaderBuilder().build();
        reference.records = records;
        const QString expected_path = dir.filePath("expected.txt");
        QVERIFY(reference.export_to_text(expected_path));
        const QByteArray written = read_file(path);
        // Rules out that the comparison below succeeds because both files were read as empty.
        QVERIFY(written.startsWith("EEPROM UÇUŞ VERİSİ ANALİZİ"));
        QCOMPARE(written, read_file(expected_path));
        QVERIFY(!QFile::exists(path + ".txt"));
    }

    // The remembered folder changes with a successful save alone. The first export proposes the
    // documents folder, the next three the folder of first.txt, although one of them is cancelled
    // and another names a folder that doesn't exist.
    void export_proposes_the_folder_last_chosen()
    {
        QTemporaryDir dir;
        FakeDialogs dialogs;
        // Keeps the error line of the failed export out of the test's own output.
        ConsoleCapture console;
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");

        dialogs.answer_next(dir.filePath("first.txt"));
        panel.export_to_txt();
        panel.export_to_txt();                                   // cancelled: the folder stays
        dialogs.answer_next(dir.filePath("missing/second.txt")); // no such folder to remember
        panel.export_to_txt();
        panel.export_to_txt();

        QCOMPARE(dialogs.questions.size(), 4);
        QCOMPARE(QFileInfo(dialogs.questions.at(0).start).path(), documents_folder());
        QCOMPARE(QFileInfo(dialogs.questions.at(1).start).path(), dir.path());
        QCOMPARE(QFileInfo(dialogs.questions.at(2).start).path(), dir.path());
        QCOMPARE(QFileInfo(dialogs.questions.at(3).start).path(), dir.path());
        QVERIFY(QFileInfo(dialogs.questions.at(3).start).fileName().startsWith("ucus_verisi_"));

        // The folder is remembered by each panel for itself. The fifth question, at index 4, comes
        // from this new panel and starts from the documents folder again.
        FlightDataTable other_panel; // another dialog starts from the documents folder
        other_panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records());
        other_panel.export_to_txt();
        QCOMPARE(QFileInfo(dialogs.questions.at(4).start).path(), documents_folder());
    }

    // A read finishing while the save dialog is open loads another flight; the report holds the
    // flight the user asked to export, header and records alike.
    void export_writes_the_flight_held_when_asked()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        FlightDataTable panel;
        const QList<FlightRecord> records = tavorin::test::example_records();
        panel.load_flight_data(HeaderBuilder(), records, "14:03:27");
        // The function runs while the save dialog is open and replaces the panel's flight. The
        // export therefore has to take its copy of header and records before it asks for a file;
        // reading them afterwards would write the one new record.
        dialogs.while_next_open([&panel] {
            panel.load_flight_data(HeaderBuilder().max_alt_cm(85000), {{0, 100, 1, 2}}, "14:05:00");
        });

        panel.export_to_txt();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().title, "Başarılı");
        tavorin::EEPROMParser reference(7);
        // The builder's default header stands for the first flight. A report mixing the old
        // records with the new header's 850 m would differ from this file.
        reference.header = HeaderBuilder().build();
        reference.records = records;
        const QString expected_path = dir.filePath("expected.txt");
        QVERIFY(reference.export_to_text(expected_path));
        QCOMPARE(read_file(path), read_file(expected_path));
        QCOMPARE(panel.records().size(), 1); // the panel shows the flight loaded meanwhile
        QCOMPARE(value_of(panel, "max_altitude"), "850.00 m");
    }

    // Two ways for a write to fail: a parent folder that doesn't exist, and a path that names a
    // folder, which can't be opened as a file.
    void export_to_unwritable_path_fails_data()
    {
        QTest::addColumn<QString>("relative_path");
        QTest::newRow("missing folder") << "missing/report.txt";
        QTest::newRow("folder itself") << ".";
    }
    void export_to_unwritable_path_fails()
    {
        QFETCH(QString, relative_path);
        QTemporaryDir dir;
        // cleanPath drops the trailing "/.", so the second row ends up with the plain path of the
        // temporary folder.
        const QString path = QDir::cleanPath(dir.filePath(relative_path));
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        ConsoleCapture console;
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");

        panel.export_to_txt();

        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(dialogs.messages.first().kind, UserDialogs::MessageKind::Critical);
        QCOMPARE(dialogs.messages.first().title, "Hata");
        QCOMPARE(dialogs.messages.first().text, "Dosya kaydedilirken hata oluştu!");
        // The user gets a general message, while the reason goes to the console as exactly one
        // line.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith("Export hatası: "));
        // isFile() fits both rows. The temporary folder does exist, so a check for mere existence
        // would fail in the second one.
        QVERIFY(!QFileInfo(path).isFile());
    }

    // Covers the three ways an export can end. The rows carry a placeholder because the temporary
    // folder is created later, in the test itself.
    void export_leaves_the_panel_unchanged_data()
    {
        QTest::addColumn<QString>("answer"); // empty: cancel; "%1" stands for a fresh folder
        QTest::newRow("cancelled") << "";
        QTest::newRow("written") << "%1/report.txt";
        QTest::newRow("failed") << "%1/missing/report.txt";
    }
    void export_leaves_the_panel_unchanged()
    {
        QFETCH(QString, answer);
        QTemporaryDir dir;
        FakeDialogs dialogs;
        // Without an answer the dialog counts as cancelled, so the empty row simply leaves this
        // step out.
        if (!answer.isEmpty())
            dialogs.answer_next(answer.arg(dir.path()));
        ConsoleCapture console;
        FlightDataTable panel;
        panel.load_flight_data(HeaderBuilder(), tavorin::test::example_records(), "14:03:27");
        // Selected before the snapshot is taken and checked on its own at the end, as the snapshot
        // does not cover the selection.
        panel.records_table->selectRow(3);
        const QStringList before = snapshot(panel);

        panel.export_to_txt();

        QCOMPARE(snapshot(panel), before);
        QCOMPARE(panel.records_table->selectionModel()->selectedRows().first().row(), 3);
        QCOMPARE(panel.last_loaded_label->text(), "EEPROM Okuma: 14:03:27");
    }
};

// This file has a main() of its own, so it is built as a separate test program. The .moc include
// brings in the meta-object code for the test class, through which Qt finds the private slots to
// run.
QTEST_MAIN(TestFlightDataTable)
#include "test_flight_data_table.moc"
