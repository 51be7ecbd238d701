#pragma once
// One column of a grid as a window sets it up: which dataset column, the title it shows (lines
// separated by "\r" or "\n") and its width in pixels (0 for the grid's default).

#include <QString>

namespace components {

struct GridColumn {
    QString column;
    QString title;
    int width = 0;
};

} // namespace components
