// Running a script file from the command line.
#include "cli/ScriptCommand.h"

#include "base/Exceptions.h"
#include "platform/Files.h"
#include "script/TksLanguages.h"
#include "script/TksScript.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <ostream>
#include <sstream>

namespace qbx::cli {
namespace {

// Set by the handler and read twice: before each statement by OnRunLine, and after the run to turn
// a clean finish into exitReportErrors with "stopped".
volatile std::sig_atomic_t interrupted = 0;
// The script being run. The handler stops it itself, with a lock-free store only: a loop with an empty
// body enters no statement, so nothing polled per statement would ever see the interrupt.
std::atomic<TksScript*> running { nullptr };

// Only stores to a sig_atomic_t and a relaxed atomic, with no I/O, lock or allocation; with no
// script registered only the flag is set.
extern "C" void OnScriptInterrupt(int)
{
    interrupted = 1;
    if (TksScript* script = running.load(std::memory_order_relaxed))
        script->Root().Terminated.store(true, std::memory_order_relaxed);
}

std::string ReadText(const std::string& fileName)
{
    // Binary mode passes the file's bytes through unchanged; a file that cannot be opened raises
    // EFileError naming it.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EFileError("cannot read " + fileName);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Directory(const std::string& fileName)
{
    // Only '/' separates, and the slash is kept so a unit name can be appended: "lib/main.js"
    // gives "lib/", a bare "main.js" gives "", leaving units relative to the working directory.
    std::size_t slash = fileName.find_last_of('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// "FILE:LINE:COLUMN: message"; the position may be empty.
std::string Located(const std::string& file, const std::string& pos, const std::string& message)
{
    return file + (pos.empty() ? "" : ":" + pos) + ": " + message;
}

} // namespace

std::string LanguageOfScript(const std::string& fileName)
{
    std::string ext = Extension(fileName);
    if (ext == ".cpp" || ext == ".c" || ext == ".cc")
        return "R++Edodod";
    if (ext == ".vb" || ext == ".bas")
        return "VidodAvidov";
    if (ext == ".js")
        return "JScript";
    return "VeradaZurezi";
}

int RunScript(const Options& options, std::ostream&, std::ostream& err)
{
    TksScript script;
    std::string directory = Directory(options.Input);
    // A unit path starting with '/' is used as it is; any other is taken from the script's
    // directory.
    script.OnGetUnit = [&](TksScript&, const std::string& unit, std::string& text) {
        text = ReadText(!unit.empty() && unit[0] == '/' ? unit : directory + unit);
    };
    // This read is outside the try below, so an unreadable script raises out of RunScript instead
    // of printing a located message.
    script.SetText(ReadText(options.Input));
    script.SyntaxType = options.Language.empty() ? LanguageOfScript(options.Input) : options.Language;
    try {
        if (!script.Translate()) {
            // A compile error inside an included unit is reported against that unit, otherwise
            // against the script file.
            std::string file = script.LastErrorUnit.empty() ? options.Input : script.LastErrorUnit;
            err << Located(file, script.LastErrorPos, script.LastError) << "\n";
            return exitReportErrors;
        }
    } catch (const Exception& e) {
        // An exception from translation is a usage error, followed by every name LanguageNames
        // gives, joined by ", ".
        std::string known;
        for (const std::string& name : LanguageNames())
            known += (known.empty() ? "" : ", ") + name;
        err << "qbx script: " << e.what() << " (languages: " << known << ")\n";
        return exitUsage;
    }
    // Cleared before the pointer and handler are set, so an earlier interrupt in this process does
    // not stop this run.
    interrupted = 0;
    running.store(&script, std::memory_order_relaxed);
    auto previous = std::signal(SIGINT, OnScriptInterrupt);
    // An interrupt that came before the run started (which clears the stop) still stops it.
    script.OnRunLine = [](TksScript& sender, const std::string&, const std::string&) {
        if (interrupted)
            sender.Root().Stop();
    };
    int code = exitSuccess;
    try {
        script.RunProgram();
    } catch (const std::exception& e) {
        std::string file = script.ErrorUnit.empty() ? options.Input : script.ErrorUnit;
        err << Located(file, script.ErrorPos, std::string("run-time error: ") + e.what()) << "\n";
        code = exitReportErrors;
    }
    // The previous handler is restored before the pointer is cleared, so the handler cannot reach
    // the local script once RunScript returns.
    std::signal(SIGINT, previous);
    running.store(nullptr, std::memory_order_relaxed);
    if (interrupted && code == exitSuccess) {
        err << "qbx script: stopped\n";
        code = exitReportErrors;
    }
    return code;
}

} // namespace qbx::cli
