// Writing XML items and the document with its deferred loading.
#include "formats/TqbxPackedItems.h"
#include "formats/TqbxXML.h"

#include <istream>
#include <ostream>

namespace qbx {

TqbxXMLWriter::TqbxXMLWriter(std::ostream& out, bool autoIndent)
    : out_(out)
    , autoIndent_(autoIndent)
{
}

TqbxXMLWriter::~TqbxXMLWriter()
{
    // Writes whatever is still buffered.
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
    // Flushes only once the buffer exceeds 4096 bytes, so blocks come out a little over that size.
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
    // An item whose children are stored away is read back only for this write and cleared again at
    // the end.
    bool reloaded = item.IsStoredAway();
    if (reloaded)
        ReloadXMLItem(item);
    StartLine(level);
    buffer_ += '<';
    buffer_ += item.Name;
    if (!item.Text.empty()) {
        // Text normally begins with a space; when it does not, one is added so the attributes stay
        // apart from the name.
        if (item.Text.front() != ' ')
            buffer_ += ' ';
        buffer_ += item.Text;
    }
    // The ld="0" marker lets a later partial read leave this item unloaded again.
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
    // Clear on an Unloadable item also sets Loaded to false, which returns it to its stored-away
    // state.
    if (reloaded)
        item.Clear();
}

void ReloadXMLItem(TqbxXMLItem& item)
{
    if (!item.IsStoredAway())
        return;
    if (item.PackedIn) {
        // Any children already present are dropped first, so Read adds to an empty item.
        item.Clear();
        try {
            item.PackedIn->Read(item.Offset, item);
        } catch (...) {
            item.Clear(); // no half page: the item stays unloaded
            throw;
        }
        item.Loaded = true;
        return;
    }
    std::istream& in = *item.Source;
    // Clears flags left by an earlier read so the seek can succeed.
    in.clear();
    in.seekg(item.Offset);
    TqbxXMLReader reader(in);
    // ReadItem sets Text to what it reads, so the item's current text is kept and put back
    // afterwards.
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
    // The item tree is freed before the packed store, the reverse of the order the members would
    // otherwise be destroyed in.
    root_.reset();
    packed_.reset();
}

const std::string& TqbxXMLDocument::TempFileName() const
{
    // The static empty string gives a reference that stays valid when there is no store.
    static const std::string none;
    return packed_ ? packed_->FileName() : none;
}

void TqbxXMLDocument::Clear()
{
    root_->Clear();
    root_->Name.clear();
    root_->Text.clear();
    // The root is cleared first, so no remaining item refers to the numbers held by the store
    // dropped here.
    packed_.reset();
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
    // Only with partial loading is the stream kept, as the Source of deferred items; otherwise it
    // is destroyed when this method returns.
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
    // lock_ serializes use of the shared source stream's position.
    std::lock_guard lock(lock_);
    ReloadXMLItem(item);
}

void TqbxXMLDocument::FreeUnloaded()
{
    std::lock_guard lock(lock_);
    if (packed_)
        packed_->FreeWritten();
}

void TqbxXMLDocument::FinishUnloading()
{
    std::lock_guard lock(lock_);
    if (packed_)
        packed_->Finish();
}

void TqbxXMLDocument::UnloadItem(TqbxXMLItem& item)
{
    // Already unloaded or not Unloadable: nothing to do, and no lock is taken.
    if (!item.Loaded || !item.Unloadable)
        return;
    std::lock_guard lock(lock_);
    // The store is made at the first unload, so UnloadToMemory and TempDir are read only then.
    if (!packed_)
        packed_ = std::make_unique<TqbxPackedItems>(UnloadToMemory, TempDir);
    // Add takes the children away; Offset now holds their number rather than a stream position.
    item.Offset = packed_->Add(item);
    // Source is cleared so that ReloadXMLItem reads from PackedIn.
    item.Source = nullptr;
    item.PackedIn = packed_.get();
    // The children are gone already; this marks the Unloadable item as not Loaded.
    item.Clear();
}

} // namespace qbx
