// Data sets, their global list and the resolution of user names.
#include "report/TqbxDataSets.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "base/Unicode.h"
#include "formats/PropData.h"
#include "formats/TqbxResources.h"
#include "report/ClassBuilder.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <mutex>

namespace qbx {
namespace {

// Every data set of every report, in one list; the mutex guards additions, removals and name
// lookups.
struct GlobalDataSetList
{
    std::mutex Lock;
    std::vector<TqbxDataSet*> Items; // creation order
};

GlobalDataSetList& GlobalList()
{
    // A function-local static, created on first use, so it exists whenever the first data set's
    // constructor runs.
    static GlobalDataSetList list;
    return list;
}

} // namespace

TqbxDialogComponent::TqbxDialogComponent(TqbxComponent* parent)
    : TqbxReportComponent(parent)
{
    // Dialog components get a 28 by 28 size at their current position and lose sfCopyToPreview, so
    // they are not copied into prepared pages.
    SetBounds(Left(), Top(), 28, 28);
    SetStyleFlags(StyleFlags() & ~sfCopyToPreview);
}

const ClassInfo& TqbxDialogComponent::StaticClassInfo()
{
    static const ClassInfo info("TqbxDialogComponent", &TqbxReportComponent::StaticClassInfo(), nullptr);
    return info;
}

void TqbxDialogComponent::WriteExtraData(PropDataWriter& out, TqbxXMLSerializer&) const
{
    out.Name("pLeft");
    // The position is stored as rounded integers, so 12.6 is written as 13.
    out.Integer(RoundToInt(Left()));
    out.Name("pTop");
    out.Integer(RoundToInt(Top()));
}

bool TqbxDialogComponent::ReadExtraData(const std::string& name, const BinValue& value, TqbxXMLSerializer&)
{
    if (name == "pLeft")
        SetLeft(value.Scalar.AsInteger());
    else if (name == "pTop")
        SetTop(value.Scalar.AsInteger());
    else
        return false;
    return true;
}

TqbxDataSet::TqbxDataSet(TqbxComponent* parent)
    : TqbxDialogComponent(parent)
{
    GlobalDataSetList& list = GlobalList();
    std::lock_guard guard(list.Lock);
    // Registered for the whole life of the object; the destructor removes it.
    list.Items.push_back(this);
}

TqbxDataSet::~TqbxDataSet()
{
    GlobalDataSetList& list = GlobalList();
    std::lock_guard guard(list.Lock);
    // Searched from the newest: data sets made for a while (a band's record counter, a script's own)
    // are destroyed before the report's.
    auto found = std::find(list.Items.rbegin(), list.Items.rend(), this);
    // A data set that is not in the list leaves it unchanged.
    if (found != list.Items.rend())
        list.Items.erase(std::next(found).base());
}

const ClassInfo& TqbxDataSet::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxDataSet;
        ClassInfo c("TqbxDataSet", &TqbxDialogComponent::StaticClassInfo(), nullptr);
        ClassBuilder<D>(c)
            .Field("Enabled", TPropKind::Boolean, "Boolean", &D::Enabled)
            .Default(Variant(true))
            .Field("RangeBegin", TPropKind::Enum, "TqbxRangeBegin", &D::RangeBegin)
            .Names({ "rbFirst", "rbCurrent" })
            .Default(Variant(0))
            .Field("RangeEnd", TPropKind::Enum, "TqbxRangeEnd", &D::RangeEnd)
            .Names({ "reLast", "reCurrent", "reCount" })
            .Default(Variant(0))
            .Field("RangeEndCount", TPropKind::Integer, "Integer", &D::RangeEndCount)
            .Default(Variant(0))
            .String("UserName", &D::UserName, &D::SetUserName);
        return c;
    }();
    return info;
}

void TqbxDataSet::SetName(const std::string& name)
{
    // The user name follows the component name while it is empty or equal to the old name:
    // renaming "DataSet1" to "Customers" updates both, but a user name "Clients" stays.
    if (!name.empty() && (userName_.empty() || userName_ == Name()))
        SetUserName(name);
    TqbxDialogComponent::SetName(name);
}

void TqbxDataSet::SetUserName(const std::string& name)
{
    // A name of only blanks is rejected; the name is stored untrimmed.
    if (TrimBlanks(name).empty())
        throw EConvertError(TqbxResources::Instance().Get("prInvProp"));
    userName_ = name;
}

// The base class's defaults: no text, a width of 10, numeric type and a Null value.
std::u16string TqbxDataSet::GetDisplayText(const std::string&)
{
    return {};
}
int TqbxDataSet::GetDisplayWidth(const std::string&)
{
    return 10;
}
TqbxFieldType TqbxDataSet::GetFieldType(const std::string&)
{
    return fftNumeric;
}
Variant TqbxDataSet::GetValue(const std::string&)
{
    return Variant::Null();
}

void TqbxDataSet::Open()
{
    if (OnOpen)
        OnOpen(*this);
}

void TqbxDataSet::Close()
{
    if (OnClose)
        OnClose(*this);
}

void TqbxDataSet::First()
{
    RecNo = 0;
    endReached_ = false;
    if (OnFirst)
        OnFirst(*this);
}

void TqbxDataSet::Next()
{
    endReached_ = false;
    ++RecNo;
    // Only with reCount: for a count of 3, RecNo goes 1 and 2 with OnNext, then the third call
    // sets it back to 2 and marks the end without OnNext; a count of 0 leaves RecNo at -1.
    if (RangeEnd == reCount && RecNo >= RangeEndCount) {
        RecNo = RangeEndCount - 1;
        endReached_ = true;
    } else if (OnNext) {
        OnNext(*this);
    }
}

void TqbxDataSet::Prior()
{
    // Neither clears the end flag nor stops below record 0.
    --RecNo;
    if (OnPrior)
        OnPrior(*this);
}

bool TqbxDataSet::Eof()
{
    // False unless RangeEnd is reCount; OnCheckEOF is given the computed value before it is
    // returned.
    bool eof = RangeEnd == reCount && (RecNo >= RangeEndCount || endReached_);
    if (OnCheckEOF)
        OnCheckEOF(*this, eof);
    return eof;
}

int TqbxDataSet::RecordCount()
{
    // A count is known only for a range from the first record with a fixed count; otherwise 0.
    return RangeBegin == rbFirst && RangeEnd == reCount ? RangeEndCount : 0;
}

bool TqbxDataSet::HasField(const std::string& field)
{
    std::vector<std::string> fields;
    GetFieldList(fields);
    // Builds the whole field list on each call and compares names with SameText.
    return std::any_of(fields.begin(), fields.end(), [&](const std::string& f) { return SameText(f, field); });
}

const ClassInfo& TqbxUserDataSet::StaticClassInfo()
{
    static const ClassInfo info("TqbxUserDataSet", &TqbxDataSet::StaticClassInfo(),
        [](TqbxComponent* parent) -> TqbxComponent* { return new TqbxUserDataSet(parent); });
    return info;
}

std::u16string TqbxUserDataSet::GetDisplayText(const std::string& field)
{
    if (!OnGetValue)
        return {};
    // The handler starts from Null; no handler gives empty text.
    Variant value = Variant::Null();
    OnGetValue(field, value);
    return Utf8ToUtf16(value.ToText());
}

Variant TqbxUserDataSet::GetValue(const std::string& field)
{
    Variant value = Variant::Null();
    if (OnGetValue)
        OnGetValue(field, value);
    return value;
}

const ClassInfo& TqbxCustomDBDataSet::StaticClassInfo()
{
    static const ClassInfo info = [] {
        using D = TqbxCustomDBDataSet;
        ClassInfo c("TqbxCustomDBDataSet", &TqbxDataSet::StaticClassInfo(), nullptr);
        ClassBuilder<D>(c)
            .Field("CloseDataSource", TPropKind::Boolean, "Boolean", &D::CloseDataSource)
            .Default(Variant(false))
            .Field("OpenDataSource", TPropKind::Boolean, "Boolean", &D::OpenDataSource)
            .Default(Variant(true));
        return c;
    }();
    return info;
}

int TqbxCustomDBDataSet::FieldsCount()
{
    std::vector<std::string> fields;
    GetFieldList(fields);
    return static_cast<int>(fields.size());
}

const ClassInfo& TqbxCustomDatabase::StaticClassInfo()
{
    static const ClassInfo info("TqbxCustomDatabase", &TqbxDialogComponent::StaticClassInfo(), nullptr);
    return info;
}

TqbxDataSet* FindDataSet(TqbxDataSet* current, const std::string& name, const TqbxReport* report)
{
    // An empty name always gives nullptr; with no report, the current data set is kept unsearched.
    if (name.empty())
        return nullptr;
    if (!report)
        return current;
    GlobalDataSetList& list = GlobalList();
    std::lock_guard guard(list.Lock);
    for (TqbxDataSet* ds : list.Items) {
        const TqbxReport* owner = ds->Report();
        // Data sets under no report are visible from every report.
        if (owner && owner != report)
            continue; // another report's data sets are invisible here
        if (SameText(ds->UserName(), name))
            return ds;
    }
    // The oldest match wins; with no match the current data set is kept, so a binding stays bound
    // when a name is unknown.
    return current;
}

void DataSetBinding::Set(TqbxDataSet* dataSet)
{
    DataSet = dataSet;
    // The stored name follows the data set's user name; nullptr clears both.
    Name = dataSet ? dataSet->UserName() : std::string();
}

void DataSetBinding::SetName(const std::string& name, const TqbxReport* report)
{
    // The name is stored as given even when no data set matches it.
    Name = name;
    DataSet = FindDataSet(DataSet, name, report);
}

std::string DataSetBinding::GetName() const
{
    // A bound data set's live user name is preferred, so a later rename shows through.
    return DataSet ? DataSet->UserName() : Name;
}

void DataSetBinding::Forget(const TqbxComponent* removed)
{
    // Only the pointer is compared; the stored name is kept.
    if (DataSet == removed)
        DataSet = nullptr;
}

} // namespace qbx
