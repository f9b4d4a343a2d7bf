#pragma once

#include "flight/flight_record.h"
#include "flight/internal/dump_bytes.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tavorin {

// Walks the acceptable slots of a record area and gives each as a record, timed by its rank
// among the accepted ones. Records are made on the fly, so dereferencing gives a value.
// [slot, end) covers whole slots; the end iterator is the one whose slot is end.
class AcceptedSlotIterator {
public:
    static constexpr int RECORD_SIZE = 4;
    // 65535 cm marks a sample that the altimeter could not measure.
    static constexpr std::uint16_t INVALID_ALT_CM = 0xFFFF;
    static constexpr int MAX_PHASE_CODE = 10;

    using iterator_category = std::forward_iterator_tag;
    using value_type = FlightRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = const FlightRecord *;
    using reference = FlightRecord;

    AcceptedSlotIterator(const char *slot, const char *end, double frequency_hz)
        : slot_(slot), end_(end), frequency_hz_(frequency_hz)
    {
        skip_rejected();
    }

    // Whether the decoder takes a slot as a record. An erased slot (all 0xFF) has the invalid
    // altitude and fails the same test.
    static bool acceptable(const char *slot)
    {
        return dump_bytes::u16(slot) != INVALID_ALT_CM &&
               dump_bytes::u8(slot + 3) <= MAX_PHASE_CODE;
    }
    // The time of the record of `rank` among the accepted ones, s.
    static double time_s(qsizetype rank, double frequency_hz)
    {
        return static_cast<double>(rank) / frequency_hz;
    }

    FlightRecord operator*() const
    {
        return {time_s(rank_, frequency_hz_), dump_bytes::u16(slot_), dump_bytes::i8(slot_ + 2),
                dump_bytes::u8(slot_ + 3)};
    }
    AcceptedSlotIterator &operator++()
    {
        slot_ += RECORD_SIZE;
        ++rank_;
        skip_rejected();
        return *this;
    }
    AcceptedSlotIterator operator++(int)
    {
        AcceptedSlotIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const AcceptedSlotIterator &other) const { return slot_ == other.slot_; }
    bool operator!=(const AcceptedSlotIterator &other) const { return slot_ != other.slot_; }

private:
    void skip_rejected()
    {
        while (slot_ != end_ && !acceptable(slot_))
            slot_ += RECORD_SIZE;
    }

    const char *slot_;
    const char *end_;
    double frequency_hz_;
    qsizetype rank_ = 0;
};

} // namespace tavorin
