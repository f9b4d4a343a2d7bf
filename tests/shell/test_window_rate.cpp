// The sample rate of the shown flight, set on the analysis page: typed or taken from the check's
// suggestion, applied at once to every page and to the flight's logbook row, and kept with the
// flight when it is opened again.
#include <QtTest>

#include "flight/eeprom_parser.h"
#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "session/shown_flight.h"
#include "support/dump_builder.h"
#include "views/flight_analysis_page.h"
#include "views/flight_analysis_text.h"
#include "views/flight_csv_export.h"
#include "views/flight_data_table.h"
#include "views/flight_rate_row.h"
#include "views/logbook_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

using namespace tavorin;
using namespace tavorin::test;

namespace {

// Made for 2 Hz: 58 samples over the header's 29 s.
const QString EXAMPLE = QStringLiteral(TAVORIN_EXAMPLES_DIR "/standard_flight.bin");

// Decodes the file with the parser alone, so the expected values do not come from the window under
// test. A file that does not decode gives an empty Flight, and the caller takes its last record,
// so the path must name a good dump.
Flight decoded_at(const QString &path, double rate_hz)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    EEPROMParser parser;
    parser.parse_eeprom_data(file.readAll(), rate_hz);
    return parser.flight().value_or(Flight{});
}

double last_table_time_s(const MainWindow &window)
{
    const QAbstractItemModel *model = window.flight_table->records_table->model();
    return model->data(model->index(model->rowCount() - 1, 0)).toString().toDouble();
}

// Counts over the whole log, so the number grows during a test: a check for 2 means one new
// warning after the opening's own.
int sample_rate_warnings(const MainWindow &window)
{
    return int(window.log_text->toPlainText()
                   .split(QLatin1Char('\n'))
                   .filter(QStringLiteral(">>> UYARI: Başlıktaki uçuş süresi"))
                   .size());
}

// Return commits the text. With an empty text nothing is typed, so the cleared field itself is
// committed.
void type_rate(FlightRateRow &row, const QString &text)
{
    row.rate_edit->clear();
    QTest::keyClicks(row.rate_edit, text);
    QTest::keyClick(row.rate_edit, Qt::Key_Return);
}

// A file that cannot be opened gives no bytes, so a caller's contains() check fails on a missing
// export.
QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWindowRate : public QObject {
    Q_OBJECT

private slots:
    void the_page_names_the_file_and_its_rate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suggestion");
        QTest::newRow("made for 2 Hz") << "standard_flight.bin"
                                       << "2 Hz ile göster";
        QTest::newRow("made for 10 Hz") << "ballistic_flight_10hz.bin"
                                        << "10 Hz ile göster";
    }
    void the_page_names_the_file_and_its_rate()
    {
        QFETCH(QString, name);
        QFETCH(QString, suggestion);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        FlightRateRow &row = *window.analysis_page->rate_row;
        // The window is not shown in this test, so isVisible would be false for every widget;
        // isVisibleTo asks whether the row would appear if the page did.
        QVERIFY(!row.isVisibleTo(window.analysis_page)); // nothing shown yet

        window.process_file(QStringLiteral(TAVORIN_EXAMPLES_DIR "/") + name);
        QVERIFY(row.isVisibleTo(window.analysis_page));
        QCOMPARE(row.file_label->text(), name);
        // With no config file a new flight is read at 200 Hz, far from the rate either example was
        // made for, hence the suggestion.
        QCOMPARE(row.rate_edit->text(), QStringLiteral("200"));
        QVERIFY(row.suggestion_button->isVisibleTo(&row));
        QCOMPARE(row.suggestion_button->text(), suggestion);
        // Above the events.
        window.analysis_page->resize(800, 600);
        // The layout places the widgets once the page is sized and shown; before that the two
        // geometries could not be compared.
        window.analysis_page->show();
        QVERIFY(row.geometry().bottom() < window.analysis_page->events_table->geometry().top());
    }

    void a_new_rate_is_applied_at_once_everywhere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("rate_hz");
        // An empty text stands for a click on the suggestion button; the other rows type their
        // rate.
        QTest::newRow("the suggestion in one click") << QString() << 2.0;
        QTest::newRow("typed") << QStringLiteral("2") << 2.0;
        QTest::newRow("typed with a decimal comma") << QStringLiteral("2,5") << 2.5;
        QTest::newRow("typed with a decimal point") << QStringLiteral("0.5") << 0.5;
    }
    void a_new_rate_is_applied_at_once_everywhere()
    {
        QFETCH(QString, typed);
        QFETCH(double, rate_hz);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.process_file(EXAMPLE);
        // At 200 Hz the 58 samples span 57 / 200 = 0.285 s against the header's 29 s, so the
        // opening logs one warning.
        QCOMPARE(sample_rate_warnings(window), 1);
        window.tab_widget->setCurrentWidget(window.analysis_page);
        FlightRateRow &row = *window.analysis_page->rate_row;

        if (typed.isEmpty())
            QTest::mouseClick(row.suggestion_button, Qt::LeftButton);
        else
            type_rate(row, typed);

        const Flight expected = decoded_at(EXAMPLE, rate_hz);
        // The first sample is at 0 s, so the last is at 57 / rate: 28.5 s at 2 Hz, 22.8 s at 2.5
        // Hz and 114 s at 0.5 Hz.
        const double last_time_s = expected.records.constLast().time_s;
        QCOMPARE(window.shown_flight->rate_hz(), rate_hz);
        // The field is rewritten in the program's own form of the rate, whichever decimal sign was
        // typed.
        QCOMPARE(row.rate_edit->text(), rate_text(rate_hz));
        QCOMPARE(window.tab_widget->currentWidget(), window.analysis_page); // no jump
        // Table, graph and analysis.
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
        QCOMPARE(last_table_time_s(window), last_time_s);
        QCOMPARE(window.graph_widget->times().constLast(), last_time_s);
        QCOMPARE(window.analysis_page->plain_text(),
                 analysis_plain_text(analyse_flight(expected, rate_hz)));
        // 28.5 s and 22.8 s are accepted against the header's 29 s, but the 114 s of 0.5 Hz is
        // not: that rate is applied all the same, with a second warning, and the suggestion stays
        // on offer.
        const bool fits = rate_hz == 2.0 || rate_hz == 2.5;
        QCOMPARE(row.suggestion_button->isVisibleTo(&row), !fits);
        QCOMPARE(sample_rate_warnings(window), fits ? 1 : 2);
        // The CSV export.
        const QString csv_path = QDir(fixture.root_path()).filePath("ucus.csv");
        fixture.dialogs.answer_next(csv_path);
        window.csv_export->export_csv(&window);
        // The line end is part of the search, so a rate of 2 cannot match a longer number that
        // begins with 2.
        QVERIFY(file_bytes(csv_path).contains(QByteArray("# sample_rate_hz: ") +
                                              rate_text(rate_hz).toUtf8() + '\n'));
        // The logbook row, and its CSV.
        QCOMPARE(window.logbook_model->rowCount(), 1);
        QCOMPARE(window.logbook_model->entry(0).flight_time_s, last_time_s);
        // The logbook finds the rate by the file's bytes, not by its path.
        QCOMPARE(window.logbook->flight_rate_hz(file_bytes(EXAMPLE)),
                 std::optional<double>(rate_hz));
        const QString logbook_csv = QDir(fixture.root_path()).filePath("defter.csv");
        emit window.logbook_page->export_requested(logbook_csv);
        // The logbook's CSV writes times with two decimals and a comma, so 28.5 becomes 28,50. The
        // search joins it to the sample count, 58, so that both must stand in the same row.
        const QByteArray time_field = QString::number(last_time_s, 'f', 2)
                                          .replace(QLatin1Char('.'), QLatin1Char(','))
                                          .toUtf8();
        QVERIFY2(file_bytes(logbook_csv).contains(";" + time_field + ";58;"),
                 file_bytes(logbook_csv).constData());
    }

    void a_rate_that_is_not_a_positive_number_is_refused_in_place_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << QStringLiteral("iki");
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-2");
        QTest::newRow("empty") << QString();
        // Qt's number parsing accepts "inf" as a double, and it is greater than zero, so it takes
        // a separate test for finite values to refuse it.
        QTest::newRow("not finite") << QStringLiteral("inf");
    }
    void a_rate_that_is_not_a_positive_number_is_refused_in_place()
    {
        QFETCH(QString, typed);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.process_file(EXAMPLE);
        // Already holds the warning from the opening; the log must be the same afterwards, so a
        // refusal is not reported there.
        const QString log_before = window.log_text->toPlainText();
        FlightRateRow &row = *window.analysis_page->rate_row;

        type_rate(row, typed);

        // The field goes back to the rate in use, and the flight, the graph and the logbook keep
        // 200 Hz.
        QCOMPARE(row.rate_edit->text(), QStringLiteral("200"));
        QCOMPARE(window.shown_flight->rate_hz(), 200.0);
        QCOMPARE(window.graph_widget->times().constLast(), 57 / 200.0);
        QCOMPARE(window.logbook->flight_rate_hz(file_bytes(EXAMPLE)), std::optional<double>(200.0));
        QCOMPARE(window.log_text->toPlainText(), log_before);
    }

    void a_flight_opens_again_at_its_own_rate_and_a_new_one_at_the_default()
    {
        WindowFixture fixture;
        // Its first 200 bytes are enough to decode, and they differ from the example's, so the
        // logbook takes it for another flight.
        const QString other = fixture.write_file("baska.bin", realistic_flight_eeprom().left(200));
        {
            MainWindow &window = fixture.open();
            window.process_file(EXAMPLE);
            QTest::mouseClick(window.analysis_page->rate_row->suggestion_button, Qt::LeftButton);
            QCOMPARE(window.shown_flight->rate_hz(), 2.0);
            // Destroys the window so that the next one starts from what is on disk. The reference
            // above is dead from here on, which is why it lives in its own block.
            fixture.window.reset();
        }
        // The default changes between the two windows, so the 2 Hz found below can come only from
        // the logbook: neither 10 nor 200 would match.
        fixture.write_config(R"({"flight_frequency": 10})");
        MainWindow &window = fixture.open();

        // From disk: the same bytes are the same flight.
        window.process_file(EXAMPLE);
        QCOMPARE(window.shown_flight->rate_hz(), 2.0);
        QCOMPARE(window.analysis_page->rate_row->rate_edit->text(), QStringLiteral("2"));
        QCOMPARE(window.graph_widget->times().constLast(), 28.5);
        // The new window decodes the flight at 2 Hz from the start, so the check finds nothing to
        // warn about.
        QCOMPARE(sample_rate_warnings(window), 0);

        // A flight never seen before takes the default. (Should it look odd to the window, the
        // user agrees to keep it in the logbook.)
        fixture.dialogs.question_answers.enqueue(true);
        window.process_file(other);
        QCOMPARE(window.shown_flight->rate_hz(), 10.0);
        QCOMPARE(window.analysis_page->rate_row->rate_edit->text(), QStringLiteral("10"));

        // From the logbook page.
        QCOMPARE(window.logbook_model->rowCount(), 2);
        // The longest flight comes first; the next check makes sure it is the example, with its
        // 28.5 s, before row 0 is opened.
        window.logbook_model->sort(LogbookModel::FlightTimeColumn, Qt::DescendingOrder);
        QCOMPARE(window.logbook_model->entry(0).flight_time_s, 28.5);
        emit window.logbook_page->open_requested(0);
        QCOMPARE(window.shown_flight->rate_hz(), 2.0);
        // A flight opened from the page is read from the logbook's copy, not from the example
        // file, and still gets its 2 Hz.
        QCOMPARE(window.shown_flight->path(), window.logbook_model->entry(0).dump_path);
        QCOMPARE(last_table_time_s(window), 28.5);
    }
};

QTEST_MAIN(TestWindowRate)
#include "test_window_rate.moc"
