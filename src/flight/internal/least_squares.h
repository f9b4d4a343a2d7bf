#pragma once

#include <cstdint>
#include <optional>

namespace tavorin {

// The least-squares slope of y over x, gathered one point at a time. Points are taken relative
// to the first one, which keeps the sums small and the result exact for exact lines.
class SlopeFit {
public:
    void add(double x, double y)
    {
        if (count_ == 0) {
            x0_ = x;
            y0_ = y;
        }
        const double dx = x - x0_;
        const double dy = y - y0_;
        ++count_;
        sum_x_ += dx;
        sum_y_ += dy;
        sum_xx_ += dx * dx;
        sum_xy_ += dx * dy;
    }

    // None below two points or when every x is the same.
    std::optional<double> slope() const
    {
        if (count_ < 2)
            return std::nullopt;
        const double n = static_cast<double>(count_);
        const double sxx = sum_xx_ - sum_x_ * sum_x_ / n;
        if (!(sxx > 0.0))
            return std::nullopt;
        return (sum_xy_ - sum_x_ * sum_y_ / n) / sxx;
    }

private:
    std::int64_t count_ = 0;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double sum_x_ = 0.0;
    double sum_y_ = 0.0;
    double sum_xx_ = 0.0;
    double sum_xy_ = 0.0;
};

} // namespace tavorin
