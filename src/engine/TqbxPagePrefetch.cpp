// The prefetch thread: builds ahead, destroys what the drawing is done with.
#include "engine/TqbxPagePrefetch.h"

#include "base/Exceptions.h"
#include "formats/TqbxXML.h"
#include "report/TqbxPages.h"

#include <algorithm>

namespace qbx {

void TqbxDrawnPage::Release()
{
    // Page objects are destroyed and the elements emptied; a page without an element skips that
    // step.
    Page.reset();
    if (Elements)
        Elements->Clear();
    Elements = nullptr;
}

// thread_ is the last member, so Run starts only after everything else is initialized.
TqbxPagePrefetch::TqbxPagePrefetch(std::vector<int> indexes, Builder build)
    : indexes_(std::move(indexes))
    , build_(std::move(build))
    , thread_([this] { Run(); })
{
}

TqbxPagePrefetch::~TqbxPagePrefetch()
{
    {
        std::lock_guard lock(mutex_);
        // stop_ is checked only between pages, so the page being built is finished first.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool TqbxPagePrefetch::Builds(int index) const
{
    // binary_search requires indexes_ to be sorted in ascending order.
    return std::binary_search(indexes_.begin(), indexes_.end(), index);
}

void TqbxPagePrefetch::Run()
{
    std::size_t next = 0;
    for (;;) {
        std::vector<TqbxDrawnPage> done;
        bool stopping = false;
        {
            std::unique_lock lock(mutex_);
            // The thread wakes on stop, or while pages remain and fewer than kAhead are ready.
            // Recycle does not notify, so recycled pages wait for that next wake.
            changed_.wait(lock, [&] { return stop_ || (next < indexes_.size() && !full_); });
            // Recycled pages are taken under the lock and released outside it.
            done.swap(recycled_);
            stopping = stop_;
        }
        for (TqbxDrawnPage& page : done)
            page.Release(); // drawn pages are freed here, off the drawing thread, by the thread that made them
        if (stopping)
            return;
        TqbxPrefetchedPage page;
        try {
            page = build_(indexes_[next]);
        } catch (...) {
            // The failure is stored with the page and raised again by Take, on the drawing thread.
            page.Failure = std::current_exception();
        }
        // The index is set after the build, over whatever the builder put there.
        page.Index = indexes_[next++];
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(page));
            full_ = ready_.size() >= kAhead;
        }
        changed_.notify_all();
    }
}

TqbxPrefetchedPage TqbxPagePrefetch::Take(int index)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !ready_.empty(); });
    TqbxPrefetchedPage page = std::move(ready_.front());
    ready_.pop_front();
    // The thread resumes only once a full queue has fallen to kResume. Starting from 6 ready
    // pages, the third Take, which leaves 3, wakes it.
    bool resume = full_ && ready_.size() <= kResume;
    if (resume)
        full_ = false;
    lock.unlock();
    if (resume)
        changed_.notify_all();
    if (page.Failure)
        std::rethrow_exception(page.Failure);
    // The page has already been removed from the queue when this check fails.
    if (page.Index != index)
        throw Exception("Page " + std::to_string(index + 1) + " was asked for out of order while exporting");
    return page;
}

void TqbxPagePrefetch::Recycle(TqbxDrawnPage page)
{
    std::lock_guard lock(mutex_);
    recycled_.push_back(std::move(page));
}

} // namespace qbx
