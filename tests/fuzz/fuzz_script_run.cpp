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
#include <string>
#include <thread>

namespace {

// Stops the script when the time is up: a loop with an empty body enters no statement to count.
class Watchdog
{
public:
    explicit Watchdog(qbx::TksScript& script)
        : thread_([this, &script] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::milliseconds(250), [this] { return finished_; }))
                script.Root().Terminated = true;
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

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
            Watchdog watchdog(script);
            script.RunProgram();
        }
    } catch (const std::exception&) {
        // a run-time error, or a "#language" line naming no known language
    }
    return 0;
}
