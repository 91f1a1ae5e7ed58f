#pragma once

#include <TopoDS_Shape.hxx>

namespace pk {

// Area of the shape's faces and volume of its solids, integrated until they settle: the plain
// integration's fixed number of points misses by tenths of a percent on faces whose parameter curves
// are long B-splines, as imprinted and projected edges get.
double area_of(const TopoDS_Shape& shape);
double volume_of(const TopoDS_Shape& shape);

} // namespace pk
