// Finding aggregate calls in memo texts, accumulating them record by record and answering lookups.
#include "engine/TqbxAggregate.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/Unicode.h"
#include "base/VariantOps.h"
#include "report/TqbxBands.h"
#include "report/TqbxReport.h"
#include "script/TksParser.h"
#include "views/TqbxMemoView.h"

#include <cstring>

namespace qbx {
namespace {

// Column slots are indexed 0..kMaxColumns, so the arrays hold kMaxColumns + 1 entries; Accumulate
// raises for a column above it.
constexpr int kMaxColumns = 1000; // vertical columns 1..1000 have accumulators of their own
// Each variable expanded or bracket entered adds a level; past 32, ScanText returns, so a variable
// whose value names itself ends instead of recursing without bound.
constexpr int kMaxScanDepth = 32; // variables naming variables, brackets in brackets

bool IsControlOrBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Characters that separate words and are passed over between them.
bool IsSkipped(char c)
{
    // Digits are passed one by one, so a number never starts a word; opening brackets and quotes
    // are absent because ScanText handles them itself.
    return IsControlOrBlank(c) || std::strchr("!#$%&*+,-./0123456789=[]^|", c) != nullptr;
}

bool EndsWord(char c)
{
    // Unlike IsSkipped, '(' ends a word and digits do not, so "SUM2" stays one word and a word
    // stops right at the bracket of a call.
    return IsControlOrBlank(c) || std::strchr("!#$%&(*+,-./=[]^|", c) != nullptr;
}

TqbxAggregateKind KindOf(const std::string& upperName)
{
    if (upperName == "SUM")
        return akSum;
    if (upperName == "AVG")
        return akAvg;
    if (upperName == "MIN")
        return akMin;
    if (upperName == "MAX")
        return akMax;
    return akCount;
}

bool IsAggregateWord(const std::string& upper)
{
    return upper == "SUM" || upper == "MIN" || upper == "MAX" || upper == "AVG" || upper == "COUNT";
}

// The index of the character closing the bracket opened at `open`, or npos; quoted text is passed over.
std::size_t Closing(const std::string& text, std::size_t open, char opening, char closing)
{
    int depth = 0;
    // The bracket at `open` is counted too: for "(a(b)c)" from 0 the depth goes 1, 2, 1, 0 and 6
    // is returned. A quote left open gives npos.
    for (std::size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'' || (c == '"' && opening == '(')) {
            std::size_t end = text.find(c, i + 1);
            if (end == std::string::npos)
                return std::string::npos;
            i = end;
        } else if (c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            return i;
        }
    }
    return std::string::npos;
}

// The arguments between the brackets, split at commas of the first level, single-quoted text kept
// whole, each trimmed. More than three keep the first and the second-to-last.
std::vector<std::string> SplitArguments(const std::string& inside)
{
    std::vector<std::string> arguments;
    std::string current;
    int depth = 0;
    for (std::size_t i = 0; i < inside.size(); ++i) {
        char c = inside[i];
        // Single-quoted text is copied with its quotes, so a comma in it never splits; an unclosed
        // quote takes the rest.
        if (c == '\'') {
            std::size_t end = inside.find('\'', i + 1);
            end = end == std::string::npos ? inside.size() - 1 : end;
            current += inside.substr(i, end - i + 1);
            i = end;
            continue;
        }
        // Only round brackets nest: "x, IIF(a, b, c)" splits into two arguments.
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (c == ',' && depth == 0) {
            arguments.emplace_back(TrimBlanks(current));
            current.clear();
        } else {
            current += c;
        }
    }
    arguments.emplace_back(TrimBlanks(current));
    if (arguments.size() > 3)
        arguments = { arguments.front(), arguments[arguments.size() - 2] };
    return arguments;
}

// The merged value of two accumulations of one kind.
Variant Merge(TqbxAggregateKind kind, const Variant& value, const Variant& v)
{
    // A Null side yields the other, so a first value is stored as it is; COUNT, always fed Null,
    // keeps a Null Value.
    if (value.IsNull())
        return v;
    if (v.IsNull())
        return value;
    switch (kind) {
    case akMin:
        return VariantCompare(v, value) < 0 ? v : value;
    case akMax:
        return VariantCompare(v, value) > 0 ? v : value;
    case akCount:
        return value;
    case akSum:
    case akAvg:
        return VariantBinary(VariantOp::Add, value, v);
    }
    return value;
}

} // namespace

void TqbxAggregateItem::Reset(bool keepRunningTotal)
{
    // A running total that has counted something keeps its whole state; otherwise count and value
    // restart and the column arrays are dropped, made again on the next column use.
    if (keepRunningTotal && RunningTotal && Count != 0)
        return;
    Count = 0;
    Value = Variant::Null();
    ColumnValues.reset();
    ColumnCounts.reset();
}

TqbxAggregateList::TqbxAggregateList(TqbxReport& report)
    : report_(report)
{
}

void TqbxAggregateList::Clear()
{
    items_.clear();
}

void TqbxAggregateList::ScanText(const std::string& text, std::vector<Call>& calls, int depth) const
{
    if (depth > kMaxScanDepth)
        return;
    // A text that is as a whole a data field reference holds no call; one that is as a whole a
    // variable name is scanned through that variable's value.
    std::string whole(TrimBlanks(text));
    std::string field;
    if (report_.GetDataSetAndField(whole, field))
        return;
    if (!whole.empty() && report_.Variables.IndexOf(whole) >= 0) {
        ScanText(report_.Variables.Get(whole).ToText(), calls, depth + 1);
        return;
    }
    // Separators are passed, quoted text jumped over, bracket contents scanned one level deeper,
    // and anything else read as a word.
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (IsSkipped(c)) {
            ++i;
        } else if (c == '\'' || c == '"') {
            std::size_t end = text.find(c, i + 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '(' || c == '<') {
            std::size_t end = Closing(text, i, c, c == '(' ? ')' : '>');
            if (end == std::string::npos)
                end = text.size();
            ScanText(text.substr(i + 1, end - i - 1), calls, depth + 1);
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < text.size() && !EndsWord(text[end]))
                ++end;
            std::string word = text.substr(i, end - i);
            std::string upper = AsciiUpper(word);
            // The bracket must follow the name at once: in "SUM (x)" the blank ends the word, so
            // it is no call. "SUM(<DS."A">, Footer1)" gives name SUM with arguments <DS."A"> and
            // Footer1.
            if (IsAggregateWord(upper) && end < text.size() && text[end] == '(') {
                std::size_t close = Closing(text, end, '(', ')');
                if (close == std::string::npos)
                    close = text.size();
                std::string inside = text.substr(end + 1, close - end - 1);
                calls.push_back(
                    { upper, std::string(TrimBlanks(text.substr(i, close + 1 - i))), SplitArguments(inside) });
                i = close + 1;
            } else {
                // Other words naming report variables are scanned through their values; aggregate
                // names are never looked up.
                if (!IsAggregateWord(upper) && report_.Variables.IndexOf(word) >= 0)
                    ScanText(report_.Variables.Get(word).ToText(), calls, depth + 1);
                i = end == i ? i + 1 : end;
            }
        }
    }
}

std::vector<TqbxAggregateList::Call> TqbxAggregateList::FindCalls(const std::string& expression) const
{
    std::vector<Call> calls;
    ScanText(expression, calls, 0);
    return calls;
}

void TqbxAggregateList::ScanMemo(
    const TqbxCustomMemoView& memo, const TqbxBand* defaultDataBand, const ParentBandOf& parentOf)
{
    if (!memo.AllowExpressions)
        return;
    std::string text = Utf16ToUtf8(memo.Memo.Text());
    // ExpressionDelimiters is "open,close"; without a comma one string both opens and closes:
    // "[,]" gives "[" and "]".
    std::size_t comma = memo.ExpressionDelimiters.find(',');
    std::string open = memo.ExpressionDelimiters.substr(0, comma);
    std::string close = comma == std::string::npos ? open : memo.ExpressionDelimiters.substr(comma + 1);
    // An empty delimiter is refused, since finding an empty string matches at every position.
    if (open.empty() || close.empty())
        return;
    const TqbxBand* parent = parentOf(memo);
    // An opener with no closer after it ends the memo's scan.
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        std::size_t end = text.find(close, at + open.size());
        if (end == std::string::npos)
            break;
        for (const Call& call : FindCalls(text.substr(at + open.size(), end - at - open.size()))) {
            auto item = std::make_unique<TqbxAggregateItem>();
            item->Kind = KindOf(call.Name);
            bool isCount = item->Kind == akCount;
            auto argument = [&](std::size_t index) {
                return index < call.Arguments.size() ? call.Arguments[index] : std::string();
            };
            // COUNT's arguments are the band and the flags; the other kinds take the expression
            // first, then band and flags: "COUNT(MasterData1, 1)" counts invisible records of
            // MasterData1.
            item->Expression = isCount ? "" : argument(0);
            // ReadsField holds when the expression is a lone reference containing `."`, a quoted
            // field name.
            item->ReadsField = IsLoneReference(item->Expression) && item->Expression.find(".\"") != std::string::npos;
            std::string bandName = argument(isCount ? 0 : 1);
            TqbxComponent* named = bandName.empty() ? nullptr : report_.FindObject(bandName);
            // An empty name, an unknown name or an object that is not a band falls back to
            // defaultDataBand.
            item->DataBand
                = dynamic_cast<const TqbxBand*>(named) ? static_cast<const TqbxBand*>(named) : defaultDataBand;
            long long flags = 0;
            TryTextToInt64(argument(isCount ? 1 : 2), flags);
            item->CountInvisible = (flags & 1) != 0;
            item->RunningTotal = (flags & 2) != 0;
            item->ParentBand = parent;
            item->IsPageFooter = dynamic_cast<const TqbxPageFooter*>(parent) != nullptr;
            item->CallText = call.Text;
            item->MemoName = memo.Name();
            item->Reset(false);
            items_.push_back(std::move(item));
        }
        at = end + close.size();
    }
}

void TqbxAggregateList::ScanBand(const TqbxBand& band, const TqbxBand* defaultDataBand, const ParentBandOf& parentOf)
{
    // The band and each band of its Child chain are scanned with the same default data band and
    // parent function.
    for (const TqbxBand* b = &band; b; b = b->Child())
        for (const TqbxComponent* object : b->Objects())
            if (auto* memo = dynamic_cast<const TqbxCustomMemoView*>(object))
                ScanMemo(*memo, defaultDataBand, parentOf);
}

Variant TqbxAggregateList::ValueOf(const TqbxAggregateItem& item, std::vector<FieldRead>& reads)
{
    // Other expressions are evaluated once per item; a field read is evaluated once per record and
    // shared through `reads` by items whose expressions are the same string.
    if (!item.ReadsField)
        return report_.Calc(item.Expression);
    for (const FieldRead& read : reads)
        if (*read.Expression == item.Expression)
            return read.Value;
    reads.push_back({ &item.Expression, report_.Calc(item.Expression) });
    return reads.back().Value;
}

void TqbxAggregateList::Accumulate(TqbxAggregateItem& item, std::vector<FieldRead>& reads)
{
    report_.CurrentObjectName = item.MemoName;
    Variant v = item.Kind == akCount ? Variant::Null() : ValueOf(item, reads);
    // True becomes 1, so SUM and AVG of a condition count it; other values are merged as they are.
    if (v.VarType() == varBoolean && v.AsBoolean())
        v = Variant(1);
    Variant* value = &item.Value;
    int* count = &item.Count;
    // The slot written is a column's, the keep slot while keeping, or the main one; only the main
    // one saves the previous value and count, so RollBack undoes main-slot records only.
    if (item.VColumn >= 1) {
        if (item.VColumn > kMaxColumns)
            throw EListError("Vertical column " + std::to_string(item.VColumn) + " of " + item.CallText
                + " is outside 1.." + std::to_string(kMaxColumns));
        if (!item.ColumnValues) {
            item.ColumnValues = std::make_unique<std::vector<Variant>>(kMaxColumns + 1, Variant::Null());
            item.ColumnCounts = std::make_unique<std::vector<int>>(kMaxColumns + 1, 0);
        }
        value = &(*item.ColumnValues)[static_cast<std::size_t>(item.VColumn)];
        count = &(*item.ColumnCounts)[static_cast<std::size_t>(item.VColumn)];
    } else if (item.KeepMode) {
        value = &item.KeepValue;
        count = &item.KeepCount;
    } else {
        item.LastValue = item.Value;
        item.LastCount = item.Count;
    }
    // AVG leaves Null values out of its count, every other kind counts each record: AVG of 10,
    // Null and 20 holds 30 over 2, which GetValue gives as 15.
    if (item.Kind != akAvg || !v.IsNull())
        ++*count;
    *value = Merge(item.Kind, *value, v);
}

void TqbxAggregateList::AddValues(const TqbxBand& dataBand, int column)
{
    std::vector<FieldRead> reads = std::move(spareReads_); // moved out: a nested run gets a list of its own
    reads.clear();
    for (const auto& item : items_)
        if (item->DataBand == &dataBand && (dataBand.Visible() || item->CountInvisible)) {
            item->VColumn = column;
            Accumulate(*item, reads);
        }
    spareReads_ = std::move(reads);
}

void TqbxAggregateList::RollBack(const TqbxBand& dataBand)
{
    // Undoes one record at most: Count and Value go back to what the last main-slot Accumulate
    // saved.
    for (const auto& item : items_)
        if (item->DataBand == &dataBand) {
            item->Count = item->LastCount;
            item->Value = item->LastValue;
        }
}

Variant TqbxAggregateList::GetValue(const TqbxBand* parentBand, int column, const std::string& function,
    const std::string& expression, const TqbxComponent* band, int flags)
{
    TqbxAggregateKind kind = KindOf(AsciiUpper(function));
    std::string text(TrimBlanks(expression));
    for (const auto& item : items_) {
        // The first item matching band, kind, expression and both flag bits answers; a null `band`
        // matches any data band.
        if (item->ParentBand != parentBand || item->Kind != kind || !SameText(item->Expression, text)
            || (band && item->DataBand != band) || item->CountInvisible != ((flags & 1) != 0)
            || item->RunningTotal != ((flags & 2) != 0))
            continue;
        item->VColumn = column;
        Variant value = item->Value;
        int count = item->Count;
        // Column slots are read only when the item has made them and the column is in 0..1000;
        // otherwise the main value answers.
        if (item->ColumnValues && column >= 0 && column <= kMaxColumns) {
            value = (*item->ColumnValues)[static_cast<std::size_t>(column)];
            count = (*item->ColumnCounts)[static_cast<std::size_t>(column)];
        }
        Variant result = value;
        // COUNT gives its count, AVG the value divided by the count; a Null result becomes 0.
        if (kind == akCount)
            result = Variant(count);
        else if (kind == akAvg)
            result = value.IsNull() || count == 0 ? Variant::Null()
                                                  : VariantBinary(VariantOp::Divide, value, Variant(count));
        return result.IsNull() ? Variant(0) : result;
    }
    return Variant::Null();
}

void TqbxAggregateList::Reset(const TqbxBand& band)
{
    for (const auto& item : items_)
        if (item->ParentBand == &band)
            item->Reset();
}

void TqbxAggregateList::StartKeep()
{
    for (const auto& item : items_)
        if (item->IsPageFooter && !item->KeepMode) {
            item->KeepMode = true;
            item->KeepCount = 0;
            item->KeepValue = Variant::Null();
        }
}

void TqbxAggregateList::EndKeep()
{
    // While keeping, records went to the keep slot only, so the main value left them out until
    // this merge adds them in.
    for (const auto& item : items_)
        if (item->IsPageFooter && item->KeepMode) {
            item->KeepMode = false;
            item->Count += item->KeepCount;
            item->Value = Merge(item->Kind, item->Value, item->KeepValue);
        }
}

void TqbxAggregateList::ClearValues()
{
    for (const auto& item : items_)
        item->Reset(false);
}

} // namespace qbx
