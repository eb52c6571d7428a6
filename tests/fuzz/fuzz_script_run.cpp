// Fuzz target: any text compiled as a script and run, cut short after 5,000 statements or a quarter
// of a second, either runs, fails to compile with a recorded error, or ends with a run-time error;
// nothing crashes.
#include "platform/fake/FakePlatform.h"
#include "script/TksScript.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace {

// Stops the script when the time is up: a loop with an empty body enters no statement to count. The
// thread's owner going out of scope asks it to stop, which ends the wait at once.
std::jthread StartWatchdog(qbx::TksScript& script)
{
    return std::jthread([&script](std::stop_token finished) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        wake.wait_for(lock, finished, std::chrono::milliseconds(250), [] { return false; });
        if (!finished.stop_requested())
            script.Root().Terminated = true;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static qbx::fake::FakePlatform platform; // messages and dialogs answer without a window
    qbx::TksScript script;
    script.OnGetUnit = [](qbx::TksScript&, const std::string&, std::string& text) { text.clear(); };
    int statements = 0;
    script.OnRunLine = [&statements](qbx::TksScript& sender, const std::string&, const std::string&) {
        if (++statements > 5000) // loops without end are the script's own, not a fault
            sender.Root().Stop();
    };
    // The first byte picks the language; a "#language" line in the text may pick another.
    static const char* const languages[] = { "VeradaZurezi", "R++Edodod", "VidodAvidov", "JScript" };
    script.SyntaxType = size > 0 ? languages[data[0] % 4] : languages[0];
    script.SetText(std::string(reinterpret_cast<const char*>(data), size));
    try {
        if (script.Translate()) {
            std::jthread watchdog = StartWatchdog(script);
            script.RunProgram();
        }
    } catch (const std::exception&) {
        // a run-time error, or a "#language" line naming no known language
    }
    return 0;
}
