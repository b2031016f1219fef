#include "board/board_scale.h"

#include "board/layout.h"

#include <algorithm>
#include <cmath>

BoardScale boardScale(QSize canvas)
{
    const QSize designed = layout::kClientSize;
    BoardScale out;
    out.scale = std::min(double(canvas.width()) / designed.width(),
                         double(canvas.height()) / designed.height());
    out.origin = QPointF((canvas.width() - designed.width() * out.scale) / 2,
                         (canvas.height() - designed.height() * out.scale) / 2);
    return out;
}

QRect BoardScale::map(QRect designed) const
{
    // Each edge is rounded once, margin included, so that no edge lies more than half a
    // pixel from where the exact scale puts it.
    const auto edge = [this](int designedEdge, double margin) {
        return int(std::lround(margin + designedEdge * scale));
    };
    const int left = edge(designed.x(), origin.x());
    const int top = edge(designed.y(), origin.y());
    const int right = edge(designed.x() + designed.width(), origin.x());
    const int bottom = edge(designed.y() + designed.height(), origin.y());
    return QRect(left, top, right - left, bottom - top);
}

int BoardScale::fontPixels(int designedPixels) const
{
    return std::max(1, int(std::lround(designedPixels * scale)));
}
