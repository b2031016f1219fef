#include "editor/wrap_field.h"

#include "editor/game_rows.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextLayout>

#include <algorithm>

namespace editor {

WrapField::WrapField(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The wrapped lines are counted anew at every change of the text or the width.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        fitLines();
        if (!setting_)
            emit textEdited(toPlainText());
    });
}

void WrapField::setText(const QString& text)
{
    // The text being typed keeps its cursor where it can.
    const int cursor = hasFocus() ? textCursor().position() : 0;
    setting_ = true;
    setPlainText(text);
    setting_ = false;
    QTextCursor moved = textCursor();
    moved.setPosition(std::min(cursor, int(text.size())));
    setTextCursor(moved);
}

int WrapField::heightOf(int lines) const
{
    const QMargins margins = contentsMargins();
    return lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) +
           2 * frameWidth() + margins.top() + margins.bottom();
}

// Laid out as the field lays it out: the width of its page, less the document's margins.
int WrapField::lines() const
{
    const int width = viewport()->width() - int(2 * document()->documentMargin());
    QTextLayout layout(toPlainText(), font());
    QTextOption option;
    option.setWrapMode(wordWrapMode());
    layout.setTextOption(option);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        ++count;
    }
    layout.endLayout();
    return std::max(1, count);
}

void WrapField::fitLines()
{
    const int wanted = std::min(lines(), kMostLines);
    if (wanted != shownLines_) {
        shownLines_ = wanted;
        updateGeometry();
    }
}

void WrapField::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    fitLines();
}

// The text's wrapped lines, as many as fit kMostLines; one at least.
QSize WrapField::sizeHint() const
{
    return QSize(QPlainTextEdit::sizeHint().width(), heightOf(shownLines_));
}

QSize WrapField::minimumSizeHint() const
{
    return QSize(QPlainTextEdit::minimumSizeHint().width(), heightOf(1));
}

void WrapField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        insertPlainText(QStringLiteral(" "));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void WrapField::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertPlainText(asOneLine(source->text()));
}

} // namespace editor
