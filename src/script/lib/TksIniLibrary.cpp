// The ini-file library: TCustomIniFile, TMemIniFile and TIniFile over the settings store.
#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "script/TksHelpers.h"
#include "script/lib/TksClassesLibrary.h"
#include "script/lib/TksStreams.h"
#include "script/lib/TksStringList.h"

namespace qbx {
namespace {

// An ini file: TIniFile writes every change to its file at once, TMemIniFile keeps them in memory.
class TksIniFile : public TksHostObject
{
public:
    // Store is opened on the file name. AutoFlush is turned off so that only Changed decides when
    // writes reach disk.
    TksIniFile(std::string className, const std::string& fileName, bool inMemory)
        : TksHostObject(std::move(className))
        , FileName(fileName)
        , InMemory(inMemory)
        , Store(fileName)
    {
        Store.AutoFlush = false;
    }
    // TIniFile flushes after each change; TMemIniFile keeps changes in the store.
    void Changed()
    {
        if (!InMemory)
            Store.Flush();
    }
    std::string FileName;
    bool InMemory;
    SettingsStore Store;
};

std::string Text(const TksMethodHelper& call, int index)
{
    return call.ArgumentAt(index).ToText();
}

// Raises with the method name when the receiver is not an ini file.
TksIniFile& Ini(HandleTarget* object, const TksMethodHelper& call)
{
    return HostObject<TksIniFile>(object, call.Name);
}

// Accepts an object or a handle number; it must be a TksStringList, otherwise the call raises.
TksStringList& ListArg(const TksMethodHelper& call, int index)
{
    return HostObject<TksStringList>(ObjectOfValue(call.ArgumentAt(index)), call.Name);
}

using Body = std::function<Variant(TksIniFile&, TksMethodHelper&)>;

// Wraps body so every ini method starts from the typed receiver.
void Method(TksScript& s, TksClassVariable& cls, const char* declaration, Body body)
{
    cls.DeclareMethod(s, declaration, [body](HandleTarget* object, TksMethodHelper& call, const std::string&) {
        return body(Ini(object, call), call);
    });
}

// A value read as text and converted, or the default when it is missing or does not convert.
template <typename Convert> Variant ReadAs(TksIniFile& ini, TksMethodHelper& call, Convert convert)
{
    // Arguments 0 and 1 are section and key, and argument 2 is the default. An empty stored value
    // counts as missing, so a key set to "" still returns the default. A failed conversion also
    // returns the default argument unchanged, e.g. ReadInteger on "abc" returns the given Default.
    std::string text = ini.Store.ReadString(Text(call, 0), Text(call, 1), "");
    Variant value;
    return !text.empty() && convert(text, value) ? value : call.ArgumentAt(2);
}

// Every write method passes through here, so TIniFile flushes after each one.
Variant Write(TksIniFile& ini, TksMethodHelper& call, const std::string& text)
{
    ini.Store.WriteString(Text(call, 0), Text(call, 1), text);
    ini.Changed();
    return Variant::Null();
}

std::string Hex(const std::string& bytes)
{
    // Each byte becomes two uppercase hex digits, high nibble first: 171 gives "AB".
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// Reads two digits at a time, and an odd trailing digit is dropped: "ABC" gives the single byte
// 171. A pair that is not hex makes std::stoi throw.
std::string Unhex(const std::string& text)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return bytes;
}

void DeclareValueMethods(TksScript& s, TksClassVariable& ini)
{
    Method(s, ini, "function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
        [](TksIniFile& f, TksMethodHelper& call) {
            // Parsed as a 64-bit integer, then narrowed to int for the LongInt result.
            return ReadAs(f, call, [](const std::string& t, Variant& v) {
                long long n = 0;
                bool ok = TryTextToInt64(t, n);
                v = Variant(static_cast<int>(n));
                return ok;
            });
        });
    Method(s, ini, "procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
        [](TksIniFile& f, TksMethodHelper& call) {
            // The value is written as 64-bit text.
            return Write(f, call, std::to_string(call.ArgumentAt(2).AsInt64()));
        });
    Method(s, ini, "function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
        [](TksIniFile& f, TksMethodHelper& call) {
            // Any non-zero integer reads as true and zero as false. Words such as "true" do not
            // parse, so they give the default.
            return ReadAs(f, call, [](const std::string& t, Variant& v) {
                long long n = 0;
                bool ok = TryTextToInt64(t, n);
                v = Variant(n != 0);
                return ok;
            });
        });
    Method(s, ini, "procedure WriteBool(const Section, Ident: String; Value: Boolean)",
        [](TksIniFile& f, TksMethodHelper& call) {
            // Stored as "1" or "0", which ReadBool reads back.
            return Write(f, call, call.ArgumentAt(2).AsBoolean() ? "1" : "0");
        });
    // One reader serves ReadDate, ReadDateTime and ReadTime. Each accepts whatever
    // TryTextToDateTime parses and returns it as a date value.
    auto readDate = [](TksIniFile& f, TksMethodHelper& call) {
        return ReadAs(f, call, [](const std::string& t, Variant& v) {
            TDateTime serial = 0;
            bool ok = TryTextToDateTime(t, serial);
            v = Variant::FromDate(serial);
            return ok;
        });
    };
    Method(s, ini, "function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime", readDate);
    Method(s, ini, "function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime", readDate);
    Method(s, ini, "function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime", readDate);
    Method(s, ini, "procedure WriteDate(const Section, Name: String; Value: TDateTime)",
        [](TksIniFile& f, TksMethodHelper& call) {
            // The argument is read as a floating-point serial before formatting; WriteDateTime and
            // WriteTime do the same with their own formatters.
            return Write(f, call, DateToText(static_cast<TDateTime>(call.ArgumentAt(2).AsFloat())));
        });
    Method(s, ini, "procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
        [](TksIniFile& f, TksMethodHelper& call) {
            return Write(f, call, DateTimeToText(static_cast<TDateTime>(call.ArgumentAt(2).AsFloat())));
        });
    Method(s, ini, "procedure WriteTime(const Section, Name: String; Value: TDateTime);",
        [](TksIniFile& f, TksMethodHelper& call) {
            return Write(f, call, TimeToText(static_cast<TDateTime>(call.ArgumentAt(2).AsFloat())));
        });
    Method(s, ini, "function ReadFloat(const Section, Name: String; Default: Double): Double",
        [](TksIniFile& f, TksMethodHelper& call) {
            return ReadAs(f, call, [](const std::string& t, Variant& v) {
                long double x = 0;
                bool ok = TryTextToFloat(t, x);
                v = Variant(static_cast<double>(x));
                return ok;
            });
        });
    Method(s, ini, "procedure WriteFloat(const Section, Name: String; Value: Double)",
        [](TksIniFile& f, TksMethodHelper& call) { return Write(f, call, FloatToText(call.ArgumentAt(2).AsFloat())); });
    Method(s, ini, "function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
        [](TksIniFile& f, TksMethodHelper& call) {
            // A missing key decodes to no bytes, so nothing is written to the stream and 0 is
            // returned. Otherwise the decoded bytes go to the stream and their count is returned.
            std::string bytes = Unhex(f.Store.ReadString(Text(call, 0), Text(call, 1), ""));
            HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(2)), call.Name).Write(bytes);
            return Variant(static_cast<int>(bytes.size()));
        });
    Method(s, ini, "procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
        [](TksIniFile& f, TksMethodHelper& call) {
            TksStream& stream = HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(2)), call.Name);
            // Saves the stream's whole content, taken through AllBytes, as hex text.
            return Write(f, call, Hex(stream.AllBytes()));
        });
    Method(s, ini, "function SectionExists(const Section: String): Boolean",
        [](TksIniFile& f, TksMethodHelper& call) { return Variant(f.Store.SectionExists(Text(call, 0))); });
    Method(s, ini, "function ValueExists(const Section, Ident: String): Boolean",
        [](TksIniFile& f, TksMethodHelper& call) {
            return Variant(f.Store.ValueExists(Text(call, 0), Text(call, 1)));
        });
}

// The members TMemIniFile and TIniFile both have.
void DeclareSectionMethods(TksScript& s, TksClassVariable& ini)
{
    Method(s, ini, "procedure WriteString(const Section, Ident, Value: String)",
        [](TksIniFile& f, TksMethodHelper& call) { return Write(f, call, Text(call, 2)); });
    Method(s, ini, "function ReadString(const Section, Ident, Default: String): String;",
        [](TksIniFile& f, TksMethodHelper& call) {
            return Variant(f.Store.ReadString(Text(call, 0), Text(call, 1), Text(call, 2)));
        });
    // Fills the list with the section's values alone, in the order Values returns them.
    // ReadSection below takes the keys, and ReadSectionValues takes "key=value" lines. Each of
    // these empties the list first.
    Method(s, ini, "procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
        [](TksIniFile& f, TksMethodHelper& call) {
            TksStringList& list = ListArg(call, 1);
            list.Clear();
            for (const auto& entry : f.Store.Values(Text(call, 0)))
                list.Add(entry.second);
            return Variant::Null();
        });
    Method(s, ini, "procedure DeleteKey(const Section, Ident: String)", [](TksIniFile& f, TksMethodHelper& call) {
        f.Store.DeleteKey(Text(call, 0), Text(call, 1));
        // A TIniFile writes the deletion to its file at once.
        f.Changed();
        return Variant::Null();
    });
    Method(s, ini, "procedure ReadSection(const Section: String; Strings: TStrings)",
        [](TksIniFile& f, TksMethodHelper& call) {
            TksStringList& list = ListArg(call, 1);
            list.Clear();
            for (const auto& entry : f.Store.Values(Text(call, 0)))
                list.Add(entry.first);
            return Variant::Null();
        });
    Method(s, ini, "procedure ReadSections(Strings: TStrings)", [](TksIniFile& f, TksMethodHelper& call) {
        TksStringList& list = ListArg(call, 0);
        list.Clear();
        for (const std::string& name : f.Store.Sections())
            list.Add(name);
        return Variant::Null();
    });
    Method(s, ini, "procedure ReadSectionValues(const Section: String; Strings: TStrings)",
        [](TksIniFile& f, TksMethodHelper& call) {
            TksStringList& list = ListArg(call, 1);
            list.Clear();
            for (const auto& [key, value] : f.Store.Values(Text(call, 0)))
                list.Add(key + "=" + value);
            return Variant::Null();
        });
    Method(s, ini, "procedure EraseSection(const Section: String)", [](TksIniFile& f, TksMethodHelper& call) {
        f.Store.EraseSection(Text(call, 0));
        f.Changed();
        return Variant::Null();
    });
    Method(s, ini, "procedure SaveIniFileToStream(oStream: TStream)", [](TksIniFile& f, TksMethodHelper& call) {
        // A TMemIniFile gives its in-memory text. A TIniFile gives the file's bytes as they are on
        // disk, or nothing when the file does not exist.
        std::string text = f.InMemory ? f.Store.Text() : (FileExists(f.FileName) ? ReadWholeFile(f.FileName) : "");
        HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name).Write(text);
        return Variant::Null();
    });
    Method(s, ini, "procedure LoadIniFileFromStream(oStream: TStream)", [](TksIniFile& f, TksMethodHelper& call) {
        TksStream& stream = HostObject<TksStream>(ObjectOfValue(call.ArgumentAt(0)), call.Name);
        // Takes everything from the stream's current position to its end as the new ini text,
        // replacing the store's content; a TIniFile then writes it to its file.
        f.Store.SetText(stream.Read(stream.Size() - stream.Position()));
        f.Changed();
        return Variant::Null();
    });
}

} // namespace

ini_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    // The value methods live on TCustomIniFile; TMemIniFile and TIniFile each add the section
    // methods.
    TksClassVariable& custom = *s.DeclareClass("TCustomIniFile", "TObject");
    auto constructor
        = [](HandleTarget*, TksMethodHelper& call, const std::string&) { return ConstructHostObject(call); };
    custom.DeclareConstructor(s, "constructor Create(const FileName: String)", constructor);
    DeclareValueMethods(s, custom);
    custom.DeclareProperty(s, "FileName", "String", [](HandleTarget* object, const TksCustomHelper& m) {
        return Variant(HostObject<TksIniFile>(object, m.Name).FileName);
    });

    TksClassVariable& memory = *s.DeclareClass("TMemIniFile", "TCustomIniFile");
    memory.DeclareConstructor(s, "constructor Create(const FileName: String)", constructor);
    DeclareSectionMethods(s, memory);
    // Clear and SetStrings skip Changed, which would do nothing here anyway, since both exist only
    // on TMemIniFile.
    Method(s, memory, "procedure Clear", [](TksIniFile& f, TksMethodHelper&) {
        f.Store.Clear();
        return Variant::Null();
    });
    Method(s, memory, "procedure GetStrings(List: TStrings)", [](TksIniFile& f, TksMethodHelper& call) {
        // Replaces the list's content with the store's whole text.
        ListArg(call, 0).SetText(f.Store.Text());
        return Variant::Null();
    });
    Method(s, memory, "procedure SetStrings(List: TStrings)", [](TksIniFile& f, TksMethodHelper& call) {
        f.Store.SetText(ListArg(call, 0).Text());
        return Variant::Null();
    });

    TksClassVariable& file = *s.DeclareClass("TIniFile", "TCustomIniFile");
    DeclareSectionMethods(s, file);

    // Constructing TCustomIniFile directly gives a file-backed object that reports itself as
    // TIniFile.
    RegisterHostFactory("TCustomIniFile", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        return std::make_unique<TksIniFile>("TIniFile", call.ArgumentAt(0).ToText(), false);
    });
    RegisterHostFactory("TIniFile", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        return std::make_unique<TksIniFile>("TIniFile", call.ArgumentAt(0).ToText(), false);
    });
    // The third argument true makes it in-memory, so changes stay in the store.
    RegisterHostFactory("TMemIniFile", [](TksMethodHelper& call) -> std::unique_ptr<HandleTarget> {
        return std::make_unique<TksIniFile>("TMemIniFile", call.ArgumentAt(0).ToText(), true);
    });
}

} // namespace qbx
