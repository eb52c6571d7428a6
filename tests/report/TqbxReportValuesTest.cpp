// Resolving bare names through the report: data fields, system variables, the host, report and global
// variables, and the errors Calc records.
#include "base/Exceptions.h"
#include "report/TqbxReport.h"

#include <map>

#include <gtest/gtest.h>

namespace qbx {
namespace {

// A data set whose fields are all Null, one of each field type.
class NullFields : public TqbxUserDataSet
{
public:
    using TqbxUserDataSet::TqbxUserDataSet;
    // Name is a string field, Paid is a Boolean field and every other name is numeric, so the
    // ConvertNulls checks can see a Null turned into "", False and 0.
    TqbxFieldType GetFieldType(const std::string& field) override
    {
        return field == "Name" ? fftString : field == "Paid" ? fftBoolean : fftNumeric;
    }
    // Every field answers Null, so what the report returns depends only on the field type and on
    // ConvertNulls.
    Variant GetValue(const std::string&) override { return Variant::Null(); }
};

// Removes a process-wide variable again when the test ends.
struct GlobalVariable
{
    GlobalVariable(const std::string& name, const Variant& value)
        : Name(name)
    {
        qbxGlobalVariables().Set(name, value);
    }
    // The index is looked up by name when the object is destroyed, so variables added to
    // qbxGlobalVariables in the meantime do not matter.
    ~GlobalVariable() { qbxGlobalVariables().Delete(qbxGlobalVariables().IndexOf(Name)); }
    std::string Name;
};

// A name DoGetValue does not know fails the test without stopping it, tagged with the name; the
// value is returned either way.
Variant Resolve(TqbxReport& report, const std::string& name)
{
    Variant value;
    EXPECT_TRUE(report.DoGetValue(name, value)) << name;
    return value;
}

// Only data sets listed in report.DataSets are searched, and with ConvertNulls on a Null field
// value is turned into the empty value of its field type.
TEST(ReportValues, DataFieldsOfListedDataSetsWithConvertNulls)
{
    TqbxReport report;
    auto* orders = new TqbxUserDataSet(&report);
    orders->SetUserName("Orders");
    orders->Fields = { "Qty" };
    // The handler gives 7 for Qty and 0 for any other field name.
    orders->OnGetValue = [](const std::string& field, Variant& value) { value = Variant(field == "Qty" ? 7 : 0); };
    auto* nulls = new NullFields(&report);
    nulls->SetUserName("Nulls");
    auto* unlisted = new TqbxUserDataSet(&report);
    unlisted->SetUserName("Unlisted");
    // Only Orders and Nulls are added to report.DataSets; Unlisted is created but never listed,
    // for the final check.
    for (const char* name : { "Orders", "Nulls" }) {
        report.DataSets.Add();
        report.DataSets.Item(report.DataSets.Count() - 1)->SetDataSetName(name);
    }

    // A field is named by the data set's user name, a dot and the field name in double quotes.
    EXPECT_EQ(Resolve(report, "Orders.\"Qty\"").AsInteger(), 7);
    // ConvertNulls is on until it is switched off below, so the Null of a string field comes back
    // as an empty string that is still varString.
    EXPECT_EQ(Resolve(report, "Nulls.\"Name\"").VarType(), varString);
    EXPECT_EQ(Resolve(report, "Nulls.\"Name\"").AsString(), "");
    // Count is numeric by GetFieldType, so its Null becomes 0.
    EXPECT_EQ(Resolve(report, "Nulls.\"Count\"").AsInteger(), 0);
    EXPECT_FALSE(Resolve(report, "Nulls.\"Paid\"").AsBoolean());
    EXPECT_TRUE(Resolve(report, "Nulls.\"Paid\"").IsBoolean());
    // With ConvertNulls off, the Null comes through unchanged.
    report.EngineOptions.ConvertNulls = false;
    EXPECT_TRUE(Resolve(report, "Nulls.\"Name\"").IsNull());

    Variant value;
    EXPECT_FALSE(report.DoGetValue("Unlisted.\"Qty\"", value)) << "only the report's DataSets are searched";
}

TEST(ReportValues, SystemVariablesReadTheRunCounters)
{
    TqbxReport report;
    report.RunCounters.CurPage = 4;
    report.RunCounters.LogicalPage = 2;
    report.RunCounters.TotalPages = 9;
    report.RunCounters.CurLine = 3;
    report.RunCounters.StartDate = 46000;
    // With CurPage 4, page# gives 5, so it is CurPage plus one; Page gives LogicalPage (2)
    // unchanged.
    EXPECT_EQ(Resolve(report, "page#").AsInteger(), 5);
    EXPECT_EQ(Resolve(report, "Page").AsInteger(), 2);
    EXPECT_EQ(Resolve(report, "TotalPages#").AsInteger(), 9);
    EXPECT_EQ(Resolve(report, "Line").AsInteger(), 3);
    // Date is built from StartDate as a date variant whose float value is the stored 46000.
    EXPECT_TRUE(Resolve(report, "Date").IsDate());
    EXPECT_EQ(Resolve(report, "Date").AsFloat(), 46000);
    // CopyName# is Null until the global variable CopyName0 exists, and then it gives that
    // variable's value.
    EXPECT_TRUE(Resolve(report, "CopyName#").IsNull());
    GlobalVariable copy("CopyName0", Variant("Original"));
    EXPECT_EQ(Resolve(report, "CopyName#").AsString(), "Original");
}

TEST(ReportValues, HostThenReportVariablesThenGlobals)
{
    TqbxReport report;
    std::map<std::string, Variant> host { { "Shared", Variant("from the host") } };
    // The handler writes value only for names in its map, so any other name falls through to the
    // report's variables.
    report.OnGetValue = [&](const std::string& name, Variant& value) {
        if (host.count(name))
            value = host[name];
    };
    // The host also answers Shared, so this report variable is hidden.
    report.Variables.Set("Shared", Variant(1));
    report.Variables.Set("Count", Variant(17));
    report.Variables.Set("Alias", Variant("Count")); // one line of text: an expression
    report.Variables.Set("Address", Variant("Main Street 1\r\nSpringfield")); // several lines: the text itself
    // The global holds one line of text, and the check below shows that it is returned as text,
    // unlike the report variable Alias.
    GlobalVariable global("GlobalOnly", Variant("never evaluated"));

    EXPECT_EQ(Resolve(report, "Shared").AsString(), "from the host");
    // Alias holds the text "Count", which is evaluated as an expression and gives Count's 17.
    EXPECT_EQ(Resolve(report, "Alias").AsInteger(), 17);
    EXPECT_EQ(Resolve(report, "Address").AsString(), "Main Street 1\r\nSpringfield");
    EXPECT_EQ(Resolve(report, "GlobalOnly").AsString(), "never evaluated");
    // SetValue sets what the name Value resolves to.
    report.SetValue(Variant(12.5));
    EXPECT_EQ(Resolve(report, "Value").AsFloat(), 12.5);
    Variant value;
    // A name unknown to the host, the report's variables and the globals makes DoGetValue return
    // false.
    EXPECT_FALSE(report.DoGetValue("Nobody", value));
}

TEST(ReportValues, CalcRecordsItsErrorsAndStopsSelfReference)
{
    TqbxReport report;
    // CurrentObjectName is the prefix of the error message that Calc builds.
    report.CurrentObjectName = "Memo1";
    try {
        report.Calc("Missing");
        // Reached only if Calc returns instead of throwing.
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Memo1: Error in expression 'Missing': Undeclared identifier: 'Missing'");
    }
    // Besides being thrown, the message is added to Errors, once for the one failure.
    EXPECT_EQ(report.Errors.Count(), 1);
    EXPECT_EQ(report.Errors.Items()[0], "Memo1: Error in expression 'Missing': Undeclared identifier: 'Missing'");
    report.Variables.Set("Count", Variant(21));
    // A variable is written in angle brackets inside an expression: <Count> is 21, and 21 * 2 is
    // 42.
    EXPECT_EQ(report.Calc("<Count> * 2").AsInteger(), 42);

    // A variable that names itself, directly or through another, would recurse without end.
    report.Variables.Set("A", Variant("B"));
    // B's text "a" leads back to A, so evaluating A goes A, B, a and around again; Calc must raise
    // instead of recursing.
    report.Variables.Set("B", Variant("a"));
    EXPECT_THROW(report.Calc("A"), EConvertError);
    report.Variables.Set("B", Variant(2));
    // Once B holds 2, A resolves through B to 2, so the failed attempt left no mark on A or B.
    EXPECT_EQ(report.Calc("A").AsInteger(), 2) << "a failed resolution leaves nothing behind";
}

} // namespace
} // namespace qbx
