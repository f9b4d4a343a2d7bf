/*
 * Builds a page of captioned setting rows and moves text between their editors and an owner
 * outside, without judging what the text means. add_row creates a row's widgets and files them in
 * rows_ under the row's key, and the other key-based methods look them up there, so a row must be
 * added before it is given a value, status or refusal. User input leaves through the edited
 * signal, while set_value puts text in without sending it. Refusing an edit is a separate step
 * from outside: refuse marks the row and clear_refusal unmarks it, and neither changes the
 * editor's text.
 */
#include "views/settings_page.h"

#include "views/user_dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace tavorin {
namespace {

// Compact, so that the page fits a small screen: smaller paddings than the theme's buttons.
const QString PAGE_STYLE = QStringLiteral(
    "QLineEdit { background-color: #111827; border: 1px solid #4b5563; border-radius: 8px;"
    " padding: 6px 10px; color: #f3f4f6; font-size: 14px; }"
    "QLineEdit:focus { border: 1px solid #3b82f6; }"
    "QLineEdit[refused=\"true\"] { border: 1px solid #ef4444; }"
    "QLineEdit:read-only { color: #9ca3af; }"
    "QPushButton { padding: 6px 14px; border-radius: 8px; font-size: 14px; }"
    "QComboBox { padding: 6px 10px; border-radius: 8px; min-height: 20px; font-size: 14px; }"
    "QLabel#settingsCaption { font-size: 14px; font-weight: 600; color: #9ca3af; }");

constexpr int EDITOR_MIN_WIDTH_PX = 260;

// Muted leaves the switch and shares the last return, so the function has a result for a value
// outside the enum too.
QString look_style(SettingsPage::Look look)
{
    switch (look) {
    case SettingsPage::Look::Good:
        return QStringLiteral("color: #10b981; font-size: 12px; padding-top: 2px;");
    case SettingsPage::Look::Bad:
        return QStringLiteral("color: #ef4444; font-size: 12px; padding-top: 2px;");
    case SettingsPage::Look::Muted: break;
    }
    return QStringLiteral("color: #9ca3af; font-size: 12px; padding-top: 2px;");
}

// The label starts hidden, so a row without messages shows no empty line. Plain text keeps Qt from
// guessing at rich text: a message holding "<b>" shows those characters.
QLabel *make_note(QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    return note;
}

// An unknown key arrives here as a null label and is ignored. Empty text hides the label, which is
// how clear_refusal removes a hint.
void show_note(QLabel *note, const QString &text, const QString &style)
{
    if (!note)
        return;
    note->setText(text);
    note->setStyleSheet(style);
    note->setVisible(!text.isEmpty());
}

// Switches the red border that PAGE_STYLE ties to refused="true". A property never set reads as
// false, so clearing a field that was never refused ends at the first test.
void set_refused_look(QLineEdit *edit, bool refused)
{
    if (!edit || edit->property("refused").toBool() == refused)
        return;
    edit->setProperty("refused", refused);
    // Qt does not evaluate a property selector again when the property changes; without unpolish
    // and polish the old border would stay.
    edit->style()->unpolish(edit);
    edit->style()->polish(edit);
}

} // namespace

// Column 1 takes the spare width, so editors grow while captions and buttons keep their size. The
// stretch after the grid takes the spare height and holds the rows at the top.
SettingsPage::SettingsPage(UserDialogs *dialogs, QWidget *parent)
    : QWidget(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("settingsPage"));
    setStyleSheet(PAGE_STYLE);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    grid_ = new QGridLayout();
    grid_->setHorizontalSpacing(14);
    grid_->setVerticalSpacing(4);
    grid_->setColumnStretch(1, 1);
    layout->addLayout(grid_);
    layout->addStretch(1);
}

// Starts at the grid's current row count and ends by giving row top + 3 a minimum height, which
// also extends the grid: a setting at row 5 uses 5 to 7, leaves 8 as the gap, and the next starts
// at 9. Keys must differ, since a second row with the same key would replace the first in rows_
// while the first's widgets stayed on the page.
void SettingsPage::add_row(const SettingsPageRow &row)
{
    // Each setting takes three grid rows: caption and editor, status, hint; a gap follows.
    const int top = grid_->rowCount();
    auto *caption = new QLabel(row.label, this);
    caption->setObjectName(QStringLiteral("settingsCaption"));
    grid_->addWidget(caption, top, 0);

    RowWidgets widgets;
    const QString key = row.key;
    if (row.input == SettingsPageRow::Input::Choice) {
        widgets.choice_box = new QComboBox(this);
        // A choice's long line of what it needs must not widen the whole window: the box asks
        // for a few words' room and shows the rest as far as the page is wide.
        widgets.choice_box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        widgets.choice_box->setMinimumContentsLength(16);
        widgets.choice_box->addItems(row.choices);
        // activated fires for the user's picks only. The handler compares with shown_text, which
        // set_value alone writes, so the reference is the last value given from outside and not
        // the last pick.
        connect(widgets.choice_box, &QComboBox::activated, this,
                [this, key, box = widgets.choice_box](int) {
                    // Choosing again what is shown changes nothing.
                    if (box->currentText() != box->property("shown_text").toString())
                        emit edited(key, box->currentText());
                });
        grid_->addWidget(widgets.choice_box, top, 1);
    } else {
        widgets.line_edit = new QLineEdit(this);
        widgets.line_edit->setPlaceholderText(row.placeholder);
        // Paths stay readable; a narrower window scrolls the page instead.
        widgets.line_edit->setMinimumWidth(EDITOR_MIN_WIDTH_PX);
        grid_->addWidget(widgets.line_edit, top, 1);
        if (row.input == SettingsPageRow::Input::Folder) {
            widgets.line_edit->setReadOnly(true);
            widgets.button = new QPushButton(QStringLiteral("Klasörü aç"), this);
            connect(widgets.button, &QPushButton::clicked, this,
                    [this, key] { emit folder_open_requested(key); });
        } else {
            QLineEdit *edit = widgets.line_edit;
            // Enter and leaving the field both end an edit; only a changed text is announced.
            connect(edit, &QLineEdit::editingFinished, this, [this, key, edit] {
                if (edit->isModified()) {
                    // Cleared before the signal, because a receiver that moves the focus, say by
                    // opening a dialog, can end the edit again; the second editingFinished then
                    // finds nothing to announce.
                    edit->setModified(false);
                    emit edited(key, edit->text());
                }
            });
            if (row.input == SettingsPageRow::Input::File) {
                widgets.button = new QPushButton(QStringLiteral("Gözat…"), this);
                // The row is captured by value, since the caller's object may be gone when the
                // button is clicked.
                connect(widgets.button, &QPushButton::clicked, this, [this, row] { browse(row); });
            }
        }
        if (widgets.button) {
            widgets.button->setCursor(Qt::PointingHandCursor);
            grid_->addWidget(widgets.button, top, 2);
        }
    }
    widgets.status = make_note(this);
    widgets.hint = make_note(this);
    grid_->addWidget(widgets.status, top + 1, 1, 1, 2);
    grid_->addWidget(widgets.hint, top + 2, 1, 1, 2);
    grid_->setRowMinimumHeight(top + 3, 12);
    rows_.insert(key, widgets);
}

// Opens the dialog in the folder of the current path: "/a/b/c.txt" gives "/a/b", and an empty
// field passes an empty folder. A cancelled dialog returns empty text and leaves the field as it
// was.
void SettingsPage::browse(const SettingsPageRow &row)
{
    UserDialogs &asked = dialogs_ ? *dialogs_ : user_dialogs();
    const QString current = value(row.key);
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = asked.open_file_name(this, row.label, folder, row.file_filter);
    if (chosen.isEmpty())
        return;
    if (QLineEdit *edit = line_edit(row.key)) {
        // setText raises no editingFinished, so the choice is announced by the explicit emit
        // below. With the modified mark cleared, leaving the field later does not announce it a
        // second time.
        edit->setText(chosen);
        edit->setModified(false);
    }
    emit edited(row.key, chosen);
}

// An unknown key yields a RowWidgets of null pointers, so nothing happens. A text that is not
// among the choices makes findText return -1, which deselects the box; value() then returns empty
// text although shown_text keeps what was given.
void SettingsPage::set_value(const QString &key, const QString &text)
{
    const RowWidgets widgets = rows_.value(key);
    if (widgets.line_edit) {
        widgets.line_edit->setText(text);
        widgets.line_edit->setModified(false);
    }
    if (widgets.choice_box) {
        const QSignalBlocker quiet(widgets.choice_box);
        widgets.choice_box->setCurrentIndex(widgets.choice_box->findText(text));
        widgets.choice_box->setProperty("shown_text", text);
    }
}

// An unknown key, an empty field and a box without a selection all give empty text, so the caller
// cannot tell them apart by the result.
QString SettingsPage::value(const QString &key) const
{
    const RowWidgets widgets = rows_.value(key);
    if (widgets.line_edit)
        return widgets.line_edit->text();
    if (widgets.choice_box)
        return widgets.choice_box->currentText();
    return QString();
}

void SettingsPage::set_status(const QString &key, const QString &text, Look look)
{
    show_note(rows_.value(key).status, text, look_style(look));
}

// The red border applies to line edits only; a choice row has none and shows just the hint. The
// status line is left alone, so both notes can be visible together.
void SettingsPage::refuse(const QString &key, const QString &hint)
{
    const RowWidgets widgets = rows_.value(key);
    show_note(widgets.hint, hint, look_style(Look::Bad));
    set_refused_look(widgets.line_edit, true);
}

void SettingsPage::clear_refusal(const QString &key)
{
    const RowWidgets widgets = rows_.value(key);
    show_note(widgets.hint, QString(), QString());
    set_refused_look(widgets.line_edit, false);
}

// Like the lookups below, this uses value(), which returns a default entry for an unknown key and,
// unlike operator[] on a non-const hash, inserts nothing.
QLineEdit *SettingsPage::line_edit(const QString &key) const
{
    return rows_.value(key).line_edit;
}
QComboBox *SettingsPage::choice_box(const QString &key) const
{
    return rows_.value(key).choice_box;
}
QPushButton *SettingsPage::button(const QString &key) const
{
    return rows_.value(key).button;
}
QLabel *SettingsPage::status_label(const QString &key) const
{
    return rows_.value(key).status;
}
QLabel *SettingsPage::hint_label(const QString &key) const
{
    return rows_.value(key).hint;
}

} // namespace tavorin
