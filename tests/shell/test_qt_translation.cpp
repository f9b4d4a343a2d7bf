/*
 * Checks where the Turkish catalogue for Qt's own texts is looked for, and that installing it
 * changes those texts. The tests watch one known string, "OK", which becomes "Tamam" while a
 * translator is active. An installed translator acts on the whole application, so a test that
 * installs one must call uninstall() at its end, or the next test would not start in English.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include "shell/qt_translation.h"

namespace {

// translate() gives back the source text when no installed translator knows it, so "OK" means that
// no catalogue is active.
QString qt_ok_text()
{
    return QCoreApplication::translate("QPlatformTheme", "OK");
}

// Takes an installed translator out again, so that each test starts from Qt's English.
void uninstall(QTranslator *translator)
{
    // The translator is deleted too, so the caller's pointer is dead after this call.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

QString system_catalogue()
{
    return QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath("qtbase_tr.qm");
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void folders_beside_the_executable_come_first()
    {
        QCOMPARE(tavorin::qt_translation_folders(),
                 QStringList({QCoreApplication::applicationDirPath() + "/translations",
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)}));
    }

    void no_catalogue_leaves_qt_english()
    {
        // Covers both ways of finding nothing: a folder without the catalogue and a folder that
        // does not exist.
        QTemporaryDir empty;
        QCOMPARE(tavorin::install_qt_translation(*QCoreApplication::instance(),
                                                 {empty.path(), empty.filePath("missing")}),
                 nullptr);
        QCOMPARE(qt_ok_text(), QString("OK"));
    }

    void first_folder_holding_the_catalogue_wins()
    {
        QVERIFY2(QFile::exists(system_catalogue()), "qt6-translations-l10n is installed");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("empty"));
        QVERIFY(QDir(dir.path()).mkdir("translations"));
        // Qt's own folder, last in the list below, holds the same catalogue. The translated text
        // alone could not tell which copy was loaded, hence the check of the translator's path.
        QVERIFY(QFile::copy(system_catalogue(), dir.filePath("translations/qtbase_tr.qm")));

        QTranslator *translator = tavorin::install_qt_translation(
            *QCoreApplication::instance(), {dir.filePath("empty"), dir.filePath("translations"),
                                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
        QVERIFY(translator);
        QCOMPARE(QFileInfo(translator->filePath()).absolutePath(),
                 QFileInfo(dir.filePath("translations")).absoluteFilePath());
        QCOMPARE(qt_ok_text(), QString("Tamam"));
        uninstall(translator);
        QCOMPARE(qt_ok_text(), QString("OK"));
    }

    // The set-up main() runs: Qt's own buttons and dialog texts are Turkish.
    void start_up_set_up_gives_qts_dialogs_turkish_texts()
    {
        // No folders are passed, so the function's default list is used.
        QTranslator *translator = tavorin::install_qt_translation(*QCoreApplication::instance());
        QVERIFY(translator);
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                 QDialogButtonBox::Open);
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("Tamam"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("İptal"));
        QCOMPARE(buttons.button(QDialogButtonBox::Open)->text(), QString("Aç"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "All Files (*)"),
                 QString("Tüm Dosyalar (*)"));
        uninstall(translator);
    }
};

QTEST_MAIN(TestQtTranslation)
#include "test_qt_translation.moc"
