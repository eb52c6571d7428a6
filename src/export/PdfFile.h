// The object layer of the PDF writer: numbered objects written to the file one after the other, their
// offsets kept for the cross-reference table, streams compressed as they are written. Nothing is held
// back but the offsets, so a file of thousands of pages is written in the memory of one page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qbx {

// Appends PDF numbers and names to content and dictionaries: whole numbers as they are, others with
// at most three decimals and no trailing zeros.
void AppendNumber(std::string& out, long long value);
void AppendNumber(std::string& out, double value);
// An operator with its operands: "1 0 0 1 20 30 cm" and a line end.
void AppendOperation(std::string& out, std::initializer_list<double> operands, std::string_view op);
// "/Name" with the characters a name cannot hold written as #xx.
void AppendName(std::string& out, std::string_view name);
// `data` deflated as a stream's /FlateDecode filter reads it; raises EFileError naming `fileName`.
std::string Deflate(std::string_view data, const std::string& fileName);

class PdfFile
{
public:
    // Opens `fileName` for writing and writes the header; raises EFileError naming the file.
    explicit PdfFile(const std::string& fileName);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // A number for an object written later (objects may refer to each other in any order).
    int Reserve();
    // Writes object `id` (from Reserve) with the dictionary or value text.
    void WriteObject(int id, std::string_view body);
    // Writes object `id` as a stream: `dictionary` holds the entries besides /Length and /Filter, without
    // the brackets. Compressed with deflate unless `compress` is false.
    void WriteStream(int id, std::string_view dictionary, std::string_view data, bool compress = true);
    // The same for data deflated already.
    void WriteDeflatedStream(int id, std::string_view dictionary, std::string_view deflated);
    const std::string& FileName() const { return fileName_; }
    // Writes the cross-reference table and the trailer naming the catalog, and closes the file; raises
    // EFileError when anything could not be written.
    void Finish(int catalog);

private:
    void Put(std::string_view text);

    std::string fileName_;
    std::FILE* file_ = nullptr;
    std::vector<std::uint64_t> offsets_; // by object number - 1; 0 while not written
    std::uint64_t position_ = 0;
    bool failed_ = false;
};

} // namespace qbx
