// The second phase of compiling: turns the intermediate program into the program model (items in their
// scopes, statements, expressions and designators). Language-neutral: every language writes the same
// intermediate vocabulary.
#pragma once

#include "script/TksItems.h"

#include <memory>
#include <string>
#include <vector>

namespace qbx {

class TksScript;
class TksStatement;
class TksXMLItem;
class TksParser;
class TksExpression;
class TksDesignator;
class TksSetExpression;
class TksWithStmt;

class TksProgramBuilder
{
public:
    // `source` is the lexer holding the main text (for expression texts); it may be nullptr.
    TksProgramBuilder(TksScript& program, bool declareVarsRequired, const TksParser* source);

    // A switch of the C-like languages: a break inside it ends it.
    bool SwitchConsumesBreak = false;

    // Builds the program element into the program; false with LastError, LastErrorPos and LastErrorUnit
    // set on the program when an error ended the build.
    bool BuildProgram(TksXMLItem& programElement);

    enum class Mode { Normal, Constructor, Destructor };
    // Raises the build error. `scope` is where the designator's names are looked up.
    std::unique_ptr<TksDesignator> BuildDesignator(TksXMLItem& element, Mode mode, TksScript& scope);

private:
    // One declared name of a var element, with what it shares with the element's other names.
    struct VarName
    {
        std::string name, pos, typeName;
        TksXMLItem* array = nullptr;
        TksXMLItem* init = nullptr;
        bool byReference = false;
    };

    void BuildBlock(TksXMLItem& block, TksScript& scope, TksStatement& list);
    void DeclareProcedures(TksXMLItem& block, TksScript& scope);
    void DeclareProcedure(TksXMLItem& element, TksScript& scope);
    void BuildParameters(TksXMLItem& parameters, class TksProcVariable& procedure);
    void BuildStatement(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildChildren(TksXMLItem& element, TksScript& scope, TksStatement& list, int from = 0);
    void BuildAssignment(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildCall(TksXMLItem& element, TksScript& scope, TksStatement& list, bool destructor);
    void BuildIf(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildCase(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildFor(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildVbFor(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildCppFor(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildWhile(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildRepeat(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildTry(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildReturn(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildWith(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildUses(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildVar(TksXMLItem& element, TksScript& scope, TksStatement& list);
    void BuildConst(TksXMLItem& element, TksScript& scope);
    template <class T> T* AddStatement(TksXMLItem& element, TksStatement& list, TksScript& scope);

    std::vector<VarName> ReadVarNames(TksXMLItem& element);
    std::unique_ptr<TksCustomVariable> MakeVariable(const VarName& name, TksScript& scope, bool parameter);
    TksVarKind ResolveType(const std::string& typeName, TksScript& scope, std::string& resolvedName);
    std::string TypeAlias(const std::string& typeName) const;
    TksCustomVariable* LoopVariable(TksXMLItem& element, TksScript& scope);

    std::unique_ptr<TksExpression> BuildExpression(TksXMLItem& element, TksScript& scope);
    void ReadExpression(TksXMLItem& element, TksExpression& expression, TksScript& scope);
    std::unique_ptr<TksSetExpression> BuildSet(TksXMLItem& element, TksScript& scope);
    Variant EvaluateNow(TksXMLItem& exprElement, TksScript& scope, TksVarKind* kind = nullptr);
    void RequireSuits(const TksCustomVariable& target, const TksCustomVariable& source);

    TksCustomVariable* FirstStep(TksXMLItem& node, TksDesignator& designator, TksScript& scope, TksXMLItem& element);
    bool NextStep(TksXMLItem& node, TksDesignator& designator, TksScript& scope, TksXMLItem& element);
    // Keeps the designator's first step and its element to resolve when it is first evaluated;
    // `member` is the name that could not be resolved yet.
    void MakeLateBound(
        TksDesignator& designator, TksXMLItem& element, const std::string& frontName, const std::string& member);
    void CheckArguments(TksDesignator& designator, TksScript& scope);
    std::unique_ptr<TksDesignator> Specialise(std::unique_ptr<TksDesignator> designator);
    TksCustomVariable* Undeclared(const std::string& name, TksScript& scope);
    TksCustomVariable* Global(const std::string& name, TksScript& scope);

    [[noreturn]] void Fail(const std::string& message);
    void SetPos(const TksXMLItem& element);

    TksScript& program_;
    bool declareVarsRequired_;
    const TksParser* source_;
    std::vector<TksWithStmt*> withScopes_;
    std::string currentUnit_, currentPos_;
    TksXMLItem* currentBlock_ = nullptr;
    TksXMLItem* programElement_ = nullptr;
};

// Builds a late-bound designator's element again, now that its variables hold values, and gives the
// designator the steps found. Raises the build error.
void ResolveLateDesignator(TksDesignator& designator, TksXMLItem& element);

} // namespace qbx
