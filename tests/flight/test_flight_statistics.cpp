/*
 * Fills a parser's header and records directly, without decoding an image, and checks what
 * get_flight_statistics() derives from them. The result is an optional: empty unless a header is
 * set and there is at least one record. Its three parts are tested apart: the header's values, the
 * extremes over the records, and the count of records per phase. Each function ending in _data
 * builds the table for the test of the same name, which Qt Test runs once per row.
 */
#include "flight/eeprom_parser.h"
#include "support/sample_flight.h"

#include <QtTest>

using tavorin::EEPROMParser;
using tavorin::FlightRecord;
using tavorin::FlightStatistics;
using tavorin::test::HeaderBuilder;

using Distribution = QList<QPair<QString, int>>;

// addColumn and QFETCH handle a column through Qt's meta-type system, so the list type is declared
// to it here.
Q_DECLARE_METATYPE(QList<FlightRecord>)

class TestFlightStatistics : public QObject {
    Q_OBJECT

private slots:
    void no_flight_gives_none()
    {
        EEPROMParser parser(1);
        QVERIFY(!parser.get_flight_statistics());
        // Records alone are not enough: the header is still unset at this point.
        parser.records = tavorin::test::records_with_phases({2, 3});
        QVERIFY(!parser.get_flight_statistics());
        // The opposite case: a header is set, but the list of records is emptied before the call.
        parser.header = HeaderBuilder().build();
        parser.records.clear();
        QVERIFY(!parser.get_flight_statistics());
    }

    void header_entry_copies_header()
    {
        EEPROMParser parser(1);
        // The builder takes scaled integers and the statistics hold converted units: 10132 tenths
        // become 1013.2 hPa, 15231 cm become 152.31 m and -250 cm/s become -2.5 m/s.
        parser.header = HeaderBuilder()
                            .baseline_x10(10132)
                            .phases(6)
                            .max_alt_cm(15231)
                            .duration_s(12)
                            .record_count(40)
                            .velocity_apogee_cm(-250)
                            .altitude_apogee_cm(15012);
        // One record against a header count of 40 shows that kayit_sayisi comes from the header
        // and not from the length of the list.
        parser.records = tavorin::test::records_with_phases({2});

        const std::optional<FlightStatistics> statistics = parser.get_flight_statistics();
        QVERIFY(statistics);
        QCOMPARE(statistics->header.taban_basinc_hpa, 1013.2);
        QCOMPARE(statistics->header.toplam_faz_sayisi, 6);
        QCOMPARE(statistics->header.max_yukseklik_m, 152.31);
        QCOMPARE(statistics->header.ucus_suresi_s, 12);
        QCOMPARE(statistics->header.kayit_sayisi, 40);
        QCOMPARE(statistics->header.apogee_hizi_ms, -2.5);
        QCOMPARE(statistics->header.apogee_yuksekligi_m, 150.12);
    }

    void records_entry_data()
    {
        // A record is {time, altitude in cm, velocity in m/s, phase}. In the first row the
        // altitudes run from 20 cm to 15187 cm, giving 0.2 m and 151.87 m wherever they stand in
        // the list.
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<QList<double>>("expected"); // count, min/max altitude, min/max speed,
                                                     // climb, descent

        QTest::newRow("climb and descent") << QList<FlightRecord>{{0, 500, 3, 2},
                                                                  {1, 15187, 40, 3},
                                                                  {2, 20, -23, 5},
                                                                  {3, 7000, -4, 6}}
                                           << QList<double>{4, 0.2, 151.87, -23, 40, 40, -23};
        // No velocity is below zero, so the descent value is expected to be 0.
        QTest::newRow("only climbing falls back for descent")
            << QList<FlightRecord>{{0, 100, 0, 2}, {1, 300, 7, 3}}
            << QList<double>{2, 1, 3, 0, 7, 7, 0};
        // The highest speed here is -1, yet the climb value must be 0: the fallback is zero, not
        // the maximum speed.
        QTest::newRow("only descending falls back for climb")
            << QList<FlightRecord>{{0, 900, -1, 5}, {1, 300, -9, 6}}
            << QList<double>{2, 3, 9, -9, -1, 0, -9};
        QTest::newRow("all at rest")
            << QList<FlightRecord>{{0, 0, 0, 1}} << QList<double>{1, 0, 0, 0, 0, 0, 0};
        // The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // an int, and its negation would be a narrowing in the braces. Altitudes must become
        // floating point before scaling: -2147483648 cm is -21474836.48 m.
        QTest::newRow("negative and huge values")
            << QList<FlightRecord>{{0, -2147483647 - 1, 2147483647, 0},
                                   {1, 2147483647, -2147483647 - 1, 99}}
            << QList<double>{2,          -21474836.48, 21474836.47, -2147483648,
                             2147483647, 2147483647,   -2147483648};
    }
    void records_entry()
    {
        QFETCH(QList<FlightRecord>, records);
        QFETCH(QList<double>, expected);
        EEPROMParser parser(1);
        parser.header = HeaderBuilder().build();
        parser.records = records;

        const std::optional<FlightStatistics> statistics = parser.get_flight_statistics();
        QVERIFY(statistics);
        const FlightStatistics::RecordValues &values = statistics->records;
        // The count shares a list of doubles with the other values and is cast back, since
        // QCOMPARE wants both sides of one type.
        QCOMPARE(values.toplam_kayit, static_cast<int>(expected.at(0)));
        QCOMPARE(values.min_yukseklik_m, expected.at(1));
        QCOMPARE(values.max_yukseklik_m, expected.at(2));
        QCOMPARE(values.min_hiz_ms, expected.at(3));
        QCOMPARE(values.max_hiz_ms, expected.at(4));
        QCOMPARE(values.max_yukselis_hizi, expected.at(5));
        QCOMPARE(values.max_inis_hizi, expected.at(6));
    }

    void distribution_in_order_of_first_appearance_data()
    {
        QTest::addColumn<QList<FlightRecord>>("records");
        QTest::addColumn<Distribution>("expected");
        using tavorin::test::records_with_phases;

        // Phase 9 has no name of its own, so its label carries the number.
        QTest::newRow("fallback after named")
            << records_with_phases({2, 2, 3, 2, 9})
            << Distribution{
                   {"Motorlu Uçuş", 3}, {"Serbest Yükseliş", 1}, {"Bilinmeyen Faz (9)", 1}};
        // Phase 7 is seen first and so leads the list, although 0 and 4 are lower codes.
        QTest::newRow("not by code")
            << records_with_phases({7, 0, 4, 0, 7, 7})
            << Distribution{{"İniş Tamamlandı", 3}, {"Bilinmeyen", 2}, {"Apogee", 1}};
        // Code 0 has a name of its own, while -1, 8 and 255 each keep a separate entry with their
        // number and are not pooled under one label.
        QTest::newRow("unknown and fallbacks apart") << records_with_phases({-1, 0, 8, -1, 255})
                                                     << Distribution{{"Bilinmeyen Faz (-1)", 2},
                                                                     {"Bilinmeyen", 1},
                                                                     {"Bilinmeyen Faz (8)", 1},
                                                                     {"Bilinmeyen Faz (255)", 1}};
    }
    void distribution_in_order_of_first_appearance()
    {
        QFETCH(QList<FlightRecord>, records);
        QFETCH(Distribution, expected);
        EEPROMParser parser(1);
        parser.header = HeaderBuilder().build();
        parser.records = records;

        const std::optional<FlightStatistics> statistics = parser.get_flight_statistics();
        QVERIFY(statistics);
        // The list of pairs compares the order as well as the counts; a map would lose the order
        // of first appearance.
        QCOMPARE(statistics->faz_dagilimi, expected);
    }

    void computed_afresh_at_each_call()
    {
        EEPROMParser parser(1);
        parser.header = HeaderBuilder().build();
        parser.records = tavorin::test::records_with_phases({2, 3});
        QCOMPARE(parser.get_flight_statistics()->records.toplam_kayit, 2);
        // The new record adds a third phase and the highest altitude, 99999 cm or 999.99 m, so a
        // result kept from the first call would fail the checks below.
        parser.records.append({1, 99999, -50, 5});
        const std::optional<FlightStatistics> again = parser.get_flight_statistics();
        QCOMPARE(again->records.toplam_kayit, 3);
        QCOMPARE(again->records.max_yukseklik_m, 999.99);
        QCOMPARE(again->faz_dagilimi.size(), 3);
    }
};

// The generated main creates a QCoreApplication, so no display is needed. The moc output is
// included after it because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFlightStatistics)
#include "test_flight_statistics.moc"
