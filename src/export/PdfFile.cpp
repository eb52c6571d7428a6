// Objects, streams and the cross-reference table of a PDF file.
#include "export/PdfFile.h"

#include "base/Digits.h"
#include "base/Exceptions.h"
#include "base/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <zlib.h>

#include <QCryptographicHash>

namespace qbx {
namespace {

// Content streams are mostly operators and hexadecimal glyph numbers: the fastest deflate level
// compresses them nearly as well as the default, in a third of the time.
constexpr int kCompressionLevel = Z_BEST_SPEED;

} // namespace

void AppendNumber(std::string& out, long long value)
{
    // Twenty-four characters hold any long long, which is at most 19 digits and a sign, so
    // to_chars always finds room and result.ptr marks the end of the digits.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendNumber(std::string& out, double value)
{
    // Beyond the reach of any page (and a nonsense number) the value is held to what a reader takes.
    value = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0;
    // Rounding to whole thousandths before the split keeps at most three decimals: 2.5004 becomes
    // 2500 and is written "2.5", and -0.0004 rounds to zero and is written "0" with no sign.
    double thousandths = std::round(value * 1000);
    // Whole thousandths written by hand: the general float formatter took a tenth of the export.
    auto scaled = static_cast<long long>(thousandths);
    // The sign is written on its own and the magnitude made positive, so that the division and
    // remainder below give non-negative digits: -1.25 becomes "-", then 1250 gives "1" and the
    // fraction 250.
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    AppendNumber(out, scaled / 1000);
    int fraction = static_cast<int>(scaled % 1000);
    if (fraction == 0)
        return;
    // The fraction is written as three digits after the point and its trailing zeros are cut: 250
    // gives ".250", written ".25". The loop stops before the point because a non-zero fraction has
    // at least one non-zero digit.
    char digits[4] = { '.', static_cast<char>('0' + fraction / 100), static_cast<char>('0' + fraction / 10 % 10),
        static_cast<char>('0' + fraction % 10) };
    int length = 4;
    while (digits[length - 1] == '0')
        --length;
    out.append(digits, static_cast<std::size_t>(length));
}

void AppendOperation(std::string& out, std::initializer_list<double> operands, std::string_view op)
{
    for (double operand : operands) {
        AppendNumber(out, operand);
        out += ' ';
    }
    out += op;
    out += '\n';
}

void AppendName(std::string& out, std::string_view name)
{
    out += '/';
    // Blanks, control bytes, bytes above 126, the PDF delimiters and '#' itself become '#' and two
    // hex digits, so a reader decodes the name back to the same bytes: "A B" is written "/A#20B".
    for (unsigned char c : name) {
        bool plain
            = c > 32 && c < 127 && std::string_view("()<>[]{}/%#").find(static_cast<char>(c)) == std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '#';
            AppendHexByte(out, c);
        }
    }
}

std::string Reference(int id)
{
    // The generation is always 0, the same as WriteObject gives every object.
    return std::to_string(id) + " 0 R";
}

void Hex4(unsigned value, char digits[4])
{
    static const char hex[] = "0123456789ABCDEF";
    // The digits are filled from the right, shifting four bits at each step, so only the low 16
    // bits reach the output: 0x1F gives "001F".
    for (int i = 3; i >= 0; --i, value >>= 4)
        digits[i] = hex[value & 15];
}

void AppendHex4(std::string& out, unsigned value)
{
    char digits[4];
    Hex4(value, digits);
    out.append(digits, 4);
}

void AppendByteString(std::string& out, std::string_view bytes)
{
    out += '(';
    for (unsigned char c : bytes) {
        // Parentheses and backslashes are escaped so that an unbalanced parenthesis cannot end the
        // string early.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            // A three-digit octal escape covers any byte because c >> 6 is at most 3: 0xE9 is
            // written \351.
            char octal[5] = { '\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                static_cast<char>('0' + (c & 7)), 0 };
            out += octal;
        }
    }
    out += ')';
}

void AppendTextString(std::string& out, std::string_view utf8)
{
    // Only text that is all printable ASCII stays a readable byte string. Any other byte, such as
    // the lead byte of a UTF-8 sequence, switches the whole text to UTF-16BE in hex: "é" gives
    // <FEFF00E9>, and a character outside the BMP gives two units.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return c >= 32 && c < 127; })) {
        AppendByteString(out, utf8);
        return;
    }
    out += "<FEFF";
    for (char16_t unit : Utf8ToUtf16(utf8))
        AppendHex4(out, unit);
    out += '>';
}

// The shown name is used only in messages. The file that is opened is always `fileName`.
PdfFile::PdfFile(const std::string& fileName, const std::string& shownName)
    : fileName_(shownName.empty() ? fileName : shownName)
    , file_(std::fopen(fileName.c_str(), "wb"))
    , hash_(std::make_unique<QCryptographicHash>(QCryptographicHash::Md5))
{
    if (!file_)
        throw EFileError("Cannot create file " + fileName_ + ": " + std::strerror(errno));
    // The second header line holds four bytes above 127, which marks the file as binary for tools
    // that look at its first bytes.
    Put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile()
{
    if (file_)
        std::fclose(file_);
}

void PdfFile::Put(std::string_view text)
{
    // A full disk ends the export at once rather than after every page has been drawn for nothing.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
        throw EFileError("Cannot write file " + fileName_ + ": " + std::strerror(errno));
    // Every byte also goes through the MD5 hash that Finish turns into the identifier. position_
    // advances here, so the next object's offset is known without asking the file.
    hash_->addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    position_ += text.size();
}

int PdfFile::Reserve()
{
    // Object numbers start at 1: the n-th reservation returns n and owns slot n - 1. The zero left
    // in that slot marks the object as unwritten, which Finish checks.
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void PdfFile::WriteObject(int id, std::string_view body)
{
    // The offset is taken before the "id 0 obj" header, because the cross-reference entry must
    // point at that header.
    offsets_[static_cast<std::size_t>(id - 1)] = position_;
    std::string head;
    AppendNumber(head, static_cast<long long>(id));
    head += " 0 obj\n";
    Put(head);
    Put(body);
    Put("\nendobj\n");
}

std::string Deflate(std::string_view data, const std::string& fileName)
{
    // compressBound gives the largest size deflate can produce, so compress2 never runs out of
    // room. The buffer is then cut to the size actually used.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
            static_cast<uLong>(data.size()), kCompressionLevel)
        != Z_OK)
        throw EFileError("Cannot write file " + fileName + ": zlib could not compress a stream");
    deflated.resize(size);
    return deflated;
}

void PdfFile::WriteStream(int id, std::string_view dictionary, std::string_view data, bool compress)
{
    // The compressed path comes back here through WriteDeflatedStream with compress false, so
    // /Length always counts the bytes that are actually stored.
    if (compress) {
        WriteDeflatedStream(id, dictionary, Deflate(data, fileName_));
        return;
    }
    std::string head = "<<";
    head += dictionary;
    head += "/Length ";
    AppendNumber(head, static_cast<long long>(data.size()));
    head += ">>\nstream\n";
    // The offset is taken just before the object number, as in WriteObject.
    offsets_[static_cast<std::size_t>(id - 1)] = position_;
    std::string number;
    AppendNumber(number, static_cast<long long>(id));
    Put(number + " 0 obj\n");
    Put(head);
    Put(data);
    Put("\nendstream\nendobj\n");
}

void PdfFile::WriteDeflatedStream(int id, std::string_view dictionary, std::string_view deflated)
{
    WriteStream(id, std::string(dictionary) + "/Filter/FlateDecode", deflated, false);
}

void PdfFile::Finish(int catalog, int info)
{
    // The same content gives the same identifier, so that the same input gives the same bytes.
    std::string id = '<' + hash_->result().toHex().toUpper().toStdString() + '>';
    std::uint64_t xref = position_;
    // Entry 0 is the head of the free list and /Size counts it, so three objects give a /Size of
    // 4.
    std::string table = "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char line[24];
    for (std::uint64_t offset : offsets_) {
        // Each entry is exactly 20 bytes (ten-digit offset, space, five-digit generation, space,
        // "n", space, newline), which the 24-byte buffer holds.
        std::snprintf(line, sizeof line, "%010llu 00000 n \n", static_cast<unsigned long long>(offset));
        table += line;
    }
    table += "trailer\n<</Size " + std::to_string(offsets_.size() + 1) + "/Root " + Reference(catalog);
    if (info > 0)
        table += "/Info " + Reference(info);
    table += "/ID[" + id + id + "]>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Put(table);
    // A reserved object never written would leave the file broken.
    bool unwritten = std::find(offsets_.begin(), offsets_.end(), 0) != offsets_.end();
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed)
        throw EFileError("Cannot write file " + fileName_ + ": " + std::strerror(errno));
    if (unwritten)
        throw EFileError("Cannot write file " + fileName_ + ": an object was reserved and never written");
}

} // namespace qbx
