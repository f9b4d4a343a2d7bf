/*
 * Scripts changes in the system's serial port list and compares a one-line summary of the window
 * after each of them. scenarios_data() supplies the saved port, the starting list, the steps and
 * the expected summaries; scenarios() plays them through run_step() and describe(). The shared
 * state is the fixture's port list: a step alters it and then calls refresh_ports_smart()
 * directly, so no test has to wait for the timer. Config file and port list must be set before
 * open(), because the first check describes the window as it started. The later tests look at the
 * saved setting, in memory and in the file.
 */
#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

// Splitting an empty string would give one empty entry, so that case is caught first: "ports=" has
// to mean no port at all, not a port without a name.
QStringList split_names(const QString &names)
{
    return names.isEmpty() ? QStringList() : names.split(QLatin1Char(','));
}

QStringList items_of(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// "items|current|placeholder|state" of the window as it stands.
QString describe(const MainWindow &window)
{
    // isHidden() tells whether the label itself was hidden, so the answer holds even with the
    // window off screen; isVisible() would also need its parents shown.
    const bool connected = !window.conn_text->isHidden();
    return items_of(*window.com_combo).join(',') + '|' + window.com_combo->currentText() + '|' +
           window.com_combo->placeholderText() + '|' +
           (connected ? QStringLiteral("connected") : QStringLiteral("disconnected"));
}

// Runs one step of a scenario: "ports=A,B" (the system now lists these; a refresh follows),
// "fail" (the listing fails; a refresh follows), "choose=A" (the user picks A), "open"/"close"
// (the drop-down list).
void run_step(WindowFixture &fixture, const QString &step)
{
    MainWindow &window = *fixture.window;
    if (step.startsWith(QStringLiteral("ports="))) {
        // mid(6) cuts off the six characters of "ports=", so "ports=COM3,COM5" leaves "COM3,COM5".
        // The list must change before the refresh, which then sees it.
        fixture.ports = split_names(step.mid(6));
        window.refresh_ports_smart();
    } else if (step == QStringLiteral("fail")) {
        // A missing value stands for a listing that failed, which is not the same as an empty
        // list: the first must leave the box alone, the second empties it.
        fixture.ports = std::nullopt;
        window.refresh_ports_smart();
    } else if (step.startsWith(QStringLiteral("choose="))) {
        // findText() gives -1 for a name not in the box, which would clear the selection instead
        // of failing, so a step may name only a port listed at that moment.
        window.com_combo->setCurrentIndex(window.com_combo->findText(step.mid(7)));
    } else if (step == QStringLiteral("open")) {
        window.com_combo->showPopup();
        // A failed check leaves only this function; scenarios() carries on to its comparison with
        // the test already marked as failed.
        QVERIFY(window.com_combo->view()->isVisible());
    } else if (step == QStringLiteral("close")) {
        window.com_combo->hidePopup();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

class TestPortWatcher : public QObject {
    Q_OBJECT

private slots:
    void timer_polls_every_two_seconds()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // Reads the timer's settings instead of waiting for a tick. It must repeat, or a port
        // plugged in after the first two seconds would go unnoticed.
        QVERIFY(window.port_timer->isActive());
        QCOMPARE(window.port_timer->interval(), 2000);
        QVERIFY(!window.port_timer->isSingleShot());
    }

    void scenarios_data()
    {
        QTest::addColumn<QString>("saved_port");
        QTest::addColumn<QString>("ports_at_start");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected"); // one per step, after the start as first entry

        // Which placeholder is expected depends on the list: `waiting` as long as no port has been
        // listed since the start, `none` after the last listed port has gone, `choose` while the
        // box holds ports, selected or not.
        const QString waiting = QStringLiteral("Cihaz bekleniyor...");
        const QString choose = QStringLiteral("Port seçin...");
        const QString none = QStringLiteral("Cihaz bulunamadı");

        QTest::newRow("no port at start")
            << ""
            << "" << QStringList{"ports="}
            << QStringList{"||" + waiting + "|disconnected", "||" + waiting + "|disconnected"};
        QTest::newRow("saved port present at start")
            << "COM4"
            << "COM3,COM4" << QStringList{}
            << QStringList{"COM3,COM4|COM4|" + choose + "|connected"};
        // COM3 is the only port and still must not be selected in place of the saved COM9.
        QTest::newRow("no saved port at start")
            << "COM9"
            << "COM3" << QStringList{} << QStringList{"COM3||" + choose + "|disconnected"};
        QTest::newRow("user's port stays while another appears")
            << ""
            << "COM3" << QStringList{"choose=COM3", "ports=COM3,COM5"}
            << QStringList{"COM3||" + choose + "|disconnected",
                           "COM3|COM3|" + choose + "|connected",
                           "COM3,COM5|COM3|" + choose + "|connected"};
        // With COM4 gone but COM3 still listed, nothing is selected and the state stays
        // "connected"; in the next row the emptied list turns it to "disconnected". COM4 is
        // selected again by itself once it is back.
        QTest::newRow("user's port vanishes and returns")
            << ""
            << "COM3,COM4" << QStringList{"choose=COM4", "ports=COM3", "ports=COM3,COM4"}
            << QStringList{"COM3,COM4||" + choose + "|disconnected",
                           "COM3,COM4|COM4|" + choose + "|connected",
                           "COM3||" + choose + "|connected",
                           "COM3,COM4|COM4|" + choose + "|connected"};
        QTest::newRow("last port vanishes")
            << ""
            << "COM3" << QStringList{"choose=COM3", "ports="}
            << QStringList{"COM3||" + choose + "|disconnected",
                           "COM3|COM3|" + choose + "|connected", "||" + none + "|disconnected"};
        // The selection follows the name, not the index: COM4 moves from index 1 to index 0 and
        // stays current.
        QTest::newRow("same ports in another order")
            << ""
            << "COM3,COM4" << QStringList{"choose=COM4", "ports=COM4,COM3"}
            << QStringList{"COM3,COM4||" + choose + "|disconnected",
                           "COM3,COM4|COM4|" + choose + "|connected",
                           "COM4,COM3|COM4|" + choose + "|connected"};
        // A refresh during an open drop-down leaves its items as they are. Closing does not catch
        // up either: COM4 shows up only with the refresh after it.
        QTest::newRow("drop-down open defers the change")
            << ""
            << "COM3" << QStringList{"open", "ports=COM3,COM4", "close", "ports=COM3,COM4"}
            << QStringList{"COM3||" + choose + "|disconnected", "COM3||" + choose + "|disconnected",
                           "COM3||" + choose + "|disconnected", "COM3||" + choose + "|disconnected",
                           "COM3,COM4||" + choose + "|disconnected"};
        QTest::newRow("failed listing keeps the box")
            << ""
            << "COM3" << QStringList{"choose=COM3", "fail", "ports=COM3"}
            << QStringList{
                   "COM3||" + choose + "|disconnected", "COM3|COM3|" + choose + "|connected",
                   "COM3|COM3|" + choose + "|connected", "COM3|COM3|" + choose + "|connected"};
        // Nobody picks a port here. The saved COM4 is missing at the start and is selected by the
        // refresh that first lists it.
        QTest::newRow("a returning saved port after a placeholder")
            << "COM4"
            << "COM3" << QStringList{"ports=COM3,COM4"}
            << QStringList{"COM3||" + choose + "|disconnected",
                           "COM3,COM4|COM4|" + choose + "|connected"};
    }
    void scenarios()
    {
        QFETCH(QString, saved_port);
        QFETCH(QString, ports_at_start);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);

        WindowFixture fixture;
        // Without a saved port no config file is written, so the window starts with its defaults.
        if (!saved_port.isEmpty())
            fixture.write_config(QStringLiteral("{\"com_port\": \"%1\"}").arg(saved_port).toUtf8());
        fixture.ports = split_names(ports_at_start);
        MainWindow &window = fixture.open();
        QCOMPARE(describe(window), expected.at(0));
        // Entry 0 of `expected` is the start, so step i is checked against entry i + 1 and a row
        // with four steps needs five entries.
        for (int i = 0; i < steps.size(); ++i) {
            run_step(fixture, steps.at(i));
            QCOMPARE(describe(window), expected.at(i + 1));
        }
    }

    void choosing_a_port_changes_the_setting_in_memory_only()
    {
        WindowFixture fixture;
        fixture.ports = QStringList{"COM3", "COM4"};
        MainWindow &window = fixture.open();
        window.com_combo->setCurrentIndex(1);
        QCOMPARE(window.config["com_port"].get<std::string>(), std::string("COM4"));
        // This test wrote no config file, so one found here would come from opening the window or
        // from the choice.
        QVERIFY(!QFile::exists(fixture.config_path()));
    }

    void a_refresh_never_writes_the_setting()
    {
        WindowFixture fixture;
        fixture.write_config(R"({"com_port": "COM4"})");
        fixture.ports = QStringList{"COM3"};
        MainWindow &window = fixture.open();
        // The choice replaces the file's COM4 by COM3 in memory, so the COM4 listed next is no
        // longer the saved port.
        run_step(fixture, "choose=COM3");
        fixture.ports = QStringList{"COM4"};
        window.refresh_ports_smart();
        // The refresh reselected nothing it could (COM3 vanished, COM4 is not the setting any
        // more) and left the chosen value alone.
        QCOMPARE(window.config["com_port"].get<std::string>(), std::string("COM3"));
        QCOMPARE(window.com_combo->currentIndex(), -1);
    }

    void setting_of_another_type_matches_no_port()
    {
        WindowFixture fixture;
        fixture.write_config(R"({"com_port": 3})");
        // A port named "3" is in the list on purpose: if the number 3 were turned into text, it
        // would match and be selected.
        fixture.ports = QStringList{"3", "COM3"};
        MainWindow &window = fixture.open();
        QCOMPARE(window.com_combo->currentIndex(), -1);
        // With no port current the close keeps the saved value as the file had it.
        window.close();
        // The missing quotes show that the value is still a number, and the comma that another key
        // follows it.
        QVERIFY(fixture.read_config().contains("\"com_port\": 3,"));
    }
};

// The test class is declared in a .cpp file, so its generated moc code has to be included below
// it.
QTEST_MAIN(TestPortWatcher)
#include "test_port_watcher.moc"
