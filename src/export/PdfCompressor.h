// Deflates page content streams on a thread of its own, a few pages at a time behind the drawing:
// compressing a page takes about a tenth of an export and needs nothing the drawing of the next pages
// touches. Pages go over in batches because waking the thread for each one cost the drawing thread
// more than the batch's wait.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qbx {

class PdfCompressor
{
public:
    // `fileName` names the file in the error raised when a stream cannot be compressed.
    explicit PdfCompressor(std::string fileName);
    // Waits for the stream being compressed, if any, and stops the thread.
    ~PdfCompressor();
    PdfCompressor(const PdfCompressor&) = delete;
    PdfCompressor& operator=(const PdfCompressor&) = delete;

    // Starts compressing `streams`; the previous batch must have been taken.
    void Submit(std::vector<std::string> streams);
    // The deflated forms of the batch submitted last, in its order, once done; rethrows a failure to
    // compress one of them.
    std::vector<std::string> Take();

private:
    void Run();

    std::string fileName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::vector<std::string>> input_;
    std::optional<std::vector<std::string>> output_;
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread thread_; // last: starts when everything else is set up
};

} // namespace qbx
