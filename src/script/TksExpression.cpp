// Building expression trees by operator priority, checking their types, and the operand nodes.
#include "script/TksExpression.h"

#include "base/Unicode.h"
#include "base/VariantOps.h"
#include "script/TksDesignator.h"
#include "script/TksHelpers.h"
#include "script/TksScript.h"

namespace qbx {

TksExpressionNode::TksExpressionNode(TksVarKind kind, std::string typeName)
    : TksCustomVariable("", kind, std::move(typeName))
{
}

// The first child fills Left and the second fills Right. Unary and bracket nodes only ever get a
// Left.
void TksExpressionNode::Attach(std::unique_ptr<TksExpressionNode> child)
{
    child->Parent = this;
    (Left ? Right : Left) = std::move(child);
}

// A constant node takes its kind from the value, and Stored points at its own copy.
TksOperandNode::TksOperandNode(Variant value)
    : TksExpressionNode(KindOfValue(value), "")
{
    Value = std::move(value);
    Stored = &Value;
}

TksOperandNode::TksOperandNode(TksVarKind kind, std::string typeName)
    : TksExpressionNode(kind, std::move(typeName))
{
}

TksDesignatorNode::TksDesignatorNode(std::unique_ptr<TksDesignator> designator)
    : TksOperandNode(designator->Kind, designator->TypeName)
    , designator_(std::move(designator))
{
    // Only a plain variable designator gets the fast path: GetValue reads the variable directly
    // and Stored exposes its value. Other designators leave Stored null.
    if (auto* plain = dynamic_cast<TksVariableDesignator*>(designator_.get()))
        variable_ = plain->Variable();
    Stored = variable_ ? &variable_->Value : nullptr;
}

TksDesignatorNode::~TksDesignatorNode() = default;

void TksDesignatorNode::GetValue(Variant& value)
{
    if (variable_)
        value = variable_->Value;
    else
        designator_->GetValue(value);
}

TksSetExpression::TksSetExpression()
    : TksCustomVariable("", vkVariant, "")
{
}

void TksSetExpression::AddEntry(std::unique_ptr<TksCustomVariable> expression)
{
    entries_.push_back(std::move(expression));
}

void TksSetExpression::GetValue(Variant& value)
{
    // Yields an array of the entries' values with bounds 0..n-1. An empty set gives bounds 0..-1,
    // and a null entry, such as a range marker, becomes Null.
    value = Variant::CreateArray({ { 0, static_cast<int>(entries_.size()) - 1 } });
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Variant& element = value.Element(static_cast<int>(i));
        if (entries_[i])
            entries_[i]->GetValue(element);
        else
            element = Variant::Null();
    }
}

// A null entry between two entries marks a range. With entries 1, null, 5, the value 3 matches
// because 1 <= 3 <= 5. Single entries are matched by equality, and a stray null is skipped.
bool TksSetExpression::Contains(const Variant& value) const
{
    Variant low, high;
    for (std::size_t i = 0; i < entries_.size();) {
        if (!entries_[i]) {
            ++i;
            continue;
        }
        entries_[i]->GetValue(low);
        if (i + 2 < entries_.size() && !entries_[i + 1] && entries_[i + 2]) {
            entries_[i + 2]->GetValue(high);
            if (VariantCompare(value, low) >= 0 && VariantCompare(value, high) <= 0)
                return true;
            i += 3;
            continue;
        }
        if (VariantEquals(value, low))
            return true;
        ++i;
    }
    return false;
}

TksSetNode::TksSetNode(std::unique_ptr<TksSetExpression> set)
    : TksOperandNode(vkVariant, "")
    , set_(std::move(set))
{
}

void TksSetNode::GetValue(Variant& value)
{
    set_->GetValue(value);
}

// Starts with a placeholder root whose Left will receive the real tree. It stays read-only until
// FinishExpression or SetRoot decides whether it is assignable.
TksExpression::TksExpression(TksScript& program)
    : TksCustomExpression("", vkVariant, "")
    , Program(&program)
    , root_(MakeRootPlaceholder())
    , current_(root_.get())
{
    ReadOnly = true;
}

TksExpression::~TksExpression() = default;

void TksExpression::SetValue(const Variant& value)
{
    // ReadOnly is cleared only when the root is a designator node, which makes the cast below
    // valid.
    if (ReadOnly)
        return;
    static_cast<TksDesignatorNode*>(root_.get())->Designator().SetValue(value);
}

// The new node hangs under the current one and becomes current, so the next operand goes beneath
// it, as after "(" or "not".
void TksExpression::AddNode(std::unique_ptr<TksExpressionNode> node, const std::string& sourcePos)
{
    node->SourcePos = sourcePos;
    TksExpressionNode* raw = node.get();
    current_->Attach(std::move(node));
    current_ = raw;
}

void TksExpression::AddConstant(const Variant& value, const std::string& sourcePos)
{
    AddNode(std::make_unique<TksOperandNode>(value), sourcePos);
}

void TksExpression::AddDesignator(std::unique_ptr<TksDesignator> designator, const std::string& sourcePos)
{
    AddNode(std::make_unique<TksDesignatorNode>(std::move(designator)), sourcePos);
}

void TksExpression::AddSet(std::unique_ptr<TksSetExpression> set, const std::string& sourcePos)
{
    AddNode(std::make_unique<TksSetNode>(std::move(set)), sourcePos);
}

void TksExpression::AddOperator(const std::string& text, const std::string& sourcePos)
{
    std::unique_ptr<TksOperatorNode> node = MakeOperatorNode(text);
    if (!node)
        throw Exception("Unknown operator '" + text + "'");
    node->SourcePos = sourcePos;
    // "(" and the prefix operators sit where an operand would, so they are attached like operands,
    // while ")" rearranges the tree already built.
    switch (node->OpCode) {
    case opLeftBracket:
    case opNot:
    case opUnMinus:
        AddNode(std::move(node), sourcePos);
        return;
    case opRightBracket:
        CloseBracket();
        return;
    default:
        AddBinary(std::move(node));
    }
}

namespace {

// Replaces `child` among `parent`'s operands by `by` and hands `child` back.
std::unique_ptr<TksExpressionNode> Replace(
    TksExpressionNode& parent, TksExpressionNode* child, std::unique_ptr<TksExpressionNode> by)
{
    std::unique_ptr<TksExpressionNode>& slot = parent.Left.get() == child ? parent.Left : parent.Right;
    std::unique_ptr<TksExpressionNode> old = std::move(slot);
    if (by)
        by->Parent = &parent;
    slot = std::move(by);
    return old;
}

} // namespace

// ")": up to the nearest "(", which gives way to the operand it enclosed.
void TksExpression::CloseBracket()
{
    // Climbs from the current node while priorities are 5 or less, then stops at the first node
    // above that or at the top.
    TksExpressionNode* node = current_;
    while (node->Parent && node->Priority() <= 5)
        node = node->Parent;
    auto* bracket = dynamic_cast<TksOperatorNode*>(node);
    // Anything other than a left bracket that still has a parent leaves the tree unchanged.
    if (!bracket || bracket->OpCode != opLeftBracket || !bracket->Parent)
        return;
    std::unique_ptr<TksExpressionNode> inner = std::move(bracket->Left);
    TksExpressionNode* raw = inner.get();
    // The bracket is replaced by its enclosed operand, and it is destroyed when the returned
    // pointer is dropped.
    Replace(*bracket->Parent, bracket, std::move(inner));
    // Empty brackets leave no operand, so building resumes at the root.
    current_ = raw ? raw : root_.get();
}

// A binary operator climbs over every node that binds at least as tight, and takes the last one it
// passed as its left operand, so equal priorities associate to the left.
void TksExpression::AddBinary(std::unique_ptr<TksOperatorNode> node)
{
    TksOperatorNode* raw = node.get();
    // An operator with no operand before it goes straight under the placeholder.
    if (current_ == root_.get()) {
        root_->Attach(std::move(node));
        current_ = raw;
        return;
    }
    TksExpressionNode* at = current_;
    TksExpressionNode* passed = nullptr;
    auto* bracket = dynamic_cast<TksOperatorNode*>(at);
    // Normally the current node is the operand just added, so climbing starts at its parent. Right
    // after "(", the operator belongs inside the bracket instead.
    if (!bracket || bracket->OpCode != opLeftBracket) {
        passed = at;
        at = at->Parent;
    }
    // In a - b + c, "+" first passes b, then passes "-" because the priorities are equal, and
    // stops at the placeholder, which has no parent. "-" then becomes the left operand of "+",
    // giving (a - b) + c.
    while (at->Parent && raw->Priority() >= at->Priority()) {
        passed = at;
        at = at->Parent;
    }
    if (passed) {
        std::unique_ptr<TksExpressionNode> operand = Replace(*at, passed, std::move(node));
        raw->Attach(std::move(operand));
    } else {
        at->Attach(std::move(node));
    }
    current_ = raw;
}

namespace {

bool IsComparison(TksOpCode code)
{
    // Relies on the comparison codes being contiguous from opGreat to opEq.
    return code >= opGreat && code <= opEq;
}

// Which operators a left operand of a kind allows.
bool OperatorAllowed(TksOpCode code, TksVarKind kind)
{
    switch (kind) {
    case vkBoolean:
        return code == opNonEq || code == opEq || code == opOr || code == opXor || code == opAnd || code == opNot;
    case vkChar:
    case vkString:
        return IsComparison(code) || code == opPlus || code == opIn;
    case vkClass:
    case vkArray:
        return code == opEq || code == opNonEq;
    default:
        // Integer, float, variant and enum left operands allow every operator.
        return true;
    }
}

struct NodeType
{
    TksVarKind kind;
    std::string typeName;
};

// Types a tree bottom-up; `failed` gets the first operator whose operands do not fit.
NodeType CheckNode(TksExpressionNode* node, const TksScript& scope, TksExpressionNode*& failed)
{
    // A missing operand, such as a unary operator's right one, counts as Variant and so fits
    // almost anything.
    if (!node)
        return { vkVariant, "" };
    auto* op = dynamic_cast<TksOperatorNode*>(node);
    if (!op)
        return { node->Kind, node->TypeName };
    NodeType left = CheckNode(op->Left.get(), scope, failed);
    NodeType right = CheckNode(op->Right.get(), scope, failed);
    // Two booleans always allow short-circuit evaluation. A mix of booleans and variants allows it
    // only if the values turn out boolean when evaluated.
    if (left.kind == vkBoolean && right.kind == vkBoolean)
        op->ShortCircuit = true;
    else if ((left.kind == vkBoolean || left.kind == vkVariant) && (right.kind == vkBoolean || right.kind == vkVariant))
        op->ShortCircuitIfBoolean = true;
    bool classTest = op->OpCode == opIs && left.kind == vkClass && right.kind == vkClass;
    // "&" joins any values, and "in" also searches an array.
    bool anyRight = op->IsStrCat || (op->OpCode == opIn && (right.kind == vkArray || right.kind == vkVariant));
    bool fits = classTest
        || ((anyRight || KindsCompatible(left.kind, left.typeName, right.kind, right.typeName, scope))
            && (op->IsStrCat || OperatorAllowed(op->OpCode, left.kind)));
    // Children are checked before their operator and left before right, so the recorded misfit is
    // the innermost, leftmost one.
    if (!fits && !failed)
        failed = op;
    // Otherwise the node takes the left operand's type. Integer mixed with float gives float, and
    // "/" on two integers such as 7 / 2 also gives float.
    NodeType result = left;
    if (IsComparison(op->OpCode) || op->OpCode == opIn || op->OpCode == opIs)
        result = { vkBoolean, "" };
    else if ((left.kind == vkInteger && right.kind == vkFloat) || (left.kind == vkFloat && right.kind == vkInteger))
        result = { vkFloat, "" };
    else if (op->OpCode == opDivFloat && left.kind == vkInteger && right.kind == vkInteger)
        result = { vkFloat, "" };
    else if (op->IsStrCat && (left.kind == vkChar || left.kind == vkString))
        result = { vkString, "" };
    op->Kind = result.kind;
    op->TypeName = result.typeName;
    return result;
}

} // namespace

bool TksExpression::FinishExpression(std::string& failedPos)
{
    // The placeholder is dropped and its Left becomes the root, while an empty expression becomes
    // a Null constant.
    std::unique_ptr<TksExpressionNode> real = std::move(root_->Left);
    root_ = real ? std::move(real) : std::make_unique<TksOperandNode>(Variant::Null());
    root_->Parent = nullptr;
    current_ = root_.get();
    TksExpressionNode* failed = nullptr;
    NodeType type = CheckNode(root_.get(), *Program, failed);
    Kind = type.kind;
    TypeName = type.typeName;
    auto* designatorNode = dynamic_cast<TksDesignatorNode*>(root_.get());
    // Only an expression that is a single writable designator can be assigned to, for example to
    // receive a var parameter.
    ReadOnly = !designatorNode || designatorNode->Designator().ReadOnly;
    if (failed)
        failedPos = failed->SourcePos;
    return !failed;
}

TksOperandNode* TksExpression::SingleOperand() const
{
    return dynamic_cast<TksOperandNode*>(root_.get());
}

// Takes kind and type from the new root as they are, with no type check.
void TksExpression::SetRoot(std::unique_ptr<TksExpressionNode> root)
{
    root_ = std::move(root);
    root_->Parent = nullptr;
    current_ = root_.get();
    Kind = root_->Kind;
    TypeName = root_->TypeName;
    auto* designatorNode = dynamic_cast<TksDesignatorNode*>(root_.get());
    ReadOnly = !designatorNode || designatorNode->Designator().ReadOnly;
}

bool KindsCompatible(TksVarKind target, const std::string& targetType, TksVarKind source, const std::string& sourceType,
    const TksScript& scope)
{
    // A variant fits any target except a constructor.
    if (source == vkVariant && target != vkConstructor)
        return true;
    switch (target) {
    case vkInteger:
        return source == vkInteger || source == vkFloat || source == vkEnum;
    case vkBoolean:
        return source == vkBoolean;
    case vkFloat:
        return source == vkInteger || source == vkFloat;
    case vkChar:
    case vkString:
        return source == vkChar || source == vkString;
    case vkClass: {
        if (source != vkClass)
            return false;
        TksClassVariable* from = scope.LookupClass(sourceType);
        TksClassVariable* to = scope.LookupClass(targetType);
        // When both classes are known, derivation decides; otherwise the type names must match by
        // SameText.
        return from && to ? from->DerivesFrom(*to, scope) : SameText(sourceType, targetType);
    }
    case vkArray:
        return source == vkArray;
    case vkVariant:
        return true;
    case vkEnum:
        return source == vkInteger || (source == vkEnum && SameText(sourceType, targetType));
    case vkConstructor:
        return false;
    }
    return false;
}

// Stricter than KindsCompatible: a float never goes into an integer, so integer i := 2.5 is
// rejected, though i = 2.5 still passes the operator check.
bool SuitsTarget(TksVarKind target, const std::string& targetType, TksVarKind source, const std::string& sourceType,
    const TksScript& scope)
{
    return KindsCompatible(target, targetType, source, sourceType, scope)
        && !(target == vkInteger && source == vkFloat);
}

} // namespace qbx
