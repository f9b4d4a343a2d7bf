// The list as the flier uses it beside another console: edits that keep the other console's
// fields, a logbook only read, a search that finds Turkish names however typed, and a CSV a
// spreadsheet cannot run.
#include "logbook/flight_logbook.h"
#include "logbook/logbook_connection.h"
#include "logbook/logbook_csv.h"
#include "logbook/logbook_model.h"
#include "logbook_fixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Flights flown at places whose names hold both Turkish i's and other marked letters.
struct PlacesFixture {
    // Members are destroyed in reverse order: first the model, which refers to the logbook, then
    // the logbook, and last the folder holding its file. Keep this order.
    QTemporaryDir data_dir;
    std::unique_ptr<FlightLogbook> logbook;
    std::unique_ptr<LogbookModel> model;

    explicit PlacesFixture(const QStringList &places = {"İğdır", "Tuz Gölü", "Kırşehir", "Isparta",
                                                        "Çeşme"})
    {
        logbook = FlightLogbook::open(data_dir.path()).logbook;
        for (int index = 0; index < places.size(); ++index) {
            // The index completes a six-digit time, so the name looks like a read's own dump; this
            // holds for up to ten places.
            const QString path =
                data_dir.filePath(QString("eeprom_dump_20260401_0000%1.bin").arg(index));
            // Numbering from 1 gives each flight different bytes, so no two of them share a hash.
            const RecordOutcome outcome =
                record_dump_file(*logbook, path, numbered_dump(index + 1));
            // The fields are rocket, motor, place and notes; the flights differ in rocket and
            // place.
            logbook->set_own_fields(outcome.id.value_or(0),
                                    {QString("R%1").arg(index), "", places.at(index), ""});
        }
        // Created after the flights are stored, and filled by reload().
        model = std::make_unique<LogbookModel>(*logbook);
        model->reload();
    }

    // Returns a set, so tests do not depend on the order of the rows.
    QSet<QString> shown_places() const
    {
        QSet<QString> places;
        for (int row = 0; row < model->rowCount(); ++row)
            places.insert(model->entry(row).own.place);
        return places;
    }
};

// Two models may order their rows differently, so a flight is followed by its id, not its row.
// Returns -1 when the list does not show it.
int row_of(const LogbookModel &model, std::int64_t id)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.entry(row).id == id)
            return row;
    }
    return -1;
}

} // namespace

class TestLogbookEdits : public QObject {
    Q_OBJECT

private slots:
    void search_finds_turkish_names_however_typed_data();
    void search_finds_turkish_names_however_typed();
    void an_edit_keeps_what_another_console_wrote();
    void a_logbook_only_read_takes_no_edits();
    void a_summary_flight_is_listed_with_only_its_apogee();
    void the_csv_never_hands_a_spreadsheet_a_formula_data();
    void the_csv_never_hands_a_spreadsheet_a_formula();
};

// Typed text and place must meet whichever i is used, in either case, and with or without the
// marks on ğ, ş, ç, ö and ü.
void TestLogbookEdits::search_finds_turkish_names_however_typed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("places");

    QTest::newRow("lower, dotless ı") << "iğdır" << QStringList{"İğdır"};
    QTest::newRow("capitals, dotted İ") << "İĞDIR" << QStringList{"İğdır"};
    QTest::newRow("no marks") << "igdir" << QStringList{"İğdır"};
    QTest::newRow("English capitals") << "IGDIR" << QStringList{"İğdır"};
    QTest::newRow("capitals with marks") << "TUZ GÖLÜ" << QStringList{"Tuz Gölü"};
    QTest::newRow("no marks, two words") << "tuz golu" << QStringList{"Tuz Gölü"};
    QTest::newRow("dotted capital for ı") << "KİRŞEHİR" << QStringList{"Kırşehir"};
    QTest::newRow("plain ascii") << "kirsehir" << QStringList{"Kırşehir"};
    QTest::newRow("dotless capital I") << "ısparta" << QStringList{"Isparta"};
    QTest::newRow("dotted for dotless") << "İSPARTA" << QStringList{"Isparta"};
    QTest::newRow("c for ç, s for ş") << "cesme" << QStringList{"Çeşme"};
    // Here ğ is typed as g followed by the combining breve U+0306, which looks the same as the
    // single letter but differs in code points.
    QTest::newRow("decomposed ğ") << QString("ig\u0306dir") << QStringList{"İğdır"};
    // A lone dotless ı also finds the dotted İ of İğdır; the two places without either letter stay
    // hidden.
    QTest::newRow("one letter, both i's") << "ı" << QStringList{"İğdır", "Kırşehir", "Isparta"};
    QTest::newRow("nowhere") << "ankara" << QStringList{};
}

void TestLogbookEdits::search_finds_turkish_names_however_typed()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, places);

    PlacesFixture fixture;
    fixture.model->set_filter_text(typed);
    QCOMPARE(fixture.shown_places(), QSet<QString>(places.cbegin(), places.cend()));
}

// Two logbooks open the same folder, each with its own model, and stand in for two consoles. The
// edit of one field must not write back the older values this list still holds for the others.
void TestLogbookEdits::an_edit_keeps_what_another_console_wrote()
{
    PlacesFixture fixture;
    auto other_logbook = FlightLogbook::open(fixture.data_dir.path()).logbook;
    LogbookModel other(*other_logbook);
    // Loaded before the edits, so that row_of can find the flight in the other list too.
    QVERIFY(other.reload());
    const std::int64_t id = fixture.model->entry(0).id;

    // The other console sets the rocket; this one, whose list was read before, edits the motor.
    QVERIFY(other.setData(other.index(row_of(other, id), LogbookModel::RocketColumn), "Kartal"));
    const int row = row_of(*fixture.model, id);
    QVERIFY(fixture.model->setData(fixture.model->index(row, LogbookModel::MotorColumn), "H128"));

    // Read through the other logbook, so the answer comes from the file and not from the model
    // that made the edit.
    const OwnFields stored = other_logbook->own_fields(id).value();
    QCOMPARE(stored.rocket, QString("Kartal"));
    QCOMPARE(stored.motor, QString("H128"));
    // Editing the motor also brought the other console's rocket into this list.
    QCOMPARE(fixture.model->entry(row).own.rocket, QString("Kartal"));

    // An editor opened on a stale row starts from what is stored now, and the list follows.
    QVERIFY(other.setData(other.index(row_of(other, id), LogbookModel::NotesColumn), "yeni not"));
    // The spy must exist before the read below, since asking for the edit value is what triggers
    // the change.
    QSignalSpy changed(fixture.model.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(fixture.model->index(row, LogbookModel::NotesColumn).data(Qt::EditRole).toString(),
             QString("yeni not"));
    // wait() counts only signals that arrive while it runs, so the list has to be updated later
    // from the event loop, not inside the data() call.
    QVERIFY(changed.wait(1000));
    QCOMPARE(fixture.model->index(row, LogbookModel::NotesColumn).data().toString(),
             QString("yeni not"));
}

// A logbook whose user_version has been raised to 99 opens for reading only. The model must then
// offer no editing, refuse a forced edit with one message, and leave both list and file as they
// were.
void TestLogbookEdits::a_logbook_only_read_takes_no_edits()
{
    PlacesFixture fixture;
    const QString path = fixture.logbook->file_path();
    // The model goes first because it refers to the logbook. Closing both leaves the file free for
    // the direct connection below.
    fixture.model.reset();
    fixture.logbook.reset();
    {
        LogbookConnection connection(path, ConnectionMode::ReadWrite);
        // execute() returns an error if there is one, so an empty result means success. The block
        // closes the connection before the logbook is opened again.
        QVERIFY(!connection.execute("PRAGMA user_version = 99"));
    }
    LogbookOpening opening = FlightLogbook::open(fixture.data_dir.path());
    QVERIFY(opening.logbook && opening.logbook->read_only());
    LogbookModel model(*opening.logbook);
    QVERIFY(model.reload());
    const QModelIndex rocket = model.index(0, LogbookModel::RocketColumn);
    QVERIFY(!model.flags(rocket).testFlag(Qt::ItemIsEditable));
    QVERIFY(!model.flags(model.index(0, LogbookModel::DateColumn)).testFlag(Qt::ItemIsEditable));
    const QString before = rocket.data().toString();
    QSignalSpy failures(&model, &LogbookModel::failure);
    // setData() is called despite the missing flag, since the flag alone does not stop a caller.
    QVERIFY(!model.setData(rocket, "Kartal"));
    QCOMPARE(failures.size(), 1);
    const QString line = failures.first().first().toString();
    // The message must be the Turkish wording, without SQLite's own "readonly" text.
    QVERIFY2(line.contains("salt okunur") && !line.contains("readonly"), qPrintable(line));
    QCOMPARE(rocket.data().toString(), before);
    QCOMPARE(opening.logbook->own_fields(model.entry(0).id)->rocket, before);
}

// A 10-byte summary stores an apogee but no samples. Its curve is synthesized, so the list marks
// the altitude as a summary and shows dashes instead of a time and a sample count.
void TestLogbookEdits::a_summary_flight_is_listed_with_only_its_apogee()
{
    QTemporaryDir data_dir;
    auto logbook = FlightLogbook::open(data_dir.path()).logbook;
    QVERIFY(record_dump_file(*logbook, data_dir.filePath("eeprom_dump_20260402_000000.bin"),
                             arduino_summary(850, 1009.6f))
                .added);
    LogbookModel model(*logbook);
    QVERIFY(model.reload());
    QCOMPARE(model.entry(0).max_altitude_m, 850.0);
    QCOMPARE(model.index(0, LogbookModel::MaxAltitudeColumn).data().toString(),
             QString("850.0 (özet)"));
    QCOMPARE(model.index(0, LogbookModel::FlightTimeColumn).data().toString(), QString("—"));
    QCOMPARE(model.index(0, LogbookModel::SamplesColumn).data().toString(), QString("—"));
    const QString csv = QString::fromUtf8(logbook_csv(model.visible_entries()));
    // The three empty cells after 850,0 are velocity, flight time and sample count; numbers use a
    // decimal comma.
    QVERIFY2(csv.contains(";850,0;;;;Arduino özeti (sentetik);"), qPrintable(csv));
}

// A text starting with =, +, -, @, tab or carriage return gets an apostrophe in front, so a
// spreadsheet takes it as text.
void TestLogbookEdits::the_csv_never_hands_a_spreadsheet_a_formula_data()
{
    QTest::addColumn<QString>("rocket");
    QTest::addColumn<QString>("cell");

    QTest::newRow("equals") << "=1+1"
                            << "'=1+1";
    QTest::newRow("plus") << "+90 555 0000"
                          << "'+90 555 0000";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3";
    QTest::newRow("at") << "@SUM(A1:A9)"
                        << "'@SUM(A1:A9)";
    QTest::newRow("tab") << "\t=1"
                         << "'\t=1";
    // A carriage return also forces quotes, and the apostrophe goes inside them; outside, the cell
    // would no longer be a quoted one.
    QTest::newRow("carriage return") << "\r=1"
                                     << "\"'\r=1\"";
    // The semicolon separates cells, so the text is quoted and its own quotes are doubled.
    QTest::newRow("separator inside") << "=HYPERLINK(\"x\";\"y\")"
                                      << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"";
    QTest::newRow("sign later is text") << "Kartal=2"
                                        << "Kartal=2";
    QTest::newRow("plain") << "Şahin"
                           << "Şahin";
}

void TestLogbookEdits::the_csv_never_hands_a_spreadsheet_a_formula()
{
    QFETCH(QString, rocket);
    QFETCH(QString, cell);

    FlightEntry flight;
    // The same text goes into two fields, and the count of 2 below shows that both are protected.
    flight.own.rocket = rocket;
    flight.own.notes = rocket;
    flight.max_altitude_m = 12.5;
    flight.max_velocity_ms = -3.25; // a number the program wrote stays a number
    flight.flight_time_s = 4;
    flight.sample_count = 20;
    flight.dump_path = "/veri/eeprom_dump_1.bin";
    // Skips three leading bytes, the length of a UTF-8 byte order mark.
    const QString text = QString::fromUtf8(logbook_csv({flight}).mid(3));
    // Drops the heading line, which ends at the first CR LF pair. The lone carriage return in one
    // of the cells cannot be taken for it.
    const QString row = text.mid(text.indexOf("\r\n") + 2);
    // -3.25 becomes -3,2 with no apostrophe, although it starts with a minus.
    const QString expected_numbers = ";12,5;-3,2;4,00;20;";
    QVERIFY2(row.contains(";" + cell + ";") && row.contains(expected_numbers) &&
                 row.count(cell) == 2,
             qPrintable(row));
}

// Gives the tests a QCoreApplication without a GUI; the wait for dataChanged needs its event loop.
QTEST_GUILESS_MAIN(TestLogbookEdits)
#include "test_logbook_edits.moc"
