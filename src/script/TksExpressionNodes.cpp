// The operator nodes of expressions: one class per operator, each evaluating itself.
#include "base/Unicode.h"
#include "base/VariantOps.h"
#include "script/TksDesignator.h"
#include "script/TksExpression.h"
#include "script/TksHelpers.h"

#include <array>

namespace qbx {
namespace {

// A missing operand evaluates to Null instead of failing.
void Evaluate(TksExpressionNode* node, Variant& value)
{
    if (node)
        node->GetValue(value);
    else
        value = Variant::Null();
}

// The in-place value of an operand, or nullptr when it is absent or must be evaluated.
const Variant* StoredValue(const std::unique_ptr<TksExpressionNode>& node)
{
    return node ? node->Stored : nullptr;
}

// Evaluates both operands in order and applies `apply(left, right)`. A right operand that is a literal
// or a plain variable is read in place, and so then is such a left one: reading them has no effects,
// so the order still holds.
template <typename Apply> void EvaluateOperands(TksOperatorNode& node, Variant& value, Apply apply)
{
    if (const Variant* right = StoredValue(node.Right)) {
        if (const Variant* left = StoredValue(node.Left)) {
            apply(*left, *right);
            return;
        }
        // value serves as scratch for the left operand, and apply overwrites it with the result.
        Evaluate(node.Left.get(), value);
        apply(value, *right);
        return;
    }
    // A left operand readable in place is still copied here, because evaluating the right side
    // first could change what it points to.
    Variant left, right;
    Evaluate(node.Left.get(), left);
    Evaluate(node.Right.get(), right);
    apply(left, right);
}

// One class per arithmetic operator, fixed by the template argument, with VariantBinary doing the
// work.
template <VariantOp Op> class TksArithmeticNode final : public TksOperatorNode
{
public:
    explicit TksArithmeticNode(TksOpCode code)
        : TksOperatorNode(code)
    {
    }
    void GetValue(Variant& value) override
    {
        EvaluateOperands(
            *this, value, [&](const Variant& left, const Variant& right) { value = VariantBinary(Op, left, right); });
    }
};

// Comparisons: `Wanted` tells which results of VariantCompare (-1, 0, 1) make the comparison true.
template <bool Less, bool Equal, bool Greater> class TksComparisonNode final : public TksOperatorNode
{
public:
    explicit TksComparisonNode(TksOpCode code)
        : TksOperatorNode(code)
    {
    }
    void GetValue(Variant& value) override { value = Variant(IsTrue()); }
    // = and <> (Less equal to Greater) use VariantEquals, and Equal picks which answer is true.
    // The others map the three-way compare: >= is <false,true,true>, so an order of 0 gives true
    // and -1 gives false.
    bool IsTrue() override
    {
        Variant scratch;
        bool result = false;
        EvaluateOperands(*this, scratch, [&](const Variant& left, const Variant& right) {
            if (Less == Greater) {
                result = VariantEquals(left, right) == Equal;
                return;
            }
            int order = VariantCompare(left, right);
            result = order < 0 ? Less : order == 0 ? Equal : Greater;
        });
        return result;
    }
};

// A text left operand takes the right one's text form appended, so 'n=' with 3 gives 'n=3'. Any
// other left value is added as with +. It reports opPlus and so shares +'s priority.
class TStrCatNode final : public TksOperatorNode
{
public:
    TStrCatNode()
        : TksOperatorNode(opPlus)
    {
        IsStrCat = true;
    }
    void GetValue(Variant& value) override
    {
        Variant right;
        Evaluate(Left.get(), value);
        Evaluate(Right.get(), right);
        if (value.IsText())
            value = Variant(value.AsString() + right.ToText());
        else
            value = VariantBinary(VariantOp::Add, value, right);
    }
};

// "and" and "or": on two Booleans the right operand is evaluated only when it decides the result.
template <bool IsAnd> class TksLogicalNode final : public TksOperatorNode
{
public:
    TksLogicalNode()
        : TksOperatorNode(IsAnd ? opAnd : opOr)
    {
    }
    // When short-circuiting, the result is the left value if it decides, and otherwise the right
    // value. So false and X is false without evaluating X, and true and X is X. Otherwise both
    // sides go to VariantBinary.
    void GetValue(Variant& value) override
    {
        Evaluate(Left.get(), value);
        if (ShortCircuit || (ShortCircuitIfBoolean && value.VarType() == varBoolean)) {
            // For and, evaluation continues only when the left value is true. For or, only when it
            // is false.
            if (value.AsBoolean() == IsAnd)
                Evaluate(Right.get(), value);
            return;
        }
        Variant right;
        Evaluate(Right.get(), right);
        value = VariantBinary(IsAnd ? VariantOp::And : VariantOp::Or, value, right);
    }
};

// The single operand of not and unary minus sits in Left.
template <bool IsNot> class TksUnaryNode final : public TksOperatorNode
{
public:
    TksUnaryNode()
        : TksOperatorNode(IsNot ? opNot : opUnMinus)
    {
    }
    void GetValue(Variant& value) override
    {
        Evaluate(Left.get(), value);
        value = IsNot ? VariantNot(value) : VariantNegate(value);
    }
};

// Brackets and the root placeholder stand for their only operand while the tree is being built.
class TksPassNode final : public TksOperatorNode
{
public:
    using TksOperatorNode::TksOperatorNode;
    void GetValue(Variant& value) override { Evaluate(Left.get(), value); }
};

// Membership in an array read as a set: an element, Null, element triple is a range.
bool ArrayContains(const Variant& array, const Variant& value)
{
    // Only arrays are accepted, and the error names the kind that was given.
    if (!array.IsArray())
        throw EConvertError(
            "The right side of 'in' is " + Variant::KindName(array.VarType()) + ", not a set or an array");
    ArrayBound b = array.Bound(1);
    for (int i = b.Low; i <= b.High;) {
        const Variant& entry = array.Element(i);
        // Element, Null, element is an inclusive range only when all three exist. For [1, Null, 5,
        // 9], 3 matches the range and 9 matches by equality. A Null in the last two places is
        // compared as a plain element.
        if (i + 2 <= b.High && array.Element(i + 1).IsNull()) {
            if (VariantCompare(value, entry) >= 0 && VariantCompare(value, array.Element(i + 2)) <= 0)
                return true;
            i += 3;
            continue;
        }
        if (VariantEquals(value, entry))
            return true;
        ++i;
    }
    return false;
}

class TInNode final : public TksOperatorNode
{
public:
    TInNode()
        : TksOperatorNode(opIn)
    {
    }
    void GetValue(Variant& value) override
    {
        Evaluate(Left.get(), value);
        // A set constructor answers directly through Contains, without building a set value first.
        if (auto* set = dynamic_cast<TksSetNode*>(Right.get())) {
            value = Variant(set->Set().Contains(value));
            return;
        }
        Variant right;
        Evaluate(Right.get(), right);
        value = Variant(ArrayContains(right, value));
    }
};

// An object is an instance of a class when the class says so (classes of the property registry), or
// when the class registered under the object's script class name is that class or derives from it.
bool IsInstance(const HandleTarget& object, const TksClassVariable& cls, const TksScript& program)
{
    // The class's own Describes test is tried before the class-name lookup.
    if (cls.Describes && cls.Describes(&object))
        return true;
    const TksClassVariable* own = program.LookupClass(ScriptClassNameOf(object));
    return own && own->DerivesFrom(cls, program);
}

class TIsNode final : public TksOperatorNode
{
public:
    TIsNode()
        : TksOperatorNode(opIs)
    {
    }
    void GetValue(Variant& value) override
    {
        Evaluate(Left.get(), value);
        // A Null or Empty left operand is never an instance.
        const HandleTarget* object = value.IsNull() || value.IsEmpty() ? nullptr : value.AsObject();
        // The right operand must be a designator whose first step is a class. Anything else makes
        // the result false.
        auto* node = dynamic_cast<TksDesignatorNode*>(Right.get());
        auto* cls = node && node->Designator().StepCount() > 0
            ? dynamic_cast<TksClassVariable*>(node->Designator().Step(0)->Target)
            : nullptr;
        value = Variant(object && cls && IsInstance(*object, *cls, *node->Designator().Program));
    }
};

// Indexed by TksOpCode, with a lower number binding tighter. not and unary minus are 1. The
// multiplicative operators, and, shl and shr are 2. + - or xor are 3. Comparisons, in and is are
// 4. Brackets take 5 and 6, and the root placeholder 7.
constexpr std::array<int, opIs + 1> kPriorities
    = { 7, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 6, 5, 1, 1, 4, 4 };
static_assert(kPriorities.size() == opIs + 1, "one priority per operator code");

} // namespace

TksOperatorNode::TksOperatorNode(TksOpCode code)
    : TksExpressionNode(vkVariant, "")
    , OpCode(code)
{
}

int TksOperatorNode::Priority() const
{
    return kPriorities[OpCode];
}

// The text is lowercased first, so DIV and div build the same node. Bracket texts become pass
// nodes, and unknown text yields nullptr.
std::unique_ptr<TksOperatorNode> MakeOperatorNode(const std::string& text)
{
    std::string op = AsciiLower(text);
    if (op == "+")
        return std::make_unique<TksArithmeticNode<VariantOp::Add>>(opPlus);
    if (op == "-")
        return std::make_unique<TksArithmeticNode<VariantOp::Subtract>>(opMinus);
    if (op == "*")
        return std::make_unique<TksArithmeticNode<VariantOp::Multiply>>(opMul);
    if (op == "/")
        return std::make_unique<TksArithmeticNode<VariantOp::Divide>>(opDivFloat);
    if (op == "div")
        return std::make_unique<TksArithmeticNode<VariantOp::IntDivide>>(opDivInt);
    if (op == "mod")
        return std::make_unique<TksArithmeticNode<VariantOp::Modulus>>(opMod);
    if (op == "shl")
        return std::make_unique<TksArithmeticNode<VariantOp::ShiftLeft>>(opShl);
    if (op == "shr")
        return std::make_unique<TksArithmeticNode<VariantOp::ShiftRight>>(opShr);
    if (op == "xor")
        return std::make_unique<TksArithmeticNode<VariantOp::Xor>>(opXor);
    if (op == "and")
        return std::make_unique<TksLogicalNode<true>>();
    if (op == "or")
        return std::make_unique<TksLogicalNode<false>>();
    if (op == "strcat")
        return std::make_unique<TStrCatNode>();
    if (op == ">")
        return std::make_unique<TksComparisonNode<false, false, true>>(opGreat);
    if (op == "<")
        return std::make_unique<TksComparisonNode<true, false, false>>(opLess);
    if (op == "<=")
        return std::make_unique<TksComparisonNode<true, true, false>>(opLessEq);
    if (op == ">=")
        return std::make_unique<TksComparisonNode<false, true, true>>(opGreatEq);
    if (op == "<>")
        return std::make_unique<TksComparisonNode<true, false, true>>(opNonEq);
    if (op == "=")
        return std::make_unique<TksComparisonNode<false, true, false>>(opEq);
    if (op == "not")
        return std::make_unique<TksUnaryNode<true>>();
    if (op == "unminus")
        return std::make_unique<TksUnaryNode<false>>();
    if (op == "in")
        return std::make_unique<TInNode>();
    if (op == "is")
        return std::make_unique<TIsNode>();
    if (op == "(")
        return std::make_unique<TksPassNode>(opLeftBracket);
    if (op == ")")
        return std::make_unique<TksPassNode>(opRightBracket);
    return nullptr;
}

// The placeholder has priority 7, the loosest, so every operator of the tree is attached beneath
// it.
std::unique_ptr<TksOperatorNode> MakeRootPlaceholder()
{
    return std::make_unique<TksPassNode>(opNone);
}

} // namespace qbx
