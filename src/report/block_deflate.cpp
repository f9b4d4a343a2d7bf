/*
 * Deflates a long run of bytes block by block and joins the results in the order the blocks were
 * handed over. Each write pairs its block with the tail of the one before and queues a future;
 * futures are collected from the front, and their chunks, CRC and size are added to one piece.
 * Taking the piece drains the queue and ends the object's use.
 */
#include "report/block_deflate.h"

#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <system_error>
#include <thread>

namespace tavorin::report {
namespace {

constexpr unsigned MOST_THREADS = 4;
constexpr std::size_t WINDOW_BYTES = std::size_t{1} << MAX_WBITS;

// A block and the bytes before it, shared by the thread that compresses it and the writer,
// which compresses it itself when no thread can be started.
struct BlockJob {
    std::string block;
    std::string dictionary;
};

std::optional<DeflatedData> deflate_block(const std::string &block, const std::string &dictionary,
                                          int level)
{
    DeflateStream stream(level, dictionary);
    if (!stream.write(block))
        return std::nullopt;
    return stream.take_piece();
}

} // namespace

unsigned deflate_threads()
{
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1; 16 becomes 4.
    return std::clamp(std::thread::hardware_concurrency(), 1u, MOST_THREADS);
}

BlockDeflate::BlockDeflate(int level, unsigned threads)
    : level_(level), threads_(std::max(threads, 1u))
{
    piece_.crc = crc32(0, nullptr, 0);
}

BlockDeflate::~BlockDeflate()
{
    for (auto &block : in_flight_) {
        if (block.valid())
            block.wait();
    }
}

bool BlockDeflate::append(std::optional<DeflatedData> block)
{
    if (!block) {
        failed_ = true;
        return false;
    }
    std::move(block->chunks.begin(), block->chunks.end(), std::back_inserter(piece_.chunks));
    // The join needs the length of the uncompressed block, which is what size holds, not the
    // length of its chunks.
    piece_.crc = crc32_join(piece_.crc, block->crc, block->size);
    piece_.size += block->size;
    return true;
}

bool BlockDeflate::collect_oldest()
{
    std::future<std::optional<DeflatedData>> oldest = std::move(in_flight_.front());
    // Popped before get(), so the queue holds only uncollected futures even if get() throws.
    in_flight_.pop_front();
    return append(oldest.get()); // rethrows a bad_alloc of the block's thread
}

bool BlockDeflate::write(std::string block)
{
    if (failed_ || block.empty())
        return !failed_;
    const auto job = std::make_shared<BlockJob>();
    job->dictionary = std::move(dictionary_);
    // Must be copied before the block is moved away. A block of 100,000 bytes leaves its last
    // 32,768; a shorter one than that leaves all of itself.
    dictionary_ = block.substr(block.size() - std::min(block.size(), WINDOW_BYTES));
    job->block = std::move(block);
    const auto run = [job, level = level_] {
        return deflate_block(job->block, job->dictionary, level);
    };
    if (threads_ == 1)
        return append(run());
    // With four threads, a fifth block waits for the first, even if a later one is finished, which
    // keeps the output in order.
    while (in_flight_.size() >= threads_) {
        if (!collect_oldest())
            return false;
    }
    try {
        in_flight_.push_back(std::async(std::launch::async, run));
    } catch (const std::system_error &) {
        // Runs on the thread that later calls get() or wait() on it.
        in_flight_.push_back(std::async(std::launch::deferred, run)); // no thread: done here
    }
    return true;
}

std::optional<DeflatedData> BlockDeflate::take_piece()
{
    while (!in_flight_.empty() && !failed_)
        collect_oldest();
    if (failed_)
        return std::nullopt;
    // The failure flag doubles as the spent mark: later writes return false and a second take
    // gives none.
    failed_ = true; // spent
    return std::move(piece_);
}

} // namespace tavorin::report
