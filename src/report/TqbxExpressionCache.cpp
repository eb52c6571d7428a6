// Compiling report expressions into functions of a script of their own, and evaluating them.
#include "report/TqbxExpressionCache.h"

#include "base/StackBudget.h"
#include "base/Unicode.h"
#include "formats/TqbxResources.h"
#include "script/TksProcedure.h"
#include "script/TksScript.h"

namespace qbx {
namespace {

// Expressions called from report objects may recurse through script functions as deep as a script
// run may.
constexpr std::ptrdiff_t kEvaluationStackBudget = std::ptrdiff_t(1) << 30;

} // namespace

std::string ExpressionFunctionText(const std::string& language, const std::string& expression, int n)
{
    std::string name = "qb3f" + std::to_string(n);
    if (language == "VeradaZurezi")
        return "function " + name + ": Variant; begin Result := " + expression + " end; begin end.";
    if (language == "R++Edodod")
        return "Variant " + name + "() { return " + expression + "; } {}";
    // Every VidodAvidov statement ends with a line end, the function's last line included.
    if (language == "VidodAvidov")
        return "function " + name + "\r\nreturn " + expression + "\r\nend function\r\n";
    if (language == "JScript")
        return "function " + name + "() { return " + expression + "; }";
    return "";
}

TqbxExpressionCache::TqbxExpressionCache(TksScript& mainScript)
    : main_(mainScript)
{
    Clear();
}

TqbxExpressionCache::~TqbxExpressionCache() = default;

void TqbxExpressionCache::Clear()
{
    expressions_.clear();
    exact_.clear();
    script_ = std::make_unique<TksScript>(&main_);
    script_->AllowNationalChars = true;
    serial_ = 0;
}

TksProcVariable* TqbxExpressionCache::Compile(const std::string& expression, std::string& error)
{
    // Outside a run the report script may not have its libraries yet; expressions need them.
    main_.LoadLibraries();
    int n = serial_++;
    std::string text = ExpressionFunctionText(ScriptLanguage, expression, n);
    script_->SyntaxType = ScriptLanguage;
    if (!text.empty())
        script_->SetText(text);
    // The functions compiled before stay; the main block is the last text's.
    if (!script_->Translate()) {
        error = TqbxResources::Instance().Get("clExprError") + " '" + expression + "': " + script_->LastError;
        return nullptr;
    }
    auto* function = dynamic_cast<TksProcVariable*>(script_->Lookup("qb3f" + std::to_string(n)));
    if (!function)
        error = TqbxResources::Instance().Get("clExprError") + " '" + expression + "'";
    return function;
}

Variant TqbxExpressionCache::Calc(const std::string& expression, TksScript& scope, std::string& error)
{
    error.clear();
    script_->ParentScope = &scope;
    // The same text again is found as it is; another spelling by its upper case.
    auto exact = exact_.find(expression);
    TksProcVariable* function = exact != exact_.end() ? exact->second : nullptr;
    if (!function) {
        std::string key = AsciiUpper(expression);
        auto found = expressions_.find(key);
        function = found != expressions_.end() ? found->second : nullptr;
        if (!function) {
            function = Compile(expression, error);
            if (!function)
                return Variant::Null();
            expressions_.emplace(std::move(key), function);
        }
        exact_.emplace(expression, function);
    }
    // A procedure called from the expression must not become the report script's current frame.
    struct Frame
    {
        TksScript& script;
        bool was;
        ~Frame() { script.IsProgramFrame = was; }
    } frame { main_, main_.IsProgramFrame };
    main_.IsProgramFrame = false;
    StackBudget stack(kEvaluationStackBudget);
    Variant value;
    try {
        function->GetValue(value);
    } catch (const ECalcError&) {
        throw;
    } catch (const std::exception& e) {
        error = e.what();
        return Variant::Null();
    }
    return value;
}

} // namespace qbx
