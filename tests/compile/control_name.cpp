// Built twice by the tests: with a name the board has, it compiles; with a misspelt one
// (UNKNOWN_NAME), neither the constant lookup nor a text in place of a control compiles.
#include "names/control_names.h"

namespace {

constexpr bool takesAControl(control::Name name) { return name == control::team1Score; }

#ifdef UNKNOWN_NAME
constexpr control::Name looked = control::spelled("Label33");
const bool passed = takesAControl("Label3");
#else
constexpr control::Name looked = control::spelled("Label3");
const bool passed = takesAControl(control::team1Score);
#endif
static_assert(looked == control::team1Score);

} // namespace

bool controlNameCompiles() { return passed; }
