// Parsing of qbx's subcommands and options.
#include "cli/CommandLine.h"

#include "base/FloatText.h"
#include "base/PageRange.h"
#include "platform/Files.h"

#include <algorithm>
#include <array>
#include <set>

namespace qbx::cli {
namespace {

// One row per subcommand. ParseCommandLine rejects any dash argument that is not in Flags.
// CheckFiles uses the other fields to judge the input and the -o file.
struct CommandRule
{
    const char* Name;
    const char* Inputs; // the input extensions accepted, separated by blanks
    bool NeedsOutput;
    // An empty list matches no extension, so CheckFiles rejects any -o given to such a command.
    const char* Outputs; // the output extensions accepted
    std::set<std::string> Flags;
};

// The array is built once on the first call. Every call returns the same object, so iterators from
// separate calls can be compared.
const std::array<CommandRule, 7>& Rules()
{
    static const std::array<CommandRule, 7> rules = { {
        { "prepare", ".qb3", true, ".qp3", { "-o", "--data", "--var" } },
        { "export", ".qb3 .qp3", true, ".pdf .png .svg", { "-o", "--dpi", "--pages", "--pdfa", "--data", "--var" } },
        { "print", ".qb3 .qp3", false, "", { "--printer", "--pages", "--copies", "--data", "--var" } },
        { "preview", ".qb3 .qp3", false, "", { "--data", "--var" } },
        { "info", ".qb3 .qp3", false, "", { "--data", "--var", "--json" } },
        { "check", ".qb3", false, ".qb3", { "-o" } },
        { "script", "*", false, "", { "--language" } },
    } };
    return rules;
}

// "*" accepts any input, even one without an extension. Padding the list and the extension with
// blanks matches whole entries only. For example, ".pd" is not found in " .pdf .png .svg ", but
// ".png" is.
bool ExtensionIn(const std::string& name, const std::string& list)
{
    if (list == "*")
        return true;
    std::string ext = Extension(name);
    return !ext.empty() && (" " + list + " ").find(" " + ext + " ") != std::string::npos;
}

// Reads into a long long before narrowing, so a huge number fails the limit check instead of
// wrapping. On failure `value` is left as it was, which keeps the default.
bool ReadPositive(const std::string& text, int limit, int& value)
{
    long long n = 0;
    if (!TryTextToInt64(text, n) || n < 1 || n > limit)
        return false;
    value = static_cast<int>(n);
    return true;
}

// Splits at the first '=', so "a=b=c" gives "a" and "b=c". A leading '=' (empty name) fails, but
// an empty value is accepted here.
bool SplitAssignment(const std::string& text, std::pair<std::string, std::string>& out)
{
    std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    out = { text.substr(0, eq), text.substr(eq + 1) };
    return true;
}

// Applies one option with its value to the options; returns an error text or "".
std::string ApplyOption(const std::string& flag, const std::string& value, Options& o)
{
    // Scratch outputs for the checking branches. The page spans serve only to validate the range,
    // and Pages keeps the text.
    std::pair<std::string, std::string> pair;
    std::vector<PageSpan> spans;
    // Most flags appear twice in this chain. The first branch returns an error when the value is
    // bad. The second, reached only when it is good, stores the value. --dpi and --copies need one
    // branch because ReadPositive stores on success.
    if (flag == "-o")
        o.Output = value;
    else if (flag == "--dpi" && !ReadPositive(value, 2400, o.Dpi))
        return "--dpi takes a whole number from 1 to 2400, not '" + value + "'";
    else if (flag == "--pages" && !ParsePageRange(value, spans))
        return "--pages takes a page range such as 1,3,5-12 or 5-, not '" + value + "'";
    else if (flag == "--pages")
        o.Pages = value;
    else if (flag == "--printer")
        o.Printer = value;
    else if (flag == "--language")
        o.Language = value;
    else if (flag == "--copies" && !ReadPositive(value, 999, o.Copies))
        return "--copies takes a whole number from 1 to 999, not '" + value + "'";
    else if (flag == "--data" && (!SplitAssignment(value, pair) || pair.second.empty()))
        return "--data takes NAME=FILE.csv, not '" + value + "'";
    else if (flag == "--data")
        o.Data.push_back(pair);
    else if (flag == "--var" && !SplitAssignment(value, pair))
        return "--var takes NAME=VALUE, not '" + value + "'";
    else if (flag == "--var")
        o.Variables.push_back(pair);
    // An empty text means success.
    return "";
}

// The order of checks sets which error is reported: missing input, then input extension, then a
// required -o, then the output extension. It runs after all arguments are read, so -o may come
// before or after the input.
std::string CheckFiles(const CommandRule& rule, const Options& o)
{
    if (o.Input.empty())
        return "qbx " + o.Command + " needs an input file";
    if (!ExtensionIn(o.Input, rule.Inputs))
        return "qbx " + o.Command + ": input " + o.Input + " must be a " + rule.Inputs + " file";
    if (rule.NeedsOutput && o.Output.empty())
        return "qbx " + o.Command + " needs -o OUTPUT";
    if (!o.Output.empty() && !ExtensionIn(o.Output, rule.Outputs))
        return "qbx " + o.Command + ": output " + o.Output + " must be a " + rule.Outputs + " file";
    return "";
}

ParseResult Failure(std::string error)
{
    ParseResult r;
    r.What = ParseResult::Fail;
    r.Error = std::move(error);
    return r;
}

} // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args)
{
    if (args.empty())
        return Failure("no command given");
    // Help and version are matched before the command name, so they work without a subcommand.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help")
        return { ParseResult::ShowHelp, {}, {} };
    if (args[0] == "--version")
        return { ParseResult::ShowVersion, {}, {} };
    // Both ends come from the one static array, which keeps the comparison with end() valid.
    auto rule = std::find_if(Rules().begin(), Rules().end(), [&](const CommandRule& r) { return args[0] == r.Name; });
    if (rule == Rules().end())
        return Failure("unknown command '" + args[0] + "'");
    ParseResult result;
    Options& o = result.Parsed;
    o.Command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns at once, so arguments after it are never checked. Errors in earlier arguments
        // have already ended the parse.
        if (a == "--help" || a == "-h")
            return { ParseResult::ShowHelp, {}, {} };
        // A lone "-" is one character long, so it is taken as the input file name, not as an
        // option.
        if (a.size() > 1 && a[0] == '-') {
            if (rule->Flags.count(a) == 0)
                return Failure("qbx " + o.Command + " has no option " + a);
            // The two flags that take no value. They have already passed the per-command flag
            // check.
            if (a == "--json" || a == "--pdfa") {
                (a == "--json" ? o.Json : o.PdfA) = true; // the options without a value
                continue;
            }
            // For example, "qbx export a.qb3 -o" fails here instead of reading past the end.
            if (i + 1 >= args.size())
                return Failure("option " + a + " needs a value");
            // The next argument is consumed as the value even when it starts with '-'.
            if (std::string error = ApplyOption(a, args[++i], o); !error.empty())
                return Failure(error);
        } else if (o.Input.empty()) {
            o.Input = a;
        } else {
            // A second positional argument is an error, even when the command needs no input
            // extension check.
            return Failure("qbx " + o.Command + " takes one input file; '" + a + "' is one too many");
        }
    }
    // File checks come last, after every option has been applied.
    if (std::string error = CheckFiles(*rule, o); !error.empty())
        return Failure(error);
    // What stays Fail until this point, so any early return reports failure.
    result.What = ParseResult::Run;
    return result;
}

std::string UsageText()
{
    // The exit codes listed match ExitCode in CommandLine.h.
    return "usage: qbx COMMAND INPUT [options]\n"
           "\n"
           "commands:\n"
           "  prepare TEMPLATE.qb3 -o OUT.qp3             run the report, save the prepared report\n"
           "  export  INPUT -o OUT.pdf|OUT.png|OUT.svg    INPUT is a .qb3 (prepared first) or a .qp3\n"
           "          [--dpi N] [--pages RANGE] [--pdfa]  PNG and SVG write OUT.png for one page, else\n"
           "                                              OUT-1.png ...; --pdfa writes PDF/A-2b\n"
           "  print   INPUT [--printer NAME] [--pages RANGE] [--copies N]\n"
           "  preview INPUT                               the preview window\n"
           "  info    INPUT [--json]                      pages and paper sizes, outline and anchors (.qp3),\n"
           "                                              pages, bands and data sets (.qb3), errors\n"
           "  check   TEMPLATE.qb3 [-o OUT.qb3]           load a template, list its errors, save it back\n"
           "  script  FILE [--language NAME]              compile and run a script (the language from a\n"
           "                                              #language line, --language or the extension:\n"
           "                                              .pas VeradaZurezi, .cpp R++Edodod, .vb VidodAvidov,\n"
           "                                              .js JScript); errors print as FILE:LINE:COLUMN\n"
           "\n"
           "common options:\n"
           "  --data NAME=FILE.csv   a data set with user name NAME read from a CSV file\n"
           "  --var NAME=VALUE       a report variable\n"
           "  --help, --version\n"
           "\n"
           "exit codes: 0 success; 1 the report's errors (on stderr, one per line);\n"
           "            2 bad usage or a file that cannot be read or written\n"
           "page ranges: numbers and ranges separated by commas, such as 1,3,5-12 or 5-\n";
}

} // namespace qbx::cli
