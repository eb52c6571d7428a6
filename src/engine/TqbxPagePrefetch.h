// Rebuilds the pages an export will draw, in their order, on a thread of its own, a page or two ahead
// of the drawing: rebuilding a page (reading the store, making its objects) and drawing it each take
// about half of an export, and the two can run side by side.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qbx {

class TqbxReportPage;
class TqbxXMLItem;

struct TqbxPrefetchedPage
{
    int Index = -1;
    std::unique_ptr<TqbxReportPage> Page;
    bool WasLoaded = true; // whether the page's elements were in memory before it was rebuilt
    std::vector<std::string> Errors; // what the rebuild reported, for the report's error list
    std::exception_ptr Failure; // an exception the rebuild raised, raised again by Take
};

// A page the export is done with: its objects and, when its elements were read back only for the
// export, the element to empty again. Both go where they were made, on the prefetch thread.
struct TqbxDrawnPage
{
    std::unique_ptr<TqbxReportPage> Page;
    TqbxXMLItem* Elements = nullptr;
    void Release();
};

class TqbxPagePrefetch
{
public:
    // `build` rebuilds one page; it runs on the prefetch thread, one page after the other.
    using Builder = std::function<TqbxPrefetchedPage(int index)>;

    TqbxPagePrefetch(std::vector<int> indexes, Builder build);
    // Stops the thread after the page it is building and waits for it.
    ~TqbxPagePrefetch();
    TqbxPagePrefetch(const TqbxPagePrefetch&) = delete;
    TqbxPagePrefetch& operator=(const TqbxPagePrefetch&) = delete;

    // Whether `index` is among the pages the thread builds.
    bool Builds(int index) const;
    // The next page, once built (pages come in the order given); rethrows the rebuild's exception.
    TqbxPrefetchedPage Take(int index);
    // Hands a drawn page back to be released on the prefetch thread, when it next wakes.
    void Recycle(TqbxDrawnPage page);

private:
    void Run();

    // The prefetch thread shares a core with the PDF compressor: with only two pages in hand the drawing
    // thread waited for it some 0.05 s in a 1,853-page export; six take up the bursts. Once six are in
    // hand it sleeps until the drawing has taken half of them: waking it for every page taken cost the
    // drawing thread more than the wait.
    static constexpr std::size_t kAhead = 6, kResume = 3;
    std::vector<int> indexes_;
    Builder build_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TqbxPrefetchedPage> ready_;
    std::vector<TqbxDrawnPage> recycled_; // released when the thread next wakes
    bool full_ = false; // kAhead pages were in hand: the thread waits until only kResume are
    bool stop_ = false;
    std::thread thread_; // last: starts when everything else is set up
};

} // namespace qbx
