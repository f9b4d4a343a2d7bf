#include "views/status_widget.h"

#include <QFont>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tavorin {

StatusWidget::StatusWidget(QWidget *parent) : QWidget(parent)
{
    setup_ui();
}

void StatusWidget::setup_ui()
{
    auto *layout = new QVBoxLayout(this);

    progress_bar = new QProgressBar(this);
    layout->addWidget(progress_bar);

    status_text = new QTextEdit(this);
    status_text->setReadOnly(true);
    status_text->setMaximumHeight(120);
    status_text->setFont(QFont(QStringLiteral("Courier New"), 9));
    layout->addWidget(status_text);
}

void StatusWidget::show_progress(bool indeterminate)
{
    progress_bar->show();
    progress_bar->setRange(0, indeterminate ? 0 : 100);
}

void StatusWidget::hide_progress()
{
    progress_bar->hide();
}

void StatusWidget::add_status_message(const QString &message)
{
    // Plain text, one paragraph per line, like QTextEdit::append without rich-text guessing: a
    // tool's lines may hold '<' and '&', and its markup must show as written.
    QTextCursor cursor(status_text->document());
    cursor.movePosition(QTextCursor::End);
    if (!status_text->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(message);
    QScrollBar *scroll = status_text->verticalScrollBar();
    scroll->setValue(scroll->maximum());
}

void StatusWidget::clear_status()
{
    status_text->clear();
}

} // namespace tavorin
