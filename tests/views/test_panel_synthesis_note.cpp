// The panel says when a flight's samples were made up from its summary, and so does its report.

#include "flight/flight_report.h"
#include "support/fake_dialogs.h"
#include "support/sample_flight.h"
#include "views/ui_components.h"

#include <QLabel>
#include <QtTest>

using namespace tavorin;
using tavorin::test::FakeDialogs;
using tavorin::test::HeaderBuilder;

namespace {

const QString NOTE = QString::fromUtf8(SYNTHESIZED_RECORDS_NOTE);

QStringList lines_of(const QString &path)
{
    // Splits at both kinds of line ending, so the report may use either. A file that cannot be
    // opened gives an empty list, which makes the count of the note 0 and fails the test.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
}

} // namespace

// Follows the synthesized flag of a flight from loading to the label, the panel's own query and
// the exported text.
class TestPanelSynthesisNote : public QObject {
    Q_OBJECT

private slots:
    void format_label_shows_for_synthesized_flights_only_data()
    {
        QTest::addColumn<bool>("synthesized");
        QTest::newRow("measured") << false;
        QTest::newRow("synthesized") << true;
    }
    void format_label_shows_for_synthesized_flights_only()
    {
        QFETCH(bool, synthesized);
        FlightDataTable panel;
        panel.load_flight_data(Flight{HeaderBuilder(), test::example_records(), synthesized},
                               QStringLiteral("14:03:27"));
        // isHidden reads the label's own flag. isVisible would not do, since the panel is never
        // shown and its children would count as invisible either way.
        QCOMPARE(panel.format_info_label->isHidden(), !synthesized);
        QCOMPARE(panel.format_info_label->text(), synthesized ? NOTE : QString());
        QCOMPARE(panel.records_synthesized(), synthesized);

        // A later measured flight, or none, hides it again.
        panel.load_flight_data(HeaderBuilder(), test::example_records(), "14:04:00");
        QVERIFY(panel.format_info_label->isHidden());
        // Loaded again so that, in the synthesized row, clear has a visible note to take away.
        panel.load_flight_data(Flight{HeaderBuilder(), test::example_records(), synthesized});
        panel.clear();
        QVERIFY(panel.format_info_label->isHidden());
        QVERIFY(!panel.records_synthesized());
    }

    void report_of_a_synthesized_flight_carries_the_note()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("rapor.txt");
        FakeDialogs dialogs;
        dialogs.answer_next(path);
        FlightDataTable panel;
        panel.load_flight_data(Flight{HeaderBuilder(), test::example_records(), true});
        panel.export_to_txt();
        // The one message follows the export. The note must then stand as a whole line of its own,
        // exactly once.
        QCOMPARE(dialogs.messages.size(), 1);
        QCOMPARE(lines_of(path).count(NOTE), qsizetype(1));
    }
};

QTEST_MAIN(TestPanelSynthesisNote)
#include "test_panel_synthesis_note.moc"
