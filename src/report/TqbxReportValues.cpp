// The report root's value resolution: bare names (data fields, system variables, host values, report
// and global variables) and the evaluation of expressions.
#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "formats/TqbxResources.h"
#include "report/TqbxExpressionCache.h"
#include "report/TqbxReport.h"
#include "script/TksParser.h"
#include "script/TksScript.h"
#include "views/TqbxDrawText.h"

#include <algorithm>
#include <cctype>

namespace qbx {
namespace {

bool IsOneLineString(const Variant& value)
{
    return value.IsText() && value.AsString().find("\r\n") == std::string::npos;
}

} // namespace

TqbxDrawText& TqbxReport::DrawText()
{
    if (!drawText_)
        drawText_ = std::make_unique<TqbxDrawText>();
    return *drawText_;
}

TqbxDataSet* TqbxReport::GetDataSetAndField(const std::string& text, std::string& field) const
{
    field.clear();
    std::size_t dot = text.find(".\"");
    if (dot == std::string::npos)
        return nullptr;
    TqbxDataSet* dataSet = GetDataset(std::string_view(text).substr(0, dot));
    if (dataSet && text.size() > dot + 2)
        field = text.substr(dot + 2, text.size() - dot - 3); // without the closing quote
    return dataSet;
}

Variant TqbxReport::SystemValue(int index) const
{
    const TqbxRunCounters& c = RunCounters;
    switch (index) { // in the order of SystemVariables
    case 0:
        return Variant::FromDate(c.StartDate);
    case 1:
        return Variant::FromDate(c.StartTime);
    case 2:
        return Variant(c.LogicalPage);
    case 3:
        return Variant(c.CurPage + 1);
    case 4:
        return Variant(c.LogicalTotalPages);
    case 5:
        return Variant(c.TotalPages);
    case 6:
        return Variant(c.CurLine);
    case 7:
        return Variant(c.CurLineThrough);
    default:
        return qbxGlobalVariables().Get("CopyName0"); // Null when there is none
    }
}

bool TqbxReport::DataFieldValue(const std::string& name, Variant& value)
{
    std::string field;
    TqbxDataSet* dataSet = GetDataSetAndField(name, field);
    if (!dataSet || field.empty())
        return false;
    value = dataSet->GetValue(field);
    if (EngineOptions.ConvertNulls && value.IsNull()) {
        switch (dataSet->GetFieldType(field)) {
        case fftNumeric:
            value = Variant(0);
            break;
        case fftString:
            value = Variant(std::string());
            break;
        case fftBoolean:
            value = Variant(false);
            break;
        }
    }
    return true;
}

bool TqbxReport::DoGetValue(const std::string& name, Variant& value)
{
    if (DataFieldValue(name, value))
        return true;
    auto system = std::find_if(
        systemVariables_.begin(), systemVariables_.end(), [&](const std::string& v) { return SameText(v, name); });
    if (system != systemVariables_.end()) {
        value = SystemValue(static_cast<int>(system - systemVariables_.begin()));
        return true;
    }
    value = Variant();
    if (OnGetValue) {
        OnGetValue(name, value);
        if (!value.IsEmpty())
            return true;
    }
    if (Variables.IndexOf(name) >= 0) {
        value = Variables.Get(name);
        if (IsOneLineString(value)) {
            // A variable naming itself, directly or through others, would recurse without end.
            if (std::any_of(
                    resolving_.begin(), resolving_.end(), [&](const std::string& n) { return SameText(n, name); }))
                throw EConvertError("Variable '" + name + "' refers to itself");
            resolving_.push_back(name);
            try {
                value = Calc(value.AsString());
            } catch (...) {
                resolving_.pop_back();
                throw;
            }
            resolving_.pop_back();
        }
        return true;
    }
    if (qbxGlobalVariables().IndexOf(name) >= 0) {
        value = qbxGlobalVariables().Get(name);
        return true;
    }
    // No script name starts with '<': a lone field reference (as totals are written) skips the lookup.
    bool scriptName = script_ && !name.starts_with('<');
    if (auto* variable = scriptName ? dynamic_cast<TksVariable*>(script_->LookupLocal(name)) : nullptr) {
        variable->GetValue(value);
        return true;
    }
    if (!valueVariable_ && SameText(name, "Value")) { // before the script is prepared
        value = scriptValue_;
        return true;
    }
    return false;
}

Variant TqbxReport::Calc(const std::string& expression, TksScript* scope)
{
    Variant value;
    // Aggregates and memos pass their expressions trimmed already, record after record: no copy then.
    std::string_view trimmed = TrimBlanks(expression);
    std::string trimmedCopy;
    if (trimmed.size() != expression.size())
        trimmedCopy = trimmed;
    const std::string& text = trimmed.size() == expression.size() ? expression : trimmedCopy;
    if (DoGetValue(text, value))
        return value;
    // A lone reference to a data field (<DataSet."Field">, as aggregates are written) reads the field
    // as the script's Get would, without running the script.
    if (IsLoneReference(text) && DataFieldValue(text.substr(1, text.size() - 2), value))
        return value;
    std::string error;
    value = ExpressionCache().Calc(text, scope ? *scope : Script(), error);
    if (error.empty())
        return value;
    if (!CurrentObjectName.empty())
        error = CurrentObjectName + ": " + error;
    Errors.Add(error);
    throw ECalcError(error);
}

} // namespace qbx
