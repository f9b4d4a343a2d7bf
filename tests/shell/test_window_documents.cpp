// The window's documents of the shown flight: the PDF report and printing from the data page
// and the analysis page (and Ctrl+P), the workbook from the graph and the table, and the
// logbook's workbook; each holds what the window shows, a failed save is one "Hata" box.

#include <QtTest>

#include "logbook/flight_logbook.h"
#include "logbook/logbook_model.h"
#include "shell/flight_documents.h"
#include "support/graph_widget_test_access.h"
#include "views/flight_analysis_page.h"
#include "views/flight_data_table.h"
#include "views/logbook_page.h"
#include "views/simple_graph_widget.h"
#include "window_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>

using tavorin::MainWindow;
using tavorin::test::WindowFixture;

namespace {

const QString EXAMPLE_DUMP = QStringLiteral(TAVORIN_EXAMPLES_DIR "/standard_flight.bin");

// Compares the whole text, the "…" included, among the menu's own entries and not those of
// submenus. Gives null when nothing matches. The menu owns the action, so it must outlive the
// pointer.
QAction *action_named(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// pdftotext's text: laid out, or with "-raw" in the order drawn.
QString pdf_text(const QString &path, const char *mode = "-layout")
{
    QProcess process;
    // The last argument, "-", sends the text to standard output instead of a file beside the PDF.
    process.start(QStringLiteral("pdftotext"),
                  {QString::fromLatin1(mode), path, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not be started, so a missing tool,
    // a timeout and a failing exit code all end as an empty string, which no later search for text
    // can match.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The XML of every part of an .xlsx, one after another (Python's zipfile; no openpyxl needed).
QString workbook_xml(const QString &path)
{
    QProcess process;
    // With "-c" the script's own name is argv[0], so the path arrives as sys.argv[1]. The parts
    // are written unpacked and joined, which lets a caller search for a sheet name and a cell in
    // one string without knowing which part holds them.
    process.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import sys, zipfile\n"
                                  "z = zipfile.ZipFile(sys.argv[1])\n"
                                  "for n in z.namelist(): sys.stdout.buffer.write(z.read(n))\n"),
                   path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The cells of the first `columns` columns (all by default).
QStringList cell_texts(const QTableWidget &table, int columns = 1000)
{
    // Texts come row by row, left to right. Every cell visited must have an item, because
    // QTableWidget::item() gives null for a cell that was never set.
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < std::min(table.columnCount(), columns); ++column)
            texts.append(table.item(row, column)->text());
    }
    return texts;
}

// The window with the example flight shown, named in its logbook and compared with the example
// simulation; lengths in `units` ("m" or "ft").
MainWindow &shown_flight(WindowFixture &fixture, const char *units = "m")
{
    // Written before the window is opened, so that it starts with these settings. For "m" the file
    // reads {"flight_frequency": 2, "units": "m"}; the 2 Hz is what the report's "2 Hz" and the
    // workbook's last time rest on.
    fixture.write_config(QByteArray("{\"flight_frequency\": 2, \"units\": \"") + units + "\"}");
    MainWindow &window = fixture.open();
    window.process_file(EXAMPLE_DUMP);
    // One row is expected, the flight just processed in the fixture's fresh logbook. With no
    // logbook or another count the naming is skipped, and the tests that look for the name fail
    // later.
    if (window.logbook_model && window.logbook_model->rowCount() == 1) {
        window.logbook_model->setData(
            window.logbook_model->index(0, tavorin::LogbookModel::RocketColumn),
            QStringLiteral("Göktuğ-3 İzci"), Qt::EditRole);
    }
    // The answer is queued before the call that asks for a file, and this question uses it up. A
    // test that saves something afterwards has to queue its own path.
    fixture.dialogs.answer_next(QStringLiteral(TAVORIN_EXAMPLES_DIR "/simulation_openrocket.csv"));
    window.graph_widget->compare_with_file();
    return window;
}

} // namespace

// Drives a real MainWindow through its menus, buttons and shortcut and then reads the written
// files back with outside tools: pdftotext for PDFs, Python's zipfile for workbooks.
// shown_flight() prepares the common state, a decoded, named and compared flight, and the
// fixture's dialogs answer file questions from a queue while recording questions and messages. An
// answer must therefore be queued before the action that asks. An empty message list after a save
// means that no error box came up.
class TestWindowDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip raised in initTestCase skips every test of the class, the workbook ones too,
        // although they do not use pdftotext.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP(
                "pdftotext (poppler-utils) is not installed; scripts/install-deps.sh installs it");
    }

    void entries_wait_for_a_flight()
    {
        WindowFixture fixture;
        MainWindow &window = fixture.open();
        const QStringList entries{QStringLiteral("Raporu PDF olarak kaydet…"),
                                  QStringLiteral("Yazdır…"),
                                  QStringLiteral("Excel çalışma kitabı olarak dışa aktar…")};
        // The menu is built anew for each entry, so its enabled state is that of the moment. The
        // same loop runs again once a flight is loaded and must find the opposite.
        for (const QString &entry : entries) {
            const std::unique_ptr<QMenu> menu = window.flight_table->build_records_menu();
            QVERIFY2(action_named(*menu, entry), qPrintable(entry));
            QVERIFY(!action_named(*menu, entry)->isEnabled());
        }
        std::unique_ptr<QMenu> graph_menu = window.graph_widget->build_context_menu();
        QVERIFY(!action_named(*graph_menu, entries[2])->isEnabled());
        QVERIFY(!window.analysis_page->pdf_button->isEnabled());
        QVERIFY(!window.analysis_page->print_button->isEnabled());
        // The page's buttons carry the same wording as the menu entries, so the list above serves
        // for both.
        QCOMPARE(window.analysis_page->pdf_button->text(), entries[0]);
        QCOMPARE(window.analysis_page->print_button->text(), entries[1]);
        QVERIFY(window.logbook_page);
        QCOMPARE(window.logbook_page->btn_export_xlsx->text(),
                 QStringLiteral("Excel olarak kaydet"));

        window.process_file(EXAMPLE_DUMP);
        for (const QString &entry : entries) {
            const std::unique_ptr<QMenu> menu = window.flight_table->build_records_menu();
            QVERIFY(action_named(*menu, entry)->isEnabled());
        }
        // Assigning the new menu deletes the one built before the flight was loaded; pointers to
        // its actions are dead from here on.
        graph_menu = window.graph_widget->build_context_menu();
        QVERIFY(action_named(*graph_menu, entries[2])->isEnabled());
        QVERIFY(window.analysis_page->pdf_button->isEnabled());
        QVERIFY(window.analysis_page->print_button->isEnabled());
    }

    void pdf_holds_what_the_pages_show_data()
    {
        QTest::addColumn<bool>("from_menu");
        QTest::addColumn<QByteArray>("units");
        QTest::newRow("data page's menu") << true << QByteArray("m");
        QTest::newRow("analysis page's button") << false << QByteArray("m");
        QTest::newRow("analysis page's button, feet") << false << QByteArray("ft");
    }
    void pdf_holds_what_the_pages_show()
    {
        QFETCH(bool, from_menu);
        QFETCH(QByteArray, units);
        WindowFixture fixture;
        MainWindow &window = shown_flight(fixture, units.constData());
        // Without a comparison the figures table would lack its third column and the legend its
        // difference, so this is settled before anything is saved.
        QVERIFY(window.graph_widget->has_comparison());
        window.graph_widget->grab(); // the legend as the window draws it
        const QString path = QDir(fixture.root_path()).filePath(QStringLiteral("rapor.pdf"));
        // Queued before the entry is triggered, because the save asks for its path during the
        // click.
        fixture.dialogs.answer_next(path);
        if (from_menu) {
            const std::unique_ptr<QMenu> menu = window.flight_table->build_records_menu();
            action_named(*menu, QStringLiteral("Raporu PDF olarak kaydet…"))->trigger();
        } else {
            window.analysis_page->pdf_button->click();
        }
        QVERIFY(fixture.dialogs.messages.isEmpty());
        // The answer decides where the file goes, while start holds what the dialog proposed. The
        // last part of that path is the dump's base name with "_rapor.pdf" added:
        // standard_flight.bin gives standard_flight_rapor.pdf.
        QCOMPARE(fixture.dialogs.questions.constLast().start.section('/', -1),
                 QStringLiteral("standard_flight_rapor.pdf"));
        const QString text = pdf_text(path);
        QVERIFY(!text.isEmpty());
        // Every cell of the figures table, the compared flight's column too (in the order
        // drawn: a long cell wraps in its column), and the events.
        QCOMPARE(window.analysis_page->figures_table->columnCount(), 3);
        // simplified() turns line breaks and runs of spaces into single spaces, so a cell wrapped
        // over two lines in the PDF matches its one-line text in the table.
        const QString drawn = pdf_text(path, "-raw").simplified();
        // An empty cell passes by itself, since every string contains the empty one.
        for (const QString &shown : cell_texts(*window.analysis_page->figures_table) +
                                        cell_texts(*window.analysis_page->events_table))
            QVERIFY2(drawn.contains(shown), qPrintable(shown));
        for (QLabel *label : window.flight_table->header_labels)
            QVERIFY2(text.contains(label->text()), qPrintable(label->text()));
        QVERIFY(text.contains(QStringLiteral("Göktuğ-3 İzci")));
        QVERIFY(text.contains(QStringLiteral("2 Hz")));
        // The graph's legend and axis in the window's unit.
        const QString difference =
            tavorin::SimpleGraphWidgetTestAccess::legend_difference(*window.graph_widget);
        // Makes sure there is a difference to look for: an empty string would pass the search on
        // the next line whatever the PDF held.
        QVERIFY(difference.endsWith(QStringLiteral(" %)")));
        QVERIFY2(text.contains(difference), qPrintable(difference));
        // The row's unit goes into the axis title, giving "Yükseklik (m)" or "Yükseklik (ft)".
        QVERIFY(text.contains(QStringLiteral("Yükseklik (%1)").arg(QString::fromLatin1(units))));
    }

    void printing_prints_the_same_pages()
    {
        WindowFixture fixture;
        MainWindow &window = shown_flight(fixture);
        const QString path = QDir(fixture.root_path()).filePath(QStringLiteral("yazici.pdf"));
        int asked = 0;
        // Takes the place of the print dialog: it receives the printer to set up, and its result
        // says whether to go on. Sending the printer to a PDF file lets the printed pages be read
        // back like a saved report.
        window.documents->set_printer_choice([&](QPrinter &printer, QWidget *) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        window.analysis_page->print_button->click();
        QCOMPARE(asked, 1);
        // Read in drawing order and simplified for the same reason as the saved report: long cells
        // wrap.
        const QString text = pdf_text(path, "-raw").simplified();
        for (const QString &shown : cell_texts(*window.analysis_page->figures_table))
            QVERIFY2(text.contains(shown), qPrintable(shown));
        QVERIFY(text.contains(QStringLiteral("Göktuğ-3 İzci")));

        // Ctrl+P anywhere in the window asks again; a cancelled dialog prints nothing.
        QFile::remove(path);
        // Returning false is what cancelling the dialog does. The counter goes on from 1, so the 2
        // expected below proves that the shortcut asked once more.
        window.documents->set_printer_choice([&](QPrinter &, QWidget *) {
            ++asked;
            return false;
        });
        window.show();
        // Shortcuts work in the active window, so the key must wait until the window system has
        // made it active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, QKeySequence::Print);
        QCOMPARE(asked, 2);
        // The first print was removed above, so a file here could only come from the cancelled
        // one.
        QVERIFY(!QFile::exists(path));
        QVERIFY(fixture.dialogs.messages.isEmpty());
    }

    void workbook_from_the_graph_and_the_table_data()
    {
        QTest::addColumn<bool>("from_graph");
        QTest::newRow("graph") << true;
        QTest::newRow("table") << false;
    }
    void workbook_from_the_graph_and_the_table()
    {
        QFETCH(bool, from_graph);
        WindowFixture fixture;
        MainWindow &window = shown_flight(fixture);
        const QString path = QDir(fixture.root_path()).filePath(QStringLiteral("ucus.xlsx"));
        fixture.dialogs.answer_next(path);
        // Both menus offer the entry under the same text, so the rest of the test does not depend
        // on where it was chosen.
        const std::unique_ptr<QMenu> menu = from_graph ? window.graph_widget->build_context_menu()
                                                       : window.flight_table->build_records_menu();
        action_named(*menu, QStringLiteral("Excel çalışma kitabı olarak dışa aktar…"))->trigger();
        QVERIFY(fixture.dialogs.messages.isEmpty());
        const QString xml = workbook_xml(path);
        QVERIFY(xml.contains(QStringLiteral("name=\"Örnekler\"")));
        QVERIFY(xml.contains(QStringLiteral("Göktuğ-3 İzci")));
        // The last sample, a number: 58 samples at 2 Hz end at 28.5 s.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A59\"><v>28.5</v></c>")));
    }

    void failed_save_is_one_error_box()
    {
        WindowFixture fixture;
        MainWindow &window = shown_flight(fixture);
        // The folder "yok" does not exist, so the file cannot be created there.
        const QString missing = QDir(fixture.root_path()).filePath(QStringLiteral("yok/ucus.xlsx"));
        fixture.dialogs.answer_next(missing);
        window.documents->save_workbook(&window);
        QCOMPARE(fixture.dialogs.messages.size(), 1);
        QCOMPARE(fixture.dialogs.messages[0].title, QStringLiteral("Hata"));
        QVERIFY(fixture.dialogs.messages[0].text.startsWith(
            QStringLiteral("Çalışma kitabı kaydedilemedi")));
        // Still inside the missing folder, as ucus.xlsx.pdf. The message list keeps the workbook's
        // box, so one more makes 2.
        fixture.dialogs.answer_next(missing + QStringLiteral(".pdf"));
        window.documents->save_pdf(&window);
        QCOMPARE(fixture.dialogs.messages.size(), 2);
        // path() of the file is the folder "yok": a failed save must not leave it behind.
        QVERIFY(!QFileInfo::exists(QFileInfo(missing).path()));
    }

    void logbook_list_as_a_workbook()
    {
        WindowFixture fixture;
        MainWindow &window = shown_flight(fixture);
        const QString path = QDir(fixture.root_path()).filePath(QStringLiteral("defter.xlsx"));
        fixture.dialogs.answer_next(path);
        window.logbook_page->btn_export_xlsx->click();
        QVERIFY(fixture.dialogs.messages.isEmpty());
        const QString xml = workbook_xml(path);
        QVERIFY(xml.contains(QStringLiteral("name=\"Uçuş Defteri\"")));
        QVERIFY(xml.contains(QStringLiteral("Göktuğ-3 İzci")));
        // Row 2 is the first flight below the headings, and its cell in column H holds the 58
        // samples as a number.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"H2\"><v>58</v></c>"))); // samples, a number
    }
};

// Needs a full QApplication, since the tests create, paint and click widgets.
QTEST_MAIN(TestWindowDocuments)
#include "test_window_documents.moc"
