#include "definitions/Area.h"

TAreaRead ReadGeoJsonArea(std::string_view) {
    return {std::nullopt, "GeoJSON areas are not read yet"};
}
