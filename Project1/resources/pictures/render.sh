#!/bin/sh
# Regenerates every NAME.jpg here from its NAME.svg; the build uses the committed .jpg files.
# Needs rsvg-convert, ImageMagick, cjpeg and fonts-dejavu-core, fonts-liberation, fonts-dancingscript.
set -eu
cd "$(dirname "$0")"

if command -v magick >/dev/null 2>&1; then im=magick; else im=convert; fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM

# Logos and lettering keep full-resolution colour (sharp edges on red/blue),
# with a restart marker every MCU row; scenes use 4:2:0 and no restarts.
encode() {
    name=$1 width=$2 height=$3 kind=$4
    rsvg-convert -w "$width" -h "$height" -b white -f png -o "$tmp/$name.png" "$name.svg"
    $im "$tmp/$name.png" -background white -alpha remove -alpha off \
        -depth 8 -type TrueColor "ppm:$tmp/$name.ppm"
    case $kind in
        logo)  opts="-quality 90 -sample 1x1 -restart 1" ;;
        scene) opts="-quality 88 -sample 2x2" ;;
        *) echo "unknown kind $kind" >&2; exit 1 ;;
    esac
    # shellcheck disable=SC2086  # opts is a list of words on purpose
    cjpeg -baseline $opts -outfile "$tmp/$name.jpg" "$tmp/$name.ppm"
    mv "$tmp/$name.jpg" "$name.jpg"
    echo "$name.jpg ${width}x$height $kind $(wc -c <"$name.jpg") bytes"
}

while read -r name width height kind; do
    if [ $# -gt 0 ]; then
        # Only the pictures named on the command line, if any.
        want=no
        for arg in "$@"; do [ "$arg" = "$name" ] && want=yes; done
        [ $want = yes ] || continue
    fi
    encode "$name" "$width" "$height" "$kind"
done <<'EOF'
banner 500 100 logo
angler 300 171 scene
gymnast 300 170 scene
croquet 300 171 scene
horse-racing 300 171 scene
triathlon 300 171 scene
more-betting-tips 300 171 logo
bet365 300 175 logo
ladbrokes 300 175 logo
paddy-power 300 175 scene
totesport 300 175 logo
william-hill 300 175 logo
10bet 300 175 logo
EOF
