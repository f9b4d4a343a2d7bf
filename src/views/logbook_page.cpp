/*
 * Shows a list model of flights as a sortable table, with a search line, export and remove
 * buttons, and four editable fields for the selected flight below it. The page writes no files:
 * exports, and opening a flight, leave as signals. Selecting a row runs show_selected_flight,
 * which fills the fields and remembers the row in edited_row_; leaving a field runs save_field,
 * which writes back to that row. The model's own signals drive the rest, refreshing fields, column
 * widths and scroll position. The table and the fields exist only once make_parts has run.
 */
#include "views/logbook_page.h"

#include "views/user_dialogs.h"

#include <QAbstractItemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace tavorin {

LogbookPage::LogbookPage(QAbstractItemModel *model, OwnFieldColumns columns, UserDialogs *dialogs,
                         QWidget *parent)
    : LogbookPage(PartsLater{}, model, columns, dialogs, parent)
{
    make_parts();
}

// Stores the model, the column numbers and the dialogs but builds no widgets. make_parts must
// follow before methods that use table or editor_ are called. The model must not be null by then,
// while null dialogs are allowed.
LogbookPage::LogbookPage(PartsLater, QAbstractItemModel *model, OwnFieldColumns columns,
                         UserDialogs *dialogs, QWidget *parent)
    : QWidget(parent), model_(model), columns_(columns), dialogs_(dialogs)
{
}

void LogbookPage::make_parts()
{
    // A set table marks the page as built, so a repeated call does not add a second set of widgets
    // and connections.
    if (table)
        return;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(12);

    auto *toolbar = new QHBoxLayout();
    search_edit = new QLineEdit(this);
    search_edit->setPlaceholderText(QStringLiteral("Ara: roket, motor, yer, notlar"));
    search_edit->setClearButtonEnabled(true);
    connect(search_edit, &QLineEdit::textChanged, this, &LogbookPage::search_text_changed);
    toolbar->addWidget(search_edit, 1);
    btn_export = new QPushButton(QStringLiteral("CSV Olarak Kaydet"), this);
    connect(btn_export, &QPushButton::clicked, this, &LogbookPage::export_list);
    toolbar->addWidget(btn_export);
    btn_export_xlsx = new QPushButton(QStringLiteral("Excel olarak kaydet"), this);
    connect(btn_export_xlsx, &QPushButton::clicked, this, &LogbookPage::export_workbook);
    toolbar->addWidget(btn_export_xlsx);
    btn_remove = new QPushButton(QStringLiteral("Defterden çıkar"), this);
    btn_remove->setEnabled(false);
    connect(btn_remove, &QPushButton::clicked, this, &LogbookPage::remove_selected_flight);
    toolbar->addWidget(btn_remove);
    layout->addLayout(toolbar);

    table = new QTableView(this);
    table->setModel(model_);
    table->setSortingEnabled(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    // The dark theme sets no alternate row colour; the style's light default would leave the
    // theme's light text unreadable on every second row (the sample table's colour).
    QPalette table_palette = table->palette();
    table_palette.setColor(QPalette::AlternateBase, QColor(0x1f, 0x29, 0x37));
    table->setPalette(table_palette);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // With sorting enabled, the indicator and the order asked of the model go together: the list
    // opens sorted by column 0, descending.
    table->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    // Every column opens at least as wide as its title, units and sort arrow included; the
    // rows are not measured, so a long list opens as fast as a short one.
    for (int column = 0; column < model_->columnCount(); ++column)
        table->horizontalHeader()->resizeSection(
            column, std::max(table->horizontalHeader()->sectionSize(column),
                             table->horizontalHeader()->sectionSizeHint(column)));
    table->installEventFilter(this);
    connect(table, &QTableView::doubleClicked, this,
            [this](const QModelIndex &index) { emit open_requested(index.row()); });
    // The selection model comes with setModel, so this connection has to be made after it; setting
    // another model on the table later would leave it tied to the old selection.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LogbookPage::show_selected_flight);
    // A new list (a search, a reload) leaves nothing selected.
    connect(model_, &QAbstractItemModel::modelReset, this, &LogbookPage::show_selected_flight);
    // rowsRemoved arrives after the model has dropped the rows, so the row number read then fits
    // the shortened list.
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &LogbookPage::show_selected_flight);
    // A flight recorded while the list is scrolled comes in without moving the flights in view
    // (at the top, the list shows it).
    connect(model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        // A persistent index follows its flight when rows shift. If row 5 is at the top of the
        // view and a flight is inserted at row 0, the index then says row 6, and the next handler
        // scrolls row 6 to the top.
        top_row_ = table->verticalScrollBar()->value() > 0
                       ? QPersistentModelIndex(table->indexAt(QPoint(0, 0)))
                       : QPersistentModelIndex();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (top_row_.isValid()) {
            table->doItemsLayout(); // the scroll range counts the new row
            table->scrollTo(top_row_, QAbstractItemView::PositionAtTop);
        }
        top_row_ = QPersistentModelIndex();
        // Fitted after the scroll, so that the rows measured are those that stay in view.
        fit_measured_columns();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &LogbookPage::fit_measured_columns);
    // Sorting brings other rows into view, and these may hold wider texts than the ones measured
    // before.
    connect(model_, &QAbstractItemModel::layoutChanged, this, &LogbookPage::fit_measured_columns);
    fit_measured_columns();
    layout->addWidget(table, 1);

    layout->addWidget(build_editor());
    // Needs the fields that build_editor has just made. With nothing selected yet, it empties them
    // and disables the editor and the remove button.
    show_selected_flight();
}

bool LogbookPage::is_own_column(int column) const
{
    return column == columns_.rocket || column == columns_.motor || column == columns_.place ||
           column == columns_.notes;
}

void LogbookPage::fit_measured_columns()
{
    // Dates and figures cannot wrap: their columns grow to the widest text of the rows measured
    // (those in view, or the first thousand), never shrinking what the user widened. Own
    // fields keep their width; the last column fills the rest.
    QHeaderView *header = table->horizontalHeader();
    const int last = model_->columnCount() - 1;
    for (int column = 0; column < last; ++column) {
        if (is_own_column(column))
            continue;
        // resizeColumnToContents can also shrink, so the old width is the lower bound: a column at
        // 180 px whose texts need 120 goes back to 180, while one that needs 200 stays at 200.
        const int before = header->sectionSize(column);
        table->resizeColumnToContents(column); // the header's title and the rows measured
        if (header->sectionSize(column) < before)
            header->resizeSection(column, before);
    }
}

UserDialogs &LogbookPage::dialogs() const
{
    return dialogs_ ? *dialogs_ : user_dialogs();
}

QWidget *LogbookPage::build_editor()
{
    editor_ = new QWidget(this);
    auto *form = new QFormLayout(editor_);
    form->setContentsMargins(0, 0, 0, 0);
    rocket_edit = new QLineEdit(editor_);
    motor_edit = new QLineEdit(editor_);
    place_edit = new QLineEdit(editor_);
    notes_edit = new QPlainTextEdit(editor_);
    notes_edit->setFixedHeight(70);
    // Tab leaves the notes instead of typing a tab character, and so also saves them through the
    // FocusOut branch of eventFilter.
    notes_edit->setTabChangesFocus(true);
    // A plain text edit has no editingFinished signal, so eventFilter watches for the loss of
    // focus instead.
    notes_edit->installEventFilter(this);
    form->addRow(QStringLiteral("Roket"), rocket_edit);
    form->addRow(QStringLiteral("Motor"), motor_edit);
    form->addRow(QStringLiteral("Yer"), place_edit);
    form->addRow(QStringLiteral("Notlar"), notes_edit);
    // Saved when the user leaves the field (or presses Enter in a line).
    const QList<std::pair<QLineEdit *, int>> lines = {
        {rocket_edit, columns_.rocket}, {motor_edit, columns_.motor}, {place_edit, columns_.place}};
    for (const auto &[edit, column] : lines) {
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit = edit, column = column] { save_field(column, edit->text()); });
    }
    return editor_;
}

// The table allows a single selected row, so the first one is the only one; -1 stands for no
// selection.
int LogbookPage::selected_row() const
{
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool LogbookPage::editor_enabled() const
{
    return editor_->isEnabled();
}

void LogbookPage::show_selected_flight()
{
    const int row = selected_row();
    // Kept as a persistent index, not a number, so that a later save still reaches this flight
    // after rows are inserted above it.
    edited_row_ = row < 0 ? QPersistentModelIndex() : QPersistentModelIndex(model_->index(row, 0));
    const auto text_of = [&](int column) {
        return row < 0 ? QString() : model_->index(row, column).data(Qt::EditRole).toString();
    };
    // Setting the text from code does not emit editingFinished, so filling the fields writes
    // nothing back to the model.
    rocket_edit->setText(text_of(columns_.rocket));
    motor_edit->setText(text_of(columns_.motor));
    place_edit->setText(text_of(columns_.place));
    notes_edit->setPlainText(text_of(columns_.notes));
    // A model that takes no edits (a logbook only read) shows the fields for reading.
    const bool editable =
        row >= 0 && model_->flags(model_->index(row, columns_.rocket)).testFlag(Qt::ItemIsEditable);
    for (QLineEdit *edit : {rocket_edit, motor_edit, place_edit})
        edit->setReadOnly(!editable);
    notes_edit->setReadOnly(!editable);
    editor_->setEnabled(row >= 0);
    btn_remove->setEnabled(row >= 0);
}

void LogbookPage::save_field(int column, const QString &text)
{
    // The index is invalid when no flight was selected, and turns invalid when its row is removed
    // or the model is reset; the text then has no flight to go to.
    if (!edited_row_.isValid())
        return;
    const QModelIndex cell = model_->index(edited_row_.row(), column);
    if (!model_->flags(cell).testFlag(Qt::ItemIsEditable))
        return;
    // Leaving a field without a change, or pressing Enter and then leaving it, can ask for a save
    // again; comparing first spares the model an edit that changes nothing.
    if (cell.data(Qt::EditRole).toString() != text)
        model_->setData(cell, text, Qt::EditRole);
}

void LogbookPage::remove_selected_flight()
{
    const int row = selected_row();
    if (row < 0)
        return;
    if (!dialogs().ask_question(this, QStringLiteral("Defterden çıkar"),
                                QStringLiteral("Seçili uçuş defterden çıkarılsın mı?\n\n"
                                               "Döküm dosyası silinmez.")))
        return;
    model_->removeRows(row, 1);
}

void LogbookPage::export_list()
{
    const QString path =
        dialogs().save_file_name(this, QStringLiteral("CSV Olarak Kaydet"),
                                 QStringLiteral("ucus_defteri.csv"), QStringLiteral("CSV (*.csv)"));
    // An empty path means the user cancelled, and no signal is sent.
    if (!path.isEmpty())
        emit export_requested(path);
}

void LogbookPage::export_workbook()
{
    const QString path = dialogs().save_file_name(this, QStringLiteral("Excel olarak kaydet"),
                                                  QStringLiteral("ucus_defteri.xlsx"),
                                                  QStringLiteral("Excel çalışma kitabı (*.xlsx)"));
    if (!path.isEmpty())
        emit workbook_export_requested(path);
}

bool LogbookPage::eventFilter(QObject *watched, QEvent *event)
{
    // Saves without consuming the event, which goes on to the notes field so that it can handle
    // the loss of focus itself.
    if (watched == notes_edit && event->type() == QEvent::FocusOut)
        save_field(columns_.notes, notes_edit->toPlainText());
    if (watched == table && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selected_row() >= 0) {
            emit open_requested(selected_row());
            // Consumed, so the table does not act on the key as well. Without a selected row the
            // key takes its usual way.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavorin
