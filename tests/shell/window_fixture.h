#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "session/serial_port_source.h"
#include "shell/main_window.h"
#include "support/fake_dialogs.h"
#include "support/settings_map_to_string.h"

namespace tavorin::test {

// The serial ports that a test scripts: whatever `ports` holds at each listing.
class ScriptedPorts final : public SerialPortSource {
public:
    explicit ScriptedPorts(const std::optional<QStringList> &ports) : ports_(ports) {}
    std::optional<QStringList> list_ports() override { return ports_; }

private:
    const std::optional<QStringList> &ports_;
};

// A main window on a data folder of its own, with scripted serial ports and dialogs.
class WindowFixture {
public:
    WindowFixture() : previous_xdg_(qgetenv("XDG_DATA_HOME"))
    {
#ifdef Q_OS_WIN
        // Windows takes AppDataLocation from the user's profile, not from a variable; Qt's test
        // mode moves it into a test folder, emptied so that every fixture starts afresh.
        QStandardPaths::setTestModeEnabled(true);
        QDir(data_dir()).removeRecursively();
#else
        qputenv("XDG_DATA_HOME", root_.path().toUtf8());
#endif
    }
    ~WindowFixture()
    {
        window.reset();
#ifdef Q_OS_WIN
        QDir(data_dir()).removeRecursively();
#else
        qputenv("XDG_DATA_HOME", previous_xdg_);
#endif
    }
    WindowFixture(const WindowFixture &) = delete;
    WindowFixture &operator=(const WindowFixture &) = delete;

    // The data folder the window will use (created by the window).
    QString data_dir() const
    {
#ifdef Q_OS_WIN
        return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("Tavorin Altimeter"));
#else
        return QDir(root_.path())
            .filePath(QCoreApplication::applicationName() + QStringLiteral("/Tavorin Altimeter"));
#endif
    }
    QString config_path() const
    {
        return QDir(data_dir()).filePath(QStringLiteral("config.json"));
    }

    void write_config(const QByteArray &json) const
    {
        QDir().mkpath(data_dir());
        QFile file(config_path());
        file.open(QIODevice::WriteOnly);
        file.write(json);
    }
    QByteArray read_config() const
    {
        QFile file(config_path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString root_path() const
    {
        return root_.path();
    }
    QString write_file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(root_.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    MainWindow &open()
    {
        window = std::make_unique<MainWindow>(
            MainWindowSeams{std::make_unique<ScriptedPorts>(ports), &dialogs});
        return *window;
    }

    std::optional<QStringList> ports = QStringList();
    FakeDialogs dialogs;
    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir root_;
    QByteArray previous_xdg_;
};

} // namespace tavorin::test
