# What the tests of the board and the console on a desktop with a projector source: the shared
# pieces (lib.sh), an accessibility bus, Xorg's dummy driver and the desktops, and the two
# windows' titles. Source it after setting `here` to the tests' folder.
# shellcheck source=lib.sh
source "$here/lib.sh"
# shellcheck source=atspi_bus.sh
source "$here/atspi_bus.sh"
# shellcheck source=xorg_dummy.sh
source "$here/xorg_dummy.sh"
# shellcheck source=desktops.sh
source "$here/desktops.sh"

# shellcheck disable=SC2034 # read by the tests that source this
console_title="ТРИВИАДА — пульт ведущего"
# shellcheck disable=SC2034
board_title="ТРИВИАДА"
