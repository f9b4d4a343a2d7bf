#pragma once

#include <QString>

class QWidget;

namespace tavorin {

// The modal questions and messages the program puts to its user. The main window takes its
// dialogs through its constructor (MainWindowSeams); the panel's and the graph's export
// buttons, deep inside widgets the window builds, still reach them through user_dialogs(), so
// that global stays, and tests install their own answers there with set_user_dialogs().
class UserDialogs {
public:
    enum class MessageKind { Information, Warning, Critical };

    virtual ~UserDialogs() = default;

    // The chosen path, or empty text when the user cancelled.
    virtual QString open_file_name(QWidget *parent, const QString &title, const QString &folder,
                                   const QString &filter) = 0;
    virtual QString save_file_name(QWidget *parent, const QString &title,
                                   const QString &proposed_name, const QString &filter) = 0;
    virtual void show_message(QWidget *parent, MessageKind kind, const QString &title,
                              const QString &text) = 0;
    // A yes/no question; true when the user answered yes (no is the default answer).
    virtual bool ask_question(QWidget *parent, const QString &title, const QString &text) = 0;
    // Shows `folder` in the system's file manager; false when that could not be started.
    virtual bool open_folder(const QString &folder);
};

// The dialogs in force: Qt's file dialogs and message boxes unless replaced.
UserDialogs &user_dialogs();

// Installs `dialogs` (not owned) and returns the previous one; nullptr restores Qt's dialogs.
UserDialogs *set_user_dialogs(UserDialogs *dialogs);

} // namespace tavorin
