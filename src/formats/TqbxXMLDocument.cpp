// Writing XML items and the document with its deferred loading.
#include "formats/TqbxXML.h"
#include "platform/Files.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace qbx {

TqbxXMLWriter::TqbxXMLWriter(std::ostream& out, bool autoIndent)
    : out_(out)
    , autoIndent_(autoIndent)
{
}

TqbxXMLWriter::~TqbxXMLWriter()
{
    Flush();
}

void TqbxXMLWriter::Flush()
{
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
}

void TqbxXMLWriter::StartLine(int level)
{
    if (autoIndent_)
        buffer_.append(2 * static_cast<std::size_t>(level), ' ');
}

void TqbxXMLWriter::EndLine()
{
    if (autoIndent_)
        buffer_ += "\r\n";
    if (buffer_.size() > 4096)
        Flush();
}

void TqbxXMLWriter::WriteHeader(const std::string& header)
{
    StartLine(0);
    buffer_ += header;
    EndLine();
}

void TqbxXMLWriter::WriteItem(TqbxXMLItem& item, int level)
{
    bool reloaded = !item.Loaded && item.Unloadable && item.Source;
    if (reloaded)
        ReloadXMLItem(item);
    StartLine(level);
    buffer_ += '<';
    buffer_ += item.Name;
    if (!item.Text.empty()) {
        if (item.Text.front() != ' ')
            buffer_ += ' ';
        buffer_ += item.Text;
    }
    if (item.Unloadable)
        buffer_ += " ld=\"0\"";
    buffer_ += item.Count() > 0 ? ">" : "/>";
    EndLine();
    if (item.Count() > 0) {
        for (int i = 0; i < item.Count(); ++i)
            WriteItem(*item.Items(i), level + 1);
        StartLine(level);
        buffer_ += "</";
        buffer_ += item.Name;
        buffer_ += '>';
        EndLine();
    }
    if (reloaded)
        item.Clear();
}

namespace {

// The packed children are preceded by their size (8 bytes, little-endian).
void WritePackedItem(std::ostream& out, TqbxXMLItem& item)
{
    std::string packed(8, '\0');
    PackChildren(item, packed);
    std::uint64_t size = packed.size() - 8;
    for (int i = 0; i < 8; ++i)
        packed[static_cast<std::size_t>(i)] = static_cast<char>((size >> (8 * i)) & 0xFF);
    out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
}

void ReloadPackedItem(std::istream& in, TqbxXMLItem& item)
{
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i)
        size = (size << 8) | head[i];
    std::streampos start = in.tellg();
    in.seekg(0, std::ios::end);
    std::streamoff left = in.tellg() - start;
    in.seekg(start);
    if (!in || left < 0 || size > static_cast<std::uint64_t>(left))
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    std::string packed(static_cast<std::size_t>(size), '\0');
    in.read(packed.data(), static_cast<std::streamsize>(packed.size()));
    if (!in)
        throw EFileError("Cannot read an unloaded page back from the temporary file");
    item.Clear();
    try {
        UnpackChildren(packed, item);
    } catch (...) {
        item.Clear(); // no half page: the item stays unloaded
        throw;
    }
    item.Loaded = true;
}

} // namespace

void ReloadXMLItem(TqbxXMLItem& item)
{
    if (item.Loaded || !item.Unloadable || !item.Source)
        return;
    std::istream& in = *item.Source;
    in.clear();
    in.seekg(item.Offset);
    if (item.Packed) {
        ReloadPackedItem(in, item);
        return;
    }
    TqbxXMLReader reader(in);
    std::string text = item.Text;
    item.Clear();
    reader.ReadItem(item, false);
    item.Text = text; // the marker-free text the item had, not the one read again
    item.Unloadable = true;
    item.Loaded = true;
}

TqbxXMLDocument::TqbxXMLDocument()
    : root_(std::make_unique<TqbxXMLItem>())
{
}

TqbxXMLDocument::~TqbxXMLDocument()
{
    root_.reset();
    DeleteTempFile();
}

void TqbxXMLDocument::DeleteTempFile()
{
    temp_.reset();
    if (!tempName_.empty())
        std::remove(tempName_.c_str());
    tempName_.clear();
}

void TqbxXMLDocument::Clear()
{
    root_->Clear();
    root_->Name.clear();
    root_->Text.clear();
    DeleteTempFile();
    source_.reset();
}

void TqbxXMLDocument::LoadFromStream(std::istream& in)
{
    Clear();
    root_->Offset = 0;
    TqbxXMLReader reader(in);
    reader.ReadHeader();
    reader.ReadItem(*root_, false);
    complete_ = !reader.Truncated();
}

void TqbxXMLDocument::LoadFromStream(std::unique_ptr<std::istream> in, bool allowPartialLoading)
{
    Clear();
    root_->Offset = 0;
    if (allowPartialLoading)
        source_ = std::move(in);
    std::istream& stream = allowPartialLoading ? *source_ : *in;
    TqbxXMLReader reader(stream);
    reader.KeepDeferredMarkers = KeepDeferredMarkers;
    reader.ReadHeader();
    reader.ReadItem(*root_, allowPartialLoading);
    complete_ = !reader.Truncated();
}

void TqbxXMLDocument::SaveToStream(std::ostream& out)
{
    TqbxXMLWriter writer(out, AutoIndent);
    writer.WriteHeader();
    writer.WriteItem(*root_);
}

void TqbxXMLDocument::LoadItem(TqbxXMLItem& item)
{
    std::lock_guard lock(tempLock_);
    ReloadXMLItem(item);
}

void TqbxXMLDocument::UnloadItem(TqbxXMLItem& item)
{
    if (!item.Loaded || !item.Unloadable)
        return;
    std::lock_guard lock(tempLock_);
    if (!temp_ && UnloadToMemory) {
        temp_ = std::make_unique<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    } else if (!temp_) {
        tempName_ = CreateTempFile("qb", TempDir);
        temp_ = std::make_unique<std::fstream>(
            tempName_, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        if (!*temp_)
            throw EFileError("Cannot open the temporary file " + tempName_);
    }
    temp_->clear();
    temp_->seekp(0, std::ios::end);
    std::int64_t offset = temp_->tellp();
    WritePackedItem(*temp_, item);
    temp_->flush();
    if (!*temp_)
        throw EFileError("Cannot write the temporary file " + tempName_);
    item.Offset = offset;
    item.Source = temp_.get();
    item.Packed = true;
    item.Clear();
}

} // namespace qbx
