// MapHeader: the header and footer of a printed map, as templates with
// macros, their fonts and sizes, and the cached expansions the page draws.
// The same record is stored inside map files and in the header template
// files "*.hdr" ("DBMS Header Template").
#pragma once
#include <tavik/jfile.h>

class MapHeader {
public:
  JString fileName;       // the template file last opened or stored, relative to the project
  JString headerText;     // headerTemplate expanded (a cache; empty: expand again)
  JString headerTemplate; // lines separated by line feeds
  JString headerFont1;    // the first header line
  JString headerFont2;    // the other header lines
  int headerSize1;
  int headerSize2;
  JString footerText;     // footerTemplate expanded (a cache)
  JString footerTemplate;
  JString footerFont;
  int footerSize;

  // A new map's header: no header, the product's footer line in 7-point Times New Roman.
  MapHeader();

  // Empties the expansions, so that the next page expands the templates again.
  void clearExpanded();
  // Templates, fonts and sizes equal (the file name and the expansions do not count).
  bool sameTemplates(MapHeader const &other) const;
};

// The record, version 2 when writing; a version-1 record holds only the
// expanded header and its template, and reading one leaves the rest as it was.
void IO(JFile &f, MapHeader *header);

// The type name of the header template files.
extern wchar_t const HEADER_TEMPLATE_TYPE[];

// Reads a template file into the header. The file is read into a copy, which
// replaces the header only when the whole file was read; failures throw a
// TavikException and leave the header as it was.
void ReadHeaderTemplate(JString const &path, MapHeader &header);
// Writes the template file (toolkit header version 1, an int32 1, the record);
// the previous file stays when the store fails (a TavikException).
void WriteHeaderTemplate(JString const &path, MapHeader const &header);
