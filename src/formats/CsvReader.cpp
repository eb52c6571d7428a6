// Reading CSV files through libcsv.
#include "formats/CsvReader.h"

#include "base/Exceptions.h"

#include <algorithm>
#include <csv.h>

namespace qbx {
namespace {

constexpr std::size_t kChunk = 65536;

extern "C" void OnField(void* text, std::size_t length, void* reader)
{
    static_cast<CsvReader*>(reader)->AddField(static_cast<const char*>(text), length);
}

extern "C" void OnRowEnd(int, void* reader)
{
    static_cast<CsvReader*>(reader)->EndRow();
}

// The delimiter of the header line: the most frequent of ',', ';' and tab outside quotes.
char DetectDelimiter(const std::string& line)
{
    int comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++comma;
        else if (!quoted && c == ';')
            ++semicolon;
        else if (!quoted && c == '\t')
            ++tab;
    }
    return tab > comma && tab > semicolon ? '\t' : semicolon > comma ? ';' : ',';
}

// The parser's own words for a malformed cell ("error parsing data while strict checking enabled") do
// not say what to mend.
std::string ParseErrorText(int code)
{
    if (code == CSV_EPARSE)
        return "a stray quote: a cell that holds a quote must be quoted, with the quote doubled";
    return csv_strerror(code);
}

} // namespace

CsvReader::CsvReader(std::string fileName, char delimiter)
    : fileName_(std::move(fileName))
    , parser_(new csv_parser())
{
    in_.open(fileName_, std::ios::binary);
    if (!in_)
        throw EFileError("Cannot open the data file " + fileName_);
    std::string first;
    std::getline(in_, first);
    if (first.rfind("\xEF\xBB\xBF", 0) == 0)
        first.erase(0, 3);
    // Spreadsheets save "Unicode text" as UTF-16, whose every other byte is 0: read as UTF-8 it would
    // give field names no template uses.
    if (first.rfind("\xFF\xFE", 0) == 0 || first.rfind("\xFE\xFF", 0) == 0)
        throw EConvertError(Where(1, 1) + "the file is in UTF-16; save it as UTF-8");
    delimiter_ = delimiter ? delimiter : DetectDelimiter(first);
    Start();
    try {
        CsvRow header;
        if (!ReadRow(header))
            throw EConvertError(Where(1, 1) + "the file has no header row");
        for (std::size_t i = 0; i < header.size(); ++i)
            header_.push_back(header[i].value_or("Field" + std::to_string(i + 1)));
    } catch (...) {
        StopParsing(); // no destructor runs for an object whose constructor failed
        throw;
    }
    headerRead_ = true;
}

CsvReader::~CsvReader()
{
    StopParsing();
}

void CsvReader::ParserFree::operator()(csv_parser* p) const
{
    csv_free(p);
    delete p;
}

void CsvReader::Start()
{
    StopParsing();
    in_.clear();
    in_.seekg(0);
    char bom[3] = {};
    in_.read(bom, 3);
    if (!(in_.gcount() == 3 && bom[0] == '\xEF' && bom[1] == '\xBB' && bom[2] == '\xBF')) {
        in_.clear();
        in_.seekg(0);
    }
    if (parser_->entry_buf)
        csv_free(parser_.get());
    csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
    csv_set_delim(parser_.get(), static_cast<unsigned char>(delimiter_));
    ready_.clear();
    next_ = 0;
    finished_ = false;
    parsed_.clear();
    building_.clear();
    rowLine_ = 1;
    lineBreaksInRow_ = 0;
    error_.clear();
    handed_.reset();
    stop_ = false;
    parsingThread_ = std::thread([this] { Parse(); });
}

void CsvReader::StopParsing()
{
    if (!parsingThread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    parsingThread_.join();
}

void CsvReader::Rewind()
{
    Start();
    CsvRow header;
    bool wasRead = headerRead_;
    headerRead_ = false;
    ReadRow(header); // the header again
    headerRead_ = wasRead;
}

void CsvReader::AddField(const char* text, std::size_t length)
{
    std::string value(text ? text : "", text ? length : 0);
    lineBreaksInRow_ += std::count(value.begin(), value.end(), '\n');
    building_.push_back(value.empty() ? std::nullopt : std::optional<std::string>(std::move(value)));
}

void CsvReader::EndRow()
{
    std::size_t width = building_.size();
    parsed_.push_back({ rowLine_, std::move(building_) });
    building_.clear();
    building_.reserve(width); // the next row is most likely as wide
    rowLine_ += 1 + lineBreaksInRow_;
    lineBreaksInRow_ = 0;
}

// On the parsing thread: chunk after chunk, each handed over once the reading side has taken the one
// before, until the end of the file, an error, or a stop.
void CsvReader::Parse()
{
    std::string chunk;
    for (;;) {
        Batch batch;
        try {
            batch = ParseChunk(chunk);
        } catch (const std::exception& e) { // memory running out: the reading side raises it
            batch.Error = Where(rowLine_, static_cast<long>(building_.size()) + 1) + e.what();
            batch.Last = true;
        }
        bool last = batch.Last || !batch.Error.empty();
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || !handed_; });
        if (stop_)
            return;
        handed_ = std::move(batch);
        lock.unlock();
        changed_.notify_all();
        if (last)
            return;
    }
}

// A position is the line a cell starts on and the cell's number.
CsvReader::Batch CsvReader::ParseChunk(std::string& chunk)
{
    chunk.resize(kChunk);
    in_.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    chunk.resize(static_cast<std::size_t>(in_.gcount()));
    Batch batch;
    if (chunk.empty()) {
        batch.Last = true;
        if (csv_fini(parser_.get(), OnField, OnRowEnd, this) != 0)
            error_ = Where(rowLine_ + lineBreaksInRow_, static_cast<long>(building_.size()) + 1)
                + "a quoted cell is not closed before the end of the file";
    } else if (csv_parse(parser_.get(), chunk.data(), chunk.size(), OnField, OnRowEnd, this) < chunk.size()
        && error_.empty()) {
        error_ = Where(rowLine_ + lineBreaksInRow_, static_cast<long>(building_.size()) + 1)
            + ParseErrorText(csv_error(parser_.get()));
    }
    batch.Rows = std::move(parsed_);
    parsed_.clear();
    batch.Error = error_;
    return batch;
}

bool CsvReader::TakeBatch()
{
    if (finished_)
        return false;
    Batch batch;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return handed_.has_value(); });
        batch = std::move(*handed_);
        handed_.reset();
    }
    changed_.notify_all();
    finished_ = batch.Last || !batch.Error.empty();
    if (!batch.Error.empty())
        throw EConvertError(batch.Error);
    ready_ = std::move(batch.Rows);
    next_ = 0;
    return !ready_.empty() || !finished_;
}

bool CsvReader::ReadRow(CsvRow& row)
{
    while (next_ >= ready_.size()) {
        ready_.clear();
        next_ = 0;
        if (!TakeBatch())
            return false;
    }
    ParsedRow& parsed = ready_[next_++];
    if (headerRead_ && parsed.Cells.size() > header_.size())
        throw EConvertError(Where(parsed.Line, static_cast<long>(header_.size()) + 1) + "the row has "
            + std::to_string(parsed.Cells.size()) + " cells, the header " + std::to_string(header_.size()));
    if (headerRead_)
        parsed.Cells.resize(header_.size());
    row = std::move(parsed.Cells);
    return true;
}

std::string CsvReader::Where(long line, long cell) const
{
    return fileName_ + ":" + std::to_string(line) + ":" + std::to_string(cell) + ": ";
}

} // namespace qbx
