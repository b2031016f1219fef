#pragma once

#include <QPlainTextEdit>

namespace editor {

// A text that is one line of the question file, shown wrapped at the field's width and
// whole: the field grows with the text up to kMostLines lines, and scrolls beyond them. A line
// break typed or pasted becomes a space, as the file holds it; Tab leaves the field.
class WrapField : public QPlainTextEdit {
    Q_OBJECT
  public:
    static constexpr int kMostLines = 8;

    explicit WrapField(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Sets the text, the cursor at its start unless the field is being typed in; no edit
    // (textEdited() is not emitted).
    void setText(const QString& text);
    void moveToEnd() { moveCursor(QTextCursor::End); }
    // The lines the text wraps into at the field's width now.
    int lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    // The text changed by the host: typed, pasted, or set by a screen reader.
    void textEdited(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int heightOf(int lines) const;
    void fitLines();

    bool setting_ = false;
    int shownLines_ = 1;
};

} // namespace editor
