// Unloaded children, packed on the store's thread and kept in memory or in the temporary file.
#include "formats/TqbxPackedItems.h"

#include "platform/Files.h"

#include <cstdio>

namespace qbx {

TqbxPackedItems::TqbxPackedItems(bool inMemory, const std::string& tempDir)
{
    if (inMemory)
        return;
    fileName_ = CreateTempFile("qb", tempDir);
    file_
        = std::make_unique<std::fstream>(fileName_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!*file_) {
        std::remove(fileName_.c_str());
        throw EFileError("Cannot open the temporary file " + fileName_);
    }
}

TqbxPackedItems::~TqbxPackedItems()
{
    {
        std::lock_guard lock(lock_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
    file_.reset();
    if (!fileName_.empty())
        std::remove(fileName_.c_str());
}

std::int64_t TqbxPackedItems::Add(TqbxXMLItem& item)
{
    FreeWritten();
    auto holder = std::make_unique<TqbxXMLItem>();
    std::unique_lock lock(lock_);
    if (error_)
        std::rethrow_exception(error_);
    changed_.wait(lock, [&] { return waiting_.size() < kMaxWaiting; });
    if (!thread_.joinable())
        thread_ = std::thread(&TqbxPackedItems::Run, this);
    // Whatever fails above leaves the item as it was; the children move only once nothing can fail.
    waiting_.push_back(std::move(holder));
    item.MoveChildrenTo(*waiting_.back());
    changed_.notify_all();
    return added_++;
}

void TqbxPackedItems::Finish()
{
    {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return stop_ || written_ == added_; });
    }
    FreeWritten();
}

void TqbxPackedItems::FreeWritten()
{
    std::vector<std::unique_ptr<TqbxXMLItem>> written;
    std::lock_guard lock(lock_);
    written.swap(writtenHolders_);
}

void TqbxPackedItems::Run()
{
    std::unique_lock lock(lock_);
    for (;;) {
        changed_.wait(lock, [&] { return stop_ || !waiting_.empty(); });
        if (stop_)
            return;
        std::unique_ptr<TqbxXMLItem> holder = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all(); // room for one more
        lock.unlock();
        std::string packed;
        std::exception_ptr error;
        try {
            PackChildren(*holder, packed);
            Write(std::move(packed));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) {
            error_ = error;
            if (file_)
                fileOffsets_.push_back(-1); // the number stays taken: the ones after it keep theirs
            else
                inMemory_.emplace_back();
        }
        writtenHolders_.push_back(std::move(holder)); // freed by the thread that made them
        ++written_;
        changed_.notify_all();
    }
}

// Called without lock_: only the two lists are touched under it (a reader may be reading the file).
void TqbxPackedItems::Write(std::string packed)
{
    if (!file_) {
        std::lock_guard lock(lock_);
        inMemory_.push_back(std::move(packed));
        return;
    }
    std::int64_t offset = 0;
    {
        std::lock_guard fileLock(fileLock_);
        std::uint64_t size = packed.size();
        char head[8];
        for (int i = 0; i < 8; ++i)
            head[i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        file_->clear();
        file_->seekp(0, std::ios::end);
        offset = file_->tellp();
        file_->write(head, sizeof head);
        file_->write(packed.data(), static_cast<std::streamsize>(packed.size()));
        file_->flush();
        if (!*file_ || offset < 0)
            throw EFileError("Cannot write the temporary file " + fileName_);
    }
    std::lock_guard lock(lock_);
    fileOffsets_.push_back(offset);
}

void TqbxPackedItems::Read(std::int64_t number, TqbxXMLItem& item)
{
    FreeWritten();
    const std::string* kept = nullptr;
    std::int64_t offset = 0;
    {
        std::unique_lock lock(lock_);
        if (number < 0 || number >= added_)
            throw TqbxInvalidXMLException("an unloaded page is damaged");
        changed_.wait(lock, [&] { return stop_ || written_ > number; });
        if (written_ <= number)
            throw EFileError("An unloaded page was not written");
        std::size_t at = static_cast<std::size_t>(number);
        if (file_)
            offset = fileOffsets_[at];
        else
            kept = &inMemory_[at]; // stays where it is while more are added
        if ((file_ && offset < 0) || (!file_ && kept->empty())) {
            if (error_)
                std::rethrow_exception(error_);
            throw EFileError("An unloaded page was not written");
        }
    }
    if (kept) {
        UnpackChildren(*kept, item);
        return;
    }
    UnpackChildren(ReadFromFile(offset), item);
}

std::string TqbxPackedItems::ReadFromFile(std::int64_t offset)
{
    std::lock_guard fileLock(fileLock_);
    std::fstream& in = *file_;
    in.clear();
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    in.seekg(offset);
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | head[i];
    std::streamoff left = end - offset - static_cast<std::streamoff>(sizeof head);
    if (!in || left < 0 || size > static_cast<std::uint64_t>(left))
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    std::string packed(static_cast<std::size_t>(size), '\0');
    in.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    if (!in)
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    return packed;
}

} // namespace qbx
