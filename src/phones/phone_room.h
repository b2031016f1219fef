#pragma once

#include "board/board_notice.h"
#include "console/host_actions.h"
#include "names/control_names.h"
#include "phones/buzz_order.h"
#include "phones/host_pictures.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>

class Form1;
namespace host_commands {
struct Command;
}

// The game as the phones see and play it. The host's phone taps are clicks on the board's
// controls, through BoardControls::click, so only while a control is shown and enabled, and
// undo, redo and the countdown's pause and ten seconds more are the console's, enabled as
// its buttons are; nothing tells them from the host's mouse. The teams'
// buzzers are ranked here, shown over the board's picture and to the host, and written to
// the journal; they change nothing in the game.
class PhoneRoom : public QObject {
    Q_OBJECT
  public:
    using NoteBuzz = std::function<void(int team, int place)>;
    static constexpr int kBuzzShownMs = 10000;
    static constexpr int kBuzzesKept = 6;

    PhoneRoom(Form1& board, HostActions actions, NoteBuzz note, QObject* parent = nullptr);

    // The host's tap on the command of that word; true when it was carried out.
    bool command(const QByteArray& word);
    // A press of team 1 or 2; its place (BuzzOrder).
    int buzz(int team);
    // Reads the board again after a change it did not make through its handlers.
    void refresh();

    QString teamName(int team) const;
    // What the host's phone shows: what the console shows, the teams' names and the running
    // countdown's figure among it, with the buttons it can press.
    QJsonObject hostState() const;
    // What a team's phone shows: its name, its score, whether it may buzz and its place.
    // Never the question's answer.
    QJsonObject teamState(int team) const;
    // The latest buzzes, the newest last, as the host reads them.
    const QStringList& buzzes() const { return buzzes_; }
    // The open question's pictures for the host's phone alone.
    HostPictures& pictures() { return pictures_; }

  signals:
    void changed();

  private:
    // Whether the command may be given now, and its caption: as the console's button.
    bool usable(const host_commands::Command& command) const;
    QString caption(const host_commands::Command& command) const;
    void follow();
    void keepBuzz(const QString& text);
    QString buzzText(int team, int place) const;

    Form1& board_;
    HostActions actions_;
    NoteBuzz note_;
    BoardNotice notice_;
    BuzzOrder order_;
    QStringList buzzes_;
    HostPictures pictures_;
};
