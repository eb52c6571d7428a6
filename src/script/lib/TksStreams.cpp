// Memory and file streams.
#include "script/lib/TksStreams.h"

#include "base/Exceptions.h"
#include "platform/Files.h"

#include <algorithm>

namespace qbx {

std::int64_t TksStream::CopyFrom(TksStream& source, std::int64_t count)
{
    // A count of 0 means the whole source: the source is rewound first, so CopyFrom(s, 0) copies
    // every byte of s wherever s stood.
    if (count == 0) {
        source.Seek(0, 0);
        count = source.Size();
    }
    // Read may deliver fewer bytes than asked when the source ends early; the result is the number
    // of bytes actually written here.
    std::string bytes = source.Read(count);
    return Write(bytes);
}

std::string TksStream::AllBytes()
{
    std::int64_t position = Position();
    Seek(0, 0);
    std::string bytes = Read(Size());
    Seek(position, 0);
    return bytes;
}

std::string TksMemoryStream::Read(std::int64_t count)
{
    // Seek may leave the position past the end; such a read returns nothing instead of reaching
    // substr with an out-of-range start.
    if (count <= 0 || position_ >= data_.size())
        return "";
    std::string bytes = data_.substr(position_, static_cast<std::size_t>(count));
    position_ += bytes.size();
    return bytes;
}

std::int64_t TksMemoryStream::Write(const std::string& bytes)
{
    // Writing after a seek beyond the end first pads the gap with zero bytes: size 3, position 5,
    // writing "ab" gives 7 bytes with zeros at 3 and 4.
    if (position_ > data_.size())
        data_.resize(position_, '\0');
    // Existing bytes are overwritten up to the end and the rest is appended: data "abcd", position
    // 2, writing "xyz" gives "abxyz".
    data_.replace(position_, std::min(bytes.size(), data_.size() - position_), bytes);
    position_ += bytes.size();
    return static_cast<std::int64_t>(bytes.size());
}

std::int64_t TksMemoryStream::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = origin == 0 ? 0 : origin == 1 ? static_cast<std::int64_t>(position_) : Size();
    // A target below zero is clamped to 0; a target past the end is kept as it is, and the next
    // Write pads up to it.
    position_ = static_cast<std::size_t>(std::max<std::int64_t>(0, base + offset));
    return static_cast<std::int64_t>(position_);
}

void TksMemoryStream::Clear()
{
    data_.clear();
    position_ = 0;
}

void TksMemoryStream::LoadFrom(TksStream& source)
{
    data_ = source.AllBytes();
    position_ = 0;
}

void TksMemoryStream::LoadFromFile(const std::string& fileName)
{
    data_ = ReadWholeFile(fileName);
    position_ = 0;
}

void TksMemoryStream::SaveToFile(const std::string& fileName) const
{
    WriteFileAtomically(fileName, data_);
}

TksFileStream::TksFileStream(const std::string& fileName, int mode)
    : TksStream("TFileStream")
    , fileName_(fileName)
{
    // fmCreate (65535) uses "w+b", which creates or truncates; low bits 0 open read-only; 1, 2 or
    // 3 use "r+b", which needs an existing file.
    const char* how = mode == 65535 ? "w+b" : (mode & 3) == 0 ? "rb" : "r+b";
    file_ = std::fopen(fileName.c_str(), how);
    if (!file_)
        throw EFileError("Cannot open file " + fileName);
}

TksFileStream::~TksFileStream()
{
    if (file_)
        std::fclose(file_);
}

std::string TksFileStream::Read(std::int64_t count)
{
    if (count <= 0)
        return "";
    std::string bytes(static_cast<std::size_t>(count), '\0');
    // The buffer shrinks to what fread delivered, so reading at the end of the file returns a
    // shorter string or an empty one.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
    return bytes;
}

std::int64_t TksFileStream::Write(const std::string& bytes)
{
    std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file_);
    if (written != bytes.size())
        throw EFileError("Cannot write to file " + fileName_);
    return static_cast<std::int64_t>(written);
}

std::int64_t TksFileStream::Seek(std::int64_t offset, int origin)
{
    // The offset passes through long; the position returned is what ftell reports after the seek.
    std::fseek(file_, static_cast<long>(offset), origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
    return static_cast<std::int64_t>(std::ftell(file_));
}

std::int64_t TksFileStream::Size()
{
    // The size is taken by seeking to the end and back, so the caller's position is the same
    // afterwards.
    long position = std::ftell(file_);
    std::fseek(file_, 0, SEEK_END);
    long size = std::ftell(file_);
    std::fseek(file_, position, SEEK_SET);
    return size;
}

} // namespace qbx
