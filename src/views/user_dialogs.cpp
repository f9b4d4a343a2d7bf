/*
 * Sends the program's questions and messages either to Qt's own dialogs or to a replacement.
 * Callers ask user_dialogs() each time, which picks the installed object if there is one and the
 * built-in one otherwise. The choice is one pointer shared by the whole program, so a replacement
 * has to outlive its time in force.
 */
#include "views/user_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace tavorin {
namespace {

class QtDialogs final : public UserDialogs {
public:
    QString open_file_name(QWidget *parent, const QString &title, const QString &folder,
                           const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }

    QString save_file_name(QWidget *parent, const QString &title, const QString &proposed_name,
                           const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, title, proposed_name, filter);
    }

    void show_message(QWidget *parent, MessageKind kind, const QString &title,
                      const QString &text) override
    {
        switch (kind) {
        case MessageKind::Information: QMessageBox::information(parent, title, text); break;
        case MessageKind::Warning: QMessageBox::warning(parent, title, text); break;
        case MessageKind::Critical: QMessageBox::critical(parent, title, text); break;
        }
    }

    bool ask_question(QWidget *parent, const QString &title, const QString &text) override
    {
        // Only an explicit Yes counts; closing the box with Esc gives No, as does pressing Enter
        // at once.
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
};

QtDialogs qt_dialogs;
UserDialogs *installed = nullptr;

} // namespace

bool UserDialogs::open_folder(const QString &folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

UserDialogs &user_dialogs()
{
    return installed ? *installed : qt_dialogs;
}

UserDialogs *set_user_dialogs(UserDialogs *dialogs)
{
    // The first call returns nullptr, and passing that back later restores Qt's dialogs, so
    // callers can undo a replacement without knowing what was there.
    UserDialogs *previous = installed;
    installed = dialogs;
    return previous;
}

} // namespace tavorin
