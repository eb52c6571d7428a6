// Loading a template for a run, with CSV files bound to its data-set names and variables set.
#include "cli/RunInputs.h"

#include "base/Exceptions.h"
#include "base/Unicode.h"
#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxBands.h"
#include "report/TqbxCSVDataSet.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "views/TqbxView.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>

namespace qbx::cli {
namespace {

// Binds `c` to `data` when it is a T that reads a data set of that name and has none; true when it did.
template <class T> bool BindIfNamed(TqbxComponent* c, const std::string& name, TqbxDataSet* data)
{
    auto* t = dynamic_cast<T*>(c);
    if (!t || t->DataSet() || !SameText(t->DataSetName(), name))
        return false;
    t->SetDataSet(data);
    return true;
}

// A page, band or view that names a data set no one gave: its name and the data set's.
template <class T> void NoteUnboundReader(TqbxComponent* c, std::vector<std::pair<std::string, std::string>>& unbound)
{
    if (auto* t = dynamic_cast<T*>(c); t && !t->DataSet() && !t->DataSetName().empty())
        unbound.emplace_back(t->DataSetName(), c->Name());
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether the saved template (XML text) reads a data set by `name` in an expression or a script: the
// name as a whole word followed by a point and a field or member ([Sales."Amount"], Sales.First), or
// standing alone in quotes inside an attribute's value (a name handed to a function).
bool ReadsByName(std::string_view xml, std::string_view name)
{
    std::string text = AsciiUpper(xml), word = AsciiUpper(name);
    auto startsAt = [&](std::size_t at, std::string_view what) { return text.compare(at, what.size(), what) == 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        std::size_t end = at + word.size();
        if ((at > 0 && IsWordChar(text[at - 1])) || (end < text.size() && IsWordChar(text[end])))
            continue;
        if (end + 1 < text.size() && text[end] == '.' && (IsWordChar(text[end + 1]) || startsAt(end + 1, "&#34;")))
            return true;
        for (std::string_view quote : { "&#34;", "&#39;", "'" }) // a bare " ends an XML attribute
            if (at >= quote.size() && startsAt(at - quote.size(), quote) && startsAt(end, quote))
                return true;
    }
    return false;
}

// A --data name the template does not know, or a data set the template reads that nobody gave, leaves
// bands empty without a word: a misspelt name is the usual cause, so both are said on stderr.
// `unused` are the --data names AttachCsvData bound to nothing; `xml` is the template as it was loaded,
// before the --data sets joined it.
void WarnAboutDataNames(TqbxReport& report, const Options& options, const std::vector<std::string>& unused,
    std::string_view xml, std::ostream& err)
{
    std::vector<std::pair<std::string, std::string>> unbound; // data set name, object name
    for (TqbxComponent* c : report.AllObjects()) {
        NoteUnboundReader<TqbxReportPage>(c, unbound);
        NoteUnboundReader<TqbxDataBand>(c, unbound);
        NoteUnboundReader<TqbxView>(c, unbound);
    }
    std::string prefix = "qbx " + options.Command + ": warning: ";
    std::vector<std::string> said;
    for (const auto& [name, object] : unbound) {
        if (std::any_of(said.begin(), said.end(), [&](const std::string& s) { return SameText(s, name); }))
            continue;
        said.push_back(name);
        err << prefix << object << " reads the data set " << name << ", which was not given: add --data " << name
            << "=FILE.csv\n";
    }
    for (const std::string& name : unused)
        if (!ReadsByName(xml, name))
            err << prefix << "nothing in " << options.Input << " reads a data set named " << name << "\n";
}

} // namespace

std::vector<std::string> AttachCsvData(TqbxReport& report, const std::vector<std::pair<std::string, std::string>>& data)
{
    std::vector<std::string> unused;
    report.EnsureDataPage();
    TqbxComponent* dataPage = nullptr;
    for (TqbxComponent* c : report.Objects())
        if (!dataPage && dynamic_cast<TqbxDataPage*>(c))
            dataPage = c;
    for (const auto& [name, file] : data) {
        if (!FileExists(file))
            throw EFileError("Cannot read the data file " + file + " for data set " + name);
        auto* csv = new TqbxCSVDataSet(dataPage);
        csv->CreateUniqueName();
        csv->SetUserName(name);
        csv->FileName = ResolveLinks(file); // an absolute name still holds when the report is read back
        report.DataSets.Add();
        report.DataSets.Item(report.DataSets.Count() - 1)->SetDataSet(csv);
        bool used = false;
        for (int i = 0; i < report.DataSets.Count() - 1; ++i)
            if (TqbxDataSetItem* item = report.DataSets.Item(i);
                !item->DataSet() && SameText(item->StoredName(), name)) {
                item->SetDataSet(csv);
                used = true;
            }
        used = BindIfNamed<TqbxReport>(&report, name, csv) || used;
        for (TqbxComponent* c : report.AllObjects()) {
            used = BindIfNamed<TqbxReportPage>(c, name, csv) || used;
            used = BindIfNamed<TqbxDataBand>(c, name, csv) || used;
            used = BindIfNamed<TqbxView>(c, name, csv) || used;
        }
        if (!used)
            unused.push_back(name);
    }
    return unused;
}

void WarnAboutMissingParents(const TqbxReport& report, const Options& options, std::ostream& err)
{
    for (const std::string& parent : report.MissingParents)
        err << "qbx " << options.Command << ": warning: the parent template " << parent << " of " << options.Input
            << " was not found" << (parent.front() == '/' ? "" : " (beside it or beside the program)")
            << "; the report runs without it\n";
}

bool LoadForRun(TqbxReport& report, const Options& options, std::ostream& err)
{
    report.LoadFromFile(options.Input, true);
    WarnAboutMissingParents(report, options, err);
    if (!report.Errors.Empty()) {
        // The errors went out as the report shows them, which does not say where they come from.
        err << "qbx " << options.Command << ": the template " << options.Input
            << (report.ReadInPart ? " could be read only in part" : " has the errors above")
            << "; the report was not run\n";
        return false;
    }
    std::ostringstream loaded;
    if (!options.Data.empty())
        report.SaveToStream(loaded, true, false);
    std::vector<std::string> unused = AttachCsvData(report, options.Data);
    WarnAboutDataNames(report, options, unused, loaded.str(), err);
    for (const auto& [name, value] : options.Variables)
        report.Variables.Set(name, Variant(value));
    // Without a display nobody can answer a dialog page: the --var values stand for the answers.
    if (!options.Variables.empty() && !CanShowModalWindows())
        report.Engine().DialogRunner = [](TqbxDialogPage&) { return static_cast<int>(mrOk); };
    return true;
}

int ReadyPages(TqbxReport& report, const Options& options, TerminalProgress& progress, const std::string& undone,
    std::ostream& err)
{
    if (Extension(options.Input) == ".qp3") {
        report.PreviewPages().LoadFromFile(options.Input, true);
        return exitSuccess;
    }
    if (!LoadForRun(report, options, err))
        return exitReportErrors; // the headless message box printed them
    bool prepared = report.PrepareReport(true);
    if (progress.Interrupted())
        return progress.StoppedWith(undone);
    return prepared ? exitSuccess : exitReportErrors;
}

} // namespace qbx::cli
