// Where a save dialog proposes its file: never in a folder that does not exist.
#include "views/save_location.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Gives each data row a private home folder, so the proposed path does not depend on the machine
// the test runs on.
class TestSaveLocation : public QObject {
    Q_OBJECT

private slots:
    // Runs before each data row, ahead of the SaveLocation made there. The temporary home is
    // shared by the rows, so a Documents folder left by an earlier row is removed here.
    void init()
    {
        previous_home_ = qgetenv("HOME");
        previous_config_ = qgetenv("XDG_CONFIG_HOME");
        // A home of our own whose user-dirs file does not exist: documents is ~/Documents.
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(home_.path()).filePath("config").toUtf8());
        QDir(QDir(home_.path()).filePath("Documents")).removeRecursively();
    }
    void cleanup()
    {
        qputenv("HOME", previous_home_);
        qputenv("XDG_CONFIG_HOME", previous_config_);
    }

    void proposes_an_existing_folder_data()
    {
        QTest::addColumn<bool>("documents_exist");
        QTest::addColumn<QString>("remembered"); // relative to home; empty: nothing chosen yet
        QTest::addColumn<QString>("expected");   // relative to home
        QTest::newRow("no documents folder: home") << false << QString() << "rapor.txt";
        QTest::newRow("documents folder") << true << QString() << "Documents/rapor.txt";
        QTest::newRow("the folder last chosen wins") << true << "uçuşlar/rapor.txt"
                                                     << "uçuşlar/rapor.txt";
        // The folder "yok" is not created by any row, so the proposal has to fall back to home.
        QTest::newRow("a chosen folder that does not exist is not kept") << false << "yok/rapor.txt"
                                                                         << "rapor.txt";
    }
    void proposes_an_existing_folder()
    {
        QFETCH(bool, documents_exist);
        QFETCH(QString, remembered);
        QFETCH(QString, expected);
        const QDir home(home_.path());
        if (documents_exist)
            QVERIFY(home.mkpath("Documents"));
        // Created in each row, so only the remembered path decides whether it is proposed.
        QVERIFY(home.mkpath(QString::fromUtf8("uçuşlar")));
        tavorin::SaveLocation location;
        // remember is given the path of a file, not of its folder; the expected proposal is a file
        // name in that folder.
        if (!remembered.isEmpty())
            location.remember(home.filePath(remembered));
        QCOMPARE(location.proposed_path("rapor.txt"), home.filePath(expected));
    }

private:
    QTemporaryDir home_;
    QByteArray previous_home_;
    QByteArray previous_config_;
};

QTEST_GUILESS_MAIN(TestSaveLocation)
#include "test_save_location.moc"
