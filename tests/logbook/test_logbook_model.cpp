/*
 * Checks the table model over a real logbook in a temporary directory: sorting, searching,
 * editing, removing, taking in single flights and exporting what is shown. Each test builds its
 * own fixture of four flights, so none depends on another's changes. The logbook is the stored
 * truth and the model a sorted, filtered copy of it; a change made directly in the logbook reaches
 * the list when the model is told of it. Several tests therefore compare the model with a second
 * one that reads the same logbook from the start.
 */
#include "logbook/flight_logbook.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_model.h"
#include "logbook_fixture.h"
#include "support/fifo_reader.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Four flights of different heights with own fields; `rows` keeps the order recorded.
struct ModelFixture {
    // Members are destroyed in reverse order: first the model, then the logbook it was built on,
    // and last the directory with the files.
    QTemporaryDir data_dir;
    std::unique_ptr<FlightLogbook> logbook;
    std::unique_ptr<LogbookModel> model;

    ModelFixture()
    {
        logbook = FlightLogbook::open(data_dir.path()).logbook;
        // The numbers become the maximum altitudes in metres, and their order differs from the
        // order of recording, so a sort by altitude cannot pass by accident. Two flights share
        // motor and place, which gives the sorts a tie and the searches two hits.
        const QList<std::pair<int, OwnFields>> flights = {
            {30, {"Zeus", "G40", "Tuz Gölü", "rüzgârsız"}},
            {12, {"Çaylak-10", "F32", "Aksaray", "paraşüt geç açıldı"}},
            {45, {"Cumhuriyet", "H128", "Karapınar", ""}},
            {7, {"Çaylak-9", "G40", "Tuz Gölü", "Motor tutuşmadı; tekrar"}},
        };
        for (const auto &[number, own] : flights) {
            // The number only keeps the file names apart here: the date order the tests expect
            // follows the recording, not the digits in the name.
            const QString path =
                data_dir.filePath(QString("eeprom_dump_20260101_0000%1.bin").arg(number));
            const RecordOutcome outcome = record_dump_file(*logbook, path, numbered_dump(number));
            logbook->set_own_fields(outcome.id.value_or(0), own);
        }
        // The model is made after the four flights are stored, so one reload brings in all of them
        // with their own fields.
        model = std::make_unique<LogbookModel>(*logbook);
        model->reload();
    }

    // Reads the visible rows in the order shown, so one comparison covers both the sorting and the
    // search.
    QStringList column_texts(int column) const
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, column).data().toString());
        return texts;
    }

    // Every cell as shown, row by row.
    static QStringList all_texts(const LogbookModel &shown)
    {
        QStringList texts;
        for (int row = 0; row < shown.rowCount(); ++row)
            for (int column = 0; column < LogbookModel::COLUMN_COUNT; ++column)
                texts.append(shown.index(row, column).data().toString());
        return texts;
    }

    // What a model reading the logbook afresh, sorted and searched the same, shows.
    QStringList fresh_texts(int column, Qt::SortOrder order, const QString &filter) const
    {
        LogbookModel fresh(*logbook);
        fresh.reload();
        fresh.sort(column, order);
        fresh.set_filter_text(filter);
        return all_texts(fresh);
    }
};

} // namespace

class TestLogbookModel : public QObject {
    Q_OBJECT

private slots:
    void sorts_by_each_column_data();
    void sorts_by_each_column();
    void filters_on_own_fields_data();
    void filters_on_own_fields();
    void odd_text_is_stored_as_given_data();
    void odd_text_is_stored_as_given();
    void an_edited_field_is_found_by_the_search_data();
    void an_edited_field_is_found_by_the_search();
    void removing_a_row_keeps_the_dump();
    void a_recorded_flight_comes_in_as_one_row_data();
    void a_recorded_flight_comes_in_as_one_row();
    void a_known_flight_is_updated_in_its_row();
    void the_list_exports_as_csv();
    void the_list_exports_into_a_fifo();
};

void TestLogbookModel::sorts_by_each_column_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("rockets");

    // The exact reverse of the order recorded: 7, 45, 12, 30.
    QTest::newRow("date, newest first")
        << int(LogbookModel::DateColumn) << int(Qt::DescendingOrder)
        << QStringList{"Çaylak-9", "Cumhuriyet", "Çaylak-10", "Zeus"};
    // In the Turkish alphabet Ç is a letter of its own after C, so Cumhuriyet comes first; the
    // digits compare as numbers, so 9 comes before 10.
    QTest::newRow("rocket, Turkish alphabet and numbers")
        << int(LogbookModel::RocketColumn) << int(Qt::AscendingOrder)
        << QStringList{"Cumhuriyet", "Çaylak-9", "Çaylak-10", "Zeus"};
    // Zeus and Çaylak-9 both have a G40; Zeus was recorded first and stays ahead.
    QTest::newRow("motor, equal keys in record order")
        << int(LogbookModel::MotorColumn) << int(Qt::AscendingOrder)
        << QStringList{"Çaylak-10", "Zeus", "Çaylak-9", "Cumhuriyet"};
    QTest::newRow("max altitude, highest first")
        << int(LogbookModel::MaxAltitudeColumn) << int(Qt::DescendingOrder)
        << QStringList{"Cumhuriyet", "Zeus", "Çaylak-10", "Çaylak-9"};
    // Empty notes come first, then "Motor", "paraşüt" and "rüzgârsız", with upper and lower case
    // taken together.
    QTest::newRow("notes") << int(LogbookModel::NotesColumn) << int(Qt::AscendingOrder)
                           << QStringList{"Cumhuriyet", "Çaylak-9", "Çaylak-10", "Zeus"};
}

void TestLogbookModel::sorts_by_each_column()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, rockets);

    ModelFixture fixture;
    fixture.model->sort(column, Qt::SortOrder(order));
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn), rockets);
    // The search hides Cumhuriyet and Çaylak-10; when it is cleared they must return to their
    // sorted places, not to the end.
    fixture.model->set_filter_text("g40"); // sorting holds under a filter, and after it
    fixture.model->set_filter_text("");
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn), rockets);
}

void TestLogbookModel::filters_on_own_fields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rockets");

    // With no sort asked for, the model shows the newest flight first. The rows below rely on that
    // order as well.
    QTest::newRow("nothing") << "" << QStringList{"Çaylak-9", "Cumhuriyet", "Çaylak-10", "Zeus"};
    QTest::newRow("rocket, any case") << "ÇAYLAK" << QStringList{"Çaylak-9", "Çaylak-10"};
    QTest::newRow("motor") << "g40" << QStringList{"Çaylak-9", "Zeus"};
    QTest::newRow("place") << "karapınar" << QStringList{"Cumhuriyet"};
    QTest::newRow("notes") << "paraşüt" << QStringList{"Çaylak-10"};
    QTest::newRow("surrounding blanks") << "  zeus " << QStringList{"Zeus"};
    // Two flights have motor G40 and place Tuz Gölü. Joining the fields with nothing between them
    // would make this text match both.
    QTest::newRow("not across two fields") << "G40Tuz" << QStringList{};
    QTest::newRow("layout is not searched") << "Standart" << QStringList{};
    QTest::newRow("SQL text is only text") << "'; --" << QStringList{};
}

void TestLogbookModel::filters_on_own_fields()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rockets);

    ModelFixture fixture;
    fixture.model->set_filter_text(typed);
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn), rockets);
    // The total counts the hidden flights too, so it stays 4 even where the search finds nothing.
    QCOMPARE(fixture.model->total_count(), 4);
}

void TestLogbookModel::odd_text_is_stored_as_given_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("quotes") << int(LogbookModel::RocketColumn) << R"(O'Neil "Kartal" `x`)";
    QTest::newRow("emoji") << int(LogbookModel::MotorColumn) << "🚀 G40 🪂";
    // The pattern has 7 characters: 10000 / 7 + 1 is 1429 repeats, or 10003 characters, cut to
    // 10000. The cut falls after "ğüşi", so the text does not end in a blank.
    QTest::newRow("10,000 characters")
        << int(LogbookModel::NotesColumn) << QString("ğüşiöç ").repeated(10000 / 7 + 1).left(10000);
    QTest::newRow("SQL fragment") << int(LogbookModel::PlaceColumn) << "'); DROP TABLE flights; --";
    // Covers the placeholders of QString::arg, of SQL by position and by name, and of printf; none
    // may be replaced on the way to the file.
    QTest::newRow("percent and placeholders") << int(LogbookModel::NotesColumn) << "%1 ? :id %s";
    QTest::newRow("lines and tabs") << int(LogbookModel::NotesColumn) << "bir\nik\ti\r\nüç";
    QTest::newRow("emptied") << int(LogbookModel::RocketColumn) << "";
}

void TestLogbookModel::odd_text_is_stored_as_given()
{
    QFETCH(int, column);
    QFETCH(QString, text);

    ModelFixture fixture;
    // Sorting by altitude keeps the edited row in place, since none of the edited columns is the
    // sort key. That matters because `cell` is a plain index, which would not follow a moved row.
    // Row 2 of 7, 12, 30, 45 is Zeus.
    fixture.model->sort(LogbookModel::MaxAltitudeColumn, Qt::AscendingOrder);
    const QModelIndex cell = fixture.model->index(2, column);
    const std::int64_t id = fixture.model->entry(2).id;
    QSignalSpy changed(fixture.model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(fixture.model->setData(cell, text));
    // One edit announces itself once; a second signal would make views redraw for nothing.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(cell.data(Qt::EditRole).toString(), text);

    // A fresh logbook over the same file reads it back exactly.
    auto reopened = FlightLogbook::open(fixture.data_dir.path()).logbook;
    LogbookModel again(*reopened);
    QVERIFY(again.reload());
    QCOMPARE(again.rowCount(), 4);
    // The fresh model has its own sort order, so the flight is looked up by its id and not by row
    // 2.
    for (int row = 0; row < again.rowCount(); ++row) {
        if (again.entry(row).id == id)
            QCOMPARE(again.index(row, column).data(Qt::EditRole).toString(), text);
    }
    // An empty search shows all four flights, so the emptied field cannot be found this way. For
    // the others the first 40 characters are enough to single out the edited flight.
    if (!text.trimmed().isEmpty()) {
        again.set_filter_text(text.left(40));
        QCOMPARE(again.rowCount(), 1);
        QCOMPARE(again.entry(0).id, id);
    }
}

void TestLogbookModel::an_edited_field_is_found_by_the_search_data()
{
    QTest::addColumn<bool>("searched_before");

    QTest::newRow("edited before any search") << false;
    QTest::newRow("edited after a search") << true;
}

void TestLogbookModel::an_edited_field_is_found_by_the_search()
{
    // The two cases edit different flights: row 0 is Çaylak-9 in the full list and Zeus after the
    // search. Both flew at Tuz Gölü, so the counts below hold for either.
    QFETCH(bool, searched_before);

    ModelFixture fixture;
    if (searched_before) {
        // A search before the edit lets the model prepare its search texts, which the edit must
        // then bring up to date; otherwise "ürgüp" would find nothing and "tuz" would still find
        // two.
        fixture.model->set_filter_text("zeus");
        QCOMPARE(fixture.model->rowCount(), 1);
    }
    QVERIFY(fixture.model->setData(fixture.model->index(0, LogbookModel::PlaceColumn), "Ürgüp"));
    const std::int64_t edited = fixture.model->entry(0).id;
    fixture.model->set_filter_text("ürgüp");
    QCOMPARE(fixture.model->rowCount(), 1);
    QCOMPARE(fixture.model->entry(0).id, edited);
    fixture.model->set_filter_text("tuz"); // two flights flew there; the edited one no longer
    QCOMPARE(fixture.model->rowCount(), 1);
    QVERIFY(fixture.model->entry(0).id != edited);
}

void TestLogbookModel::removing_a_row_keeps_the_dump()
{
    ModelFixture fixture;
    fixture.model->set_filter_text("çaylak");
    QCOMPARE(fixture.model->rowCount(), 2);
    // A copy, because its dump path is needed after the row is gone.
    const FlightEntry removed = fixture.model->entry(0);
    // Row 0 counts within the search result, so this removes Çaylak-9 and leaves Çaylak-10 as the
    // only hit.
    QVERIFY(fixture.model->removeRows(0, 1));
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn), QStringList{"Çaylak-10"});
    fixture.model->set_filter_text("");
    QCOMPARE(fixture.model->rowCount(), 3);
    // The removal must reach the stored logbook, not just the list on show.
    QCOMPARE(fixture.logbook->flights()->size(), 3);
    QVERIFY(QFile::exists(removed.dump_path));
}

void TestLogbookModel::a_recorded_flight_comes_in_as_one_row_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("row"); // where the new flight is shown; -1: the search hides it

    QTest::newRow("newest first") << int(LogbookModel::DateColumn) << Qt::DescendingOrder << ""
                                  << 0;
    QTest::newRow("oldest first") << int(LogbookModel::DateColumn) << Qt::AscendingOrder << "" << 4;
    // The new flight reaches 20 m: upwards 7, 12, 20, 30, 45 and downwards 45, 30, 20, 12, 7 both
    // put it in row 2.
    QTest::newRow("lowest first") << int(LogbookModel::MaxAltitudeColumn) << Qt::AscendingOrder
                                  << "" << 2;
    QTest::newRow("highest first")
        << int(LogbookModel::MaxAltitudeColumn) << Qt::DescendingOrder << "" << 2;
    QTest::newRow("by rocket") << int(LogbookModel::RocketColumn) << Qt::AscendingOrder << ""
                               << 0; // no rocket yet sorts before every name
    // The new flight has no place yet, so a search for "tuz" cannot match it. It still counts in
    // the total.
    QTest::newRow("hidden by the search")
        << int(LogbookModel::MaxAltitudeColumn) << Qt::AscendingOrder << "tuz" << -1;
    // Blanks alone are trimmed to an empty search, so the flight appears as it would without one.
    QTest::newRow("searched by nothing")
        << int(LogbookModel::MaxAltitudeColumn) << Qt::AscendingOrder << "  " << 2;
}

void TestLogbookModel::a_recorded_flight_comes_in_as_one_row()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, filter);
    QFETCH(int, row);
    ModelFixture fixture;
    fixture.model->sort(column, order);
    fixture.model->set_filter_text(filter);
    if (filter == "tuz")
        fixture.model->set_filter_text("tuz"); // the search's folded texts are made now
    const int rows_before = fixture.model->rowCount();
    // The selection of a view: a persistent index on a flight that is not the new one.
    const QPersistentModelIndex selected = fixture.model->index(rows_before - 1, 0);
    const std::int64_t selected_id = fixture.model->entry(rows_before - 1).id;

    // The logbook gets the flight behind the model's back; `rows_before` and the selection above
    // still describe the list without it.
    const RecordOutcome outcome = record_dump_file(
        *fixture.logbook, fixture.data_dir.filePath("eeprom_dump_20260102_000020.bin"),
        numbered_dump(20));
    QVERIFY(outcome.added);
    // The spies start just before the call, so they count only the signals it sends and not those
    // of the sort and search above.
    QSignalSpy resets(fixture.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(fixture.model.get(), &QAbstractItemModel::rowsInserted);
    QVERIFY(fixture.model->show_recorded_flight(*outcome.id));

    // A reset would make a view drop its selection and scroll position, so a single flight has to
    // come in without one.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(fixture.model->total_count(), 5);
    QCOMPARE(fixture.model->rowCount(), rows_before + (row < 0 ? 0 : 1));
    QCOMPARE(inserted.count(), row < 0 ? 0 : 1);
    if (row >= 0) {
        // The arguments of rowsInserted are parent, first and last, so argument 1 is the row where
        // the flight went in.
        QCOMPARE(inserted.first().at(1).toInt(), row);
        QCOMPARE(fixture.model->entry(row).id, *outcome.id);
    }
    // A persistent index moves along with inserted rows: with the new flight in row 2, the
    // selected one goes from row 3 to row 4 and must keep its id.
    QVERIFY(selected.isValid());
    QCOMPARE(fixture.model->entry(selected.row()).id, selected_id);
    QCOMPARE(ModelFixture::all_texts(*fixture.model), fixture.fresh_texts(column, order, filter));
    // The search finds it once its fields are filled, as it finds any flight.
    fixture.model->set_filter_text("");
    QCOMPARE(fixture.model->rowCount(), 5);
}

void TestLogbookModel::a_known_flight_is_updated_in_its_row()
{
    ModelFixture fixture;
    fixture.model->sort(LogbookModel::RocketColumn, Qt::AscendingOrder);
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn),
             (QStringList{"Cumhuriyet", "Çaylak-9", "Çaylak-10", "Zeus"}));
    const FlightEntry zeus = fixture.model->entry(3);
    const QPersistentModelIndex selected = fixture.model->index(0, 0);
    // Another console renames it; the list takes the row as stored now and moves it.
    QVERIFY(!fixture.logbook->set_own_fields(zeus.id, {"Atak", "G40", "Tuz Gölü", ""}));
    QSignalSpy resets(fixture.model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy moved(fixture.model.get(), &QAbstractItemModel::rowsMoved);
    // Zeus in row 3 becomes Atak, which sorts before Cumhuriyet, so its row moves to 0 and the
    // other three slide down by one.
    QVERIFY(fixture.model->show_recorded_flight(zeus.id));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(fixture.column_texts(LogbookModel::RocketColumn),
             (QStringList{"Atak", "Cumhuriyet", "Çaylak-9", "Çaylak-10"}));
    // The selection was on Cumhuriyet in row 0 and has to follow it to row 1.
    QCOMPARE(selected.row(), 1);
    QCOMPARE(fixture.model->entry(selected.row()).own.rocket, "Cumhuriyet");
    QCOMPARE(ModelFixture::all_texts(*fixture.model),
             fixture.fresh_texts(LogbookModel::RocketColumn, Qt::AscendingOrder, ""));
    // A flight gone meanwhile changes nothing.
    QVERIFY(!fixture.logbook->remove_flight(zeus.id));
    // The call still succeeds, and the row stays in the list although the logbook no longer holds
    // the flight.
    QVERIFY(fixture.model->show_recorded_flight(zeus.id));
    QCOMPARE(fixture.model->rowCount(), 4);
}

void TestLogbookModel::the_list_exports_as_csv()
{
    ModelFixture fixture;
    fixture.model->sort(LogbookModel::MaxAltitudeColumn, Qt::AscendingOrder);
    // The export takes the visible entries, so both the search and the sort show in the file:
    // Çaylak-9 with 7 m, then Zeus with 30 m.
    fixture.model->set_filter_text("tuz");
    const QString path = fixture.data_dir.filePath("defter.csv");
    QVERIFY(!write_logbook_csv(path, fixture.model->visible_entries()));
    const QByteArray bytes = read_file(path);
    // The UTF-8 byte order mark takes three bytes, which are skipped before the text is decoded.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
    QCOMPARE(lines.size(), 4); // header, two flights, the final line end
    QCOMPARE(lines.at(0), "Tarih;Roket;Motor;Yer;Maks. İrtifa (m);Maks. Hız (m/s);"
                          "Uçuş Süresi (s);Örnek Sayısı;Düzen;Notlar;Döküm Dosyası");
    // A plain split is enough for the fields up to the layout. The notes after it hold a semicolon
    // of their own, so they are checked on the whole line, quotes included.
    const QStringList first = lines.at(1).split(';');
    QCOMPARE(first.at(1), "Çaylak-9");
    // The decimal sign is a comma, which is why the fields are separated by semicolons.
    QCOMPARE(first.at(4), "7,0");
    QCOMPARE(first.at(7), "20");
    QCOMPARE(first.at(8), "Standart");
    QVERIFY2(lines.at(1).contains(";\"Motor tutuşmadı; tekrar\";"), qPrintable(lines.at(1)));
    QVERIFY(lines.at(2).startsWith(fixture.model->index(1, 0).data().toString() + ";Zeus;G40;"));
    QCOMPARE(lines.at(3), QString());
}

void TestLogbookModel::the_list_exports_into_a_fifo()
{
#ifdef Q_OS_UNIX
    ModelFixture fixture;
    const QString path = fixture.data_dir.filePath("defter.csv");
    // Opening a FIFO for writing waits for a reader, so the reader is set up before the export.
    FifoReader fifo(path);
    QVERIFY(fifo.ok());
    QCOMPARE(write_logbook_csv(path, fixture.model->visible_entries()), std::nullopt);
    // The export must write into the FIFO itself; putting a finished file in its place would leave
    // the reader with nothing.
    QVERIFY(fifo.still_fifo());
    QCOMPARE(fifo.take(), logbook_csv(fixture.model->visible_entries()));
#else
    QSKIP("FIFOs are POSIX only");
#endif
}

QTEST_GUILESS_MAIN(TestLogbookModel)
#include "test_logbook_model.moc"
