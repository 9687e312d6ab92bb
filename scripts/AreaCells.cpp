#include "scripts/AreaCells.h"

struct TAreaCells::TShape {
    bool empty = true;
};

TAreaCells::TAreaCells(const TArea& area) : shape_(std::make_unique<TShape>()) {
    shape_->empty = area.polygons.empty();
}
TAreaCells::~TAreaCells() = default;
TAreaCells::TAreaCells(TAreaCells&&) noexcept = default;
TAreaCells& TAreaCells::operator=(TAreaCells&&) noexcept = default;

bool TAreaCells::Overlaps(double, double, double, double) const {
    return false;
}

TAreaCells::TExtent TAreaCells::Extent() const {
    return {};
}

bool TAreaCells::Empty() const {
    return shape_->empty;
}
