// CSV files as data sets: quoting, line breaks in cells, the byte-order mark, delimiters, typing, Null,
// stepping back, and the errors of malformed files with their line and column.
#include "report/TqbxCSVDataSet.h"

#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "platform/Files.h"
#include "report/TqbxReport.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// Writes the text into a fixed folder under the system temp folder and creates the folder when it
// is missing. It returns the full path. A repeated name overwrites the file, which is why the
// loops can reuse a single name for each row.
std::string WriteCsv(const std::string& name, const std::string& text)
{
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qbx-csv-test";
    std::filesystem::create_directories(folder);
    std::string file = (folder / name).string();
    WriteFileAtomically(file, text);
    return file;
}

// Walks the data set from First to Eof and collects the field's value of each record as text. Null
// becomes "<null>", so an empty cell can be told apart from an empty string. The data set is left
// at Eof.
std::vector<std::string> Column(TqbxCSVDataSet& data, const std::string& field)
{
    std::vector<std::string> values;
    for (data.First(); !data.Eof(); data.Next()) {
        Variant v = data.GetValue(field);
        values.push_back(v.IsNull() ? "<null>" : v.ToText());
    }
    return values;
}

TEST(TqbxCSVDataSet, QuotingLineBreaksAndTheByteOrderMark)
{
    TqbxCSVDataSet data;
    data.SetName("People");
    // Covers a byte-order mark, a quoted comma, doubled quotes inside a quoted cell, an LF inside
    // quotes among CRLF row ends, non-ASCII bytes in a plain cell, and an empty last cell.
    data.FileName = WriteCsv("people.csv",
        "\xEF\xBB\xBFName,Note\r\n\"Smith, Anna\",\"said \"\"hi\"\"\"\r\nBob,\"two\nlines\"\r\n\xC3\x89mile,\r\n");
    data.Initialize();
    // The LF inside the quoted cell does not end a record, so the file holds three records after
    // the header.
    EXPECT_EQ(data.RecordCount(), 3);
    std::vector<std::string> fields;
    data.GetFieldList(fields);
    EXPECT_EQ(fields, (std::vector<std::string> { "Name", "Note" })) << "the mark is not part of the first name";
    // The lowercase "name" finds the Name field, so field lookup here ignores case.
    EXPECT_EQ(Column(data, "name"), (std::vector<std::string> { "Smith, Anna", "Bob", "\xC3\x89mile" }));
    EXPECT_EQ(Column(data, "Note"), (std::vector<std::string> { "said \"hi\"", "two\nlines", "<null>" }));
}

TEST(TqbxCSVDataSet, DelimitersAreFoundAndColumnsTyped)
{
    struct Row
    {
        const char* name;
        const char* text;
    };
    // The same table is written with three delimiters. Its last row holds only empty cells, which
    // must not change any column's type.
    const Row rows[] = {
        { "comma", "Id,Price,Day,Label\n1,2.5,2026-12-11,a\n2,3,2026-01-02 10:30,b\n,,,\n" },
        { "semicolon", "Id;Price;Day;Label\n1;2.5;2026-12-11;a\n2;3;2026-01-02 10:30;b\n;;;\n" },
        { "tab", "Id\tPrice\tDay\tLabel\n1\t2.5\t2026-12-11\ta\n2\t3\t2026-01-02 10:30\tb\n\t\t\t\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TqbxCSVDataSet data;
        data.FileName = WriteCsv(std::string(row.name) + ".csv", row.text);
        data.Initialize();
        EXPECT_EQ(data.ColumnType("Id"), TqbxCSVColumnType::Integer);
        EXPECT_EQ(data.ColumnType("Price"), TqbxCSVColumnType::Float) << "an integer among numbers with a point";
        // Day holds a plain date and a date with a time, and both count as Date.
        EXPECT_EQ(data.ColumnType("Day"), TqbxCSVColumnType::Date);
        EXPECT_EQ(data.ColumnType("Label"), TqbxCSVColumnType::Text);
        data.First();
        EXPECT_TRUE(data.GetValue("Id").IsInteger());
        EXPECT_EQ(data.GetValue("Price").AsFloat(), 2.5);
        EXPECT_EQ(data.GetValue("Day").AsDateTime(), EncodeDate(2026, 12, 11));
        data.Next();
        // A date with a time reads as the day's value plus the time of day.
        EXPECT_EQ(data.GetValue("Day").AsDateTime(), EncodeDate(2026, 1, 2) + EncodeTime(10, 30, 0, 0));
        data.Next();
        EXPECT_TRUE(data.GetValue("Id").IsNull()) << "an empty cell is Null";
        EXPECT_TRUE(data.GetValue("Label").IsNull());
        // The user name, not the file's name, leads the error message. The second loop row gets a
        // fresh data set, so the name is set in every row.
        data.SetUserName("Sales");
        try {
            data.GetValue("Amount");
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "Sales: no field 'Amount' in " + data.FileName)
                << "the name templates use";
        }
    }
}

// A report that converts Nulls asks the data set what a field holds: an empty cell prints as 0 only in a
// column of numbers; a column with no value at all is text.
TEST(TqbxCSVDataSet, NullCellsConvertAsTheirColumnsType)
{
    TqbxCSVDataSet data;
    // Note is empty in both rows and Id, Price, Day and Label are empty in the second row, so
    // every column has a Null cell.
    data.FileName = WriteCsv("nulls.csv", "Id,Price,Day,Label,Note\n1,2.5,2026-12-11,a,\n,,,,\n");
    data.Initialize();
    EXPECT_EQ(data.ColumnType("Note"), TqbxCSVColumnType::Text);
    // Date columns count as strings here. A field that does not exist answers fftString instead of
    // throwing as GetValue does.
    const std::pair<const char*, TqbxFieldType> fields[] = { { "Id", fftNumeric }, { "Price", fftNumeric },
        { "Day", fftString }, { "Label", fftString }, { "Note", fftString }, { "NoSuchField", fftString } };
    for (const auto& [field, type] : fields)
        EXPECT_EQ(data.GetFieldType(field), type) << field;
}

TEST(TqbxCSVDataSet, DateCellsAreReadOnlyInTheirPlainForms)
{
    struct Row
    {
        const char* cell;
        // A zero date marks a row whose cell must leave the column as text.
        TDateTime date; // 0: the column is text
    };
    const Row rows[] = {
        { "2026-03-05", EncodeDate(2026, 3, 5) },
        { "2026-03-05T08:15:30", EncodeDate(2026, 3, 5) + EncodeTime(8, 15, 30, 0) },
        { "2026-03-05 08:15", EncodeDate(2026, 3, 5) + EncodeTime(8, 15, 0, 0) },
        { "2026-02-30", 0 }, // no such day
        { "2026-03-05 24:00", 0 }, // no such hour
        { "2026-3-5", 0 }, // month and day need two digits
        { "2026-03-05 08:15:30x", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cell);
        TqbxCSVDataSet data;
        data.FileName = WriteCsv("dates.csv", std::string("Day\n") + row.cell + "\n");
        // No Initialize call is made here: First alone reads the file before the type is asked.
        data.First();
        EXPECT_EQ(data.ColumnType("Day"), row.date ? TqbxCSVColumnType::Date : TqbxCSVColumnType::Text);
        if (row.date)
            EXPECT_EQ(data.GetValue("Day").AsDateTime(), row.date);
        else
            EXPECT_EQ(data.GetValue("Day").AsString(), row.cell);
    }
}

// Blanks and control characters around a number leave it a number, read as the typing read it.
TEST(TqbxCSVDataSet, NumbersAmongBlanksAndControlCharacters)
{
    struct Row
    {
        const char* cell;
        TqbxCSVColumnType type;
        double value;
    };
    // Leading or trailing blanks and control characters are dropped before typing. The smallest
    // 64-bit integer still types as Integer.
    const Row rows[] = {
        { " 7 ", TqbxCSVColumnType::Integer, 7 },
        { "\x01"
          "12",
            TqbxCSVColumnType::Integer, 12 },
        { "+3", TqbxCSVColumnType::Integer, 3 },
        { "0", TqbxCSVColumnType::Integer, 0 },
        { "0.25", TqbxCSVColumnType::Float, 0.25 },
        { "-9223372036854775808", TqbxCSVColumnType::Integer, -9223372036854775808.0 },
        { "\x02"
          "2.5\t",
            TqbxCSVColumnType::Float, 2.5 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cell);
        TqbxCSVDataSet data;
        // The semicolon delimiter is found from the header. Comparing through AsFloat lets one
        // value column serve both the Integer and the Float rows.
        data.FileName = WriteCsv("blanks.csv", std::string("N;Label\n") + row.cell + ";a\n");
        data.First();
        EXPECT_EQ(data.ColumnType("N"), row.type);
        EXPECT_EQ(data.GetValue("N").AsFloat(), row.value);
    }
}

// A postcode or an article number keeps its leading zeros: the column is text.
TEST(TqbxCSVDataSet, LeadingZerosKeepAColumnText)
{
    // Each cell starts with a zero that is not the only digit before a point, or with a sign
    // followed by such a zero. One such cell turns the whole column to Text, even below the number
    // 12345.
    for (const char* cell : { "01067", "-007", "00.5", "+0123" }) {
        SCOPED_TRACE(cell);
        TqbxCSVDataSet data;
        data.FileName = WriteCsv("zeros.csv", std::string("Zip;City\n12345;a\n") + cell + ";b\n");
        data.First();
        EXPECT_EQ(data.ColumnType("Zip"), TqbxCSVColumnType::Text);
        // This moves to the second record, the one with the leading zero.
        data.Next();
        EXPECT_EQ(data.GetValue("Zip").AsString(), cell);
    }
}

// A template's data file named without a folder is found beside the template, from any working folder.
TEST(TqbxCSVDataSet, ARelativeFileIsFoundBesideTheTemplate)
{
    std::string file = WriteCsv("beside.csv", "N\n1\n2\n");
    TqbxReport report;
    // The report's file sits in the CSV's folder, so the bare name "beside.csv" below resolves
    // there and not against the working folder.
    report.FileName = FolderOf(file) + "/report.qb3";
    auto* data = new TqbxCSVDataSet(&report); // the report owns it
    data->FileName = "beside.csv";
    data->Initialize();
    EXPECT_EQ(data->RecordCount(), 2);
}

TEST(TqbxCSVDataSet, PriorStepsBackOneRecord)
{
    TqbxCSVDataSet data;
    data.FileName = WriteCsv("steps.csv", "N\n1\n2\n3\n");
    data.First();
    data.Next();
    data.Next();
    EXPECT_EQ(data.GetValue("N").AsInteger(), 3);
    // Prior moves back from record 3 to record 2 without restarting from the top.
    data.Prior();
    EXPECT_EQ(data.GetValue("N").AsInteger(), 2);
    data.Next();
    EXPECT_EQ(data.GetValue("N").AsInteger(), 3) << "and forward again";
    data.Next();
    EXPECT_TRUE(data.Eof());
    // Asking for a field that does not exist throws even at Eof.
    EXPECT_THROW(data.GetValue("Missing"), EConvertError);
}

// Files of many chunks: rows and quoted line breaks across chunk ends, a restart half-way, a data set
// dropped while the file is still being parsed ahead, and an error far down the file.
TEST(TqbxCSVDataSet, LargeFilesReadAcrossChunks)
{
    // Every thousandth row has a quoted two-line cell. The 20000 rows therefore take 20020 lines
    // after the header.
    std::string text = "N,Note\n";
    const int rows = 20000;
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + (i % 1000 == 0 ? ",\"two\nlines\"\n" : ",plain text in a cell\n");
    std::string file = WriteCsv("large.csv", text);
    {
        TqbxCSVDataSet data;
        data.FileName = file;
        data.Initialize();
        EXPECT_EQ(data.RecordCount(), rows);
        EXPECT_EQ(data.ColumnType("N"), TqbxCSVColumnType::Integer);
        std::vector<std::string> numbers = Column(data, "N");
        ASSERT_EQ(numbers.size(), static_cast<std::size_t>(rows));
        // Index 12344 holds row 12345, because the values start at row 1.
        EXPECT_EQ(numbers[12344], "12345");
        data.First();
        // 14999 calls to Next from row 1 reach row 15000. That is a multiple of 1000, so its Note
        // is the two-line cell.
        for (int i = 1; i < 15000; ++i)
            data.Next();
        EXPECT_EQ(data.GetValue("Note").ToText(), "two\nlines");
        // First after reading far ahead must rewind to the first record and not keep the read
        // position.
        data.First();
        EXPECT_EQ(data.GetValue("N").AsInteger(), 1) << "from the top again";
        data.Next();
        EXPECT_EQ(data.GetValue("N").AsInteger(), 2);
    } // dropped with most of the file still unread
    TqbxCSVDataSet bad;
    // The extra row has three cells against a header of two.
    bad.FileName = WriteCsv("large-bad.csv", text + "1,2,3\n");
    try {
        bad.Initialize();
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        std::string where = ":" + std::to_string(rows + rows / 1000 + 2) + ":3: the row has 3 cells";
        EXPECT_NE(std::string(e.what()).find(bad.FileName + where), std::string::npos) << e.what();
    }
}

TEST(TqbxCSVDataSet, MalformedFilesNameTheFileLineAndColumn)
{
    struct Row
    {
        const char* name;
        const char* text;
        const char* where;
    };
    // Each expected text follows the file's path as ":line:column: message". Lines and columns
    // count from 1.
    const Row rows[] = {
        { "unclosed", "A,B\n1,2\n3,\"open\n", ":3:2: a quoted cell is not closed" },
        { "too-many", "A,B\n1,2\n3,4,5\n", ":3:3: the row has 3 cells, the header 2" },
        { "too-many after a line break", "A,B\n\"x\ny\",2\n3,4,5\n", ":4:3: the row has 3 cells" },
        { "text after a closing quote", "A,B\n1,\"x\"y\n", ":2:2: a stray quote" },
        { "a quote in a cell that is not quoted", "A,B\n1,2\nx\"y,3\n", ":3:1: a stray quote" },
        { "utf-16",
            "\xFF\xFE"
            "A",
            ":1:1: the file is in UTF-16; save it as UTF-8" }, // the first bytes tell
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TqbxCSVDataSet data;
        data.FileName = WriteCsv(std::string(row.name) + ".csv", row.text);
        try {
            data.Initialize();
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(data.FileName + row.where), std::string::npos) << message;
        }
    }
    TqbxCSVDataSet missing;
    missing.FileName = "/nonexistent/x.csv";
    // A file that cannot be opened throws EFileError, not the EConvertError of a malformed file.
    EXPECT_THROW(missing.Initialize(), EFileError);
}

} // namespace
} // namespace qbx
