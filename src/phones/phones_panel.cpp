/*
 * Builds the console's column for the phones and keeps it in step with the server and the room.
 * The constructor lays the widgets out once; afterwards the server's phonesChanged leads to
 * refresh(), which rewrites them, while the room's changed signal rewrites only the line of
 * buzzes. The row buttons change nothing here themselves: they call the server, whose signal
 * brings the new state back. The panel keeps no copy of the roster, only the text of the QR code
 * on show.
 */
#include "phones/phones_panel.h"

#include "phones/phones.h"
#include "phones/qr_image.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A shown code is renewed a little before it expires, so that the one on the screen pairs.
constexpr int kRenewMs = int(Pairing::kHostCodeMs) - 15000;

// Plain text matters because a phone sends its own name: markup in it is shown as typed, not
// rendered.
QLabel* plainLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// An accessible name, once set, no longer follows the label's text, so the two are changed
// together.
void display(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

QString phoneText(const PhoneServer& server, const Phone& phone, const QString& team)
{
    // The host's phone is told apart first, then admitted phones, and the rest are waiting. Phone
    // X admitted to team Y but offline reads "Y: X — нет связи"; a waiting phone gets no word on
    // its connection.
    QString text = phone.role == Phone::Role::Host ? QStringLiteral("Телефон ведущего")
                   : phone.admitted                ? team + QStringLiteral(": ") + phone.name
                                    : QStringLiteral("Просится в игру: ") + phone.name;
    if (phone.admitted)
        text += server.connected(phone.id) ? QStringLiteral(" — на связи")
                                           : QStringLiteral(" — нет связи");
    return text;
}

} // namespace

PhonesPanel::PhonesPanel(Phones& phones, QWidget* parent) : QWidget(parent), phones_(phones)
{
    setObjectName(QStringLiteral("phones"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    switch_ = new QPushButton(QStringLiteral("Телефоны"), this);
    switch_->setObjectName(QStringLiteral("phonesSwitch"));
    switch_->setCheckable(true);
    switch_->setAutoDefault(false);
    column->addWidget(switch_);
    column->addWidget(fault_ = plainLabel(this, "phonesFault"));
    fault_->hide();

    // On a laptop's screen the console has little height to spare: the phones' part scrolls.
    area_ = new QScrollArea(this);
    area_->setObjectName(QStringLiteral("phonesArea"));
    area_->setWidgetResizable(true);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shown_ = new QWidget(area_);
    area_->setWidget(shown_);
    // The console's colours show through.
    area_->viewport()->setAutoFillBackground(false);
    shown_->setAutoFillBackground(false);
    auto* inside = new QVBoxLayout(shown_);
    inside->setContentsMargins(0, 0, 0, 0);
    qr_ = new QLabel(shown_);
    qr_->setObjectName(QStringLiteral("phonesQr"));
    qr_->setAccessibleName(QStringLiteral("QR-код телефона ведущего"));
    inside->addWidget(qr_, 0, Qt::AlignHCenter);
    inside->addWidget(address_ = plainLabel(shown_, "phonesAddress"));
    address_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QLabel* network = plainLabel(shown_, "phonesNetwork");
    display(network, QStringLiteral("Телефон и ноутбук должны быть в одной сети Wi-Fi. "
                                    "Этот QR-код — только для телефона ведущего."));
    inside->addWidget(network);
    inside->addWidget(join_ = plainLabel(shown_, "phonesJoin"));
    auto* renew = new QPushButton(QStringLiteral("Новый QR-код"), shown_);
    renew->setObjectName(QStringLiteral("phonesRenew"));
    renew->setAutoDefault(false);
    inside->addWidget(renew);
    rows_ = new QVBoxLayout;
    inside->addLayout(rows_);
    inside->addWidget(buzzes_ = plainLabel(shown_, "phonesBuzzes"));
    inside->addStretch();
    column->addWidget(area_, 1);
    // Takes up the height while the area is hidden, keeping the switch at the top; once shown, the
    // area has the larger stretch and gets the room instead.
    column->addStretch();
    area_->hide();

    renew_ = new QTimer(this);
    renew_->setInterval(kRenewMs);
    connect(renew_, &QTimer::timeout, this, [this] { phones_.server().renewHostCode(); });
    connect(renew, &QPushButton::clicked, this, [this] { phones_.server().renewHostCode(); });
    connect(switch_, &QPushButton::toggled, this, &PhonesPanel::switched);
    connect(&phones_.server(), &PhoneServer::phonesChanged, this, &PhonesPanel::refresh);
    connect(&phones_.room(), &PhoneRoom::changed, this, &PhonesPanel::refreshBuzzes);
    // If the server already runs, this fires switched(true), which finds nothing to start and only
    // refreshes. If it does not, the button's state stays as it was and no signal comes, hence the
    // call below.
    switch_->setChecked(phones_.server().running());
    refresh();
}

void PhonesPanel::switched(bool on)
{
    fault_->hide();
    // The switch may only be catching up with the server, as at construction; starting again is
    // not wanted then.
    if (on == phones_.server().running())
        return refresh();
    if (!on) {
        phones_.stop();
        return refresh();
    }
    if (const QString fault = phones_.start(); !fault.isEmpty()) {
        display(fault_, QStringLiteral("Телефоны не включились: ") + fault);
        fault_->show();
        // Without the blocker, unchecking would call switched(false), whose first step hides the
        // fault just shown.
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(false);
    }
    refresh();
}

void PhonesPanel::refresh()
{
    PhoneServer& server = phones_.server();
    const bool on = server.running();
    area_->setVisible(on);
    // While off, the timer must not go on renewing codes. The hidden widgets keep their old
    // contents until the next refresh with the server on.
    if (!on) {
        renew_->stop();
        return;
    }
    // Never restarted while it runs: this method is called at each change of a phone, and
    // restarting would put the renewal off each time, possibly past the code's expiry.
    if (!renew_->isActive())
        renew_->start();
    // Most changes leave the code alone, so the picture is encoded again only when the address
    // differs.
    if (const QString pairing = server.hostPairingAddress(); pairing != qrText_) {
        qrText_ = pairing;
        qr_->setPixmap(QPixmap::fromImage(qrImage(pairing, kQrScale)));
    }
    display(address_, QStringLiteral("Адрес страницы: ") + server.pageAddress());
    display(join_, QStringLiteral("Капитаны команд открывают этот адрес и вводят код ") +
                       QString::fromLatin1(server.joinCode()));
    refreshBuzzes();
    refreshPhones();
}

void PhonesPanel::refreshBuzzes()
{
    const QStringList buzzes = phones_.room().buzzes();
    display(buzzes_, buzzes.isEmpty()
                         ? QStringLiteral("Кнопки команд: пока не нажимали")
                         : QStringLiteral("Кнопки команд: ") + buzzes.join(QStringLiteral("; ")));
}

void PhonesPanel::refreshPhones()
{
    // All rows are made anew rather than matched to the roster. takeAt() hands the item over, so
    // it is deleted here.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // Deleted later, not at once: a click on a row's own button can lead here through the
        // server's signal, while that button and its handler, which holds the id in use, are still
        // running.
        if (QWidget* row = item->widget())
            row->deleteLater();
        delete item;
    }
    for (const Phone& phone : phones_.server().roster().phones())
        addRow(phoneText(phones_.server(), phone,
                         phone.admitted && phone.team ? phones_.room().teamName(phone.team)
                                                      : QString()),
               phone.id, !phone.admitted);
}

// The button is made without a parent and gets one from the layout, so `row` must already belong
// to a widget's layout, as addRow() sees to.
QPushButton* PhonesPanel::rowButton(QLayout* row, const QString& caption, const char* name)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromUtf8(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

void PhonesPanel::addRow(const QString& text, const QByteArray& id, bool waiting)
{
    auto* row = new QWidget(shown_);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    QLabel* label = plainLabel(row, "phoneName");
    display(label, text);
    lines->addWidget(label);
    auto* line = new QHBoxLayout;
    lines->addLayout(line);
    PhoneServer& server = phones_.server();
    if (waiting) {
        for (int team : {1, 2}) {
            QPushButton* admit =
                rowButton(line, QStringLiteral("В ") + phones_.room().teamName(team),
                          team == 1 ? "phoneAdmit1" : "phoneAdmit2");
            // Correct as of this build of the row; a change in the roster that the server signals
            // builds it again.
            admit->setEnabled(server.roster().teamPhones(team) < PhoneRoster::kMostPerTeam);
            connect(admit, &QPushButton::clicked, this,
                    [&server, id, team] { server.admit(id, team); });
        }
    }
    QPushButton* remove = rowButton(
        line, waiting ? QStringLiteral("Отказать") : QStringLiteral("Убрать"), "phoneRemove");
    // The id is captured by value, as in the admit buttons, because the reference given to
    // addRow() points into the roster and the button outlives the call.
    connect(remove, &QPushButton::clicked, this, [&server, id] { server.remove(id); });
    rows_->addWidget(row);
}
