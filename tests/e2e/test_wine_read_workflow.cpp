// The Windows console reading the emulated altimeter through the Windows avrdude.exe, under
// Wine. scripts/windows/test.sh sets it up: the emulator (a Linux program) serves its pty, Wine's
// dosdevices map a COM name to that pty, the name is registered under SERIALCOMM, and
// avrdude.exe with its avrdude.conf sits in the tools folder beside this program.
//   TAVORIN_E2E_PORT   the COM name (COM7)
//   TAVORIN_E2E_IMAGE  the EEPROM image the emulator serves
#include <QtTest>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "flight/eeprom_parser.h"
#include "shell/main_window.h"
#include "shell/system_serial_ports.h"
#include "support/window_read_steps.h"
#include "views/flight_data_table.h"

using tavorin::MainWindow;
using namespace tavorin::test;

namespace {

constexpr int READ_TIMEOUT_MS = 60000;

} // namespace

class TestWineReadWorkflow : public QObject {
    Q_OBJECT

private slots:
    void reading_through_a_com_port_shows_the_flight()
    {
        const QString port = qEnvironmentVariable("TAVORIN_E2E_PORT");
        const QString image_path = qEnvironmentVariable("TAVORIN_E2E_IMAGE");
        QVERIFY2(!port.isEmpty() && !image_path.isEmpty(),
                 "run by scripts/windows/test.sh, which sets TAVORIN_E2E_PORT and _IMAGE");
        QFile image_file(image_path);
        QVERIFY2(image_file.open(QIODevice::ReadOnly), qPrintable(image_path));
        const QByteArray image = image_file.readAll();
        const auto [header, records] = tavorin::EEPROMParser().parse_eeprom_data(image);
        QVERIFY(header.has_value());
        QVERIFY(!records.isEmpty());

        WindowFixture fixture;
        // The system's own port list: the registry's SERIALCOMM key, as on Windows.
        fixture.window = std::make_unique<MainWindow>(tavorin::MainWindowSeams{
            std::make_unique<tavorin::SystemSerialPorts>(), &fixture.dialogs});
        MainWindow &window = *fixture.window;
        QCOMPARE(window.backend_lbl->text(), QStringLiteral("Sürücü: avrdude.exe (Hazır)"));
        const int port_index = window.com_combo->findText(port);
        QVERIFY2(port_index >= 0, qPrintable(QStringLiteral("%1 not among the ports").arg(port)));
        window.com_combo->setCurrentIndex(port_index);
        QVERIFY(window.btn_read->isEnabled());
        window.btn_read->click();
        QTRY_VERIFY_WITH_TIMEOUT(!window.is_reading(), READ_TIMEOUT_MS);

        const QStringList lines = window.log_text->toPlainText().split(QLatin1Char('\n'));
        const QString dump = only_dump_file(fixture);
        QVERIFY2(!dump.isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(1), "Port: " + port);
        // The outcome line; notes on the loaded flight (such as its sample rate) may follow.
        QVERIFY2(lines.contains(">>> İŞLEM BAŞARILI: " + QDir::toNativeSeparators(dump)),
                 qPrintable(lines.join('\n')));
        QVERIFY(!lines.join('\n').contains(QStringLiteral(">>> HATA")));
        QFile dump_file(dump);
        QVERIFY(dump_file.open(QIODevice::ReadOnly));
        QCOMPARE(dump_file.readAll(), image);
        QCOMPARE(window.status_bar->currentMessage(),
                 QStringLiteral("Yüklendi: %1 veri noktası").arg(records.size()));
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), records.size());
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestWineReadWorkflow)
#include "test_wine_read_workflow.moc"
