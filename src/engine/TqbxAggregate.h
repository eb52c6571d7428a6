// TqbxAggregateList: the SUM, AVG, MIN, MAX and COUNT calls written in footer-like bands, found before
// a run and fed by the data bands they count over.
#pragma once

#include "base/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qbx {

class TqbxBand;
class TqbxComponent;
class TqbxCustomMemoView;
class TqbxReport;

enum TqbxAggregateKind { akSum, akAvg, akMin, akMax, akCount };

// One aggregate call of one memo. Written only by the list.
struct TqbxAggregateItem
{
    TqbxAggregateKind Kind = akCount;
    const TqbxBand* DataBand = nullptr; // whose records feed the item
    bool CountInvisible = false; // flags bit 0
    bool RunningTotal = false; // flags bit 1: not reset by its footer
    std::string Expression; // the first argument as written, trimmed; empty for COUNT
    // The expression is a lone <DataSet."Field">: a plain read, shared by the items over the same
    // field (a SUM and an AVG of one amount read it once a record).
    bool ReadsField = false;
    bool IsPageFooter = false;
    std::unique_ptr<std::vector<Variant>> ColumnValues; // per vertical column 0..1000, made on first use
    std::unique_ptr<std::vector<int>> ColumnCounts;
    int Count = 0;
    Variant Value = Variant::Null();
    bool KeepMode = false;
    int LastCount = 0;
    Variant LastValue = Variant::Null();
    std::string MemoName;
    std::string CallText; // the whole call, e.g. SUM(<x>,MasterData1)
    const TqbxBand* ParentBand = nullptr; // the band of the memo: the lookup key
    int KeepCount = 0;
    Variant KeepValue = Variant::Null();
    int VColumn = 0; // 0: no vertical columns

    void Reset(bool keepRunningTotal = true);
};

// Owned by the engine; references the report, whose Calc evaluates the items' expressions.
class TqbxAggregateList
{
public:
    // The band a memo's totals belong to: its parent band, or for a cell of a vertical band the footer
    // it came from.
    using ParentBandOf = std::function<const TqbxBand*(const TqbxComponent& memo)>;

    explicit TqbxAggregateList(TqbxReport& report);
    void Clear();
    // Finds the calls in the memos of `band` and its Child chain; a call naming no data band counts
    // over `defaultDataBand`.
    void ScanBand(const TqbxBand& band, const TqbxBand* defaultDataBand, const ParentBandOf& parentOf);
    void AddValues(const TqbxBand& dataBand, int column);
    void RollBack(const TqbxBand& dataBand);
    // The value of a call made while `parentBand` is prepared (Null when no item matches, else 0 for
    // nothing accumulated).
    Variant GetValue(const TqbxBand* parentBand, int column, const std::string& function, const std::string& expression,
        const TqbxComponent* band, int flags);
    void Reset(const TqbxBand& band);
    void StartKeep();
    void EndKeep();
    // Between the passes of a two-pass run: every item starts again, running totals too.
    void ClearValues();
    const std::vector<std::unique_ptr<TqbxAggregateItem>>& Items() const { return items_; }

    // The aggregate calls of an expression text (variables scanned in their place), each as its name
    // and up to three trimmed arguments; exposed for tests.
    struct Call
    {
        std::string Name, Text;
        std::vector<std::string> Arguments;
    };
    std::vector<Call> FindCalls(const std::string& expression) const;

private:
    void ScanMemo(const TqbxCustomMemoView& memo, const TqbxBand* defaultDataBand, const ParentBandOf& parentOf);
    void ScanText(const std::string& text, std::vector<Call>& calls, int depth) const;
    // A field read this record: the items' expressions are kept, whose lifetime is the list's.
    struct FieldRead
    {
        const std::string* Expression;
        Variant Value;
    };
    void Accumulate(TqbxAggregateItem& item, std::vector<FieldRead>& reads);
    Variant ValueOf(const TqbxAggregateItem& item, std::vector<FieldRead>& reads);

    TqbxReport& report_;
    std::vector<std::unique_ptr<TqbxAggregateItem>> items_;
    std::vector<FieldRead> spareReads_; // the last record's list, its storage lent to the next
};

} // namespace qbx
