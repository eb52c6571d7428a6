// The object layer of the PDF writer: numbered objects written to the file one after the other, their
// offsets kept for the cross-reference table, streams compressed as they are written. Nothing is held
// back but the offsets, so a file of thousands of pages is written in the memory of one page.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QCryptographicHash;

namespace qbx {

// Appends PDF numbers and names to content and dictionaries: whole numbers as they are, others with
// at most three decimals and no trailing zeros.
void AppendNumber(std::string& out, long long value);
void AppendNumber(std::string& out, double value);
// An operator with its operands: "1 0 0 1 20 30 cm" and a line end.
void AppendOperation(std::string& out, std::initializer_list<double> operands, std::string_view op);
// "/Name" with the characters a name cannot hold written as #xx.
void AppendName(std::string& out, std::string_view name);
// "12 0 R": a reference to object `id`.
std::string Reference(int id);
// Four hexadecimal digits (upper case) of the low 16 bits of `value`.
void Hex4(unsigned value, char digits[4]);
void AppendHex4(std::string& out, unsigned value);
// A string of bytes, "(...)" with parentheses and backslashes escaped and other bytes outside
// printable ASCII as octal escapes.
void AppendByteString(std::string& out, std::string_view bytes);
// A text string (titles, bookmarks) from UTF-8: printable ASCII as a byte string, anything else as
// UTF-16BE with its byte-order mark, in hexadecimal.
void AppendTextString(std::string& out, std::string_view utf8);
// `data` deflated as a stream's /FlateDecode filter reads it; raises EFileError naming `fileName`.
std::string Deflate(std::string_view data, const std::string& fileName);

class PdfFile
{
public:
    // Opens `fileName` for writing and writes the header; raises EFileError naming `shownName` (the
    // file the user asked for, when `fileName` is a temporary one) or else `fileName`.
    explicit PdfFile(const std::string& fileName, const std::string& shownName = {});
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
    // Writes the cross-reference table and the trailer naming the catalog and the document information
    // (0: none) with a file identifier computed from every byte written before, and closes the file;
    // raises EFileError when anything could not be written.
    void Finish(int catalog, int info = 0);

private:
    void Put(std::string_view text);

    std::string fileName_;
    std::FILE* file_ = nullptr;
    std::vector<std::uint64_t> offsets_; // by object number - 1; 0 while not written
    std::uint64_t position_ = 0;
    std::unique_ptr<QCryptographicHash> hash_; // of the bytes written, for the file identifier
};

} // namespace qbx
