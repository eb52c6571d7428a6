// The report library module: constants, enumerations, the classes with their script parents, the
// global variables object and the report functions.
#include "report/TqbxReportLibrary.h"

#include "base/DateFormat.h"
#include "base/Exceptions.h"
#include "report/ClassRegistry.h"
#include "report/TqbxComponent.h"
#include "report/TqbxOptions.h"
#include "report/TqbxVariables.h"
#include "script/TksHelpers.h"
#include "script/TksHostHelpers.h"
#include "views/TqbxFrame.h"

#include <map>

namespace qbx {
namespace {

// Every class of the library and the class it derives from as scripts see it, parents first.
const std::pair<const char*, const char*> kClasses[] = {
    { "TJPEGImage", "TGraphic" },
    { "TWideStrings", "TPersistent" },
    { "TqbxComponent", "TComponent" },
    { "TqbxReportComponent", "TqbxComponent" },
    { "TqbxDialogComponent", "TqbxReportComponent" },
    { "TqbxDataSet", "TqbxDialogComponent" },
    { "TqbxUserDataSet", "TqbxDataSet" },
    { "TqbxCustomDBDataSet", "TqbxDataSet" },
    { "TqbxCSVDataSet", "TqbxDataSet" },
    { "TqbxDialogControl", "TqbxReportComponent" },
    { "TqbxFrameLine", "TPersistent" },
    { "TqbxFrame", "TPersistent" },
    { "TqbxHighlight", "TPersistent" },
    { "TqbxFormat", "TPersistent" },
    { "TqbxView", "TqbxReportComponent" },
    { "TqbxShapeView", "TqbxView" },
    { "TqbxStretcheable", "TqbxView" },
    { "TqbxCustomMemoView", "TqbxStretcheable" },
    { "TqbxMemoView", "TqbxCustomMemoView" },
    { "TqbxSysMemoView", "TqbxCustomMemoView" },
    { "TqbxDMPMemoView", "TqbxCustomMemoView" },
    { "TqbxCustomLineView", "TqbxStretcheable" },
    { "TqbxLineView", "TqbxCustomLineView" },
    { "TqbxDMPLineView", "TqbxCustomLineView" },
    { "TqbxDMPCommand", "TqbxView" },
    { "TqbxSubreport", "TqbxView" },
    { "TqbxPictureView", "TqbxView" },
    { "TqbxBand", "TqbxReportComponent" },
    { "TqbxDataBand", "TqbxBand" },
    { "TqbxHeader", "TqbxBand" },
    { "TqbxFooter", "TqbxBand" },
    { "TqbxPageHeader", "TqbxBand" },
    { "TqbxPageFooter", "TqbxBand" },
    { "TqbxColumnHeader", "TqbxBand" },
    { "TqbxColumnFooter", "TqbxBand" },
    { "TqbxGroupHeader", "TqbxBand" },
    { "TqbxGroupFooter", "TqbxBand" },
    { "TqbxReportTitle", "TqbxBand" },
    { "TqbxReportSummary", "TqbxBand" },
    { "TqbxChild", "TqbxBand" },
    { "TqbxOverlay", "TqbxBand" },
    { "TqbxNullBand", "TqbxBand" },
    { "TqbxMasterData", "TqbxDataBand" },
    { "TqbxDetailData", "TqbxDataBand" },
    { "TqbxSubdetailData", "TqbxDataBand" },
    { "TqbxDataBand4", "TqbxDataBand" },
    { "TqbxDataBand5", "TqbxDataBand" },
    { "TqbxDataBand6", "TqbxDataBand" },
    { "TqbxPage", "TqbxComponent" },
    { "TqbxReportPage", "TqbxPage" },
    { "TqbxDataPage", "TqbxPage" },
    { "TqbxDMPPage", "TqbxReportPage" },
    { "TqbxDialogPage", "TqbxPage" },
    { "TqbxEngineOptions", "TPersistent" },
    { "TqbxPrintOptions", "TPersistent" },
    { "TqbxPreviewOptions", "TPersistent" },
    { "TqbxReportOptions", "TPersistent" },
    { "TqbxVariable", "TCollectionItem" },
    { "TqbxVariables", "TCollection" },
    { "TqbxArray", "TCollection" },
    { "TqbxReport", "TqbxComponent" },
    { "TqbxCustomEngine", "TPersistent" },
    { "TqbxEngine", "TqbxCustomEngine" },
    { "TqbxCustomOutline", "TPersistent" },
    { "TqbxOutline", "TqbxCustomOutline" },
};

// The published properties of the classes templates do not create (options, frames, variables).
const ClassInfo* PublishedOf(const std::string& name)
{
    // The map is built once, on the first call, and shared by every later call. It covers only the
    // nine classes listed here; any other name that the registry does not know gives nullptr.
    static const std::map<std::string, const ClassInfo*> others = {
        { "TqbxEngineOptions", &TqbxEngineOptions::StaticClassInfo() },
        { "TqbxPrintOptions", &TqbxPrintOptions::StaticClassInfo() },
        { "TqbxPreviewOptions", &TqbxPreviewOptions::StaticClassInfo() },
        { "TqbxReportOptions", &TqbxReportOptions::StaticClassInfo() },
        { "TqbxFrameLine", &TqbxFrameLine::StaticClassInfo() },
        { "TqbxFrame", &TqbxFrame::StaticClassInfo() },
        { "TqbxVariable", &TqbxVariable::StaticClassInfo() },
        { "TqbxVariables", &TqbxVariables::StaticClassInfo() },
        { "TqbxArray", &TqbxArray::StaticClassInfo() },
    };
    // The registry is asked first, so a name held by both the registry and the map resolves to the
    // registry's entry. The map only fills in names the registry does not hold.
    if (const ClassInfo* registered = ClassRegistry::Instance().Find(name))
        return registered;
    // A name found in neither place yields nullptr, and the constructor passes that straight on to
    // DeclareClass. TJPEGImage and most band classes take this path unless the registry has them.
    auto it = others.find(name);
    return it != others.end() ? it->second : nullptr;
}

// Each constant's Variant is built from the pair's own C++ type: double for the unit list and int
// for the integer list. This keeps the script type string ("Extended" or "Integer") in step with
// the kind of value stored.
void DeclareConstants(TksScript& s)
{
    // The pairs hold doubles, so the literal 96 becomes 96.0 and is still an Extended constant.
    // The "1" units are ten times their "01" partners: 37.7953 against 3.77953, and 96 against
    // 9.6.
    const std::pair<const char*, double> units[] = { { "qb01cm", 3.77953 }, { "qb1cm", 37.7953 }, { "qb01in", 9.6 },
        { "qb1in", 96 }, { "qb1CharX", 9.6 }, { "qb1CharY", 17 } };
    for (const auto& [name, value] : units)
        s.DeclareConst(name, "Extended", Variant(value));
    // These values are declared as script Integers exactly as written here.
    const std::pair<const char*, int> integers[]
        = { { "clTransparent", 536870911 }, { "crHand", 150 }, { "crZoom", 151 }, { "crFormat", 152 } };
    for (const auto& [name, value] : integers)
        s.DeclareConst(name, "Integer", Variant(value));
}

// Each type is handed over with its member names as one comma-separated string, in the order
// written. Reordering the names in a string reorders what the script engine receives for that
// type.
void DeclareEnumerations(TksScript& s)
{
    const std::pair<const char*, const char*> enums[] = {
        { "TqbxStretchMode", "smDontStretch, smActualHeight, smMaxHeight" },
        { "TqbxShiftMode", "smDontShift, smAlways, smWhenOverlapped" },
        { "TqbxDuplexMode", "dmNone, dmVertical, dmHorizontal, dmSimplex" },
        { "TqbxAlign", "baNone, baLeft, baRight, baCenter, baWidth, baBottom" },
        { "TqbxFrameStyle", "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble" },
        { "TqbxHAlign", "haLeft, haRight, haCenter, haBlock" },
        { "TqbxVAlign", "vaTop, vaBottom, vaCenter" },
        { "TqbxShapeKind", "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiagonal1, skDiagonal2" },
        { "TqbxZoomMode", "zmDefault, zmWholePage, zmPageWidth, zmManyPages" },
        { "TqbxPrintPages", "ppAll, ppOdd, ppEven" },
        { "TqbxRangeBegin", "rbFirst, rbCurrent" },
        { "TqbxRangeEnd", "reLast, reCurrent, reCount" },
        { "TqbxFieldType", "fftNumeric, fftString, fftBoolean" },
        { "TqbxFormatKind", "fkText, fkNumeric, fkDateTime, fkBoolean" },
    };
    // Plain enumerations go through DeclareEnum. The four types below go through DeclareEnumSet
    // instead.
    for (const auto& [type, names] : enums)
        s.DeclareEnum(type, names);
    const std::pair<const char*, const char*> sets[] = {
        { "TqbxFrameTypes", "ftLeft, ftRight, ftTop, ftBottom" },
        { "TqbxRestrictions", "rfDontModify, rfDontSize, rfDontMove, rfDontDelete" },
        { "TqbxPreviewButtons",
            "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, pbRefresh, "
            "pbTools, pbEdit, pbNavigator, pbExportQuick" },
        { "TqbxDMPFontStyles",
            "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, "
            "fsx12cpi, fsx15cpi" },
    };
    // Only these four set types are declared this way. Moving a pair between the two arrays
    // changes which declaration call it gets.
    for (const auto& [type, names] : sets)
        s.DeclareEnumSet(type, names);
}

// The part of a date the picture gives ("d", "m", "yyyy"), as a number.
Variant DatePart(const Variant& date, const char* picture)
{
    // The date is formatted with the picture and the text is parsed back with std::stoi. For
    // example, a date whose month is the third formats as "3" under "m", and the call returns 3.
    // If the formatted text is not numeric, std::stoi throws std::invalid_argument.
    return Variant(std::stoi(FormatDateTime(picture, static_cast<TDateTime>(date.AsFloat()))));
}

void DeclareFunctions(TksScript& s)
{
    // The helper captures s by reference and is used only while DeclareFunctions runs. The
    // callback it registers captures just the picture pointer, which always points to a string
    // literal, so it stays valid after declaration.
    auto date = [&](const char* declaration, const char* picture) {
        s.DeclareFunction(
            declaration,
            [picture](HandleTarget*, TksMethodHelper& call, const std::string&) {
                return DatePart(call.ArgumentAt(0), picture);
            },
            "ctDate");
    };
    // Each call pairs a script signature with the picture its callback formats. All three
    // functions share DatePart and the "ctDate" category.
    date("function DayOf(Date: TDateTime): Integer", "d");
    date("function MonthOf(Date: TDateTime): Integer", "m");
    date("function YearOf(Date: TDateTime): Integer", "yyyy");
    // In a report script the report's own IIF and aggregates (macros) come first; these serve scripts
    // that run outside a report.
    s.DeclareFunction(
        "function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant",
        [](HandleTarget*, TksMethodHelper& call, const std::string&) {
            // Only the first argument is read as a Boolean. It picks index 1 when true and 2 when
            // false, and that argument is returned as it is. So IIF(True, 1, 'x') gives 1.
            return call.ArgumentAt(call.ArgumentAt(0).AsBoolean() ? 1 : 2);
        },
        "ctOther");
    // All five aggregates share one callback and differ only in their signatures. COUNT alone has
    // no Expr parameter.
    for (const char* declaration : { "function SUM(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
             "function AVG(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
             "function MIN(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
             "function MAX(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant",
             "function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant" })
        s.DeclareFunction(
            declaration,
            [](HandleTarget*, TksMethodHelper& call, const std::string&) -> Variant {
                // The explicit "-> Variant" is needed because this body only throws; without it
                // the lambda's return type would be deduced as void. call.Name puts the called
                // aggregate's name into the message.
                throw ENotSupported(call.Name + " totals the records of a report and has nothing to total here");
            },
            "ctAggregate");
}

} // namespace

// The order matters. Constants and enumerations come first, then every class from kClasses with
// the property info PublishedOf returns. The member functions run next, because they dereference
// s.LookupClass results with no null check. The global variables object and the functions come
// last.
report_library::TFunctions::TFunctions(TksScript& s)
    : TksRTTIModule(s)
{
    DeclareConstants(s);
    DeclareEnumerations(s);
    for (const auto& [name, parent] : kClasses)
        s.DeclareClass(name, parent, PublishedOf(name));
    // These three calls need the classes above to be declared already. In particular,
    // DeclareComponentMembers uses TqbxView, TqbxCustomMemoView and TWideStrings by name.
    DeclareComponentMembers(s);
    DeclareDataMembers(s);
    DeclareRunMembers(s);
    // The script is handed the address of the object qbxGlobalVariables() returns.
    s.DeclareObject("qbxGlobalVariables", &qbxGlobalVariables());
    DeclareFunctions(s);
}

void RegisterReportScriptLibrary()
{
    // The module is registered as a factory under "Report". Each script that takes the module gets
    // its own TFunctions, built against that script.
    RegisterScriptModule("Report", [](TksScript& s) { return std::make_unique<report_library::TFunctions>(s); });
    // A name after a report object that is none of its class's members may be one of its objects
    // (Page1.Memo1 when Page1's value is known only when the script runs).
    SetOwnedComponentFinder([](HandleTarget& object, const std::string& name, std::string& className) -> HandleTarget* {
        // An object that is not a TqbxComponent makes the dynamic_cast give nullptr. The finder
        // then returns nullptr without searching.
        auto* component = dynamic_cast<TqbxComponent*>(&object);
        TqbxComponent* found = component ? component->FindObject(name) : nullptr;
        // className is an out parameter and is written only when an object is found. On failure it
        // keeps whatever the caller passed in, so callers must test the returned pointer first.
        if (found)
            className = found->ClassName();
        return found;
    });
}

} // namespace qbx
