// The compressing thread: one stream at a time, handed over under the lock.
#include "export/PdfCompressor.h"

#include "export/PdfFile.h"

#include <utility>

namespace qbx {

PdfCompressor::PdfCompressor(std::string fileName)
    : fileName_(std::move(fileName))
    , thread_([this] { Run(); })
{
}

PdfCompressor::~PdfCompressor()
{
    {
        // stop_ is set under the lock, so Run's wait sees it together with input_.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The thread is joined before the members it uses are destroyed.
    thread_.join();
}

void PdfCompressor::Submit(std::vector<std::string> streams)
{
    {
        std::lock_guard lock(mutex_);
        input_ = std::move(streams);
    }
    changed_.notify_all();
}

std::vector<std::string> PdfCompressor::Take()
{
    std::unique_lock lock(mutex_);
    // Take blocks until Run publishes either a result or a failure.
    changed_.wait(lock, [&] { return output_.has_value() || failure_; });
    // The exchange clears the failure, so each failure is thrown once.
    if (std::exception_ptr failure = std::exchange(failure_, nullptr))
        std::rethrow_exception(failure);
    std::vector<std::string> result = std::move(*output_);
    output_.reset();
    return result;
}

void PdfCompressor::Run()
{
    for (;;) {
        std::vector<std::string> streams;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || input_.has_value(); });
            // stop_ is checked first, so a batch that was submitted but not yet started is not
            // compressed.
            if (stop_)
                return;
            // The batch is moved out and input_ is reset, which lets Submit hand over the next
            // batch while this one compresses.
            streams = std::move(*input_);
            input_.reset();
        }
        std::vector<std::string> deflated;
        std::exception_ptr failure;
        // Deflate runs outside the lock, and its exception is kept for Take instead of ending the
        // thread.
        try {
            for (const std::string& data : streams)
                deflated.push_back(Deflate(data, fileName_));
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            // The result and the failure are published together, under one lock.
            output_ = std::move(deflated);
            failure_ = failure;
        }
        changed_.notify_all();
    }
}

} // namespace qbx
