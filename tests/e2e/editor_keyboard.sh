# The keyboard a Russian host types questions on, for the editor's tests on X11: the US and
# Russian layouts, and the typographic characters Russian texts hold (« » — –, typed with a
# layout of their own on a host's machine) put on keys no layout uses. xdotool then finds a
# key for every character it types, and never lends one for a moment, which a window reading
# the keys fast can miss. Source it after lib.sh; call editor_keyboard once X runs.
editor_keyboard() {
    local free
    setxkbmap -layout us,ru || fail "no Russian keyboard layout"
    read -ra free <<<"$(xmodmap -pke | awk 'NF == 3 { print $2 }' | head -n 4 | tr '\n' ' ')"
    [ "${#free[@]}" -eq 4 ] || fail "no four free keys on the keyboard: $(xmodmap -pke | wc -l) keys"
    xmodmap -e "keycode ${free[0]} = guillemotleft" -e "keycode ${free[1]} = guillemotright" \
        -e "keycode ${free[2]} = emdash" -e "keycode ${free[3]} = endash" ||
        fail "xmodmap could not map « » — –"
    export E2E_KEYS=1
}

# A bare X server, the accessibility bus, the keyboard, and the editor's accessibility on
# from its start.
editor_start_x11() {
    e2e_start_xvfb 1280x1024
    e2e_start_atspi_bus
    editor_keyboard
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
