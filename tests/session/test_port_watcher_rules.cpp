// The port-selection rule without a window: what a refresh or a choice makes of the port box.
#include <QtTest>

#include "session/port_watcher.h"

using tavorin::ConnectionChange;
using tavorin::PortBoxUpdate;
using tavorin::PortWatcher;

// QTest stores the columns of a data table as QVariant, which needs these types to be declared as
// metatypes. The macro has to stand at global scope and before the first addColumn() or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(ConnectionChange)
Q_DECLARE_METATYPE(std::optional<QStringList>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A port source whose answer the test sets beforehand. It counts the calls, so a test can tell a
// list that was fetched and found unchanged from one that was never fetched.
class ListedPorts final : public tavorin::SerialPortSource {
public:
    std::optional<QStringList> list_ports() override
    {
        ++calls;
        return ports;
    }
    // Unset stands for a listing that failed; set but empty stands for a listing that worked and
    // found no device. The rules treat the two differently.
    std::optional<QStringList> ports;
    int calls = 0;
};

// Turns a comma-separated cell of the tables into a list. The empty text needs its own branch
// because split() would make a list with one empty name out of it, which is not the same as no
// ports.
QStringList names(const QString &list)
{
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

} // namespace

class TestPortWatcherRules : public QObject {
    Q_OBJECT

private slots:
    // last_known is the list before the refresh and listed the one after it. The port to select is
    // looked for in order: first the text in the box, then the saved port. current_index is its
    // place in the new list, or -1 when neither is there.
    void refresh_data()
    {
        QTest::addColumn<QString>("last_known");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("current_text");
        QTest::addColumn<QString>("saved_port");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<int>("current_index");
        QTest::addColumn<ConnectionChange>("connection");

        const QString choose = QStringLiteral("Port seçin...");
        const QString none = QStringLiteral("Cihaz bulunamadı");
        QTest::newRow("ports appear, nothing known")
            << ""
            << "COM3,COM4"
            << ""
            << "" << choose << -1 << ConnectionChange::Keep;
        // The box is empty, so the saved port decides: COM4 is at index 1 of the new list.
        QTest::newRow("saved port present") << ""
                                            << "COM3,COM4"
                                            << ""
                                            << "COM4" << choose << 1 << ConnectionChange::Connected;
        QTest::newRow("previous choice wins over the saved port")
            << "COM3"
            << "COM3,COM4"
            << "COM3"
            << "COM4" << choose << 0 << ConnectionChange::Connected;
        // Without trimming, " COM3 " would match nothing, and as there is no saved port the index
        // would be -1.
        QTest::newRow("previous choice is trimmed")
            << "COM3"
            << "COM3,COM5"
            << " COM3 "
            << "" << choose << 0 << ConnectionChange::Connected;
        QTest::newRow("previous choice gone, saved port back")
            << "COM3"
            << "COM4,COM5"
            << "COM3"
            << "COM5" << choose << 1 << ConnectionChange::Connected;
        // Ports are present but none of them is the wanted one. Nothing gets selected, and the
        // connection state is left alone; it turns to Disconnected when the list is empty, as in
        // the row for the last port.
        QTest::newRow("neither present keeps the state")
            << "COM3"
            << "COM4"
            << "COM3"
            << "COM9" << choose << -1 << ConnectionChange::Keep;
        QTest::newRow("comparison is case-sensitive")
            << ""
            << "com3"
            << ""
            << "COM3" << choose << -1 << ConnectionChange::Keep;
        // With equal names the lower index wins, so the result is 0 and not 1.
        QTest::newRow("first equal item") << ""
                                          << "COM3,COM3"
                                          << ""
                                          << "COM3" << choose << 0 << ConnectionChange::Connected;
        // COM3 is both the text in the box and the saved port, but neither counts when the list is
        // empty. This is the row that changes the placeholder.
        QTest::newRow("last port gone") << "COM3"
                                        << ""
                                        << "COM3"
                                        << "COM3" << none << -1 << ConnectionChange::Disconnected;
        // The lists are compared in order, not as sets. The box has to be filled again, and the
        // choice COM4 moves from index 1 to 0.
        QTest::newRow("another order is a change")
            << "COM3,COM4"
            << "COM4,COM3"
            << "COM4"
            << "" << choose << 0 << ConnectionChange::Connected;
    }
    void refresh()
    {
        QFETCH(QString, last_known);
        QFETCH(QString, listed);
        QFETCH(QString, current_text);
        QFETCH(QString, saved_port);
        QFETCH(QString, placeholder);
        QFETCH(int, current_index);
        QFETCH(ConnectionChange, connection);

        ListedPorts ports;
        ports.ports = names(listed);
        // The watcher works on this very object and not on a copy, as the call count in
        // box_stays() shows, so the source must outlive it.
        const PortWatcher watcher(ports);
        const std::optional<PortBoxUpdate> update =
            watcher.refresh(false, current_text, saved_port, names(last_known));
        // Every row lists something other than last_known, so an update must come. An unset result
        // would mean that the box stays as it is.
        QVERIFY(update);
        QCOMPARE(update->items, names(listed));
        QCOMPARE(update->placeholder, placeholder);
        QCOMPARE(update->current_index, current_index);
        QCOMPARE(update->connection, connection);
    }

    // Three reasons for leaving the box alone. listings is the number of times the source may be
    // asked: once when the answer decides, not at all when the open drop-down has already decided.
    void box_stays_data()
    {
        QTest::addColumn<bool>("drop_down_open");
        QTest::addColumn<std::optional<QStringList>>("listed");
        QTest::addColumn<int>("listings");
        QTest::newRow("same list") << false << std::optional<QStringList>(QStringList{"COM3"}) << 1;
        QTest::newRow("listing failed") << false << std::optional<QStringList>() << 1;
        // Not even listed while the user looks at the list.
        QTest::newRow("drop-down open")
            << true << std::optional<QStringList>(QStringList{"COM3", "COM4"}) << 0;
    }
    void box_stays()
    {
        QFETCH(bool, drop_down_open);
        QFETCH(std::optional<QStringList>, listed);
        QFETCH(int, listings);
        ListedPorts ports;
        ports.ports = listed;
        const PortWatcher watcher(ports);
        // The last known list is COM3. In the drop-down row the source holds COM3 and COM4, which
        // would be an update if the list were closed, so the flag alone keeps the box still.
        QVERIFY(!watcher.refresh(drop_down_open, "COM3", "COM3", {"COM3"}));
        QCOMPARE(ports.calls, listings);
    }

    void no_port_at_start_changes_nothing()
    {
        ListedPorts ports;
        ports.ports = QStringList();
        // Nothing was known and nothing is listed, so the lists are equal and there is no update.
        // The text for a missing device therefore does not appear at start, and the box can go on
        // showing its waiting text.
        QVERIFY(!PortWatcher(ports).refresh(false, QString(), QString(), QStringList()));
        QCOMPARE(PortWatcher::WAITING_PLACEHOLDER, QStringLiteral("Cihaz bekleniyor..."));
    }

    // stored is the port name to remember. With no current item it is unset rather than an empty
    // string.
    void choice_data()
    {
        QTest::addColumn<QString>("current_text");
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<ConnectionChange>("connection");
        QTest::newRow("a port") << "COM4" << std::optional<QString>("COM4")
                                << ConnectionChange::Connected;
        // The stored name must be the trimmed one, since refresh() later looks for the saved port
        // among the listed names by exact comparison.
        QTest::newRow("trimmed") << " /dev/ttyUSB0 " << std::optional<QString>("/dev/ttyUSB0")
                                 << ConnectionChange::Connected;
        QTest::newRow("no current item")
            << "" << std::optional<QString>() << ConnectionChange::Disconnected;
    }
    void choice()
    {
        QFETCH(QString, current_text);
        QFETCH(std::optional<QString>, stored);
        QFETCH(ConnectionChange, connection);
        // Static, so a choice is judged from the text alone, without a port source or a listing.
        const tavorin::PortChoice choice = PortWatcher::choose(current_text);
        QCOMPARE(choice.com_port, stored);
        QCOMPARE(choice.connection, connection);
    }
};

QTEST_GUILESS_MAIN(TestPortWatcherRules)
#include "test_port_watcher_rules.moc"
