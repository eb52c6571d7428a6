// Class and object-kind registries.
#include "report/ClassRegistry.h"

#include "barcode/TqbxBarCodeView.h"
#include "base/Exceptions.h"
#include "report/TqbxBands.h"
#include "report/TqbxCSVDataSet.h"
#include "report/TqbxDataSets.h"
#include "report/TqbxDialogPage.h"
#include "report/TqbxPages.h"
#include "report/TqbxReport.h"
#include "report/TqbxReportLibrary.h"
#include "views/TqbxDMPViews.h"
#include "views/TqbxGraphicViews.h"
#include "views/TqbxMemoView.h"
#include "views/TqbxView.h"

#include <algorithm>

namespace qbx {

// Both registries are function-local statics: each is built on the first call to its Instance and
// then shared by every later caller.
ClassRegistry& ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

// Only a pointer to info is stored, so info must outlive the registry. The StaticClassInfo
// descriptions are function statics, which meets this.
void ClassRegistry::Register(const ClassInfo& info)
{
    // The first description registered under a name wins: a later one with the same ClassName is
    // dropped without error, so calling registration code twice is harmless.
    if (!Find(info.ClassName()))
        classes_.push_back(&info);
}

// This is a linear scan comparing names exactly with ==, so a name that differs only in case is
// not found. Register keeps names unique, so at most one entry can match.
const ClassInfo* ClassRegistry::Find(const std::string& className) const
{
    auto it = std::find_if(
        classes_.begin(), classes_.end(), [&](const ClassInfo* c) { return c->ClassName() == className; });
    return it == classes_.end() ? nullptr : *it;
}

// An unknown name raises EConvertError("Cannot find class <name>"). Otherwise the description's
// own Create makes the instance, passing parent through.
TqbxComponent* ClassRegistry::Create(const std::string& className, TqbxComponent* parent) const
{
    const ClassInfo* info = Find(className);
    if (!info)
        throw EConvertError("Cannot find class " + className);
    return info->Create(parent);
}

// Names come back in registration order, so this order follows the order of Register calls.
std::vector<std::string> ClassRegistry::ClassNames() const
{
    std::vector<std::string> names;
    for (const ClassInfo* c : classes_)
        names.push_back(c->ClassName());
    return names;
}

ObjectRegistry& ObjectRegistry::Instance()
{
    static ObjectRegistry registry;
    return registry;
}

// A kind is a duplicate only when both its class pointer and its Flags match. The same class with
// other flags adds a second kind, while its class goes into the class registry just once.
void ObjectRegistry::Register(const ObjectKind& kind)
{
    for (const ObjectKind& k : kinds_)
        if (k.Class == kind.Class && k.Flags == kind.Flags)
            return;
    kinds_.push_back(kind);
    ClassRegistry::Instance().Register(*kind.Class);
}

// Classes are matched by address, not name. When one class has several kinds, the first one
// registered gives the image index, and an unregistered class gives -1.
int ObjectRegistry::ImageIndexOf(const ClassInfo& info) const
{
    for (const ObjectKind& k : kinds_)
        if (k.Class == &info)
            return k.ImageIndex;
    return -1;
}

void RegisterStandardClasses()
{
    // The report core's classes, then the barcode and dot-matrix units' (through the object registry).
    ClassRegistry& classes = ClassRegistry::Instance();
    classes.Register(TqbxReport::StaticClassInfo());
    classes.Register(TqbxDataPage::StaticClassInfo());
    classes.Register(TqbxReportPage::StaticClassInfo());
    classes.Register(TqbxNullBand::StaticClassInfo());
    // The band kinds go in their classification order, so ClassNames lists them as BandNumber
    // numbers them.
    for (const ClassInfo* kind : BandKinds())
        classes.Register(*kind);
    classes.Register(TqbxSubreport::StaticClassInfo());
    for (const ClassInfo* view : { &TqbxCustomMemoView::StaticClassInfo(), &TqbxMemoView::StaticClassInfo(),
             &TqbxSysMemoView::StaticClassInfo(), &TqbxCustomLineView::StaticClassInfo(),
             &TqbxLineView::StaticClassInfo(), &TqbxShapeView::StaticClassInfo(), &TqbxPictureView::StaticClassInfo(),
             &TqbxHighlight::StaticClassInfo(), &TqbxDialogPage::StaticClassInfo() })
        classes.Register(*view);
    classes.Register(TqbxFrame::StaticClassInfo());
    classes.Register(TqbxStyleItem::StaticClassInfo());
    classes.Register(TqbxUserDataSet::StaticClassInfo()); // a host's data set that templates keep
    classes.Register(TqbxCSVDataSet::StaticClassInfo());
    RegisterReportScriptLibrary();
    RegisterBarcodeClasses();
    RegisterDotMatrixClasses();
}

} // namespace qbx
