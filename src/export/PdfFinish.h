// The objects that close a PDF document after its pages: link annotations, bookmarks, the document
// information and, for PDF/A-2b, XMP metadata. Positions are in sheet pixels (96 per inch from the
// paper's top-left corner).
#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qbx {

// A place in the file: a page (0-based, -1 when not in the file) and a height on it.
struct PdfTarget
{
    int Page = -1;
    long double Top = 0;
};

// A clickable area of a page: an external address, or a place in the file.
struct PdfLink
{
    int Page = 0;
    TRect Area;
    std::string Uri; // empty for an internal link
    PdfTarget Target;
};

struct PdfOutlineEntry
{
    std::string Title;
    PdfTarget Target;
    std::vector<PdfOutlineEntry> Children;
};

struct PdfInfo
{
    std::string Title, Author, Subject;
    std::int64_t Created = 0, Modified = 0; // seconds since 1970 (UTC)
    bool PdfA = false;
};

struct PdfContent
{
    PdfInfo Info;
    std::vector<PdfLink> Links;
    std::vector<PdfOutlineEntry> Outline;
};

// A page of the file as the closing objects refer to it: its object, its height in points, and the
// objects reserved for the link annotations its dictionary names.
struct PdfPageRef
{
    int Object = 0;
    double Height = 0;
    int FirstAnnotation = 0, Annotations = 0;
};

class PdfFile;

// Writes the links (each page's in the order they were counted for it) into the objects reserved for
// them, the bookmarks, the information and the metadata; returns the catalog's entries for them and
// sets `info` to the information's object.
std::string WriteClosingObjects(
    PdfFile& file, const std::vector<PdfPageRef>& pages, const PdfContent& content, int& info);

} // namespace qbx
