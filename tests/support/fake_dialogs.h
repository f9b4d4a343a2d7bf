#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

#include "views/user_dialogs.h"

namespace tavorin::test {

// Answers file dialogs from a script and records every question and message. Installed while
// it lives.
class FakeDialogs final : public UserDialogs {
public:
    struct Question {
        QWidget *parent = nullptr;
        QString title;
        QString start; // folder or proposed name
        QString filter;
    };
    struct Message {
        QWidget *parent = nullptr;
        MessageKind kind = MessageKind::Information;
        QString title;
        QString text;
    };

    FakeDialogs() : previous_(set_user_dialogs(this)) {}
    ~FakeDialogs() override { set_user_dialogs(previous_); }
    FakeDialogs(const FakeDialogs &) = delete;
    FakeDialogs &operator=(const FakeDialogs &) = delete;

    // The next file dialog's answer; with none queued the user cancels.
    void answer_next(const QString &path) { answers.enqueue(path); }

    // Runs `action` while the next file dialog is open, as a real dialog's event loop runs
    // whatever arrives meanwhile (a read finishing, say).
    void while_next_open(std::function<void()> action) { while_open_ = std::move(action); }

    QString open_file_name(QWidget *parent, const QString &title, const QString &folder,
                           const QString &filter) override
    {
        questions.append({parent, title, folder, filter});
        run_while_open();
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString save_file_name(QWidget *parent, const QString &title, const QString &proposed_name,
                           const QString &filter) override
    {
        questions.append({parent, title, proposed_name, filter});
        run_while_open();
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    void show_message(QWidget *parent, MessageKind kind, const QString &title,
                      const QString &text) override
    {
        messages.append({parent, kind, title, text});
    }
    // Records the folder; no file manager is started.
    bool open_folder(const QString &folder) override
    {
        opened_folders.append(folder);
        return true;
    }
    // Answers from `question_answers`; with none queued the user says no.
    bool ask_question(QWidget *parent, const QString &title, const QString &text) override
    {
        asked.append({parent, MessageKind::Information, title, text});
        return question_answers.isEmpty() ? false : question_answers.dequeue();
    }

    QQueue<QString> answers;
    QList<Question> questions;
    QList<Message> messages;
    QStringList opened_folders;
    QQueue<bool> question_answers;
    QList<Message> asked; // yes/no questions put to the user

private:
    void run_while_open()
    {
        if (std::function<void()> action = std::exchange(while_open_, {}))
            action();
    }

    UserDialogs *previous_;
    std::function<void()> while_open_;
};

} // namespace tavorin::test
