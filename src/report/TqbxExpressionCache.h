// TqbxExpressionCache: report expressions compiled once each into one-function scripts.
#pragma once

#include "base/Exceptions.h"
#include "base/Variant.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace qbx {

class TksScript;
class TksProcVariable;

// An expression's error that Calc has already added to the report's Errors; expressions that call
// expressions (IIF, aggregates) pass it on as it is.
class ECalcError : public EConvertError
{
public:
    using EConvertError::EConvertError;
};

// Owned by the report; its own script (owned) holds one function per expression text and sees the
// report script's items through its parent scope. Emptied by every PrepareScript.
class TqbxExpressionCache
{
public:
    explicit TqbxExpressionCache(TksScript& mainScript);
    ~TqbxExpressionCache();
    TqbxExpressionCache(const TqbxExpressionCache&) = delete;
    TqbxExpressionCache& operator=(const TqbxExpressionCache&) = delete;

    // Forgets every compiled expression.
    void Clear();
    // The value of the expression evaluated in `scope` (the report script or a procedure running in it);
    // on failure Null, with `error` holding the message. Letter case does not tell expressions apart.
    Variant Calc(const std::string& expression, TksScript& scope, std::string& error);
    int Count() const { return static_cast<int>(expressions_.size()); }

    std::string ScriptLanguage = "VeradaZurezi";

private:
    TksProcVariable* Compile(const std::string& expression, std::string& error);

    TksScript& main_;
    std::unique_ptr<TksScript> script_;
    std::unordered_map<std::string, TksProcVariable*> expressions_; // by upper-case text; items of script_
    std::unordered_map<std::string, TksProcVariable*> exact_; // the same functions by the texts as met
    int serial_ = 0; // names the next function; never reused, so a failed one cannot clash
};

// The one-function script text an expression compiles to in a language ("Result := ..." in a function
// qb3fN); empty for a language that has no such form.
std::string ExpressionFunctionText(const std::string& language, const std::string& expression, int n);

} // namespace qbx
