// The string list behind the scripts' TStrings and TStringList: lines with an object each, kept in
// order or sorted, with name=value access and the text forms.
#pragma once

#include "script/lib/TksHostObjects.h"

#include <functional>
#include <string>
#include <vector>

namespace qbx {

enum TksDuplicates { dupIgnore, dupAccept, dupError };

class TksStringList : public TksHostObject
{
public:
    explicit TksStringList(std::string className = "TStringList")
        : TksHostObject(std::move(className))
    {
    }

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Strings(int index) const;
    void SetStrings(int index, const std::string& text);
    Variant Objects(int index) const;
    void SetObjects(int index, const Variant& object);
    // Adds in order, or at its sorted place when Sorted (Duplicates decides about an equal line).
    int Add(const std::string& text, const Variant& object = Variant::Null());
    void Insert(int index, const std::string& text, const Variant& object = Variant::Null());
    void Delete(int index);
    void Clear();
    void Move(int from, int to);
    int IndexOf(const std::string& text) const; // without regard to case; -1 when absent
    int IndexOfName(const std::string& name) const;
    int IndexOfObject(const Variant& object) const;
    // Where the text is (true) or would go (false) in a sorted list; a linear search otherwise.
    bool Find(const std::string& text, int& index) const;
    void Sort();
    std::string Names(int index) const; // the part before "=", empty without one
    std::string Values(const std::string& name) const;
    void SetValues(const std::string& name, const std::string& value); // an empty value deletes the line
    std::string Text() const; // every line followed by CR LF
    void SetText(const std::string& text); // splits at CR LF, CR and LF
    std::string CommaText() const; // lines separated by commas, quoted where they need it
    void SetCommaText(const std::string& text);
    void Assign(const TksStringList& source);
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TksDuplicates Duplicates = dupIgnore;
    // Called after every change of the lines (a control shows them).
    std::function<void()> OnChange;

private:
    void CheckIndex(int index, int count) const;
    void Changed()
    {
        if (OnChange && quiet_ == 0)
            OnChange();
    }
    // Holds back change notices while a whole text is read in, which then gives one.
    struct Quiet
    {
        TksStringList& list;
        explicit Quiet(TksStringList& l)
            : list(l)
        {
            ++list.quiet_;
        }
        ~Quiet() { --list.quiet_; }
    };
    int quiet_ = 0;
    struct Line
    {
        std::string Text;
        Variant Object = Variant::Null();
    };
    std::vector<Line> lines_;
    bool sorted_ = false;
};

} // namespace qbx
