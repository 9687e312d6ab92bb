// What the definition check says of a section's area (its Area key): the file cannot be
// read, holds no polygon, names another coordinate system than the section's Crs, holds
// degrees while the grid does not, or reaches past the grid.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/Area.h"
#include "definitions/SheetDefinition.h"

// Each finding's text, "Area=VALUE: ...", for the Area key's line; `read` is the file
// the key names, read (LoadSectionArea).
std::vector<std::string> AreaFindings(const TSheetDefinition& def, const TAreaRead& read);

// The EPSG code a GeoJSON's crs name stands for ("urn:ogc:def:crs:EPSG::3006",
// "EPSG:3006", ".../def/crs/EPSG/0/3006": EPSG:3006; the CRS84 names: EPSG:4326), or
// nothing for a name of another form.
std::optional<std::string> EpsgCodeOfCrsName(std::string_view name);
