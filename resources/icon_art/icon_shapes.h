#pragma once
// The program's own icons as drawings: each resource id with what it shows and how it is drawn.

#include <QPainter>

#include <functional>
#include <vector>

namespace icon_art {

inline constexpr int kSize = 32;

struct Drawing {
    unsigned id;
    const char* what;
    std::function<void(QPainter&)> draw;
};

// Every drawn icon, each id once.
const std::vector<Drawing>& Drawings();

} // namespace icon_art
