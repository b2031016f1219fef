#pragma once

#include <QStyledItemDelegate>

namespace editor {

// Draws the edge of a round, after every seventh row, as a clear line across the table.
class RoundDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace editor
