#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class BoardCanvas;

// A card drawn over the whole board that lists the host's keys, two columns to a row: the
// keys and what they do. It lies on the board canvas above every control and is scaled with
// the board, in the board's fonts, large enough to be read from the back of a room. It
// starts closed; a click anywhere on it closes it and reaches nothing beneath.
class HelpCard : public QWidget {
    Q_OBJECT
  public:
    struct Row {
        QString keys;
        QString does;
    };

    HelpCard(BoardCanvas* canvas, QString title, std::vector<Row> rows);

    void setRows(std::vector<Row> rows);
    void setOpen(bool open);
    bool isOpen() const { return !isHidden(); }

    // The height of a row's text at the designed size of the board, in pixels.
    static constexpr int kRowPixels = 34;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    struct Fonts {
        QFont title; // as the round number: Arial Black
        QFont rows;  // as the question strip: Arial, bold
    };
    // The widths of the two columns, each its widest text.
    struct Columns {
        int keys = 0;
        int does = 0;
    };
    Columns columnsFor(const Fonts& fonts) const;
    Fonts fontsToFit(QRect panel) const;
    QRect panelRect() const;

    QString title_;
    std::vector<Row> rows_;
};
