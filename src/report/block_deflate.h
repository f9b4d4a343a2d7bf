#pragma once

#include "report/deflate_stream.h"

#include <deque>
#include <future>
#include <optional>
#include <string>

namespace tavorin::report {

// How many blocks are deflated at once: the processor's threads, at most four (beyond that
// the writing of the XML, on one thread, is what takes the time).
unsigned deflate_threads();

// A long run of bytes deflated block by block on worker threads, as pigz does: each block
// apart, with the 32 KiB before it as its dictionary, ended on a byte boundary; the blocks'
// results put together in order make one piece, as a DeflateStream's. At most `threads`
// blocks are held in flight, so memory stays bounded whatever the length.
class BlockDeflate {
public:
    BlockDeflate(int level, unsigned threads);
    ~BlockDeflate(); // waits for the blocks in flight
    BlockDeflate(const BlockDeflate &) = delete;
    BlockDeflate &operator=(const BlockDeflate &) = delete;

    // Hands the next block over. False after a failure; nothing more is compressed then.
    bool write(std::string block);
    // All blocks' piece, or none after a failure. Spent afterwards.
    std::optional<DeflatedData> take_piece();

private:
    bool append(std::optional<DeflatedData> block);
    bool collect_oldest();

    int level_;
    unsigned threads_;
    std::deque<std::future<std::optional<DeflatedData>>> in_flight_;
    std::string dictionary_; // the end of the last block handed over
    DeflatedData piece_;
    bool failed_ = false;
};

} // namespace tavorin::report
