#include "phones/phones.h"

#include "phones/phones_panel.h"

Phones::Phones(Form1& board, HostActions actions, PhoneRoom::NoteBuzz note, Place place,
               QObject* parent)
    : QObject(parent), room_(board, std::move(actions), std::move(note)), server_(room_),
      place_(place)
{
}

QString Phones::start() { return server_.start(place_.address, place_.port); }

void Phones::stop() { server_.stop(); }

QWidget* Phones::makePanel() { return new PhonesPanel(*this); }
