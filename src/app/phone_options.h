#pragma once

#include "app/command_line.h"
#include "phones/phones.h"

// `--phones[=ADDRESS[:PORT]]`: the phones on from the start, waiting at that address of the
// laptop (all of its addresses when none is given).
struct PhoneOptions {
    bool on = false;
    Phones::Place place;
};

// The phones' option among those given. An address that is not one is a usage fault, left
// in `parsed.error` for the options' report.
PhoneOptions readPhoneOptions(command_line::Parsed& parsed);
