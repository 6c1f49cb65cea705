#!/usr/bin/env bash
# Each tab shows its page; each of the twelve pictures opens its own page, in order;
# coming back to the Visit page shows it as it was.
source "$(dirname "$0")/lib.sh"

# XTab1 stands at (32, 144), 1033 pixels wide, four equal tabs across its top.
tab_x() { echo $((32 + (2 * $1 + 1) * 1033 / 8)); }
show_page() { click_client "$(tab_x "$1")" 156; }

# Pixels that differ between two screenshots, inside the page of the strip.
page_difference() {
  compare -metric AE -extract 1021x460+$((client_dx + 38))+$((client_dy + 176)) "$1" "$2" null: 2>&1 |
    cut -d' ' -f1 || true
}
# The tab row of a screenshot: each tab holds a caption, so no tab's rectangle is plain.
expect_captions() {
  for tab in 0 1 2 3; do
    local x=$((32 + tab * 1033 / 4 + 8))
    local spread
    spread=$(convert "$1" -crop 240x16+$((client_dx + x))+$((client_dy + 150)) +repage \
      -format '%[fx:standard_deviation]' info:)
    awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || fail "tab $tab shows no caption"
  done
}

start_program
screenshot "$work/start.png"
expect_captions "$work/start.png"

show_page 0
screenshot "$work/tips.png"
for at in "214 301" "558 301" "894 301" "214 509" "558 509" "894 509"; do
  click_client $at
done
show_page 1
screenshot "$work/sites.png"
for at in "208 304" "552 304" "896 304" "208 512" "552 512" "896 512"; do
  click_client $at
done
show_page 3
screenshot "$work/scores.png"
show_page 2
screenshot "$work/visit.png"

wait_for_requests 12
expect_requests \
  "http://www.tarnwell.example/fishing-bets/" \
  "http://www.tarnwell.example/gymnastics/" \
  "http://www.tarnwell.example/learn-to-bet-croquet/" \
  "http://www.tarnwell.example/greyhound-racing/" \
  "http://www.tarnwell.example/how-we-bet-triathlon/" \
  "http://www.tarnwell.example/your-betting-tips/" \
  "http://www.tarnwell.example/bet365/" \
  "http://www.tarnwell.example/ladbrokes/" \
  "http://www.tarnwell.example/paddy-power/" \
  "http://www.tarnwell.example/totesport/" \
  "http://www.tarnwell.example/william-hill/" \
  "http://www.tarnwell.example/10bet/"

# Every page looks unlike every other, and the Visit page comes back unchanged.
pages=(start tips sites scores)
for ((i = 0; i < 4; i++)); do
  for ((j = i + 1; j < 4; j++)); do
    [ "$(page_difference "$work/${pages[i]}.png" "$work/${pages[j]}.png")" -gt 1000 ] ||
      fail "the ${pages[i]} and ${pages[j]} pages look alike"
  done
done
[ "$(page_difference "$work/start.png" "$work/visit.png")" -eq 0 ] || fail "the Visit page came back changed"

close_program
echo "passed"
