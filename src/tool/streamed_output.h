#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace tavorin::tool {

// Hands each piece of a text on; false when it could not be written.
using PieceSink = std::function<bool(std::string_view piece)>;
// Produces a text into the sink it is given; false when the sink stopped it.
using PieceProducer = std::function<bool(const PieceSink &sink)>;

// What `produce` gives, written piece by piece as write_output writes whole bytes: through a
// temporary file that replaces `path` only when all of it is written, so a failure never
// leaves a partial file; "-" writes to standard output. The error is write_output's line.
std::optional<QString> write_streamed_output(const QString &path, const PieceProducer &produce);

} // namespace tavorin::tool
