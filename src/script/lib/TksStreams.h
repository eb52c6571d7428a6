// The streams behind the scripts' TStream, TFileStream and TMemoryStream: bytes read and written at
// a position.
#pragma once

#include "script/lib/TksHostObjects.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace qbx {

class TksStream : public TksHostObject
{
public:
    using TksHostObject::TksHostObject;
    // Up to `count` bytes from the position on; the position moves past them.
    virtual std::string Read(std::int64_t count) = 0;
    virtual std::int64_t Write(const std::string& bytes) = 0;
    // origin 0 from the beginning, 1 from the position, 2 from the end; returns the new position.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Size() = 0;
    std::int64_t Position() { return Seek(0, 1); }
    // Copies `count` bytes of the source from its position (0: all of it, from its beginning).
    std::int64_t CopyFrom(TksStream& source, std::int64_t count);
    // Everything from the beginning, leaving the position where it was.
    std::string AllBytes();
};

class TksMemoryStream : public TksStream
{
public:
    TksMemoryStream()
        : TksStream("TMemoryStream")
    {
    }
    std::string Read(std::int64_t count) override;
    std::int64_t Write(const std::string& bytes) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
    void Clear();
    void LoadFrom(TksStream& source); // the whole source, position 0 afterwards
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;
    const std::string& Bytes() const { return data_; }

private:
    std::string data_;
    std::size_t position_ = 0;
};

// fmCreate 65535 creates or empties the file; otherwise the low bits open it for reading (0), writing
// (1) or both (2). Raises EFileError naming the file.
class TksFileStream : public TksStream
{
public:
    TksFileStream(const std::string& fileName, int mode);
    ~TksFileStream() override;
    std::string Read(std::int64_t count) override;
    std::int64_t Write(const std::string& bytes) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Size() override;

private:
    std::string fileName_;
    std::FILE* file_ = nullptr;
};

} // namespace qbx
