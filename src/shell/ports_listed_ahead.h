#pragma once

#include "session/serial_port_source.h"

#include <future>
#include <memory>
#include <system_error>
#include <utility>

namespace tavorin {

// A serial port source whose first listing starts on a thread of its own as soon as it is made,
// so that it runs while the window is being built (a system's listing takes 10-20 ms). The first
// call waits for that listing; every later one lists on the caller's thread. Where no thread can
// be started, the first call lists on the caller's thread as well.
class PortsListedAhead final : public SerialPortSource {
public:
    explicit PortsListedAhead(std::unique_ptr<SerialPortSource> source) : source_(std::move(source))
    {
        try {
            first_ = std::async(std::launch::async,
                                [ports = source_.get()] { return ports->list_ports(); });
        } catch (const std::system_error &) {
        }
    }
    // A listing never taken is waited for: the source outlives its thread.
    ~PortsListedAhead() override
    {
        if (first_.valid())
            first_.wait();
    }
    PortsListedAhead(const PortsListedAhead &) = delete;
    PortsListedAhead &operator=(const PortsListedAhead &) = delete;

    std::optional<QStringList> list_ports() override
    {
        if (first_.valid())
            return first_.get();
        return source_->list_ports();
    }

private:
    std::unique_ptr<SerialPortSource> source_;
    std::future<std::optional<QStringList>> first_;
};

} // namespace tavorin
