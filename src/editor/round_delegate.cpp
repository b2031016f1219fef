/*
 * Paints a cell in the ordinary way, then a thick blue line along its bottom if its row ends a
 * round and is not the table's last.
 */
#include "editor/round_delegate.h"

#include "editor/rows_model.h"

#include <QPainter>
#include <QPen>

namespace editor {

void RoundDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!RowsModel::endsRound(index.row()) || index.row() + 1 == index.model()->rowCount())
        return;
    painter->save();
    painter->setPen(QPen(QColor(0x20, 0x40, 0xa0), 3));
    // The pen is 3 pixels wide, so centring it one pixel above the bottom keeps the line inside
    // the cell.
    const int y = option.rect.bottom() - 1;
    painter->drawLine(option.rect.left(), y, option.rect.right(), y);
    painter->restore();
}

} // namespace editor
