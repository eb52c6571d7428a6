// Fuzz target: any bytes read as a CSV data set either open and read through, every field of every
// record forward and back, or raise the data set's error; never a crash or a runaway read.
#include "base/Exceptions.h"
#include "platform/Files.h"
#include "report/TqbxCSVDataSet.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

void ReadEveryField(qbx::TqbxCSVDataSet& data, const std::vector<std::string>& fields)
{
    for (const std::string& field : fields) {
        data.GetValue(field);
        data.GetDisplayText(field);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    // The reader reads a file: one per process, written anew for every input.
    static const std::string file = qbx::CreateTempFile("qbx-fuzz-csv-");
    qbx::WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes), size));
    qbx::TqbxCSVDataSet data;
    data.SetName("Fuzz");
    data.FileName = file;
    data.Delimiter = size % 4 == 1 ? ";" : ""; // mostly found from the header, sometimes given
    try {
        data.Initialize();
        std::vector<std::string> fields;
        data.GetFieldList(fields);
        int records = 0;
        for (data.First(); !data.Eof(); data.Next()) {
            ReadEveryField(data, fields);
            if (++records % 3 == 0) { // a step back and forward again, as a group's end does
                data.Prior();
                ReadEveryField(data, fields);
                data.Next();
            }
        }
        if (records != data.RecordCount())
            __builtin_trap(); // both passes must agree on the rows
        data.Finalize();
    } catch (const qbx::Exception&) {
    }
    return 0;
}
