#!/usr/bin/env python3
"""Writes the app shell's art under content/art/app/: the coin, the top bar's chip, the
popups' card and buttons, the home screen's title plate and icons.

Same family as the HUD art (tools/make_ui_art.py): flat bright fills, the outline colour
#2b2141, a light streak on top and a darker lip underneath. Each file is drawn at the
aspect of the UI rectangle that shows it.

    python3 tools/make_app_art.py [content_dir]
"""
import os
import sys

INK = "#2b2141"
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "app")


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + body + "\n</svg>\n")


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    stroke = f'stroke="{INK}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'
    # The coin: gold disc with a lip, a pin stamped on it.
    write("coin.svg", svg(100, 100,
          f'<circle cx="50" cy="52" r="44" fill="#e09a10" stroke="{INK}" stroke-width="7"/>'
          '<circle cx="50" cy="47" r="38" fill="#ffc83d"/>'
          '<circle cx="50" cy="47" r="28" fill="none" stroke="#f29a0f" stroke-width="5"/>'
          '<path d="M50,28 C55,28 55,33 54,37 C53,41 52,42 52,45 C52,49 57,54 57,60 C57,65 55,68 54,70 '
          'L46,70 C45,68 43,65 43,60 C43,54 48,49 48,45 C48,42 47,41 46,37 C45,33 45,28 50,28 Z" fill="#fff3b0"/>'
          '<ellipse cx="36" cy="24" rx="10" ry="5" fill="#fff6cf" opacity="0.9" transform="rotate(-30 36 24)"/>'))
    # The top bar's chip behind the coin count (dark, see-through).
    write("chip_coin.svg", svg(320, 100,
          '<rect x="3" y="3" width="314" height="94" rx="47" fill="#1a1330" fill-opacity="0.6" '
          'stroke="#ffffff" stroke-opacity="0.22" stroke-width="4"/>'))
    # The popups' card: cream with a darker lip, and a title band on top.
    write("popup_card.svg", svg(880, 720,
          f'<rect x="8" y="8" width="864" height="704" rx="60" fill="#d9cbb0" stroke="{INK}" stroke-width="14"/>'
          '<rect x="8" y="8" width="864" height="680" rx="56" fill="#fff7e8"/>'
          '<rect x="8" y="8" width="864" height="150" rx="56" fill="#5a6fd6"/>'
          '<rect x="8" y="100" width="864" height="58" fill="#5a6fd6"/>'
          '<rect x="60" y="30" width="760" height="16" rx="8" fill="#9fb0ff" opacity="0.8"/>'))
    # The home screen's title plate.
    write("title_plate.svg", svg(900, 300,
          f'<path d="M40,70 Q450,10 860,70 L840,250 Q450,200 60,250 Z" fill="#e8283c" stroke="{INK}" stroke-width="14" stroke-linejoin="round"/>'
          '<path d="M90,92 Q450,42 810,92" fill="none" stroke="#ff8a8a" stroke-width="14" stroke-linecap="round" opacity="0.8"/>'
          '<path d="M62,232 Q450,186 838,232 L840,250 Q450,200 60,250 Z" fill="#b81d30"/>'))
    # Icons: white shapes with the dark outline.
    write("icon_play.svg", svg(100, 100, f'<polygon points="28,16 84,50 28,84" fill="#ffffff" {stroke}/>'))
    write("icon_close.svg", svg(100, 100,
          f'<path d="M26,26 L74,74 M74,26 L26,74" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>'
          '<path d="M26,26 L74,74 M74,26 L26,74" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>'))
    write("icon_home.svg", svg(100, 100,
          f'<path d="M14,50 L50,16 L86,50 L76,50 L76,84 L24,84 L24,50 Z" fill="#ffffff" {stroke}/>'
          f'<rect x="42" y="58" width="16" height="26" fill="#46b3f5" stroke="{INK}" stroke-width="5"/>'))
    # A ring that turns while something is pending.
    write("spinner.svg", svg(100, 100,
          '<circle cx="50" cy="50" r="38" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="12"/>'
          '<path d="M50,12 A38,38 0 0 1 88,50" fill="none" stroke="#ffc83d" stroke-width="12" stroke-linecap="round"/>'))


if __name__ == "__main__":
    main()
