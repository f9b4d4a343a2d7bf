#pragma once

// A window shown until its layouts have settled, and the check that every text in it has the
// height it needs.

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

namespace tavorin::test {

// Each nested layout that changes posts a request to the next one up; a few rounds of posted
// events carry a change from a label to the window.
inline void settle_layouts()
{
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents();
}

inline void show_settled(QWidget &window)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle_layouts();
}

// Every visible label and button of `window` has the height its text needs.
inline void verify_no_text_is_clipped(QWidget &window)
{
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const int needed = label->hasHeightForWidth() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height();
        QVERIFY2(
            label->height() >= needed,
            qPrintable(QString("%1: %2 < %3").arg(label->text()).arg(label->height()).arg(needed)));
    }
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (!button->isVisible())
            continue;
        QVERIFY2(button->height() >= button->sizeHint().height(),
                 qPrintable(QString("%1: %2 < %3")
                                .arg(button->text())
                                .arg(button->height())
                                .arg(button->sizeHint().height())));
    }
}

} // namespace tavorin::test
