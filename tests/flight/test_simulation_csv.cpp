// Reading a simulator's CSV export: columns and units, separators, NaN cells, events, faults.

#include "flight/simulation_csv.h"

#include <QtTest>
#include <cmath>

using namespace tavorin;

namespace {

// The start of an OpenRocket export.
const QByteArray OPENROCKET =
    "# OpenRocket simulation data\n"
    "# Simulation 'Simulation 1'\n"
    "# Time (s),Altitude (m),Vertical velocity (m/s),Vertical acceleration (m/s\xC2\xB2)\n"
    "# Event IGNITION occurred at t=0 seconds\n"
    "0,0,0,0\n"
    "# Event LIFTOFF occurred at t=0.18 seconds\n"
    "0.5,12.5,NaN,1\n"
    "1.0,40,50.5,2\n"
    "# Event APOGEE occurred at t=27.782 seconds\n"
    "27.782,850.25,0,-9.8\n";

QString unit_error(const char *unit, const char *column)
{
    return QStringLiteral("Bilinmeyen birim \"%1\" (sütun \"%2\"); bilinen birimler: s, m, ft, "
                          "m/s, ft/s.")
        .arg(QString::fromUtf8(unit), QString::fromUtf8(column));
}

} // namespace

class TestSimulationCsv : public QObject {
    Q_OBJECT

private slots:
    void reads_an_openrocket_export()
    {
        const SimulationReadResult read = read_simulation_csv(OPENROCKET);
        QVERIFY2(read.data.has_value(), qPrintable(read.error));
        const SimulationData &data = *read.data;
        QCOMPARE(data.time_s, (QList<double>{0, 0.5, 1.0, 27.782}));
        QCOMPARE(data.altitude_m, (QList<double>{0, 12.5, 40, 850.25}));
        QCOMPARE(data.velocity_ms.size(), qsizetype(4));
        QVERIFY(std::isnan(data.velocity_ms[1]));
        QCOMPARE(data.velocity_ms[2], 50.5);
        QCOMPARE(data.events.size(), qsizetype(3));
        QCOMPARE(data.events[1].name, QStringLiteral("LIFTOFF"));
        QCOMPARE(data.events[1].time_s, 0.18);
        QCOMPARE(data.events[2].name, QStringLiteral("APOGEE"));
        QCOMPARE(data.events[2].time_s, 27.782);
    }

    void separators_units_and_layouts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<double>>("time_s");
        QTest::addColumn<QList<double>>("altitude_m");
        QTest::addColumn<QList<double>>("velocity_ms");

        QTest::newRow("semicolon, decimal comma")
            << QByteArray("# Time (s);Altitude (m)\n0;1,5\n0,5;2\n") << QList<double>{0, 0.5}
            << QList<double>{1.5, 2} << QList<double>{};
        QTest::newRow("tab") << QByteArray(
                                    "#Time (s)\tVertical velocity (m/s)\tAltitude (m)\n1\t2\t3\n")
                             << QList<double>{1} << QList<double>{3} << QList<double>{2};
        QTest::newRow("feet") << QByteArray("# Time (s),Altitude (ft),Vertical velocity (ft/s)\n"
                                            "2,1000,-10\n")
                              << QList<double>{2} << QList<double>{304.8} << QList<double>{-3.048};
        QTest::newRow("names without #, CRLF, spaces and quotes")
            << QByteArray("\"Time (s)\", \"Altitude (m)\"\r\n 1 , 2 \r\n") << QList<double>{1}
            << QList<double>{2} << QList<double>{};
        QTest::newRow("the last comment names the columns")
            << QByteArray("# Time (s),Mass (g)\n# Time (s),Altitude (m)\n1,7\n") << QList<double>{1}
            << QList<double>{7} << QList<double>{};
        QTest::newRow("unknown unit of another column is fine")
            << QByteArray("# Time (s),Altitude (m),Mass (g)\n1,2,3\n") << QList<double>{1}
            << QList<double>{2} << QList<double>{};
        QTest::newRow("rows without finite time or altitude skipped")
            << QByteArray("# Time (s),Altitude (m)\nNaN,1\n2,NaN\nx,3\n4\n5,6\n1e999,1\n")
            << QList<double>{5} << QList<double>{6} << QList<double>{};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF# Time (s),Altitude (m)\n1,2\n")
                                         << QList<double>{1} << QList<double>{2} << QList<double>{};
    }
    void separators_units_and_layouts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<double>, time_s);
        QFETCH(QList<double>, altitude_m);
        QFETCH(QList<double>, velocity_ms);
        const SimulationReadResult read = read_simulation_csv(text);
        QVERIFY2(read.data.has_value(), qPrintable(read.error));
        QCOMPARE(read.data->time_s, time_s);
        QCOMPARE(read.data->altitude_m.size(), altitude_m.size());
        for (qsizetype i = 0; i < altitude_m.size(); ++i)
            QVERIFY(qFuzzyCompare(read.data->altitude_m[i], altitude_m[i]));
        QCOMPARE(read.data->velocity_ms.size(), velocity_ms.size());
        for (qsizetype i = 0; i < velocity_ms.size(); ++i)
            QVERIFY(qFuzzyCompare(read.data->velocity_ms[i], velocity_ms[i]));
    }

    void faults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QString no_time = QStringLiteral("Dosyada zaman sütunu yok (örn. \"Time (s)\").");
        const QString no_altitude =
            QStringLiteral("Dosyada yükseklik sütunu yok (örn. \"Altitude (m)\").");
        const QString no_data = QStringLiteral("Dosyada okunabilir veri satırı yok.");
        const QString unreadable = QStringLiteral(
            "Dosya okunabilir bir metin değil (UTF-8 değil ya da ikili veri içeriyor).");
        QTest::newRow("no time column") << QByteArray("# Altitude (m)\n1\n") << no_time;
        QTest::newRow("no altitude column")
            << QByteArray("# Time (s),Vertical velocity (m/s)\n1,2\n") << no_altitude;
        QTest::newRow("no names at all") << QByteArray("1,2\n3,4\n") << no_time;
        QTest::newRow("empty") << QByteArray() << no_time;
        QTest::newRow("names, no data") << QByteArray("# Time (s),Altitude (m)\n") << no_data;
        QTest::newRow("only NaN rows")
            << QByteArray("# Time (s),Altitude (m)\nNaN,NaN\n") << no_data;
        QTest::newRow("unknown altitude unit")
            << QByteArray("# Time (s),Altitude (km)\n1,2\n") << unit_error("km", "Altitude (km)");
        QTest::newRow("unknown time unit")
            << QByteArray("# Time (ms),Altitude (m)\n1,2\n") << unit_error("ms", "Time (ms)");
        QTest::newRow("no unit") << QByteArray("# Time,Altitude (m)\n1,2\n")
                                 << unit_error("", "Time");
        QTest::newRow("Latin-1 text")
            << QByteArray("# Time (s),Altitude (m),Y\xFCkseklik\n1,2,3\n") << unreadable;
        QTest::newRow("NUL byte") << QByteArray("# Time (s),Altitude (m)\n1,2\0\n", 28)
                                  << unreadable;
        QTest::newRow("overlong UTF-8") << QByteArray("\xC0\xAF") << unreadable;
        QTest::newRow("UTF-16 surrogate") << QByteArray("\xED\xA0\x80") << unreadable;
    }
    void faults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const SimulationReadResult read = read_simulation_csv(text);
        QVERIFY(!read.data);
        QCOMPARE(read.error, error);
    }

    void events_need_a_finite_time()
    {
        const SimulationReadResult read = read_simulation_csv(
            "# Time (s),Altitude (m)\n# Event APOGEE occurred at t=NaN seconds\n"
            "# Event BURNOUT occurred at t=1.5e0 seconds\n# Event  occurred at t=1 seconds\n1,2\n");
        QVERIFY(read.data.has_value());
        QCOMPARE(read.data->events.size(), qsizetype(1));
        QCOMPARE(read.data->events[0].name, QStringLiteral("BURNOUT"));
        QCOMPARE(read.data->events[0].time_s, 1.5);
    }
};

QTEST_GUILESS_MAIN(TestSimulationCsv)
#include "test_simulation_csv.moc"
