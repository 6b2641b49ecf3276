# Keyboard trial scenario of Quick Stock (Reports > Stock Reports > Quick Stock, Ctrl+S).
# Sourced by scripts/keyboard-trial, whose helpers it uses; it needs the products of the
# scenarios before it.
ALL_SCENARIOS+=" quick-stock"

# quick-stock: Ctrl+S, a product picked by its first letters, its batches shown; then Tab and
# Escape in the product box: Tab opens no "Product Selection", Escape leaves Quick Stock (it
# never opens the picker again with the Escape as its text).
scenario_quick_stock() {
    key ctrl+s
    wait_for "Product Selection"
    typed "CET"; key Return             # the picker takes the product named: its batches show
    wait_for "Quantity of Selected Product"
    local window=$BOX
    idle
    key Tab
    idle
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] || fail "Tab in the product box opened another window"
    key shift+Tab                       # back to the product box
    idle
    key Escape
    BOX=$window
    wait_gone
    idle
    case $(focus_in) in
    *"Product Selection"* | *"Quantity of Selected Product"*) fail "Escape did not leave Quick Stock (the focus is in \"$(focus_in)\")" ;;
    esac
}
