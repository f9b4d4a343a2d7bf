/*
 * Feeds small flights to a table model and checks the text, flags and signals that come back.
 * Records go in through set_records() and are read again as a view would read them, through
 * index() and data(), so formatting is judged by the finished strings. Qt Test runs a slot ending
 * in _data first, then its namesake once for each row of that table. Each test builds its own
 * model, so no state passes from one to the next.
 */
#include "support/sample_flight.h"
#include "views/flight_records_model.h"

#include <QSignalSpy>
#include <QtTest>

using tavorin::FlightRecord;
using tavorin::FlightRecordsModel;

// addColumn() and QFETCH handle this list through its meta type, and the macro has to stand at
// global scope, outside the namespace below.
Q_DECLARE_METATYPE(QList<FlightRecord>)

namespace {

QStringList row_texts(const FlightRecordsModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

// `rows` must not exceed the model's row count: an index past the end is invalid and would add an
// empty string.
QStringList time_column(const FlightRecordsModel &model, int rows)
{
    QStringList texts;
    for (int row = 0; row < rows; ++row)
        texts.append(model.index(row, FlightRecordsModel::TIME_COLUMN).data().toString());
    return texts;
}

// Everything but the time is the same in each record, so the times alone decide how many decimals
// the model picks.
QList<FlightRecord> records_at(const QList<double> &times_s)
{
    QList<FlightRecord> records;
    for (double time_s : times_s)
        records.append({time_s, 0, 0, 1});
    return records;
}

} // namespace

class TestFlightRecordsModel : public QObject {
    Q_OBJECT

private slots:
    void empty_model_has_four_titled_columns()
    {
        const FlightRecordsModel model;
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 4);
        QStringList titles;
        for (int column = 0; column < 4; ++column)
            titles << model.headerData(column, Qt::Horizontal).toString();
        // The parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(titles, (QStringList{"Zaman (s)", "Yükseklik (m)", "Hız (m/s)", "Faz"}));
        QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        // Section 4 is one past the last column and must give an invalid QVariant, not an empty
        // title.
        QVERIFY(!model.headerData(4, Qt::Horizontal).isValid());
    }

    void cells_show_the_record_texts_data()
    {
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<QStringList>("rows");
        // The second field counts hundredths of a metre, so 1234 reads 12.34, while the third is
        // whole m/s, so -3 reads -3.00. 0.125 is exact in binary and therefore a real tie, which
        // comes out as 0.12. Code 9 has no name and shows its number instead.
        QTest::newRow("named and fallback phases")
            << QList<FlightRecord>{{0, 0, 0, 1}, {0.5, 1234, -3, 5}, {0.125, 99, 127, 9}}
            << QStringList{"0.00|0.00|0.00|Yerde", "0.50|12.34|-3.00|Drogue İniş",
                           "0.12|0.99|127.00|Bilinmeyen Faz (9)"};
        // The lowest int is written as a subtraction because 2147483648 does not fit an int and
        // would narrow inside the braces. A large time must stay out of exponent notation, and
        // negative zero keeps its sign.
        QTest::newRow("extreme values and codes")
            << QList<FlightRecord>{{1e9, 2147483647, -2147483647 - 1, -1},
                                   {-0.0, -1, 2147483647, 2147483647}}
            << QStringList{"1000000000.00|21474836.47|-2147483648.00|Bilinmeyen Faz (-1)",
                           "-0.00|-0.01|2147483647.00|Bilinmeyen Faz (2147483647)"};
        QTest::newRow("one phase on many rows")
            << QList<FlightRecord>{{0, 1, 2, 4}, {0.25, 3, 4, 4}, {0.5, 5, 6, 4}}
            << QStringList{"0.00|0.01|2.00|Apogee", "0.25|0.03|4.00|Apogee",
                           "0.50|0.05|6.00|Apogee"};
    }
    void cells_show_the_record_texts()
    {
        QFETCH(QList<FlightRecord>, records);
        QFETCH(QStringList, rows);
        FlightRecordsModel model;
        model.set_records(records);
        QCOMPARE(model.rowCount(), rows.size());
        for (int row = 0; row < rows.size(); ++row)
            QCOMPARE(row_texts(model, row).join('|'), rows.at(row));
    }

    void only_the_display_role_has_data_data()
    {
        QTest::addColumn<int>("role");
        QTest::newRow("edit") << int(Qt::EditRole);
        QTest::newRow("tool tip") << int(Qt::ToolTipRole);
        QTest::newRow("alignment") << int(Qt::TextAlignmentRole);
        QTest::newRow("background") << int(Qt::BackgroundRole);
        QTest::newRow("user") << int(Qt::UserRole);
    }
    void only_the_display_role_has_data()
    {
        QFETCH(int, role);
        FlightRecordsModel model;
        model.set_records(tavorin::test::example_records());
        for (int column = 0; column < 4; ++column) {
            QVERIFY(model.index(3, column).data(Qt::DisplayRole).isValid());
            QVERIFY(!model.index(3, column).data(role).isValid());
        }
    }

    void cells_are_read_only()
    {
        FlightRecordsModel model;
        model.set_records(tavorin::test::example_records());
        for (int column = 0; column < 4; ++column) {
            const QModelIndex cell = model.index(10, column);
            QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
            QVERIFY(cell.flags() & Qt::ItemIsSelectable);
            QVERIFY(cell.flags() & Qt::ItemIsEnabled);
            QVERIFY(!model.setData(cell, QStringLiteral("999")));
        }
        QCOMPARE(model.index(10, 0).data().toString(), "0.050");
        // Row 58 lies past the end of the example flight, so no index may be made for it.
        QVERIFY(!model.index(58, 0).isValid());
        QCOMPARE(model.rowCount(model.index(0, 0)), 0); // a table: cells have no children
    }

    void holds_the_callers_list_without_a_copy()
    {
        const QList<FlightRecord> records = tavorin::test::profile_flight(1000, 304800);
        FlightRecordsModel model;
        model.set_records(records);
        // Equal data pointers prove that both lists share one buffer. The source list is const and
        // read through constData(), so the check itself cannot detach it.
        QCOMPARE(model.records().constData(), records.constData());
        // Reading cells must not detach the list either, so some rows are formatted before the
        // pointers are compared again.
        for (int row = 0; row < 1000; row += 97)
            (void)model.index(row, 1).data();
        QCOMPARE(model.records().constData(), records.constData());
    }

    void a_new_flight_is_one_reset()
    {
        FlightRecordsModel model;
        model.set_records(tavorin::test::example_records());
        // The spies are attached after the first flight is loaded, so they count only what the
        // later calls emit.
        QSignalSpy about(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.set_records(records_at({0.0, 0.01, 0.02}));
        QCOMPARE(about.size(), 1);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2, 0).data().toString(), "0.02");
        // An empty list takes the same path as a flight: one more reset, which brings the count to
        // 2.
        model.set_records({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(reset.size(), 2);
    }

    void time_decimals_tell_neighbours_apart_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QStringList>("first_texts");
        const auto at_rate = [](int count, double rate_hz) {
            QList<double> times;
            for (int i = 0; i < count; ++i)
                times.append(i / rate_hz);
            return times;
        };
        // Two decimals would read "0.00 0.01 0.01 0.01 0.02".
        QTest::newRow("58 samples at 200 Hz")
            << at_rate(58, 200) << 3 << QStringList{"0.000", "0.005", "0.010", "0.015", "0.020"};
        QTest::newRow("100 Hz keeps two")
            << at_rate(58, 100) << 2 << QStringList{"0.00", "0.01", "0.02", "0.03", "0.04"};
        QTest::newRow("50 Hz keeps two")
            << at_rate(20, 50) << 2 << QStringList{"0.00", "0.02", "0.04", "0.06", "0.08"};
        // Steps of 0.0005 s put two samples in each thousandth, so three decimals would make some
        // neighbours equal.
        QTest::newRow("2000 Hz") << at_rate(30, 2000) << 4
                                 << QStringList{"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"};
        // Closer than a hundredth, yet already apart at two decimals.
        QTest::newRow("close but apart")
            << QList<double>{0.001, 0.009, 0.019} << 2 << QStringList{"0.00", "0.01", "0.02"};
        // No number of decimals separates equal times, so such pairs must not push the count above
        // two.
        QTest::newRow("repeated times are not told apart")
            << QList<double>{0.5, 0.5, 0.5} << 2 << QStringList{"0.50", "0.50", "0.50"};
        // The gap is only 0.0002 s, yet two decimals already give 0.02 and 0.03, while three would
        // give 0.025 twice. The choice has to compare rounded texts, not the size of the gap.
        QTest::newRow("apart at two, together at three")
            << QList<double>{0.0249, 0.0251} << 2 << QStringList{"0.02", "0.03"};
        // Both read 0.03 at two decimals, so a third is needed.
        QTest::newRow("together at two, apart at three")
            << QList<double>{0.0251, 0.0259} << 3 << QStringList{"0.025", "0.026"};
        // The minus sign alone makes the two texts differ, which is enough to stay at two
        // decimals.
        QTest::newRow("signs read apart")
            << QList<double>{-0.001, 0.001} << 2 << QStringList{"-0.00", "0.00"};
        QTest::newRow("one sample") << QList<double>{0.123456} << 2 << QStringList{"0.12"};
    }
    void time_decimals_tell_neighbours_apart()
    {
        QFETCH(QList<double>, times);
        QFETCH(int, decimals);
        QFETCH(QStringList, first_texts);
        FlightRecordsModel model;
        model.set_records(records_at(times));
        QCOMPARE(model.time_decimals(), decimals);
        // Only the leading rows are compared as text, but the decimals were chosen from the whole
        // list.
        QCOMPARE(time_column(model, static_cast<int>(first_texts.size())), first_texts);
    }
};

QTEST_MAIN(TestFlightRecordsModel)
#include "test_flight_records_model.moc"
