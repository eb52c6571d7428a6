// CSV files as data sets: column types from a first pass, then the rows one by one.
#include "report/TqbxCSVDataSet.h"

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "report/ClassBuilder.h"
#include "report/TqbxReport.h"

#include <cctype>

namespace qbx {
namespace {

// Digits after a leading zero (a postcode, an article number): read as a number, the zeros that are
// part of the value would be lost, so such a cell is text.
bool HasLeadingZero(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i + 1 < text.size() && text[i] == '0' && std::isdigit(static_cast<unsigned char>(text[i + 1]));
}

bool IsInteger(const std::string& text)
{
    long long value = 0;
    return text.find_first_of(".,eExX$") == std::string::npos && !HasLeadingZero(text) && TryTextToInt64(text, value);
}

// A number written with a point (a comma is a delimiter or text here).
bool IsFloat(const std::string& text)
{
    long double value = 0;
    return text.find(',') == std::string::npos && !HasLeadingZero(text) && TryTextToFloat(text, value);
}

// The `count` digits at `from` as a number; false when one of them is not a digit.
bool ReadDigits(std::string_view text, std::size_t from, std::size_t count, int& value)
{
    value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The plain forms (YYYY-MM-DD, then a blank or "T", HH:MM and :SS), read without sscanf: every
// record's date passes here, and sscanf costs far more than the date. False for any other text.
bool ReadPlainDate(std::string_view text, int& y, int& m, int& d, int& h, int& n, int& s)
{
    std::size_t size = text.size();
    if (size != 10 && size != 16 && size != 19)
        return false;
    bool date = ReadDigits(text, 0, 4, y) && text[4] == '-' && ReadDigits(text, 5, 2, m) && text[7] == '-'
        && ReadDigits(text, 8, 2, d);
    if (!date || size == 10)
        return date;
    return (text[10] == ' ' || text[10] == 'T') && ReadDigits(text, 11, 2, h) && text[13] == ':'
        && ReadDigits(text, 14, 2, n) && (size == 16 || (text[16] == ':' && ReadDigits(text, 17, 2, s)));
}

// YYYY-MM-DD, optionally followed by a blank or "T" and HH:MM or HH:MM:SS.
bool ParseDate(const std::string& text, TDateTime& serial)
{
    int y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    if (ReadPlainDate(text, y, m, d, h, n, s)) {
        TDateTime date = 0, time = 0;
        if (!TryEncodeDate(y, m, d, date) || (text.size() > 10 && !TryEncodeTime(h, n, s, 0, time)))
            return false;
        serial = date + time;
        return true;
    }
    char rest = 0;
    int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%*[ T]%2d:%2d:%2d%c", &y, &m, &d, &h, &n, &s, &rest);
    bool shape = text.size() >= 10 && text[4] == '-' && text[7] == '-'
        && std::isdigit(static_cast<unsigned char>(text[0])) && (text.size() == 10 || fields >= 5) && fields != 7;
    TDateTime date = 0, time = 0;
    if (!shape || !TryEncodeDate(y, m, d, date) || (fields >= 5 && !TryEncodeTime(h, n, fields >= 6 ? s : 0, 0, time)))
        return false;
    serial = date + time;
    return true;
}

} // namespace

TqbxCSVDataSet::~TqbxCSVDataSet() = default;

const ClassInfo& TqbxCSVDataSet::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxCSVDataSet;
        ClassInfo c("TqbxCSVDataSet", &TqbxDataSet::StaticClassInfo(),
            [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxCSVDataSet(parent); });
        ClassBuilder<D>(c)
            .Field("Delimiter", TPropKind::String, "String", &D::Delimiter)
            .Field("FileName", TPropKind::String, "String", &D::FileName);
        return c;
    }();
    return info;
}

void TqbxCSVDataSet::OpenReader()
{
    if (!Delimiter.empty() && Delimiter != "," && Delimiter != ";" && Delimiter != "\t")
        throw EConvertError(Name() + ".Delimiter must be ',', ';' or a tab, not '" + Delimiter + "'");
    TqbxReport* report = Report();
    reader_ = std::make_unique<CsvReader>(
        report ? report->FileBesideTemplate(FileName) : FileName, Delimiter.empty() ? 0 : Delimiter[0]);
    columns_ = reader_->Header();
    columnOfName_.clear();
}

// The first pass: every column's type, and the number of records.
void TqbxCSVDataSet::Initialize()
{
    OpenReader();
    std::vector<bool> integer(columns_.size(), true), number(columns_.size(), true), date(columns_.size(), true);
    std::vector<bool> filled(columns_.size(), false);
    records_ = 0;
    CsvRow row;
    while (reader_->ReadRow(row)) {
        ++records_;
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!row[i])
                continue;
            TDateTime serial = 0;
            filled[i] = true;
            integer[i] = integer[i] && IsInteger(*row[i]);
            number[i] = number[i] && IsFloat(*row[i]);
            date[i] = date[i] && ParseDate(*row[i], serial);
        }
    }
    types_.clear();
    // A column without a value says nothing of being a number: it reads as text, so that a report's
    // Null conversion prints its empty cells empty rather than as 0.
    for (std::size_t i = 0; i < columns_.size(); ++i)
        types_.push_back(!filled[i] ? TqbxCSVColumnType::Text
                : integer[i]        ? TqbxCSVColumnType::Integer
                : number[i]         ? TqbxCSVColumnType::Float
                : date[i]           ? TqbxCSVColumnType::Date
                                    : TqbxCSVColumnType::Text);
    reader_->Rewind();
    atEnd_ = true;
    CurrentChanged(); // the types may have changed
}

void TqbxCSVDataSet::Finalize()
{
    reader_.reset();
}

void TqbxCSVDataSet::First()
{
    if (!reader_)
        Initialize();
    TqbxDataSet::First();
    reader_->Rewind();
    hasPrevious_ = hasAhead_ = false;
    atEnd_ = !reader_->ReadRow(current_);
    CurrentChanged();
}

void TqbxCSVDataSet::Next()
{
    TqbxDataSet::Next();
    hasPrevious_ = !atEnd_;
    // Past the last row the cursor stays on it, as database cursors do: footers printed after the last
    // record show its values.
    CsvRow next;
    bool moved = hasAhead_ || (!atEnd_ && reader_->ReadRow(next));
    if (!moved) {
        previous_ = current_;
        atEnd_ = true;
        return;
    }
    previous_ = std::move(current_);
    current_ = hasAhead_ ? std::move(ahead_) : std::move(next);
    hasAhead_ = false;
    CurrentChanged();
}

// One step back, to the row before (a group footer shows the last record of its group).
void TqbxCSVDataSet::Prior()
{
    if (!hasPrevious_)
        throw EConvertError(Name() + ": no record before this one");
    TqbxDataSet::Prior();
    ahead_ = current_;
    hasAhead_ = !atEnd_;
    current_ = previous_;
    hasPrevious_ = false;
    atEnd_ = false;
    CurrentChanged();
}

void TqbxCSVDataSet::CurrentChanged()
{
    values_.assign(current_.size(), std::nullopt);
}

bool TqbxCSVDataSet::Eof()
{
    return atEnd_ || TqbxDataSet::Eof();
}

void TqbxCSVDataSet::GetFieldList(std::vector<std::string>& list)
{
    list = columns_;
}

int TqbxCSVDataSet::ColumnOf(const std::string& field) const
{
    auto known = columnOfName_.find(field);
    if (known != columnOfName_.end())
        return known->second;
    int column = -1;
    for (std::size_t i = 0; i < columns_.size() && column < 0; ++i)
        if (SameText(columns_[i], field))
            column = static_cast<int>(i);
    columnOfName_.emplace(field, column);
    return column;
}

TqbxCSVColumnType TqbxCSVDataSet::ColumnType(const std::string& field) const
{
    int i = ColumnOf(field);
    return i < 0 ? TqbxCSVColumnType::Text : types_[static_cast<std::size_t>(i)];
}

// What a Null cell becomes when the report converts Nulls: 0 in a column of numbers, an empty text in
// a column of texts and of dates (0 would print as the first day of the calendar).
TqbxFieldType TqbxCSVDataSet::GetFieldType(const std::string& field)
{
    TqbxCSVColumnType type = ColumnType(field);
    return type == TqbxCSVColumnType::Integer || type == TqbxCSVColumnType::Float ? fftNumeric : fftString;
}

Variant TqbxCSVDataSet::GetValue(const std::string& field)
{
    int i = ColumnOf(field);
    if (i < 0)
        throw EConvertError((UserName().empty() ? Name() : UserName()) + ": no field '" + field + "' in " + FileName);
    if (static_cast<std::size_t>(i) >= current_.size())
        return Variant::Null(); // no row read: the file has none
    auto column = static_cast<std::size_t>(i);
    if (types_[column] == TqbxCSVColumnType::Text) // a text is copied, which is all converting it takes
        return Converted(column);
    if (values_.size() != current_.size())
        CurrentChanged();
    std::optional<Variant>& value = values_[column];
    if (!value)
        value = Converted(column);
    return *value;
}

Variant TqbxCSVDataSet::Converted(std::size_t column) const
{
    const std::optional<std::string>& cell = current_[column];
    if (!cell)
        return Variant::Null();
    switch (types_[column]) {
    case TqbxCSVColumnType::Integer: {
        // Read as the typing read it: a control character before the digits, which the typing
        // passes over as a blank, would stop a C library reader.
        long long value = 0;
        TryTextToInt64(*cell, value);
        return Variant(static_cast<std::int64_t>(value));
    }
    case TqbxCSVColumnType::Float:
        return Variant(static_cast<double>(TextToFloat(*cell)));
    case TqbxCSVColumnType::Date: {
        TDateTime serial = 0;
        ParseDate(*cell, serial);
        return Variant::FromDate(serial);
    }
    case TqbxCSVColumnType::Text:
        return Variant(*cell);
    }
    return Variant(*cell);
}

std::u16string TqbxCSVDataSet::GetDisplayText(const std::string& field)
{
    return Utf8ToUtf16(GetValue(field).ToText());
}

} // namespace qbx
