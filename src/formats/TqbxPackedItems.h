// Where a document keeps the children of the items it unloads: packed (PackChildren), in memory or in
// a temporary file. The packing and the writing happen on a thread of the store's own, so that the run
// filling a document does not wait for them; an item is only handed its number, and reading it back
// waits until that number is written.
#pragma once

#include "formats/TqbxXML.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qbx {

class TqbxPackedItems
{
public:
    // With `inMemory` the packed children stay in memory, else they go to a temporary file in
    // `tempDir` (empty: the system's temporary folder), made at once.
    TqbxPackedItems(bool inMemory, const std::string& tempDir);
    ~TqbxPackedItems(); // drops what is still waiting, deletes the temporary file
    TqbxPackedItems(const TqbxPackedItems&) = delete;
    TqbxPackedItems& operator=(const TqbxPackedItems&) = delete;

    // Takes the children of `item` away to be kept; returns the number they are kept under. Waits
    // while many are still to be written, so that memory stays bounded. Raises the error that stopped
    // an earlier write.
    std::int64_t Add(TqbxXMLItem& item);
    // Adds the children kept under `number` to `item` (waits until they are written). Raises
    // EFileError when they could not be written or read, TqbxInvalidXMLException when damaged.
    void Read(std::int64_t number, TqbxXMLItem& item);
    // Frees the children written so far (on the calling thread, which should be the one that added them).
    void FreeWritten();
    // Waits until everything added is written, then frees what it took.
    void Finish();
    const std::string& FileName() const { return fileName_; }

private:
    static constexpr std::size_t kMaxWaiting = 256;

    void Run();
    std::int64_t WriteToFile(const std::string& packed); // returns where it starts
    std::string ReadFromFile(std::int64_t offset);

    std::string fileName_;
    std::unique_ptr<std::fstream> file_;
    std::vector<std::int64_t> fileOffsets_; // by number, with the temporary file
    std::deque<std::string> inMemory_; // by number, without it

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<TqbxXMLItem>> waiting_; // holders of children not written yet
    // Written, and freed by FreeWritten (also at the next Add or Read): memory freed by a thread other
    // than the one that allocated it makes both wait on each other's allocator (it cost more than the
    // packing saved).
    std::vector<std::unique_ptr<TqbxXMLItem>> writtenHolders_;
    std::int64_t added_ = 0, written_ = 0;
    std::exception_ptr error_;
    bool stop_ = false;
    std::mutex fileLock_; // the file's one position, shared by writing and reading
    std::thread thread_;
};

} // namespace qbx
