#pragma once

#include <QPersistentModelIndex>
#include <QWidget>

#include "views/parts_later.h"

class QAbstractItemModel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace tavorin {

class UserDialogs;

// The page "Uçuş Defteri": a sortable list of past flights over any table model, a search
// field, an editor of the selected flight's own fields and the list's actions. It knows no
// database: the model stores edits (setData, EditRole) and removals (removeRows); opening a
// flight, searching and exporting go out as signals.
class LogbookPage : public QWidget {
    Q_OBJECT

public:
    // The model's columns that hold the own fields.
    struct OwnFieldColumns {
        int rocket = 0;
        int motor = 0;
        int place = 0;
        int notes = 0;
    };

    // `dialogs` (not owned) asks the questions; none means the dialogs in force (user_dialogs()).
    LogbookPage(QAbstractItemModel *model, OwnFieldColumns columns, UserDialogs *dialogs = nullptr,
                QWidget *parent = nullptr);
    LogbookPage(PartsLater, QAbstractItemModel *model, OwnFieldColumns columns,
                UserDialogs *dialogs, QWidget *parent);

    // Makes the page's parts, once; the first constructor has made them.
    void make_parts();

    // The row of the selected flight, or -1.
    int selected_row() const;
    // Whether the own-field editor takes input (a flight is selected).
    bool editor_enabled() const;

    // Parts, public so that tests can drive them as a user would.
    QLineEdit *search_edit = nullptr;
    QTableView *table = nullptr;
    QLineEdit *rocket_edit = nullptr;
    QLineEdit *motor_edit = nullptr;
    QLineEdit *place_edit = nullptr;
    QPlainTextEdit *notes_edit = nullptr;
    QPushButton *btn_remove = nullptr;
    QPushButton *btn_export = nullptr;
    QPushButton *btn_export_xlsx = nullptr; // "Excel olarak kaydet"

signals:
    void search_text_changed(const QString &text);
    // The user asked to open the flight at `row` in the flight pages.
    void open_requested(int row);
    // The user chose where to write the list as CSV.
    void export_requested(const QString &path);
    // The user chose where to write the list as an .xlsx workbook.
    void workbook_export_requested(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *build_editor();
    void show_selected_flight();
    void save_field(int column, const QString &text);
    void remove_selected_flight();
    void export_list();
    void export_workbook();
    void fit_measured_columns();
    bool is_own_column(int column) const;

    UserDialogs &dialogs() const;

    QAbstractItemModel *model_;
    OwnFieldColumns columns_;
    UserDialogs *dialogs_;
    QWidget *editor_ = nullptr;
    QPersistentModelIndex edited_row_; // the flight the editor shows
    QPersistentModelIndex top_row_; // the flight at the top of a scrolled list, while rows come in
};

} // namespace tavorin
