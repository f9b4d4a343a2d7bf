#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavorin {

class UserDialogs;

// One row of the settings page: a caption, an editor and, under the editor, a status line and a
// hint line (each hidden while empty).
struct SettingsPageRow {
    enum class Input {
        Text,   // a line edit; edited when the user presses Enter or leaves it
        File,   // a line edit with "Gözat…", which asks for a file to open
        Choice, // a box of `choices`; edited when the user picks one
        Folder, // a path that is only shown, with "Klasörü aç"
    };
    QString key;
    QString label;
    Input input = Input::Text;
    QString placeholder;
    QStringList choices;
    QString file_filter;
};

// The page "Ayarlar": rows of settings one below the other. It knows no setting: what a row's
// text means, whether it is accepted and what the status lines say come from outside. It
// announces what the user typed or chose, and shows what it is told.
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    enum class Look { Muted, Good, Bad };

    // `dialogs` (not owned) asks for files; none means the dialogs in force (user_dialogs()).
    explicit SettingsPage(UserDialogs *dialogs = nullptr, QWidget *parent = nullptr);

    void add_row(const SettingsPageRow &row);
    // The editor's text (a choice by its text), set without announcing an edit.
    void set_value(const QString &key, const QString &text);
    QString value(const QString &key) const;
    void set_status(const QString &key, const QString &text, Look look);
    // Shows why the editor's text was refused, in red beside the editor; clear_refusal ends it.
    void refuse(const QString &key, const QString &hint);
    void clear_refusal(const QString &key);

    // Parts, so that tests can drive them as a user would; null for a key without that part.
    QLineEdit *line_edit(const QString &key) const;
    QComboBox *choice_box(const QString &key) const;
    QPushButton *button(const QString &key) const;
    QLabel *status_label(const QString &key) const;
    QLabel *hint_label(const QString &key) const;

signals:
    void edited(const QString &key, const QString &text);
    void folder_open_requested(const QString &key);

private:
    struct RowWidgets {
        QLineEdit *line_edit = nullptr;
        QComboBox *choice_box = nullptr;
        QPushButton *button = nullptr;
        QLabel *status = nullptr;
        QLabel *hint = nullptr;
    };
    void browse(const SettingsPageRow &row);

    UserDialogs *dialogs_;
    QGridLayout *grid_ = nullptr;
    QHash<QString, RowWidgets> rows_;
};

} // namespace tavorin
