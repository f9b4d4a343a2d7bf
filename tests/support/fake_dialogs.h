#pragma once

#include <QList>
#include <QQueue>
#include <QString>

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

    QString open_file_name(QWidget *parent, const QString &title, const QString &folder,
                           const QString &filter) override
    {
        questions.append({parent, title, folder, filter});
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    QString save_file_name(QWidget *parent, const QString &title, const QString &proposed_name,
                           const QString &filter) override
    {
        questions.append({parent, title, proposed_name, filter});
        return answers.isEmpty() ? QString() : answers.dequeue();
    }
    void show_message(QWidget *parent, MessageKind kind, const QString &title,
                      const QString &text) override
    {
        messages.append({parent, kind, title, text});
    }

    QQueue<QString> answers;
    QList<Question> questions;
    QList<Message> messages;

private:
    UserDialogs *previous_;
};

} // namespace tavorin::test
