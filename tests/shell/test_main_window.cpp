/*
 * Drives a whole main window from outside and reads the outcome from its widgets, its log and the
 * config.json it leaves behind. Each test makes its own WindowFixture and puts settings, dump
 * files or ports in place before open(), because the window takes them up as it starts. From there
 * process_file() or the load button sends a dump through the shown flight to the table and the
 * graph, and close() writes the settings. Tests of a failed load first load a good flight, so that
 * they can see it survive.
 */
#include <QtTest>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include "session/shown_flight.h"
#include "support/dump_builder.h"
#include "views/flight_analysis_page.h"
#include "views/flight_data_table.h"
#include "views/logbook_page.h"
#include "views/settings_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

const QString RED_DOT = QStringLiteral("font-size: 32px; color: #ef4444;");
const QString GREEN_DOT = QStringLiteral("font-size: 32px; color: #10b981;");
const QString GREY_READ_BUTTON =
    QStringLiteral("background-color: #374151; color: #9ca3af; border: 1px solid #4b5563;");

// Checks everything the disconnected state sets, not just the dot. A failed check returns only
// from this helper: the calling test goes on to its next line but still counts as failed.
void verify_disconnected(const MainWindow &window)
{
    QCOMPARE(window.conn_dot->styleSheet(), RED_DOT);
    // isHidden() asks about the label itself. isVisible() is false for every child of a window
    // that is not on screen, so it could not tell the two states apart there.
    QVERIFY(window.conn_text->isHidden());
    QVERIFY(!window.btn_read->isEnabled());
    QCOMPARE(window.btn_read->styleSheet(), GREY_READ_BUTTON);
}

void verify_connected(const MainWindow &window)
{
    QCOMPARE(window.conn_dot->styleSheet(), GREEN_DOT);
    QVERIFY(!window.conn_text->isHidden());
    QCOMPARE(window.conn_text->text(), QStringLiteral("CİHAZ BAĞLI"));
    QCOMPARE(
        window.conn_text->styleSheet(),
        QStringLiteral("font-size: 13px; font-weight: 800; color: #10b981; letter-spacing: 1px;"));
    QVERIFY(window.btn_read->isEnabled());
    // An empty style sheet removes the grey override, so the window's theme colours the button
    // again.
    QCOMPARE(window.btn_read->styleSheet(), QString());
}

// A header the decoder accepts and whose slots are all present but rejected (altitude 65535).
QByteArray header_without_records()
{
    tavorin::test::DumpHeader header;
    // A peak of 150 m and a flight of 12 s keep the header believable, so the dump fails for its
    // records and not for its header.
    header.max_alt_cm = 15000;
    header.duration_s = 12;
    return tavorin::test::standard_dump(header, {{65535, 0, 2}, {65535, 1, 3}});
}

} // namespace

// The line for the example flight at the default rate: 58 samples / 200 Hz = 0.29 s, and 58
// samples / 29 s = 2.0 Hz.
const QString SAMPLE_RATE_LINE = QStringLiteral(
    ">>> UYARI: Başlıktaki uçuş süresi (29 sn) ile 200 Hz'te örneklerin süresi (0.29 sn) "
    "uyuşmuyor; bu kayıtlara uyan örnekleme hızı yaklaşık 2.0 Hz.");

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void first_start_shows_the_initial_window()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();

        QCOMPARE(window.windowTitle(), QStringLiteral("Tavorin Flight Console"));
        // At least 1200 × 750, more where the layout needs it (test_window_size checks that).
        QVERIFY(window.minimumWidth() >= 1200 && window.minimumHeight() >= 750);
        // A minimum size set by hand overrides the one the layout asks for, so a fixed 1200 × 750
        // could squeeze the contents wherever fonts are larger.
        QVERIFY(window.minimumWidth() >= window.minimumSizeHint().width() &&
                window.minimumHeight() >= window.minimumSizeHint().height());
        QVERIFY(window.styleSheet().contains(QStringLiteral("QFrame#bannerCard")));
        verify_disconnected(window);
        QVERIFY(window.progress->isHidden());
        QVERIFY(window.btn_load->isEnabled());
        QCOMPARE(window.btn_read->text(), QStringLiteral("VERİLERİ OKU"));
        QCOMPARE(window.btn_read->objectName(), QStringLiteral("primaryAction"));
        QCOMPARE(window.btn_load->text(), QStringLiteral("DOSYADAN YÜKLE"));
        QCOMPARE(window.com_combo->placeholderText(), QStringLiteral("Cihaz bekleniyor..."));
        // No port may be chosen by itself: the placeholder text shows only while the current index
        // is -1.
        QCOMPARE(window.com_combo->currentIndex(), -1);
        // The log has to be empty at the start, or its placeholder would not be seen.
        QVERIFY(window.log_text->toPlainText().isEmpty());
        QCOMPARE(window.log_text->placeholderText(),
                 QStringLiteral("Sistem hazır. Veri bekleniyor..."));
        QVERIFY(window.log_text->isReadOnly());

        QCOMPARE(window.tab_widget->count(), 5);
        QCOMPARE(window.tab_widget->tabText(0), QStringLiteral("Uçuş Verileri"));
        QCOMPARE(window.tab_widget->tabText(1), QStringLiteral("Uçuş Grafiği"));
        QCOMPARE(window.tab_widget->tabText(2), QStringLiteral("Uçuş Analizi"));
        QCOMPARE(window.tab_widget->tabText(3), QStringLiteral("Uçuş Defteri"));
        QCOMPARE(window.tab_widget->tabText(4), QStringLiteral("Ayarlar"));
        QCOMPARE(window.tab_widget->currentIndex(), 0);
        // The order of the pages matters beyond their titles: a successful load switches to index
        // 1, which has to be the graph.
        QCOMPARE(window.tab_widget->widget(0), window.flight_table);
        QCOMPARE(window.tab_widget->widget(1), window.graph_widget);
        QCOMPARE(window.tab_widget->widget(2), window.analysis_page);
        QCOMPARE(window.tab_widget->widget(3), window.logbook_page);
        QCOMPARE(window.tab_widget->widget(4), window.settings_page);
        // Only the beginning is compared; the address after it is left open.
        QVERIFY(window.status_bar->currentMessage().startsWith(
            QStringLiteral("Güncellemeler ve yeni sürümler için: ")));

        // Defaults are in force and nothing is written before the first save.
        QVERIFY(QDir(fixture.data_dir()).exists());
        QCOMPARE(window.app_data_dir, fixture.data_dir());
        QVERIFY(!QFile::exists(fixture.config_path()));
        // The default dump path lies inside the data folder and is kept with the system's own
        // separators.
        QCOMPARE(QString::fromStdString(window.config["last_dump_file"].get<std::string>()),
                 QDir::toNativeSeparators(QDir(fixture.data_dir()).filePath("eeprom_dump.bin")));
        QCOMPARE(window.config, window.default_config);
    }

    void banner_and_cards_carry_their_names()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        // The theme finds these frames by object name, as in QFrame#bannerCard; a lost name would
        // drop the styling without any error.
        QCOMPARE(window.findChildren<QFrame *>(QStringLiteral("card")).size(), 3);
        QCOMPARE(window.findChildren<QFrame *>(QStringLiteral("bannerCard")).size(), 1);
        const auto titles = window.findChildren<QLabel *>(QStringLiteral("cardTitle"));
        QStringList title_texts;
        for (const QLabel *title : titles)
            title_texts << title->text();
        // Compared as a list, so the order of the cards counts too. Three frames are named card,
        // but only two of them have a title of this kind.
        QCOMPARE(title_texts, QStringList({"Bağlantı Ayarları", "Veri Operasyonları"}));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("bannerTitle"))->text(),
                 QStringLiteral("Tavorin Flight Console"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("bannerSubtitle"))->text(),
                 QStringLiteral("Gelişmiş Görev Kontrol ve Veri Analiz Arayüzü"));
        const QLabel *link = window.findChild<QLabel *>(QStringLiteral("updateLink"));
        // Without this a click on the link would only emit a signal and open no browser.
        QVERIFY(link->openExternalLinks());
        QVERIFY(link->text().contains(QStringLiteral("Güncellemeler ve yeni sürümler için: <b>")));
        QVERIFY(link->text().contains(QStringLiteral("text-decoration: none")));
    }

    void states_apply_their_whole_row_every_time()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        window.set_connected_state();
        verify_connected(window);
        // Each state is set twice in a row, so a setter that toggles, or that relies on the state
        // before it, fails here.
        window.set_connected_state();
        verify_connected(window);
        window.set_disconnected_state();
        verify_disconnected(window);
        window.set_disconnected_state();
        verify_disconnected(window);
    }

    void unusable_config_gives_defaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Both rows are valid JSON but not an object, so there are no settings to take from them.
        QTest::newRow("array") << QByteArray("[\"COM3\"]");
        QTest::newRow("number") << QByteArray("17");
    }
    void unusable_config_gives_defaults()
    {
        QFETCH(QByteArray, json);
        WindowFixture fixture;
        fixture.write_config(json);
        MainWindow &window = fixture.open();
        QCOMPARE(window.config, window.default_config);
        QVERIFY(window.log_text->toPlainText().isEmpty());
        // The file could be parsed, so it counts neither as broken nor as worth keeping: no .bad
        // copy and no line in the log. The next test shows the opposite case.
        QVERIFY(!QFile::exists(fixture.config_path() + ".bad"));
    }

    // What the user typed survives the close that writes the defaults, and the log says where.
    void broken_config_is_kept_before_the_defaults_replace_it_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("broken") << QByteArray("{\"com_port\": ");
        // Single backslashes, as a user would copy them from Windows: \P is no JSON escape, so
        // this one path makes the whole file unreadable, the valid rate of 100 included.
        QTest::newRow("windows path as typed")
            << QByteArray("{\"flight_frequency\": 100,\n"
                          " \"avrdude_path\": \"C:\\Program Files\\avrdude\\avrdude.exe\"}");
    }
    void broken_config_is_kept_before_the_defaults_replace_it()
    {
        QFETCH(QByteArray, json);
        WindowFixture fixture;
        fixture.write_config(json);
        MainWindow &window = fixture.open();
        QCOMPARE(window.config, window.default_config);
        // %1 stands twice in the text and one arg() call fills both places.
        QCOMPARE(window.log_text->toPlainText(),
                 QString(">>> UYARI: Ayar dosyası %1 çözümlenemedi; %1.bad olarak saklandı, "
                         "varsayılan ayarlar kullanılıyor.")
                     .arg(QDir::toNativeSeparators(fixture.config_path())));
        // Closing writes the defaults over config.json. The copy is read only afterwards, which
        // shows that the close leaves it alone.
        window.close();

        QFile kept(fixture.config_path() + ".bad");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy has to match byte for byte, since it is the only place left with what the user
        // typed.
        QCOMPARE(kept.readAll(), json);
        // The rate is back at 200: nothing is rescued from a broken file, not even the part before
        // the error.
        QVERIFY(fixture.read_config().contains("\"flight_frequency\": 200"));
    }

    void config_in_the_systems_8_bit_encoding_is_read()
    {
        WindowFixture fixture;
        // \xfc is a single-byte ü. Alone it is not valid UTF-8, so the file can be read only by
        // falling back to the 8-bit encoding.
        fixture.write_config("{\"flight_frequency\": 100, \"kullanici\": \"G\xfcl\"}");
        MainWindow &window = fixture.open();
        QCOMPARE(window.config["flight_frequency"].get<int>(), 100);
        QVERIFY(window.log_text->toPlainText().isEmpty());
        window.close();
        QVERIFY(fixture.read_config().contains("\"flight_frequency\": 100"));
        QVERIFY(fixture.read_config().contains("\"kullanici\": \"G\\u00fcl\""));
    }

    // Only a port of the system that is current replaces the saved one at close.
    void close_keeps_the_saved_port_while_none_is_current_data()
    {
        QTest::addColumn<QString>("saved_port"); // empty: no config.json
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        // With the device unplugged no port is current, and the saved one must not be overwritten
        // with an empty text.
        QTest::newRow("unplugged") << "/dev/ttyUSB0" << QStringList() << ""
                                   << "/dev/ttyUSB0";
        // COM3 is there but nobody chose it. It must not be taken just for being the only port, or
        // the saved COM4 would be lost.
        QTest::newRow("others present") << "COM4" << QStringList{"COM3"} << ""
                                        << "COM4";
        QTest::newRow("saved present") << "COM4" << QStringList{"COM3", "COM4"} << ""
                                       << "COM4";
        QTest::newRow("another chosen") << "COM4" << QStringList{"COM3", "COM4"} << "COM3"
                                        << "COM3";
        // Without a saved port the key is still written, with an empty value.
        QTest::newRow("nothing saved") << "" << QStringList() << ""
                                       << "";
    }
    void close_keeps_the_saved_port_while_none_is_current()
    {
        QFETCH(QString, saved_port);
        QFETCH(QStringList, ports);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        WindowFixture fixture;
        if (!saved_port.isEmpty())
            fixture.write_config(QString("{\"com_port\": \"%1\"}").arg(saved_port).toUtf8());
        // Set before open(), so the window's first look at the ports already finds them.
        fixture.ports = ports;
        MainWindow &window = fixture.open();
        // An index into the list of ports is used for the combo box as well, so the box has to
        // hold the ports in this order with no extra entry in front.
        if (!chosen.isEmpty())
            window.com_combo->setCurrentIndex(ports.indexOf(chosen));
        window.close();
        // On a failure the whole written file is printed, which shows what was stored instead.
        QVERIFY2(
            fixture.read_config().contains(QString("\"com_port\": \"%1\"").arg(stored).toUtf8()),
            fixture.read_config().constData());
    }

    void close_writes_known_keys_first_then_unknown_ones()
    {
        WindowFixture fixture;
        // The unknown key stands first here but has to come out last. It must not be dropped
        // either, since the user or another program may need it.
        fixture.write_config(R"({"kullanici": "Şule", "flight_frequency": 100})");
        MainWindow &window = fixture.open();
        QCOMPARE(window.config["flight_frequency"].get<int>(), 100);
        window.close();

        // As a JSON string: Windows' backslashes are escaped.
        const QString data_file =
            QDir::toNativeSeparators(QDir(fixture.data_dir()).filePath("eeprom_dump.bin"))
                .replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        const QByteArray expected = "{\n"
                                    "  \"com_port\": \"\",\n"
                                    "  \"flight_frequency\": 100,\n"
                                    "  \"last_dump_file\": \"" +
                                    data_file.toUtf8() +
                                    "\",\n"
                                    "  \"avrdude_path\": \"\",\n"
                                    "  \"avrdude_conf\": \"\",\n"
                                    "  \"kullanici\": \"\\u015eule\"\n"
                                    "}";
        QCOMPARE(fixture.read_config(), expected);
    }

    void loading_a_dump_fills_both_pages()
    {
        WindowFixture fixture;
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();

        // No config.json was written, so the flight is decoded at the default 200 Hz.
        window.process_file(path);

        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        // A successful load brings the graph to the front, whichever tab was open.
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
        QCOMPARE(window.graph_widget->times().size(), 58);
        // The second sample lies one interval after the start: 1 / 200 = 0.005 s.
        QCOMPARE(window.graph_widget->times().at(1), 1.0 / 200);
        // The graph has to show the height the parser gives for the same record, so the two cannot
        // drift apart in unit or order.
        QCOMPARE(window.graph_widget->altitudes().at(10),
                 window.shown_flight->parser().records.at(10).altitude_m());
        // 58 samples at the default 200 Hz against the header's 29 s: the one line of the load.
        QCOMPARE(window.log_text->toPlainText(), SAMPLE_RATE_LINE);
        // The note is for flights made from a summary; these samples were measured.
        QVERIFY(window.flight_table->format_info_label->isHidden());
    }

    void a_fitting_rate_logs_nothing()
    {
        WindowFixture fixture;
        // At 2 Hz the 58 samples last 29 s, which agrees with the header. The same dump at the
        // default rate logs a warning.
        fixture.write_config(R"({"flight_frequency": 2})");
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        window.process_file(path);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        QVERIFY(window.log_text->toPlainText().isEmpty());
    }

    void a_synthesized_flight_says_so()
    {
        WindowFixture fixture;
        const QString path = fixture.write_file(
            "summary.bin", tavorin::test::arduino_summary(850, 1009.6f).leftJustified(256, '\xff'));
        MainWindow &window = fixture.open();
        window.process_file(path);
        // The summary holds no samples, so 100 are made from it. Both the status bar and the note
        // above the table have to say so, or they would pass for measurements.
        QCOMPARE(window.status_bar->currentMessage(),
                 QStringLiteral("Yüklendi: 100 veri noktası (özetten üretildi, ölçülmedi)"));
        QVERIFY(!window.flight_table->format_info_label->isHidden());
        QCOMPARE(window.flight_table->format_info_label->text(),
                 QStringLiteral("Not: Bu dökümde yalnızca özet vardı; örnekler özetten üretildi, "
                                "ölçülmedi."));
        QVERIFY(window.log_text->toPlainText().isEmpty()); // no rate to check
    }

    // Checks painted pixels, not style sheet text, because a light row colour can come from the
    // palette even where the theme looks right.
    void every_table_row_stays_dark_under_the_theme()
    {
        WindowFixture fixture;
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        window.resize(1400, 900);
        window.show();
        window.process_file(path);
        // Loading has switched to the graph; the table has to be in front again to be laid out and
        // painted.
        window.tab_widget->setCurrentIndex(0);
        // The picture is taken only once the window is really on screen, with its final sizes.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTableView *table = window.flight_table->records_table;
        // The viewport is grabbed, not the whole table, because visualRect() counts from the
        // viewport's corner; with the headers in the picture the pixel would be a different one.
        const QImage picture = table->viewport()->grab().toImage();
        // Two neighbouring rows are enough to cover both colours where rows alternate.
        for (int row = 0; row < 2; ++row) {
            // The far right of a cell holds no text: only the row's background.
            const QRect cell = table->visualRect(table->model()->index(row, 3));
            const QColor background = picture.pixelColor(cell.right() - 3, cell.center().y());
            // Lightness runs from 0 (black) to 255 (white), so below 80 is clearly dark. A failure
            // prints the colour found.
            QVERIFY2(background.lightness() < 80, qPrintable(background.name()));
        }
    }

    void the_sample_rate_comes_from_the_settings()
    {
        WindowFixture fixture;
        fixture.write_config(R"({"flight_frequency": 50})");
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        window.process_file(path);
        // With 50 Hz in config.json the second sample lies at 1 / 50 = 0.02 s instead of the
        // default 0.005 s.
        QCOMPARE(window.graph_widget->times().at(1), 1.0 / 50);
    }

    void undecodable_dumps_only_warn_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("expected_log"); // the warning, then the decoder's reason
        const QString warning = QStringLiteral(">>> UYARI: Veri çözülemedi.");
        // The decoder's reason follows the warning on a line of its own; where the decoder gives
        // none, no empty line may be left behind.
        QTest::newRow("erased eeprom")
            << QByteArray(256, '\xff') << warning + "\nEEPROM tamamen temizlenmiş - veri yok";
        QTest::newRow("too short") << QByteArray(3, '\x01') << warning; // the decoder says nothing
        // The decoder gets as far as counting here, so its last word is a count of 0 records and
        // not an error.
        QTest::newRow("header without records")
            << header_without_records() << warning + "\nToplam 0 geçerli kayıt parse edildi";
    }
    void undecodable_dumps_only_warn()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, expected_log);
        WindowFixture fixture;
        const QString good =
            fixture.write_file("good.bin", tavorin::test::realistic_flight_eeprom());
        const QString bad = fixture.write_file("bad.bin", dump);
        MainWindow &window = fixture.open();
        window.process_file(good);
        window.log_text->clear(); // the good flight's sample-rate line
        // The good load moved to tab 1. Going back to 0 lets the check below show that a failed
        // load does not switch tabs.
        window.tab_widget->setCurrentIndex(0);

        window.process_file(bad);

        QCOMPARE(window.log_text->toPlainText(), expected_log);
        // The status bar still speaks of the good flight, because that is what the pages go on
        // showing.
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
        QCOMPARE(window.tab_widget->currentIndex(), 0);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
    }

    void unreadable_path_logs_the_system_message()
    {
        WindowFixture fixture;
        const QString good =
            fixture.write_file("good.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();
        window.process_file(good);
        window.log_text->clear(); // the good flight's sample-rate line

        // Despite its name this file was never made, so opening it fails as for any missing file.
        const QString deleted = fixture.data_dir() + QStringLiteral("/deleted.bin");
        window.process_file(deleted);

#ifdef Q_OS_WIN
        // The system's own text, which Windows words in its own way.
        QFile probe(deleted);
        // A second failed attempt supplies the expected text in whatever language the system uses.
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        QCOMPARE(window.log_text->toPlainText(), ">>> HATA: " + probe.errorString());
#else
        // Elsewhere the English text for a missing file is expected, so the test relies on
        // untranslated system messages.
        QCOMPARE(window.log_text->toPlainText(),
                 QStringLiteral(">>> HATA: No such file or directory"));
#endif
        // The failure comes before any decoding, and both pages still hold the 58 samples of the
        // good flight.
        QCOMPARE(window.graph_widget->times().size(), 58);
        QCOMPARE(window.flight_table->records_table->model()->rowCount(), 58);
    }

    void load_button_asks_for_a_file_in_the_data_folder()
    {
        WindowFixture fixture;
        const QString path =
            fixture.write_file("flight.bin", tavorin::test::realistic_flight_eeprom());
        MainWindow &window = fixture.open();

        // No answer is queued yet, so the question is recorded and then ends as a cancel. That
        // must be silent: no tab change and no line in the log.
        window.btn_load->click(); // cancelled
        QCOMPARE(fixture.dialogs.questions.size(), 1);
        // The dialog belongs to the main window, so it opens over it and not as a window of its
        // own.
        QCOMPARE(fixture.dialogs.questions[0].parent, &window);
        QCOMPARE(fixture.dialogs.questions[0].title, QStringLiteral("Dosya Seç"));
        QCOMPARE(fixture.dialogs.questions[0].start, fixture.data_dir());
        QCOMPARE(fixture.dialogs.questions[0].filter, QStringLiteral("Binary (*.bin);;All (*)"));
        QCOMPARE(window.tab_widget->currentIndex(), 0);
        QVERIFY(window.log_text->toPlainText().isEmpty());

        // Queued before the click, because click() runs the whole load before it returns and
        // leaves no moment to answer in between.
        fixture.dialogs.answer_next(path);
        window.btn_load->click();
        QCOMPARE(window.tab_widget->currentIndex(), 1);
        QCOMPARE(window.status_bar->currentMessage(), QStringLiteral("Yüklendi: 58 veri noktası"));
    }
};

// Widgets need a full QApplication, which this macro makes; the guiless one would not do here.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
