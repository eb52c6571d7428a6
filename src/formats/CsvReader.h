// CsvReader: the rows of a CSV file, one at a time, through libcsv: RFC 4180 quoting, line breaks inside
// quotes, UTF-8 with or without a byte-order mark, and a delimiter (',', ';' or tab) found from the header.
// The file is parsed on a thread of its own, one chunk ahead of the rows being read: a report spends its
// time on the records, and the parse (a tenth of a run over a large file) needs none of it.
#pragma once

#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct csv_parser;

namespace qbx {

// One row: a cell per column; an empty cell has no value.
using CsvRow = std::vector<std::optional<std::string>>;

// Owns its file, parser and parsing thread; reads forward, and from the first data row again after Rewind.
class CsvReader
{
public:
    // Opens the file and reads the header row. `delimiter` 0 finds it from the header line. Raises
    // EFileError for a file that cannot be read, EConvertError "FILE:LINE:CELL: what" for bad text (the
    // line the cell starts on, and the cell's number in its row).
    explicit CsvReader(std::string fileName, char delimiter = 0);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    const std::vector<std::string>& Header() const { return header_; }
    char Delimiter() const { return delimiter_; }
    // The next row; false after the last. A row with more cells than the header raises EConvertError.
    bool ReadRow(CsvRow& row);
    void Rewind();

    // Callbacks of the parser (public for the C interface only).
    void AddField(const char* text, std::size_t length);
    void EndRow();

private:
    struct ParsedRow
    {
        long Line = 0; // where the row starts
        CsvRow Cells;
    };
    // The rows of one chunk, and what ended the parse after them: an error, or the end of the file.
    struct Batch
    {
        std::vector<ParsedRow> Rows;
        std::string Error;
        bool Last = false;
    };

    void Start(); // from the top of the file, with a new parsing thread
    void StopParsing();
    void Parse(); // the parsing thread
    Batch ParseChunk(std::string& chunk);
    bool TakeBatch(); // false after the last; raises the error the parse met
    std::string Where(long line, long cell) const; // "FILE:LINE:CELL: "

    std::string fileName_;
    std::ifstream in_;
    struct ParserFree
    {
        void operator()(csv_parser* p) const; // csv_free, then the struct itself
    };
    std::unique_ptr<csv_parser, ParserFree> parser_;
    char delimiter_ = ',';
    std::vector<std::string> header_;
    bool headerRead_ = false;

    // The reading side.
    std::vector<ParsedRow> ready_; // rows parsed and not yet read, oldest first
    std::size_t next_ = 0; // the next of ready_ to hand out
    bool finished_ = false; // the last batch was taken

    // The parsing thread's own state, untouched by the reading side while the thread runs.
    std::vector<ParsedRow> parsed_; // the rows of the chunk being parsed
    CsvRow building_;
    long rowLine_ = 1; // the line the row being built started on
    long lineBreaksInRow_ = 0;
    std::string error_; // noted while the parser runs (an exception must not cross the C library)

    // One batch handed from the parsing thread to the reading side.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Batch> handed_;
    bool stop_ = false;
    std::thread parsingThread_;
};

} // namespace qbx
