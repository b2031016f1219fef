#pragma once

#include <QString>
#include <QWidget>

class Phones;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

// The phones on the host console, the laptop's screen and never the projector, in a column
// beside the game (a laptop's screen has more width to spare than height): the switch
// «Телефоны»; while on, the host's QR code with the page's address written out beside it, the
// teams' join code, and every phone paired or waiting, each with what the host can do to it.
class PhonesPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kQrScale = 4;

    explicit PhonesPanel(Phones& phones, QWidget* parent = nullptr);

  private:
    void switched(bool on);
    void refresh();
    void refreshPhones();
    void refreshBuzzes();
    void addRow(const QString& text, const QByteArray& id, bool waiting);
    QPushButton* rowButton(QLayout* row, const QString& caption, const char* name);

    Phones& phones_;
    QPushButton* switch_;
    QScrollArea* area_; // everything but the switch, while the phones are on
    QWidget* shown_;    // inside it
    QLabel* fault_;
    QLabel* qr_;
    QLabel* address_;
    QLabel* join_;
    QLabel* buzzes_;
    QVBoxLayout* rows_;
    QTimer* renew_;
    QString qrText_; // what the QR code shows now
};
