# The board on the desktop: scaling for a projector, full screen under a real window manager,
# the install package, and what a screen reader sees.

triviada_unit_test(test_scaling)
