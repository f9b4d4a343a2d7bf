#pragma once

// Where the times of a file first go backwards: a comparison needs them in order.

#include <QString>

namespace tavorin {

struct BackwardTime {
    qsizetype line = 0; // 1-based line of the file
    double time_s = 0.0;
    qsizetype previous_line = 0; // the data row before it
    double previous_time_s = 0.0;
};

// One Turkish line naming the row.
QString backward_time_text(const BackwardTime &backward);

} // namespace tavorin
