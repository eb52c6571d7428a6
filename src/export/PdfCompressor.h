// Deflates page content streams on a thread of its own, one page behind the drawing: compressing a
// page takes about a tenth of an export and needs nothing the drawing of the next page touches.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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

    // Starts compressing `data`; the previous stream must have been taken.
    void Submit(std::string data);
    // The deflated form of the stream submitted last, once done; rethrows a failure to compress it.
    std::string Take();

private:
    void Run();

    std::string fileName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> input_;
    std::optional<std::string> output_;
    std::exception_ptr failure_;
    bool stop_ = false;
    std::thread thread_; // last: starts when everything else is set up
};

} // namespace qbx
