// The system module's other functions: stepping, errors, messages, random numbers, checks and arrays.
#include "TksSysFunctions_p.h"
#include "base/DateTime.h"
#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "base/VariantOps.h"
#include "platform/Platform.h"
#include "platform/Ui.h"

#include <chrono>
#include <iostream>
#include <random>

namespace qbx {
namespace {

std::mt19937_64& Generator()
{
    // One generator is shared by every Random call in the process. Its fixed seed gives the same
    // sequence on each run until Randomize reseeds it.
    static std::mt19937_64 generator(0x5eed);
    return generator;
}

// The value an element of kind `code` starts with.
Variant EmptyElement(int code)
{
    // Any code not listed, including varEmpty and varVariant, gives an empty Variant.
    switch (code) {
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
        return Variant(0);
    case varInt64:
        return Variant(std::int64_t(0));
    case varSingle:
    case varDouble:
    case varCurrency:
        return Variant(0.0);
    case varDate:
        return Variant::FromDate(0);
    case varBoolean:
        return Variant(false);
    case varString:
    case varOleStr:
        return Variant(std::string());
    default:
        return Variant();
    }
}

Variant VarArrayCreate(const Variant& bounds, int code)
{
    // Bounds is a flat array of low and high pairs. For example, [0, 9] gives one dimension and
    // [1, 3, 1, 4] gives two.
    if (!bounds.IsArray())
        throw EConvertError("VarArrayCreate needs an array of low and high bounds");
    ArrayBound given = bounds.Bound(1);
    // The count must be 2, 4 or 6, that is one to three pairs.
    if (given.Count() < 2 || given.Count() % 2 != 0 || given.Count() > 6)
        throw EConvertError("VarArrayCreate needs one to three pairs of low and high bounds");
    std::vector<ArrayBound> dimensions;
    // Pairs are read in steps of two from the low bound. Elements Low and Low+1 form the first
    // dimension, Low+2 and Low+3 the second.
    for (int i = given.Low; i < given.High; i += 2)
        dimensions.push_back({ bounds.Element(i).AsInteger(), bounds.Element(i + 1).AsInteger() });
    Variant array = Variant::CreateArray(dimensions);
    Variant empty = EmptyElement(code);
    if (dimensions.size() == 1)
        for (int i = dimensions[0].Low; i <= dimensions[0].High; ++i)
            array.Element(i) = empty;
    return array;
}

bool ValidInteger(const std::string& text)
{
    long long value = 0;
    // Trims and parses like StrToInt, including the 32-bit range check. ValidInt('3000000000') is
    // therefore false.
    return TryTextToInt64(std::string(TrimBlanks(text)), value) && value >= INT32_MIN && value <= INT32_MAX;
}

void ShowMessage(const std::string& text)
{
    // Without a platform, the message goes to standard output followed by a line end.
    if (HasPlatform())
        CurrentPlatform().GetUi().ShowMessage(text);
    else
        std::cout << text << std::endl;
}

} // namespace

void DeclareOtherFunctions(TksScript& script)
{
    auto other
        = [&](const char* declaration, auto body) { DeclareSystemFunction(script, declaration, "ctOther", body); };
    other("procedure Inc(var i: Integer; incr: Integer = 1)", [](TksMethodHelper& c) {
        // The sum is written back into argument 0, so Inc works for any kinds VariantBinary can
        // add. The step of 1 comes from the declaration's default.
        c.SetArgumentAt(0, VariantBinary(VariantOp::Add, Arg(c, 0), Arg(c, 1)));
        return Variant::Null();
    });
    other("procedure Dec(var i: Integer; decr: Integer = 1)", [](TksMethodHelper& c) {
        c.SetArgumentAt(0, VariantBinary(VariantOp::Subtract, Arg(c, 0), Arg(c, 1)));
        return Variant::Null();
    });
    other("procedure RaiseException(Param: String)",
        [](TksMethodHelper& c) -> Variant { throw Exception(Arg(c, 0).ToText()); });
    other("procedure ShowMessage(Msg: Variant)", [](TksMethodHelper& c) {
        ShowMessage(Arg(c, 0).ToText());
        return Variant::Null();
    });
    other("procedure Randomize", [](TksMethodHelper&) {
        // Reseeds from the steady clock's tick count, so later Random values differ from run to
        // run.
        Generator().seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return Variant::Null();
    });
    other("function Random: Extended",
        [](TksMethodHelper&) { return Variant(std::uniform_real_distribution<double>(0.0, 1.0)(Generator())); });
    other("function ValidInt(cInt: String): Boolean",
        [](TksMethodHelper& c) { return Variant(ValidInteger(Arg(c, 0).ToText())); });
    other("function ValidFloat(cFlt: String): Boolean", [](TksMethodHelper& c) {
        long double value = 0;
        // Like StrToFloat, the text is not trimmed.
        return Variant(TryTextToFloat(Arg(c, 0).ToText(), value));
    });
    other("function ValidDate(cDate: String): Boolean", [](TksMethodHelper& c) {
        TDateTime serial = 0;
        // Trims before parsing, like StrToDate, so the two agree on the same text.
        return Variant(TryTextToDateTime(TrimBlanks(Arg(c, 0).ToText()), serial));
    });
    other("function CreateOleObject(ClassName: String): Variant", [](TksMethodHelper& c) -> Variant {
        // Always throws ENotSupported, naming the requested class.
        throw ENotSupported(
            "CreateOleObject('" + Arg(c, 0).ToText() + "'): automation objects are not supported on this platform");
    });
    other("function VarArrayCreate(Bounds: Array; Typ: Integer): Variant",
        [](TksMethodHelper& c) { return VarArrayCreate(Arg(c, 0), Arg(c, 1).AsInteger()); });
    other("function VarType(V: Variant): Integer",
        [](TksMethodHelper& c) { return Variant(static_cast<int>(Arg(c, 0).VarType())); });
}

} // namespace qbx
