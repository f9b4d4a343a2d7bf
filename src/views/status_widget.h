#pragma once

#include <QString>
#include <QWidget>

class QProgressBar;
class QTextEdit;

namespace tavorin {

// A progress bar above a read-only log, for the output lines of a running tool.
class StatusWidget : public QWidget {
    Q_OBJECT

public:
    explicit StatusWidget(QWidget *parent = nullptr);

    // Shows the bar: busy (range 0 to 0) or a 0 to 100 bar whose value hosts set themselves.
    void show_progress(bool indeterminate = true);
    void hide_progress();
    // Appends a paragraph of plain text (markup shows as written) and scrolls to it.
    void add_status_message(const QString &message);
    // Empties the log; the bar stays as it is.
    void clear_status();

    QProgressBar *progress_bar = nullptr;
    QTextEdit *status_text = nullptr;

private:
    void setup_ui();
};

} // namespace tavorin
