#pragma once

// What a user types on the settings page: a field's new text, and a choice by the arrow keys.

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include "views/settings_page.h"

namespace tavorin::test {

// Clears the field and types `text` followed by Enter, as a user would.
inline void type_into(SettingsPage &page, const QString &key, const QString &text)
{
    QLineEdit *edit = page.line_edit(key);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Picks the choice at `index` with the keyboard, as a user would.
inline void choose(QComboBox &box, int index)
{
    box.setFocus();
    while (box.currentIndex() < index)
        QTest::keyClick(&box, Qt::Key_Down);
    while (box.currentIndex() > index)
        QTest::keyClick(&box, Qt::Key_Up);
}

} // namespace tavorin::test
