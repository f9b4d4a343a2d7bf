#pragma once

#include <QList>
#include <cmath>

// Thinning of a line whose samples crowd into pixel columns. Within a run of consecutive samples
// that share a pixel column and a group (a phase colour), only the first, the smallest, the
// largest and the last value are kept, in list order. A sample alone in its run is always kept.
// Comparing raw values is enough: the value-to-pixel mappings are monotonic.
namespace tavorin::graph {

class ColumnReducer {
public:
    // Kept sample indices are appended to `kept`, which must outlive the reducer.
    explicit ColumnReducer(QList<qsizetype> &kept) : kept_(kept) {}

    // A sample whose value or column is not finite is kept alone, so it breaks the line.
    void add(qsizetype index, double column, double value, int group)
    {
        if (open_ && column == column_ && group == group_ && std::isfinite(value)) {
            if (value < low_value_) {
                low_value_ = value;
                low_ = index;
            }
            if (value > high_value_) {
                high_value_ = value;
                high_ = index;
            }
            last_ = index;
            return;
        }
        start_run(index, column, value, group);
    }

    // Adds samples first .. last - 1, all of one column and group, with value_at(i) their values.
    template <typename ValueAt>
    void add_run(qsizetype first, qsizetype last, double column, int group, ValueAt value_at)
    {
        if (first >= last)
            return;
        double low_value = value_at(first);
        double high_value = low_value;
        qsizetype low = first;
        qsizetype high = first;
        bool all_finite = std::isfinite(low_value);
        for (qsizetype i = first + 1; i < last; ++i) {
            const double value = value_at(i);
            all_finite &= std::isfinite(value);
            if (value < low_value) {
                low_value = value;
                low = i;
            }
            if (value > high_value) {
                high_value = value;
                high = i;
            }
        }
        if (!all_finite || !std::isfinite(column)) {
            for (qsizetype i = first; i < last; ++i)
                add(i, column, value_at(i), group);
            return;
        }
        add_extremes(first, last, column, group, low, low_value, high, high_value);
    }

    // Adds samples first .. last - 1 (first < last), all of one column and group, every value
    // and the column finite, by their extremes: `low` the first index of the smallest value,
    // `high` that of the largest.
    void add_extremes(qsizetype first, qsizetype last, double column, int group, qsizetype low,
                      double low_value, qsizetype high, double high_value)
    {
        if (!(open_ && column == column_ && group == group_)) {
            flush();
            open_ = true;
            column_ = column;
            group_ = group;
            first_ = first;
            low_ = low;
            high_ = high;
            low_value_ = low_value;
            high_value_ = high_value;
        } else {
            if (low_value < low_value_) {
                low_value_ = low_value;
                low_ = low;
            }
            if (high_value > high_value_) {
                high_value_ = high_value;
                high_ = high;
            }
        }
        last_ = last - 1;
    }

    // Flushes the open run; call once after the last sample.
    void finish() { flush(); }

private:
    void start_run(qsizetype index, double column, double value, int group);
    void flush();

    QList<qsizetype> &kept_;
    bool open_ = false;
    double column_ = 0.0;
    int group_ = 0;
    qsizetype first_ = 0;
    qsizetype low_ = 0;
    qsizetype high_ = 0;
    qsizetype last_ = 0;
    double low_value_ = 0.0;
    double high_value_ = 0.0;
};

} // namespace tavorin::graph
