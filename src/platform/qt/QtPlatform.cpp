// Qt-backed UI services, font lookup and canvas factories.
#include "platform/qt/QtPlatform.h"

#include "platform/Files.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtConvert_p.h"
#include "platform/qt/QtDialogWindows.h"
#include "preview/TqbxPasswordForm.h"
#include "preview/TqbxProgress.h"

#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

namespace qbx {
namespace {

// The tick callback is moved into the timeout connection, so it lives as long as timer_; the
// constructor only sets the interval, so the timer stays stopped until SetEnabled(true).
class QtTimer : public Timer
{
public:
    QtTimer(std::function<void()> onTick, int intervalMs)
    {
        timer_.setInterval(intervalMs);
        QObject::connect(&timer_, &QTimer::timeout, [tick = std::move(onTick)] { tick(); });
    }
    void SetEnabled(bool enabled) override
    {
        if (enabled)
            timer_.start();
        else
            timer_.stop();
    }
    bool Enabled() const override { return timer_.isActive(); }
    void SetInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
    int Interval() const override { return timer_.interval(); }

private:
    QTimer timer_;
};

// Each message rewrites the current terminal line: a carriage return, the text, then an erase to
// the end of the line; Cancelled is always false, so this window never stops a job.
class TerminalProgress : public ProgressWindow
{
public:
    ~TerminalProgress() override
    {
        if (shown_)
            std::cerr << "\n";
    }
    void SetMessage(const std::string& text) override
    {
        // With standard error not a terminal nothing is written, and shown_ stays false, so the
        // destructor adds no closing newline either.
        if (!::isatty(2))
            return;
        std::cerr << "\r" << text << "\x1b[K" << std::flush;
        shown_ = true;
    }
    bool Cancelled() const override { return false; }

private:
    bool shown_ = false;
};

// The answer a headless box gives: the first button of its set, so mbYesNoCancel answers mrYes; a
// value outside the switch answers mrOk.
TModalResult FirstAnswer(TMsgDlgButtons buttons)
{
    switch (buttons) {
    case mbOK:
    case mbOKCancel:
        return mrOk;
    case mbYesNo:
    case mbYesNoCancel:
        return mrYes;
    }
    return mrOk;
}

QMessageBox::StandardButtons ToQtButtons(TMsgDlgButtons buttons)
{
    switch (buttons) {
    case mbOK:
        return QMessageBox::Ok;
    case mbOKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case mbYesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case mbYesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        return QMessageBox::NoIcon;
    }
    return QMessageBox::NoIcon;
}

// Every button besides Ok, Yes and No, Cancel included, counts as mrCancel.
TModalResult FromQtButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

} // namespace

TModalResult QtUi::MessageBox(
    const std::string& text, const std::string& caption, TMsgDlgType type, TMsgDlgButtons buttons)
{
    if (IsHeadless()) {
        std::string lines = text;
        // Each "\r\n" loses its "\r" and the search resumes at the '\n' left there: "a\r\nb\r\n"
        // becomes "a\nb\n", and the loop below trims it to "a\nb".
        for (std::size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at))
            lines.erase(at, 1); // one error per terminal line
        while (!lines.empty() && lines.back() == '\n')
            lines.pop_back();
        std::cerr << caption << ": " << lines << std::endl;
        return FirstAnswer(buttons);
    }
    QMessageBox box(ToQtIcon(type), ToQString(caption), ToQString(text), ToQtButtons(buttons));
    return FromQtButton(box.exec());
}

void QtUi::ShowMessage(const std::string& text)
{
    if (IsHeadless()) {
        std::cout << text << std::endl;
        return;
    }
    QMessageBox::information(nullptr, QCoreApplication::applicationName(), ToQString(text));
}

bool QtUi::InputQuery(const std::string& caption, const std::string& prompt, std::string& value, bool secret)
{
    if (IsHeadless()) {
        std::cerr << caption << ": " << prompt << " (no display to ask on; cancelled)" << std::endl;
        return false;
    }
    // The password form starts empty, unlike the plain query, which is prefilled with value; on
    // cancel value is left as it was.
    if (secret) {
        TqbxPasswordForm form(caption, prompt);
        if (form.exec() != QDialog::Accepted)
            return false;
        value = form.PasswordE->text().toStdString();
        return true;
    }
    bool ok = false;
    QString answer = QInputDialog::getText(
        nullptr, ToQString(caption), ToQString(prompt), QLineEdit::Normal, ToQString(value), &ok);
    if (ok)
        value = answer.toStdString();
    return ok;
}

std::unique_ptr<ProgressWindow> QtUi::CreateProgressWindow(const std::string& caption)
{
    if (IsHeadless())
        return std::make_unique<TerminalProgress>();
    auto window = std::make_unique<TqbxProgress>(caption);
    window->Start(0, "", false, true);
    return window;
}

void QtUi::ProcessMessages()
{
    // Handles the events pending now and returns without waiting for more.
    QCoreApplication::processEvents();
}

std::unique_ptr<Timer> QtUi::CreateTimer(std::function<void()> onTick, int intervalMs)
{
    return std::make_unique<QtTimer>(std::move(onTick), intervalMs);
}

std::unique_ptr<DialogWindow> QtUi::CreateDialogWindow()
{
    return std::make_unique<TqbxDialogForm>();
}

bool QtUi::IsHeadless() const
{
    QString name = QGuiApplication::platformName();
    // A platform name that is empty counts as headless too.
    return name == "offscreen" || name == "minimal" || name.isEmpty();
}

// QFontInfo reports the family that font matching actually picked, so a family that is not
// installed resolves to its substitute's name.
std::string QtFontCatalog::ResolvedFamily(const std::string& requested)
{
    return QFontInfo(QFont(ToQString(requested))).family().toStdString();
}

// InstallPlatform returns the platform it replaces, kept so the destructor can put it back; two
// QtPlatform objects must therefore be destroyed in the reverse order of their construction.
QtPlatform::QtPlatform()
    : previous_(InstallPlatform(this))
{
}

QtPlatform::~QtPlatform()
{
    // The loader thread is joined before this platform is uninstalled, so it never runs past its
    // owner.
    if (fontLoader_.joinable())
        fontLoader_.join();
    InstallPlatform(previous_);
}

// At most one loader thread is started, and only once an application object exists; the families
// list itself is discarded, the call serves only to fill Qt's font database.
void QtPlatform::LoadFontsInBackground()
{
    // Qt guards its font database with a lock of its own: fonts are also used from painting threads.
    if (!fontLoader_.joinable() && QGuiApplication::instance())
        fontLoader_ = std::thread([] { QFontDatabase::families(); });
}

std::unique_ptr<Canvas> QtPlatform::CreateMeasuringCanvas(int dpi)
{
    // A one-by-one canvas is enough for a canvas that only measures text.
    return std::make_unique<QtCanvas>(1, 1, dpi);
}

std::unique_ptr<BitmapCanvas> QtPlatform::CreateBitmapCanvas(int width, int height, int dpi)
{
    return std::make_unique<QtCanvas>(width, height, dpi);
}

// A FONTCONFIG_FILE already set always wins; otherwise the first file found, beside the executable
// before ../share/qbx, is used.
void UseProjectFontConfig()
{
    if (std::getenv("FONTCONFIG_FILE"))
        return;
    std::string folder = ExecutableFolder();
    for (const std::string& candidate : { folder + "/fonts.conf", folder + "/../share/qbx/fonts.conf" }) {
        if (FileExists(candidate)) {
            ::setenv("FONTCONFIG_FILE", candidate.c_str(), 1);
            return;
        }
    }
}

void ChooseHeadlessWhenNoDisplay()
{
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty DISPLAY or WAYLAND_DISPLAY counts as unset, and a QT_QPA_PLATFORM already set is
    // never overridden.
    if (!std::getenv("QT_QPA_PLATFORM") && !(display && *display) && !(wayland && *wayland))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

namespace {

// The handler in force before ours, to which every message not dropped is passed on.
QtMessageHandler toolkitMessages = nullptr;

// A character that no installed font has is laid out once to find its fallback, and Qt's shaper warns
// for every font it tries that lacks tables for the character's script: dozens of lines on stderr for
// one word of an unsupported script, about something the glyph tables already deal with (the missing
// glyph stands in). Every other message goes on as before.
void DropFallbackShapingNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.trimmed().startsWith(QLatin1String("OpenType support missing for ")))
        return;
    toolkitMessages(type, context, message);
}

} // namespace

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv)
{
    // The handler is installed only once: a second install would save DropFallbackShapingNotes as
    // the previous handler, and it would then call itself without end.
    if (!toolkitMessages)
        toolkitMessages = qInstallMessageHandler(DropFallbackShapingNotes); // Qt's own when none was set
    // The folder is named by user id in the system temporary folder with mode 0700; a failing
    // mkdir, as when the folder is left from an earlier run, is ignored.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; without one it makes its own and warns on every start.
        std::string runtime = SystemTempFolder() + "/qbx-runtime-" + std::to_string(::getuid());
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // These run before the application object is built, since Qt reads the font configuration and
    // the platform plugin choice while it starts.
    UseProjectFontConfig();
    ChooseHeadlessWhenNoDisplay();
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace qbx
