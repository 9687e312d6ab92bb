#include "definitions/Area.h"

TAreaRead ReadDxfArea(std::string_view) {
    return {std::nullopt, "DXF areas are not read yet"};
}
