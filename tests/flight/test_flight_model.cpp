/*
 * Checks the plain flight data types: phase codes against their constants and display names, and
 * the integers in headers and records against the decimal values derived from them. Qt Test runs a
 * slot once per row of the table its "_data" partner fills, and QFETCH and QTEST pick columns by
 * name. The slots share no state, so they can run in any order.
 */
#include "flight/flight_header.h"
#include "flight/flight_phases.h"
#include "flight/flight_record.h"

#include <QtTest>
#include <cstdint>

using tavorin::FlightHeader;
using tavorin::FlightPhases;
using tavorin::FlightRecord;

class TestFlightModel : public QObject {
    Q_OBJECT

private slots:
    void phase_names_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("constant");
        QTest::addColumn<QString>("name");

        // The first column is a literal and the second the named constant, so renumbering a
        // constant fails here. From code 8 on, the rows use no constant and simply repeat the
        // number, which leaves only the fallback name to check.
        QTest::newRow("0") << 0 << FlightPhases::UNKNOWN << "Bilinmeyen";
        QTest::newRow("1") << 1 << FlightPhases::GROUND << "Yerde";
        QTest::newRow("2") << 2 << FlightPhases::POWERED_FLIGHT << "Motorlu Uçuş";
        QTest::newRow("3") << 3 << FlightPhases::COASTING << "Serbest Yükseliş";
        QTest::newRow("4") << 4 << FlightPhases::APOGEE << "Apogee";
        QTest::newRow("5") << 5 << FlightPhases::DROGUE_DESCENT << "Drogue İniş";
        QTest::newRow("6") << 6 << FlightPhases::MAIN_DESCENT << "Ana Paraşüt İniş";
        QTest::newRow("7") << 7 << FlightPhases::LANDED << "İniş Tamamlandı";
        QTest::newRow("first code past the table") << 8 << 8 << "Bilinmeyen Faz (8)";
        QTest::newRow("largest decoded code") << 10 << 10 << "Bilinmeyen Faz (10)";
        QTest::newRow("negative") << -1 << -1 << "Bilinmeyen Faz (-1)";
        // The lowest int has no positive counterpart, so formatting that negates the code first
        // would overflow on this row.
        QTest::newRow("int minimum") << INT32_MIN << INT32_MIN << "Bilinmeyen Faz (-2147483648)";
    }
    void phase_names()
    {
        QFETCH(int, phase);
        QFETCH(int, constant);
        QFETCH(QString, name);
        QCOMPARE(constant, phase);
        QCOMPARE(FlightPhases::get_phase_name(phase), name);
    }

    void header_derived_values_data()
    {
        QTest::addColumn<int>("baseline_x10");
        QTest::addColumn<int>("max_alt_cm");
        QTest::addColumn<int>("velocity_apogee_cm");
        QTest::addColumn<int>("altitude_apogee_cm");
        QTest::addColumn<double>("baseline_pressure");
        QTest::addColumn<double>("max_altitude_m");
        QTest::addColumn<double>("velocity_apogee_ms");
        QTest::addColumn<double>("altitude_apogee_m");

        // Pressure is held in tenths and the other three values in hundredths: 10132 gives 1013.2,
        // 45678 gives 456.78, and -250 gives -2.5 with its sign kept.
        QTest::newRow("typical") << 10132 << 45678 << -250 << 45600 << 1013.2 << 456.78 << -2.5
                                 << 456.0;
        QTest::newRow("zero") << 0 << 0 << 0 << 0 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("synthesised apogee")
            << 10132 << 2000000 << 32767 << 2000000 << 1013.2 << 20000.0 << 327.67 << 20000.0;
    }
    void header_derived_values()
    {
        QFETCH(int, baseline_x10);
        QFETCH(int, max_alt_cm);
        QFETCH(int, velocity_apogee_cm);
        QFETCH(int, altitude_apogee_cm);
        const FlightHeader header{
            0, baseline_x10, 4, max_alt_cm, 60, 0, velocity_apogee_cm, altitude_apogee_cm};
        // QTEST finds the expected value by column name and type, so these methods have to return
        // double like the columns; a float would not match.
        QTEST(header.baseline_pressure(), "baseline_pressure");
        QTEST(header.max_altitude_m(), "max_altitude_m");
        QTEST(header.velocity_apogee_ms(), "velocity_apogee_ms");
        QTEST(header.altitude_apogee_m(), "altitude_apogee_m");
    }

    void header_keeps_the_format_magic()
    {
        // The top bit is set, so the value exceeds the signed 32-bit maximum of 2147483647. The
        // field has to stay unsigned for both the hexadecimal and the decimal form to compare
        // equal.
        const FlightHeader header{0xB3901616u, 0, 0, 0, 0, 0, 0, 0};
        QCOMPARE(header.magic, 0xB3901616u);
        QCOMPARE(header.magic, 3012564502u);
    }

    void header_fields_in_order()
    {
        // A different value in each position makes swapped members visible, which matters because
        // headers are built here by position.
        const FlightHeader header{1, 2, 3, 4, 5, 6, -7, 8};
        QCOMPARE(header.magic, 1u);
        QCOMPARE(header.baseline_x10, 2);
        QCOMPARE(header.phases, 3);
        QCOMPARE(header.max_alt_cm, 4);
        QCOMPARE(header.duration_s, 5);
        QCOMPARE(header.record_count, 6);
        QCOMPARE(header.velocity_apogee_cm, -7);
        QCOMPARE(header.altitude_apogee_cm, 8);
    }

    void record_derived_values_data()
    {
        QTest::addColumn<int>("alt_cm");
        QTest::addColumn<int>("velocity_ms");
        QTest::addColumn<double>("altitude_m");
        QTest::addColumn<double>("velocity_ms_float");

        // Altitude is scaled from centimetres, but the record's velocity is already in whole m/s:
        // -5 becomes -5.0, not -0.05.
        QTest::newRow("descending") << 12345 << -5 << 123.45 << -5.0;
        QTest::newRow("largest decoded") << 65534 << 127 << 655.34 << 127.0;
        QTest::newRow("largest synthesised") << 2040000 << -128 << 20400.0 << -128.0;
        QTest::newRow("ground") << 0 << 0 << 0.0 << 0.0;
    }
    void record_derived_values()
    {
        QFETCH(int, alt_cm);
        QFETCH(int, velocity_ms);
        const FlightRecord record{1.5, alt_cm, velocity_ms, FlightPhases::COASTING};
        QTEST(record.altitude_m(), "altitude_m");
        QTEST(record.velocity_ms_float(), "velocity_ms_float");
        QCOMPARE(record.time_s, 1.5);
        QCOMPARE(record.phase, FlightPhases::COASTING);
    }
};

QTEST_APPLESS_MAIN(TestFlightModel)
#include "test_flight_model.moc"
