// Unloaded children, packed on the store's thread and kept in memory or in the temporary file.
#include "formats/TqbxPackedItems.h"

#include "base/LittleEndian.h"
#include "platform/Files.h"

#include <cstdio>

namespace qbx {

TqbxPackedItems::TqbxPackedItems(bool inMemory, const std::string& tempDir)
{
    // With inMemory the store makes no file: fileName_ stays empty and file_ stays null, and every
    // later step tests file_ to choose between fileOffsets_ and inMemory_.
    if (inMemory)
        return;
    fileName_ = CreateTempFile("qb", tempDir);
    // Opening with in, out and trunc together creates or empties the file, so one stream both
    // appends pages and reads them back.
    file_
        = std::make_unique<std::fstream>(fileName_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!*file_) {
        // The destructor does not run for a constructor that throws, so the file made by
        // CreateTempFile is removed here.
        std::remove(fileName_.c_str());
        throw EFileError("Cannot open the temporary file " + fileName_);
    }
}

TqbxPackedItems::~TqbxPackedItems()
{
    {
        std::lock_guard lock(lock_);
        // Run checks stop_ first when it wakes, so holders still in waiting_ are never written;
        // they are freed with the member.
        stop_ = true;
    }
    changed_.notify_all();
    // The thread exists only after the first Add, hence the joinable test.
    if (thread_.joinable())
        thread_.join();
    // The stream is closed before the file is removed.
    file_.reset();
    if (!fileName_.empty())
        std::remove(fileName_.c_str());
}

std::int64_t TqbxPackedItems::Add(TqbxXMLItem& item)
{
    // Holders written so far are freed on this thread before anything is queued.
    FreeWritten();
    // The holder is allocated before the lock and before the children move, so a failed allocation
    // leaves the item untouched.
    auto holder = std::make_unique<TqbxXMLItem>();
    std::unique_lock lock(lock_);
    if (error_)
        std::rethrow_exception(error_);
    // Blocks while kMaxWaiting (256) holders are queued; Run notifies after each one it takes.
    changed_.wait(lock, [&] { return waiting_.size() < kMaxWaiting; });
    if (!thread_.joinable())
        thread_ = std::thread(&TqbxPackedItems::Run, this);
    // Whatever fails above leaves the item as it was; the children move only once nothing can fail.
    waiting_.push_back(std::move(holder));
    item.MoveChildrenTo(*waiting_.back());
    changed_.notify_all();
    // Numbers run 0, 1, 2 in the order of Add, and Run takes holders first in, first out, so entry
    // n of fileOffsets_ or inMemory_ belongs to number n.
    return added_++;
}

void TqbxPackedItems::Finish()
{
    {
        std::unique_lock lock(lock_);
        // stop_ lets Finish return instead of waiting forever once the destructor has begun.
        changed_.wait(lock, [&] { return stop_ || written_ == added_; });
    }
    FreeWritten();
}

void TqbxPackedItems::FreeWritten()
{
    // lock is declared after written, so it is released first and the holders are freed outside
    // lock_.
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
        // Wakes an Add that is blocked on the kMaxWaiting bound.
        changed_.notify_all(); // room for one more
        // Packing and writing run without lock_, so Add and Read go on meanwhile.
        lock.unlock();
        // A number whose writing failed keeps an empty string or offset -1: the ones after it keep theirs.
        std::string packed;
        std::int64_t offset = -1;
        std::exception_ptr error;
        try {
            PackChildren(*holder, packed);
            if (file_)
                offset = WriteToFile(packed);
        } catch (...) {
            error = std::current_exception();
            packed.clear();
        }
        lock.lock();
        // The latest failure is kept; from now on every Add rethrows it.
        if (error)
            error_ = error;
        // An entry is pushed even after a failure, so each number keeps its own index.
        if (file_)
            fileOffsets_.push_back(offset);
        else
            inMemory_.push_back(std::move(packed));
        writtenHolders_.push_back(std::move(holder)); // freed by the thread that made them
        ++written_;
        // Wakes Read and Finish, which wait on written_.
        changed_.notify_all();
    }
}

// Each packed page is preceded by its size, 8 bytes least significant first.
std::int64_t TqbxPackedItems::WriteToFile(const std::string& packed)
{
    std::string head;
    // The size header comes first; for a page of 300 bytes it is 2C 01 followed by six zero bytes.
    AppendLE(head, packed.size(), 8);
    std::lock_guard fileLock(fileLock_);
    // Clears a fail or end-of-file state left by an earlier read, which would otherwise block the
    // seek.
    file_->clear();
    // Reads move the one shared position, so each write seeks to the end again.
    file_->seekp(0, std::ios::end);
    std::int64_t offset = file_->tellp();
    file_->write(head.data(), static_cast<std::streamsize>(head.size()));
    file_->write(packed.data(), static_cast<std::streamsize>(packed.size()));
    file_->flush();
    if (!*file_ || offset < 0)
        throw EFileError("Cannot write the temporary file " + fileName_);
    return offset;
}

void TqbxPackedItems::Read(std::int64_t number, TqbxXMLItem& item)
{
    FreeWritten();
    const std::string* kept = nullptr;
    std::int64_t offset = 0;
    {
        std::unique_lock lock(lock_);
        // A number that was never handed out means the item's Offset is damaged.
        if (number < 0 || number >= added_)
            throw TqbxInvalidXMLException("an unloaded page is damaged");
        changed_.wait(lock, [&] { return stop_ || written_ > number; });
        auto at = static_cast<std::size_t>(number);
        // A written page is never an empty string: even an item with no children packs to one size
        // byte of 0, so empty means the write failed.
        if (written_ <= number || (file_ ? fileOffsets_[at] < 0 : inMemory_[at].empty())) {
            if (error_)
                std::rethrow_exception(error_);
            throw EFileError("An unloaded page was not written");
        }
        if (file_)
            offset = fileOffsets_[at];
        else
            kept = &inMemory_[at]; // stays where it is while more are added
    }
    if (kept) {
        // Unpacking runs outside lock_ so that Run can go on writing.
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
    // The end of the file bounds the size read from the header.
    in.seekg(0, std::ios::end);
    std::streamoff end = in.tellg();
    in.seekg(offset);
    std::string head(8, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::uint64_t size = ReadLE64(head, 0);
    // Bytes after the header; with end 1000 and offset 100, left is 892, so a header claiming 900
    // is refused before any allocation.
    std::streamoff left = end - offset - static_cast<std::streamoff>(head.size());
    if (!in || left < 0 || size > static_cast<std::uint64_t>(left))
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    std::string packed(static_cast<std::size_t>(size), '\0');
    in.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    if (!in)
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    return packed;
}

} // namespace qbx
