// The countdown figure over a picture: its rimmed figures are drawn once each and kept, and
// what is kept is the figure of the text, font and colour it is shown in now.
#include "test_support.h"

#include "board/figure_label.h"

#include <QtTest>

class FigureLabelTest : public QObject {
    Q_OBJECT
  private slots:
    void eachFigureIsDrawnForWhatItShows();
};

void FigureLabelTest::eachFigureIsDrawnForWhatItShows()
{
    FigureLabel figure;
    figure.resize(145, 153);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(120);
    figure.setFont(font);
    figure.setOverPicture(true);
    const auto shown = [&](const QString& text) {
        figure.setText(text);
        return figure.grab().toImage();
    };
    const QImage five = shown(QStringLiteral("5"));
    const QImage four = shown(QStringLiteral("4"));
    QVERIFY(four != five);
    QCOMPARE(shown(QStringLiteral("5")), five);
    QPalette red = figure.palette();
    red.setColor(QPalette::WindowText, Qt::red);
    figure.setPalette(red);
    const QImage redFive = shown(QStringLiteral("5"));
    QVERIFY(redFive != five);
    font.setPixelSize(60);
    figure.setFont(font);
    const QImage smallFive = shown(QStringLiteral("5"));
    QVERIFY(smallFive != redFive);
    // Drawn as a label newly made in that look draws it.
    FigureLabel fresh;
    fresh.resize(145, 153);
    fresh.setFont(font);
    fresh.setPalette(red);
    fresh.setOverPicture(true);
    fresh.setText(QStringLiteral("5"));
    QCOMPARE(fresh.grab().toImage(), smallFive);
}

QTEST_MAIN(FigureLabelTest)
#include "test_figure_label.moc"
