// The window reached by keys: each shortcut does what its button does, only when the button
// may be pressed.
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

#include "support/dump_builder.h"
#include "views/flight_data_table.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

// Shortcuts reach only the active window, so each test checks this before its first key. The wait
// runs the event loop until the window is active or the default timeout passes; false then fails
// the caller's QVERIFY.
bool show_active(MainWindow &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Ctrl is the default modifier because F1 is the one key here pressed without it. The key is sent
// to the window itself, and the extra round of events lets anything it queued finish before the
// test looks at the result.
void press(MainWindow &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(&window, key, modifiers);
    QCoreApplication::processEvents();
}

} // namespace

class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    void ctrl_o_opens_a_dump()
    {
        WindowFixture fixture;
        const QString dump =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        // The answer has to be waiting before the key is pressed, because the file question comes
        // up while the key is being handled.
        fixture.dialogs.answer_next(dump);
        MainWindow &window = fixture.open();
        QVERIFY(show_active(window));
        press(window, Qt::Key_O);
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QCOMPARE(fixture.dialogs.questions.first().title, QStringLiteral("Dosya Seç"));
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
    }

    void ctrl_r_reads_only_when_the_read_button_is_enabled()
    {
        WindowFixture fixture;
        // A tool that does not exist: a started read ends at once with its error line.
        fixture.write_config(
            R"({"avrdude_path": "/yok/avrdude", "avrdude_conf": "/yok/avrdude.conf"})");
        // With no port listed before the window opens, the read button starts disabled, so the
        // first Ctrl+R must leave the log empty.
        fixture.ports = QStringList();
        MainWindow &window = fixture.open();
        QVERIFY(show_active(window));
        QVERIFY(!window.btn_read->isEnabled());
        press(window, Qt::Key_R);
        QVERIFY(window.log_text->toPlainText().isEmpty());

        // The open window has already looked at the empty list, so it must refresh before it can
        // offer the new port; choosing index 0 then enables the button.
        fixture.ports = QStringList{QStringLiteral("/dev/ttyFAKE0")};
        window.refresh_ports_smart();
        window.com_combo->setCurrentIndex(0);
        QVERIFY(window.btn_read->isEnabled());
        press(window, Qt::Key_R);
#ifdef Q_OS_WIN
        // Windows refuses the missing program before the read starts, with its message.
        QVERIFY2(!fixture.dialogs.messages.isEmpty(), "Ctrl+R started no read");
#else
        QVERIFY2(!window.log_text->toPlainText().isEmpty(), "Ctrl+R started no read");
#endif
    }

    void ctrl_s_exports_the_report_of_a_shown_flight()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QVERIFY(show_active(window));
        press(window, Qt::Key_S);
        QVERIFY2(fixture.dialogs.questions.isEmpty(), "nothing to export, yet a dialog opened");

        window.process_file(
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom()));
        const QString report = QDir(fixture.root_path()).filePath("rapor.txt");
        fixture.dialogs.answer_next(report);
        press(window, Qt::Key_S);
        // The count covers both presses: the first, with no flight shown, added no question.
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        QVERIFY(QFile::exists(report));
    }

    void ctrl_digits_switch_pages_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("page");
        // Digits count from 1 and pages from 0, so Ctrl+1 expects page 0 and Ctrl+5 expects page
        // 4.
        for (int digit = 1; digit <= 5; ++digit)
            QTest::addRow("Ctrl+%d", digit) << digit << digit - 1;
    }
    void ctrl_digits_switch_pages()
    {
        QFETCH(int, digit);
        QFETCH(int, page);
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QVERIFY(show_active(window));
        const int before = window.tab_widget->currentIndex();
        // Qt numbers its digit keys in sequence, so Key_0 + 3 is Key_3.
        press(window, Qt::Key(Qt::Key_0 + digit));
        // A key past the last page leaves the page as it was.
        QCOMPARE(window.tab_widget->currentIndex(),
                 page < window.tab_widget->count() ? page : before);
    }

    void f1_shows_the_help()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        QVERIFY(show_active(window));
        press(window, Qt::Key_F1, Qt::NoModifier);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        const auto &help = fixture.dialogs.messages.first();
        QCOMPARE(help.title, QStringLiteral("Yardım"));
        // The parts are UTF-8 literals, so they are decoded before the search; the raw part is the
        // failure message and names the missing text.
        for (const char *part : {"Hızlı başlangıç", "Ctrl+O", "Ctrl+R", "VERİLERİ OKU", "Shift",
                                 "Esc", "Home", "Ctrl+1"})
            QVERIFY2(help.text.contains(QString::fromUtf8(part)), part);
    }
};

QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
