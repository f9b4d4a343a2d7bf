// Shows the console for the README's analysis screenshots, taken from the screen by
// scripts/readme-screenshots.sh: loads a dump as the open-file button would, then opens the
// "Uçuş Analizi" page (with `rate`, after showing the flight at 200 Hz, so that the page offers
// the fitting rate) or lays a comparison file over the graph (answering the file dialog with it)
// with the event markers on, and stays up for the given seconds.
//   analysis_screenshot <dump file> analysis|rate|compare <comparison file> <seconds>
#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "session/shown_flight.h"
#include "shell/main_window.h"
#include "views/flight_analysis_page.h"
#include "views/simple_graph_widget.h"
#include "views/user_dialogs.h"

namespace {

// Answers every file question with one path.
class AnsweringDialogs final : public tavorin::UserDialogs {
public:
    explicit AnsweringDialogs(QString path) : path_(std::move(path)) {}
    QString open_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return path_;
    }
    QString save_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    bool ask_question(QWidget *, const QString &, const QString &) override { return false; }
    void show_message(QWidget *, MessageKind, const QString &, const QString &text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }

private:
    QString path_;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The program's own settings folder (named after its executable), under XDG_DATA_HOME.
    QCoreApplication::setApplicationName(QStringLiteral("tavorin-flight-console"));
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: analysis_screenshot <dump> analysis|rate|compare <file> <s>\n");
        return 2;
    }
    AnsweringDialogs dialogs(QString::fromLocal8Bit(argv[3]));
    tavorin::set_user_dialogs(&dialogs);
    tavorin::MainWindow window;
    window.resize(1400, 860);
    window.show();
    window.process_file(QString::fromLocal8Bit(argv[1]));
    const QByteArray mode = argv[2];
    if (mode == "analysis" || mode == "rate") {
        if (mode == "rate")
            window.shown_flight->set_rate_hz(200);
        window.tab_widget->setCurrentWidget(window.analysis_page);
    } else {
        window.tab_widget->setCurrentWidget(window.graph_widget);
        window.graph_widget->set_events_shown(true);
        window.graph_widget->compare_with_file();
    }
    QTimer::singleShot(std::atoi(argv[4]) * 1000, &app, &QApplication::quit);
    const int status = app.exec();
    tavorin::set_user_dialogs(nullptr);
    return status;
}
