// The class libraries of scripts that need no window: classes (lists, string lists, streams,
// components, XML), ini files and graphics objects. Each is a library module that every script loads.
#pragma once

#include "script/TksScript.h"

#include <functional>
#include <memory>
#include <string>

namespace qbx {

class TksMethodHelper;

// Makes a new object for a constructor called through a class; the arguments come from `call`.
using TksHostFactory = std::function<std::unique_ptr<HandleTarget>(TksMethodHelper& call)>;
// Registers what a constructor makes for objects of `className` (and of classes derived from it that
// have none of their own).
void RegisterHostFactory(const std::string& className, TksHostFactory factory);

// The constructor every library class shares: an object of the class it is called through, owned by
// the AOwner argument when that is a report object, else by the program until Free.
Variant ConstructHostObject(TksMethodHelper& call);

namespace classes_library {
// Classes: TObject, TPersistent, TCollection, TList, TStrings, TStringList, streams, TComponent, XML.
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace classes_library

namespace ini_library {
// TCustomIniFile, TMemIniFile and TIniFile over the settings store.
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace ini_library

namespace graphics_library {
// TFont, TPen, TBrush, TCanvas, TGraphic, TPicture, TMetafile, TMetafileCanvas and TBitmap.
class TFunctions : public TksRTTIModule
{
public:
    explicit TFunctions(TksScript& script);
};
} // namespace graphics_library

} // namespace qbx
