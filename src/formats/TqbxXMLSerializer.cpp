// Writing objects as template elements and attributes, and reading them back.
#include "formats/TqbxXMLSerializer.h"

#include "base/FloatText.h"
#include "base/Unicode.h"
#include "formats/PropData.h"
#include "formats/TqbxResources.h"
#include "formats/TqbxXML.h"
#include "formats/XmlEscape.h"
#include "report/ClassRegistry.h"
#include "report/TqbxComponent.h"

#include <cmath>
#include <ostream>

namespace qbx {
namespace {

// Boolean properties read the variant as a boolean and give "True" or "False". Any other kind
// names the ordinal's entry in EnumNames when it is in range, and writes the bare number
// otherwise. For example, ordinal 5 with three names gives "5".
std::string EnumText(const PropInfo& p, const Variant& value)
{
    int ordinal = value.AsInteger();
    if (p.Kind == TPropKind::Boolean)
        return value.AsBoolean() ? "True" : "False";
    return ordinal >= 0 && ordinal < static_cast<int>(p.EnumNames.size())
        ? p.EnumNames[static_cast<std::size_t>(ordinal)]
        : std::to_string(ordinal);
}

// Gives nullptr when the variant holds no object, or holds an object that is not a component.
const TqbxComponent* AsComponent(const Variant& v)
{
    return dynamic_cast<const TqbxComponent*>(v.AsObject());
}

// The Data entry of a picture: the graphic's class name, then its length and bytes.
std::string PictureData(const std::string& bytes)
{
    // The block is laid out as one byte for the class name's length, then the name, then the
    // picture size in four bytes, then the picture bytes.
    std::string className = PictureClassName(DetectPictureFormat(bytes));
    std::string data(1, static_cast<char>(className.size()));
    data += className;
    // The size is stored low byte first. A 300-byte picture gives the bytes 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        data += static_cast<char>((bytes.size() >> (8 * i)) & 0xFF);
    data += bytes;
    // The block is wrapped as a single binary entry named "Data", which is how PictureFromPropData
    // finds it again.
    PropDataWriter writer;
    writer.Name("Data");
    writer.Binary(data);
    return writer.Buffer();
}

// Returns the picture bytes of the first "Data" entry, or empty when there is no such entry or it
// is empty. Entries with other names are read past.
std::string PictureFromPropData(std::string_view hex)
{
    std::string raw = HexDecode(hex);
    PropDataReader reader(raw);
    while (!reader.AtEnd()) {
        std::string name = reader.ReadName();
        BinValue value = reader.ReadValue();
        if (name != "Data")
            continue;
        std::string_view data = value.Bytes;
        if (data.empty())
            return {};
        std::size_t nameLength = static_cast<unsigned char>(data[0]);
        // Only the header's presence is checked. The stored size is skipped, not compared with
        // what follows.
        if (data.size() < 1 + nameLength + 4)
            throw EConvertError("Invalid picture data");
        // For example, a name length of 3 puts the picture bytes at offset 1 + 3 + 4 = 8.
        std::size_t at = 1 + nameLength + 4; // the graphic's class name and the length of its data
        return std::string(data.substr(at));
    }
    return {};
}

// A coordinate or size: a point or a comma as separator, blanks ignored, and a finite value that a
// double holds (infinities and NaN would poison every layout computed from it).
double FiniteFloat(std::string_view text, std::string_view property)
{
    // Every blank is removed before parsing, so "12 .5" is read as 12.5.
    std::string compact;
    for (char c : text)
        if (c != ' ')
            compact += c;
    long double value = 0;
    if (!TryTextToFloat(compact, value) || !std::isfinite(static_cast<double>(value)))
        throw EConvertError(
            "'" + std::string(text) + "' is not a valid floating point value for property " + std::string(property));
    return static_cast<double>(value);
}

} // namespace

// A null component writes an empty name, which ResolveFixups treats like "nil".
std::string TqbxXMLSerializer::ReferenceName(const TqbxComponent* component)
{
    return component ? component->Name() : std::string();
}

// An empty picture writes nothing. `name` arrives ending in a dot, so the attribute becomes, for
// example, "Picture.PropData", the form ResolveAttribute's Picture branch reads back.
std::string TqbxXMLSerializer::PictureToXML(
    const std::string& bytes, const std::string& name, const std::string* ancestorBytes)
{
    if (bytes.empty())
        return {};
    std::string buffer = PictureData(bytes);
    // An inherited picture is left out when its whole Data block has the same CRC-32 as the
    // ancestor's.
    if (ancestorBytes && !ancestorBytes->empty() && Crc32(PictureData(*ancestorBytes)) == Crc32(buffer))
        return {};
    return XmlAttribute(name + "PropData", HexEncode(buffer));
}

std::string TqbxXMLSerializer::PropertyToXML(
    const TqbxPersistent& object, const PropInfo& p, const std::string& prefix, const TqbxPersistent* ancestor)
{
    // A nested object is written through its own properties under the prefix "Name.", compared
    // with the ancestor's nested object of the same property. A null nested object writes nothing.
    if (p.Kind == TPropKind::Object) {
        TqbxPersistent* nested = p.Nested(const_cast<TqbxPersistent&>(object));
        TqbxPersistent* theirs = ancestor ? p.Nested(const_cast<TqbxPersistent&>(*ancestor)) : nullptr;
        return nested ? ObjToXML(*nested, prefix + p.Name + ".", theirs) : std::string();
    }
    Variant value = p.Get(object);
    Variant old = ancestor ? p.Get(*ancestor) : Variant();
    // `always` forces the value kinds to be written. Reference and Picture ignore it, and empty
    // strings are still skipped.
    bool always = SerializeDefaultValues;
    switch (p.Kind) {
    case TPropKind::Boolean:
    case TPropKind::Enum:
        // Without an ancestor, the value is compared with the property's default. With an
        // ancestor, it is compared with the ancestor's value.
        if (always || (ancestor ? value.AsInt64() != old.AsInt64() : !p.IsDefault(value)))
            return XmlAttribute(prefix + p.Name, EnumText(p, value));
        return {};
    case TPropKind::Integer:
    case TPropKind::Set:
        if (always || (ancestor ? value.AsInt64() != old.AsInt64() : !p.IsDefault(value)))
            return XmlAttribute(prefix + p.Name, std::to_string(value.AsInt64()));
        return {};
    case TPropKind::Float:
        // Floats have no default check: without an ancestor they are always written. With one,
        // they are written only when they differ by at least 0.000001.
        if (always || !ancestor || std::fabs(value.AsFloat() - old.AsFloat()) >= 0.000001L)
            return XmlAttribute(prefix + p.Name, FloatToText(value.AsFloat()));
        return {};
    case TPropKind::String:
    case TPropKind::Event: {
        std::string text = value.ToText();
        if (!text.empty() && (always || (ancestor ? text != old.ToText() : true)))
            return XmlAttribute(prefix + p.Name, XmlEscape(text));
        return {};
    }
    case TPropKind::Variant:
        if (always || !ancestor || value.ToText() != old.ToText())
            return XmlAttribute(prefix + p.Name, XmlEscape(value.ToText()));
        return {};
    // With an ancestor, "nil" records that this object cleared a reference the ancestor had set.
    // Names are compared without regard to case.
    case TPropKind::Reference: {
        const TqbxComponent* mine = AsComponent(value);
        const TqbxComponent* theirs = ancestor ? AsComponent(old) : nullptr;
        if (!ancestor)
            return mine ? XmlAttribute(prefix + p.Name, XmlEscape(ReferenceName(mine))) : std::string();
        if (!mine && theirs)
            return XmlAttribute(prefix + p.Name, "nil");
        if (mine && (!theirs || !SameText(mine->Name(), theirs->Name())))
            return XmlAttribute(prefix + p.Name, XmlEscape(ReferenceName(mine)));
        return {};
    }
    // A list is written as one "Name.Text" attribute, which ResolveAttribute's Lines branch sets
    // back as a whole.
    case TPropKind::Lines:
        if (always || !ancestor || value.ToText() != old.ToText())
            return XmlAttribute(prefix + p.Name + ".Text", XmlEscape(value.ToText()));
        return {};
    case TPropKind::Picture: {
        std::string theirs = ancestor ? old.ToText() : std::string();
        return PictureToXML(value.ToText(), prefix + p.Name + ".", ancestor ? &theirs : nullptr);
    }
    case TPropKind::Object:
        break;
    }
    return {};
}

// Writing is switched on for a component for the whole walk over its properties, which go in the
// class's registration order.
std::string TqbxXMLSerializer::ObjToXML(
    const TqbxPersistent& object, const std::string& prefix, const TqbxPersistent* ancestor)
{
    auto* component = dynamic_cast<TqbxComponent*>(const_cast<TqbxPersistent*>(&object));
    if (component)
        component->SetWriting(true);
    std::string out;
    // Properties without a getter are skipped, except nested objects, which are reached through
    // Nested.
    for (const PropInfo* p : object.GetClassInfo().Properties()) {
        // A component's Name is written apart (as the element's first attribute); nested objects and
        // collection items write theirs like any other property.
        if ((component && p->Name == "Name") || !p->IsStored(object, SerializeDefaultValues)
            || (!p->Get && p->Kind != TPropKind::Object))
            continue;
        // The ancestor's value is used only when its class resolves the same PropInfo. Otherwise
        // the property is written as if there were no ancestor.
        const PropInfo* theirs = ancestor ? ancestor->GetClassInfo().FindProperty(p->Name) : nullptr;
        out += PropertyToXML(object, *p, prefix, theirs == p ? ancestor : nullptr);
    }
    const auto* ancestorComponent = dynamic_cast<const TqbxComponent*>(ancestor);
    if (component && component->HasTextAttribute()
        && !(ancestorComponent && ancestorComponent->TextAttribute() == component->TextAttribute()))
        out += XmlAttribute(prefix + "Text", XmlEscape(component->TextAttribute()));
    PropDataWriter extra;
    object.WriteExtraData(extra, *this);
    // Extra data is written as hexadecimal PropData when there is any. With an ancestor, it is
    // written only when its CRC-32 differs from the ancestor's extra data.
    if (!extra.Buffer().empty()) {
        bool differs = true;
        if (ancestor) {
            PropDataWriter theirs;
            ancestor->WriteExtraData(theirs, *this);
            differs = Crc32(theirs.Buffer()) != Crc32(extra.Buffer());
        }
        if (differs)
            out += XmlAttribute(prefix + "PropData", HexEncode(extra.Buffer()));
    }
    if (component)
        component->SetWriting(false);
    return out;
}

// Each attribute is applied on its own, so one bad value is recorded in Errors and the attributes
// after it are still read.
void TqbxXMLSerializer::XMLToObj(std::string_view text, TqbxPersistent& object)
{
    ForEachAttribute(text, [&](std::string_view name, std::string_view value) {
        try {
            ApplyAttribute(object, name, value);
        } catch (const Exception& e) {
            Errors.Add(e.what());
        }
    });
}

void TqbxXMLSerializer::ApplyAttribute(TqbxPersistent& object, std::string_view name, std::string_view escaped)
{
    // ResolveAttribute may move `target` down to a nested object, and the resolved action is
    // applied there.
    TqbxPersistent* target = &object;
    ResolvedAttribute attribute = ResolveAttribute(target, name, escaped, nullptr);
    ApplyResolved(*target, attribute);
}

TqbxXMLSerializer::ResolvedAttribute TqbxXMLSerializer::ResolveAttribute(
    TqbxPersistent*& target, std::string_view name, std::string_view escaped, std::vector<const PropInfo*>* path)
{
    using A = ResolvedAttribute::Action;
    ResolvedAttribute r;
    // A dotted name reaches into nested objects; the last part is the property.
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.')) {
        const PropInfo* part = target->GetClassInfo().FindProperty(name.substr(0, dot));
        if (!part)
            break;
        std::string_view rest = name.substr(dot + 1);
        // A Lines ".Text" or Picture ".PropData" part ends the walk and sets the property on the
        // object that holds it.
        if (part->Kind == TPropKind::Lines && SameText(rest, "Text") && part->Set) {
            r.What = A::SetProperty;
            r.Property = part;
            r.Value = Variant(XmlUnescape(escaped));
            return r;
        }
        if (part->Kind == TPropKind::Picture && SameText(rest, "PropData") && part->Set) {
            r.What = A::SetProperty;
            r.Property = part;
            r.Value = Variant(PictureFromPropData(escaped));
            return r;
        }
        if (part->Kind != TPropKind::Object || !part->Nested(*target))
            break;
        target = part->Nested(*target);
        if (path)
            path->push_back(part);
        name = rest;
    }
    // On a component, one-letter names are read before any property lookup, so a property with
    // such a name is never reached there.
    TqbxComponent* component = target->AsComponent();
    if (component && name.size() == 1) {
        switch (name[0]) {
        case 'l':
        case 't':
        case 'w':
        case 'h':
            r.What = A::Geometry;
            r.SetGeometry = name[0] == 'l' ? &TqbxComponent::SetLeft
                : name[0] == 't'           ? &TqbxComponent::SetTop
                : name[0] == 'w'           ? &TqbxComponent::SetWidth
                                           : &TqbxComponent::SetHeight;
            r.Number = FiniteFloat(escaped, name);
            return r;
        case 'x':
        case 'u':
            r.What = A::TextAttribute;
            r.Text = XmlUnescape(escaped);
            return r;
        default:
            break;
        }
    }
    // "Text" counts as the text attribute only for components that have one; otherwise it falls
    // through to the property lookup.
    if (component && name == "Text" && component->HasTextAttribute()) {
        r.What = A::TextAttribute;
        r.Text = XmlUnescape(escaped);
        return r;
    }
    // PropData keeps its hexadecimal text; it is decoded only when applied, in ApplyPropData.
    if (name == "PropData") {
        r.What = A::PropData;
        r.Text = std::string(escaped);
        return r;
    }
    // The Name attribute is ignored for the report root and for copies; the default Skip action is
    // returned.
    if (component && name == "Name" && (component->IsReportRoot() || ReadAsCopy))
        return r; // a copy stays unnamed: its source keeps the name
    const PropInfo* p = target->GetClassInfo().FindProperty(name);
    // An unknown or read-only property is skipped without an error.
    if (!p || !p->Set)
        return r;
    r.What = A::SetProperty;
    r.Property = p;
    std::string value = XmlUnescape(escaped);
    switch (p->Kind) {
    case TPropKind::Boolean:
    case TPropKind::Enum: {
        long long number = 0;
        // A number is taken as is; otherwise the enum name is looked up. For Booleans, "True" and
        // "False" are also accepted in any case.
        if (!TryTextToInt64(value, number)) {
            number = p->EnumOrdinal(value);
            if (p->Kind == TPropKind::Boolean && number < 0)
                number = SameText(value, "True") ? 1 : SameText(value, "False") ? 0 : -1;
            if (number < 0)
                throw EConvertError("Invalid value '" + value + "' for property " + p->Name);
        }
        // Booleans get no range check: any nonzero number, such as "5", reads as true.
        if (p->Kind == TPropKind::Boolean) {
            r.Value = Variant(number != 0);
            return r;
        }
        p->CheckRange(number);
        r.Value = Variant(static_cast<int>(number));
        return r;
    }
    case TPropKind::Float:
        r.Value = Variant(FiniteFloat(value, p->Name));
        return r;
    case TPropKind::Integer:
    case TPropKind::Set: {
        long long number = 0;
        // Integers and sets must parse as 64-bit integers and pass the property's range check.
        if (!TryTextToInt64(value, number))
            throw EConvertError("'" + value + "' is not a valid integer value");
        p->CheckRange(number);
        r.Value = Variant(static_cast<std::int64_t>(number));
        return r;
    }
    case TPropKind::String:
    case TPropKind::Event:
    case TPropKind::Variant:
    case TPropKind::Lines:
        r.Value = Variant(std::move(value));
        return r;
    case TPropKind::Reference:
        // References are only recorded here, because the object they name may not have been read
        // yet; ResolveFixups assigns them.
        r.What = A::Fixup;
        r.Text = std::move(value);
        return r;
    // Object and Picture properties cannot be set from a plain attribute; a picture arrives only
    // in its ".PropData" form.
    case TPropKind::Object:
    case TPropKind::Picture:
        break;
    }
    r.What = A::Skip;
    return r;
}

void TqbxXMLSerializer::ApplyResolved(TqbxPersistent& target, const ResolvedAttribute& attribute)
{
    using A = ResolvedAttribute::Action;
    // Geometry and TextAttribute are resolved only on a component, so `component` is non-null for
    // those two actions.
    TqbxComponent* component = target.AsComponent();
    switch (attribute.What) {
    case A::Skip:
        return;
    case A::SetProperty:
        attribute.Property->Set(target, attribute.Value);
        return;
    case A::Geometry:
        (component->*attribute.SetGeometry)(attribute.Number);
        return;
    case A::TextAttribute:
        component->SetTextAttribute(attribute.Text);
        return;
    case A::PropData:
        ApplyPropData(target, attribute.Text);
        return;
    case A::Fixup:
        AddFixup(target, *attribute.Property, attribute.Text);
        return;
    }
}

// Entries are handed to ReadExtraData in order, and a false return stops the rest. Failures are
// swallowed here and not added to Errors.
void TqbxXMLSerializer::ApplyPropData(TqbxPersistent& object, std::string_view hex)
{
    std::string raw = HexDecode(hex);
    PropDataReader reader(raw);
    try {
        while (!reader.AtEnd()) {
            std::string name = reader.ReadName();
            BinValue value = reader.ReadValue();
            if (!object.ReadExtraData(name, value, *this))
                return;
        }
    } catch (const Exception&) {
        // A failing entry ends the reading of this block; what was read stays.
    }
}

void TqbxXMLSerializer::AddFixup(TqbxPersistent& object, const PropInfo& property, std::string name)
{
    // The stored pointers must stay valid until ResolveFixups runs.
    fixups_.push_back({ &object, &property, std::move(name) });
}

void TqbxXMLSerializer::ResolveFixups()
{
    // An empty name or "nil" clears the reference.
    for (const Fixup& f : fixups_) {
        if (f.Name.empty() || SameText(f.Name, "nil")) {
            f.Property->Set(*f.Object, Variant::FromObject(nullptr));
            continue;
        }
        // A name is first looked up among Owner's objects, then matched against Owner itself. An
        // unknown name leaves the property unchanged and reports nothing.
        TqbxComponent* found = FindOwned(f.Name);
        if (!found && Owner && SameText(Owner->Name(), f.Name))
            found = Owner;
        if (!found)
            continue;
        try {
            f.Property->Set(*f.Object, Variant::FromObject(found));
        } catch (const Exception& e) {
            Errors.Add(e.what()); // one bad reference (a circular Child) leaves the others to resolve
        }
    }
    // The list is emptied, so each recorded reference is assigned at most once.
    fixups_.clear();
}

} // namespace qbx
