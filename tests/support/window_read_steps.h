#pragma once

// A read in the window as the user makes one, and what a test reads off the window after it.

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include "../shell/window_fixture.h"

namespace tavorin::test {

inline QStringList log_lines(const MainWindow &window)
{
    return window.log_text->toPlainText().split(QLatin1Char('\n'));
}

// `port` is the one port of the system; the user picks it and presses read.
inline void read_through(WindowFixture &fixture, const QString &port)
{
    MainWindow &window = *fixture.window;
    fixture.ports = QStringList{port};
    window.refresh_ports_smart();
    window.com_combo->setCurrentIndex(window.com_combo->findText(port));
    QVERIFY(window.btn_read->isEnabled());
    window.btn_read->click();
}

// The dump a read left in the data folder; empty when there is none, or more than one.
inline QString only_dump_file(const WindowFixture &fixture)
{
    const QStringList dumps =
        QDir(fixture.data_dir()).entryList({QStringLiteral("eeprom_dump_*.bin")}, QDir::Files);
    return dumps.size() == 1 ? QDir(fixture.data_dir()).filePath(dumps.first()) : QString();
}

} // namespace tavorin::test
