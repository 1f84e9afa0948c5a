#pragma once
// Loading a file into a page and saving a page to a file, with the user-facing messages. The
// quiet forms (batch script) show nothing and leave the remembered folders alone; without a
// message-box hook every form is quiet.

#include <string>

#include "io/PageData.h"

// On failure the page is left as it was and the file message says why.
bool LoadDocument(TPageData& page, const std::string& fileName, bool quiet);
bool SaveDocument(TPageData& page, const std::string& fileName, bool quiet);

// The page's file name suits its range: a float format exactly when it must be tone mapped.
bool RangeFits(const TPageData& page);
// The page has no transparency to lose, or its file format keeps it.
bool TransparencyFits(const TPageData& page);

// Tone-maps the whole page with "Jim & Richard" when its tone state asks for it, as an undo
// step marked automatic or without a step.
void AutoToneMapPage(TPageData& page, bool withStep);
// The batch script's open: an existing file of a readable format, loaded quietly and
// tone-mapped without a step. On failure the file message says why.
bool LoadIntoPage(TPageData& page, const std::string& fileName);
// The batch script's save: quietly, to a name whose format can be written.
bool SavePageAs(TPageData& page, const std::string& fileName);
