#pragma once

#include "common/length_unit.h"

#include <QSize>
#include <QString>
#include <optional>

namespace tavorin::tool {

enum class Subcommand { Info, Report, Csv, Png, Hex, Read, Pdf, Xlsx };

// One invocation of the tool, checked for usage: every field its subcommand needs is present
// and in range, and no option is given that the subcommand does not take.
struct ToolRequest {
    Subcommand subcommand = Subcommand::Info;
    QString dump_path;   // "-" is standard input; for `read`, the dump to write
    QString output_path; // "-" is standard output; empty where the subcommand prints
    std::optional<double>
        rate_hz; // --rate; none: the flight's rate in the logbook, else the default
    bool json = false;
    QSize picture_size{1600, 900};
    QString port;
    QString programmer;           // --programmer for `read`; empty: the console's setting
    std::optional<int> timeout_s; // read --timeout; none: the console's read_timeout_s
    bool verbose = false;         // --verbose: the libraries' "DEBUG: " lines reach standard error
    LengthUnit units = LengthUnit::Metres; // --units: of info's text, CSV, PNG and PDF
};

// Exit codes of the tool.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_WORK_FAILED = 1;
inline constexpr int EXIT_USAGE = 2;

} // namespace tavorin::tool
