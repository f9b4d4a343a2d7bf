// The window's keyboard shortcuts and its F1 help.
#include "shell/help_text.h"
#include "shell/main_window.h"
#include "views/flight_data_table.h"
#include "views/user_dialogs.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace tavorin {

// Binds each key sequence through one local helper. The shortcuts are children of the window and
// live as long as it does.
void MainWindow::setup_shortcuts()
{
    const auto on_key = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        // Makes the key work wherever the focus is within this window, but not while another
        // window is active.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    on_key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { load_from_file(); });
    // The keys do what the buttons do, and only when the buttons may be pressed.
    on_key(QKeySequence(Qt::CTRL | Qt::Key_R), [this] {
        if (btn_read->isEnabled() && btn_read->isVisible())
            start_dump();
    });
    on_key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        // Clicks the button rather than calling an export method, so the key takes the same path
        // as the mouse.
        if (flight_table->export_button->isEnabled())
            flight_table->export_button->click();
    });
    const Qt::Key page_keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5};
    for (int page = 0; page < 5; ++page) {
        on_key(QKeySequence(Qt::CTRL | page_keys[page]), [this, page] {
            // Checked when the key is pressed, since the number of tabs can differ: setup_logbook
            // adds none when the logbook does not open. With four tabs, Ctrl+5 asks for index 4
            // and does nothing.
            if (page < tab_widget->count())
                tab_widget->setCurrentIndex(page);
        });
    }
    on_key(QKeySequence(Qt::Key_F1), [this] {
        dialogs_->show_message(this, UserDialogs::MessageKind::Information,
                               QStringLiteral("Yardım"), console_help_text());
    });
}

} // namespace tavorin
