/*
 * Drives the logbook page with simulated clicks and key presses and checks what comes out at the
 * other end: the signals it emits, the rows of the model and what a second logbook reads back from
 * the same folder. A fixture builds the chain from logbook to model to page, and each test makes
 * its own, so no flights or selections carry over. Most checks start by selecting a flight through
 * a real click, because the editor and the remove button follow the selection. Fake dialogs stand
 * in for the questions the page asks, with their answers queued before the click that needs them.
 */
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "logbook_fixture.h"
#include "support/fake_dialogs.h"
#include "views/logbook_page.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// The page is handed these column numbers from outside, in the order rocket, motor, place, notes.
constexpr LogbookPage::OwnFieldColumns OWN_COLUMNS{
    LogbookModel::RocketColumn, LogbookModel::MotorColumn, LogbookModel::PlaceColumn,
    LogbookModel::NotesColumn};

// A page over a logbook of three flights, wired as the window wires it, shown and active.
struct PageFixture {
    // Members are destroyed in reverse order, so the page goes before the model it points to, the
    // model before its logbook, and the folder last, once the database in it is closed. Keep this
    // order.
    QTemporaryDir data_dir;
    std::unique_ptr<FlightLogbook> logbook;
    std::unique_ptr<LogbookModel> model;
    std::unique_ptr<LogbookPage> page;
    QStringList dump_paths; // in record order
    // Kept as a flag because a QVERIFY in the constructor would only leave the constructor, and
    // the test would carry on regardless.
    bool exposed = false;

    PageFixture()
    {
        logbook = FlightLogbook::open(data_dir.path()).logbook;
        for (int number = 1; number <= 3; ++number) {
            dump_paths.append(
                data_dir.filePath(QString("eeprom_dump_20260201_00000%1.bin").arg(number)));
            // The dump and the rocket name carry the same number, so "Roket 2" always belongs to
            // dump_paths.at(1).
            const RecordOutcome outcome =
                record_dump_file(*logbook, dump_paths.last(), numbered_dump(number));
            logbook->set_own_fields(outcome.id.value_or(0),
                                    {QString("Roket %1").arg(number), "", "", ""});
        }
        model = std::make_unique<LogbookModel>(*logbook);
        model->reload();
        page = std::make_unique<LogbookPage>(model.get(), OWN_COLUMNS);
        // Typing in the search field reaches the filter through this connection, which the search
        // test relies on.
        QObject::connect(page.get(), &LogbookPage::search_text_changed, model.get(),
                         &LogbookModel::set_filter_text);
        page->resize(900, 600);
        page->show();
        // Key presses and focus checks need an active window, not just a visible one.
        page->activateWindow();
        exposed = QTest::qWaitForWindowExposed(page.get());
    }

    // Selects the flight of a rocket by clicking its row; its row.
    int select(const QString &rocket)
    {
        // Searches the rows the model shows now, so a flight hidden by the filter gives -1.
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the table.
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->entry(row).own.rocket == rocket) {
                const QRect cell = page->table->visualRect(model->index(row, 1));
                QTest::mouseClick(page->table->viewport(), Qt::LeftButton, {}, cell.center());
                return row;
            }
        }
        return -1;
    }

    // Reads through a second logbook on the same folder, so it sees what is stored and not what
    // the editor or model holds. "(yok)" means no row has this path, or the list could not be
    // read, and so differs from a flight whose rocket name is empty.
    QString stored_rocket(const QString &dump_path)
    {
        auto reopened = FlightLogbook::open(data_dir.path()).logbook;
        for (const FlightEntry &flight : reopened->flights().value_or(QList<FlightEntry>())) {
            if (flight.dump_path == dump_path)
                return flight.own.rocket;
        }
        return "(yok)";
    }
};

} // namespace

class TestLogbookPage : public QObject {
    Q_OBJECT

private slots:
    void a_flight_opens_from_the_list_data();
    void a_flight_opens_from_the_list();
    void an_edited_field_is_saved_when_left_data();
    void an_edited_field_is_saved_when_left();
    void removing_a_row_asks_and_keeps_the_dump_data();
    void removing_a_row_asks_and_keeps_the_dump();
    void the_search_field_filters_as_the_user_types();
    void the_export_asks_where();
    void every_column_opens_as_wide_as_its_title();
};

void TestLogbookPage::a_flight_opens_from_the_list_data()
{
    QTest::addColumn<bool>("by_enter");
    QTest::newRow("double-click") << false;
    QTest::newRow("enter") << true;
}

void TestLogbookPage::a_flight_opens_from_the_list()
{
    QFETCH(bool, by_enter);
    PageFixture fixture;
    QVERIFY(fixture.exposed);
    QSignalSpy opened(fixture.page.get(), &LogbookPage::open_requested);
    // The click also makes the row current, which is what the Return key then acts on.
    const int row = fixture.select("Roket 2");
    QVERIFY(row >= 0);
    if (by_enter) {
        QTest::keyClick(fixture.page->table, Qt::Key_Return);
    } else {
        const QRect cell = fixture.page->table->visualRect(fixture.model->index(row, 1));
        QTest::mouseDClick(fixture.page->table->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Exactly one: the selecting click before the double-click must not open anything itself.
    QCOMPARE(opened.size(), 1);
    // The signal carries a row number, which is turned back into a dump path because list order
    // need not be record order.
    const int opened_row = opened.first().first().toInt();
    QCOMPARE(fixture.model->entry(opened_row).dump_path, fixture.dump_paths.at(1));
}

void TestLogbookPage::an_edited_field_is_saved_when_left_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("rocket") << "rocket";
    QTest::newRow("notes") << "notes";
}

void TestLogbookPage::an_edited_field_is_saved_when_left()
{
    QFETCH(QString, field);
    PageFixture fixture;
    QVERIFY(fixture.select("Roket 3") >= 0);
    QCOMPARE(fixture.page->rocket_edit->text(), QString("Roket 3"));
    QVERIFY(fixture.page->editor_enabled());

    QWidget *edit = field == "rocket" ? static_cast<QWidget *>(fixture.page->rocket_edit)
                                      : fixture.page->notes_edit;
    edit->setFocus();
    // Focus may arrive only after events are processed, so the check is retried.
    QTRY_VERIFY(edit->hasFocus());
    // The rocket field already holds "Roket 3", and selecting it lets the typing replace it. The
    // notes start empty.
    if (field == "rocket")
        fixture.page->rocket_edit->selectAll();
    QTest::keyClicks(edit, "Sahin \"2\"");
    // Text beyond ASCII arrives as input, not as key codes.
    if (field == "rocket")
        fixture.page->rocket_edit->insert(" ğ🚀");
    else
        fixture.page->notes_edit->insertPlainText(" ğ🚀");
    const QString typed = "Sahin \"2\" ğ🚀";
    // Editing the notes must leave the rocket name as it was.
    const QString expected_rocket = field == "rocket" ? typed : "Roket 3";
    QCOMPARE(fixture.stored_rocket(fixture.dump_paths.at(2)), QString("Roket 3")); // not yet
    fixture.page->search_edit->setFocus(); // leaving the field saves it
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(fixture.stored_rocket(fixture.dump_paths.at(2)), expected_rocket);
    // stored_rocket() says nothing about notes, so they are looked up here.
    if (field == "notes") {
        auto reopened = FlightLogbook::open(fixture.data_dir.path()).logbook;
        bool found = false;
        for (const FlightEntry &flight : reopened->flights().value_or(QList<FlightEntry>()))
            found = found || flight.own.notes == typed;
        QVERIFY(found);
    }
}

void TestLogbookPage::removing_a_row_asks_and_keeps_the_dump_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestLogbookPage::removing_a_row_asks_and_keeps_the_dump()
{
    QFETCH(bool, answer);
    FakeDialogs dialogs;
    // Queued before the click, since the question is asked and answered while the click is being
    // handled.
    dialogs.question_answers.enqueue(answer);
    PageFixture fixture;
    // A fresh page has no selected flight, so there is nothing to remove.
    QVERIFY(!fixture.page->btn_remove->isEnabled());
    QVERIFY(fixture.select("Roket 1") >= 0);
    QVERIFY(fixture.page->btn_remove->isEnabled());
    QTest::mouseClick(fixture.page->btn_remove, Qt::LeftButton);

    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().title, QString("Defterden çıkar"));
    // The answer is checked at three depths: the rows shown, the open logbook, and a second
    // logbook reading the folder.
    QCOMPARE(fixture.model->rowCount(), answer ? 2 : 3);
    QCOMPARE(fixture.logbook->flights()->size(), answer ? 2 : 3);
    QCOMPARE(fixture.stored_rocket(fixture.dump_paths.at(0)),
             answer ? QString("(yok)") : QString("Roket 1"));
    for (const QString &dump : std::as_const(fixture.dump_paths))
        QVERIFY(QFile::exists(dump));
    // The editor shows the flight selected now, never the removed one.
    const int selected = fixture.page->selected_row();
    QCOMPARE(fixture.page->btn_remove->isEnabled(), selected >= 0);
    if (selected >= 0)
        QCOMPARE(fixture.page->rocket_edit->text(), fixture.model->entry(selected).own.rocket);
    if (!answer)
        QCOMPARE(fixture.page->rocket_edit->text(), QString("Roket 1"));
}

void TestLogbookPage::the_search_field_filters_as_the_user_types()
{
    PageFixture fixture;
    QVERIFY(fixture.select("Roket 2") >= 0);
    // Lower case on purpose: "roket" must match all three "Roket n" names, and the added " 2"
    // leaves one.
    QTest::keyClicks(fixture.page->search_edit, "roket");
    QCOMPARE(fixture.model->rowCount(), 3);
    QTest::keyClicks(fixture.page->search_edit, " 2");
    QCOMPARE(fixture.model->rowCount(), 1);
    QCOMPARE(fixture.model->entry(0).own.rocket, QString("Roket 2"));
    QVERIFY(!fixture.page->editor_enabled()); // the new list has nothing selected
    QCOMPARE(fixture.page->rocket_edit->text(), QString());
}

void TestLogbookPage::the_export_asks_where()
{
    FakeDialogs dialogs;
    PageFixture fixture;
    QSignalSpy exported(fixture.page.get(), &LogbookPage::export_requested);
    QTest::mouseClick(fixture.page->btn_export, Qt::LeftButton); // cancelled
    dialogs.answer_next("/tmp/defter.csv");
    QTest::mouseClick(fixture.page->btn_export, Qt::LeftButton);
    // Two questions but one signal: a cancelled dialog exports nothing.
    QCOMPARE(dialogs.questions.size(), 2);
    QCOMPARE(dialogs.questions.first().filter, QString("CSV (*.csv)"));
    QCOMPARE(exported.size(), 1);
    QCOMPARE(exported.first().first().toString(), QString("/tmp/defter.csv"));
}

void TestLogbookPage::every_column_opens_as_wide_as_its_title()
{
    PageFixture fixture;
    const QHeaderView *header = fixture.page->table->horizontalHeader();
    for (int column = 0; column < fixture.model->columnCount(); ++column) {
        // The title is only used to name the failing column in the message.
        const QString title = fixture.model->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(title));
    }
}

QTEST_MAIN(TestLogbookPage)
#include "test_logbook_page.moc"
