#!/usr/bin/env python3
"""Writes the chapter and level menus' art under content/art/menu/: the chapter tiles, the
level tiles, the lock, the premium crown, the best badge, the board behind the lists and
one preview picture per chapter.

Same family as the win panel (tools/make_ui_art.py): flat bright fills, the outline colour
#2b2141, a light streak on top and a darker lip underneath. Each file is drawn at the
aspect of the UI rectangle that shows it.

    python3 tools/make_menu_art.py [content_dir]
"""
import colorsys
import os
import sys

from make_app_art import INK, svg  # one SVG wrapper and outline colour for the UI art

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "menu")


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def tile(w, h, lip, face, streak, r=40):
    """A rounded tile: outline and lip, the face, a light streak along the top."""
    return (f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{r}" fill="{lip}" stroke="{INK}" stroke-width="10"/>'
            f'<rect x="6" y="6" width="{w - 12}" height="{h - 34}" rx="{r}" fill="{face}"/>'
            f'<rect x="{w * 0.12:.0f}" y="18" width="{w * 0.76:.0f}" height="12" rx="6" fill="{streak}" opacity="0.8"/>')


def hexc(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def preview(chapter):
    """A lane at dusk: a ball rolling at three pins, the sky tinted by the chapter."""
    hue = (0.58 + chapter * 0.137) % 1.0
    sky, far, lane = hexc(hue, 0.45, 0.95), hexc(hue, 0.55, 0.75), hexc(hue + 0.05, 0.35, 0.55)
    ball = hexc(hue + 0.5, 0.7, 0.85)
    pins = "".join(
        f'<g transform="translate({x},{y}) scale({s})">'
        f'<path d="M0,-44 C9,-44 9,-34 7,-26 C5,-18 4,-16 4,-10 C4,-2 12,8 12,20 C12,32 8,40 6,44 L-6,44 '
        f'C-8,40 -12,32 -12,20 C-12,8 -4,-2 -4,-10 C-4,-16 -5,-18 -7,-26 C-9,-34 -9,-44 0,-44 Z" '
        f'fill="#ffffff" stroke="{INK}" stroke-width="4"/>'
        f'<rect x="-6" y="-22" width="12" height="5" fill="#e8283c"/></g>'
        for x, y, s in ((250, 92, 0.9), (282, 96, 0.95), (314, 92, 0.9)))
    return svg(360, 150,
               f'<rect x="4" y="4" width="352" height="142" rx="26" fill="{sky}" stroke="{INK}" stroke-width="8"/>'
               f'<path d="M8,96 Q90,60 180,86 T352,78 L352,120 L8,120 Z" fill="{far}"/>'
               f'<path d="M8,118 L352,118 L352,120 Q352,142 330,142 L30,142 Q8,142 8,120 Z" fill="{lane}"/>'
               '<circle cx="300" cy="34" r="16" fill="#fff3b0" opacity="0.9"/>'
               f'<circle cx="92" cy="100" r="26" fill="{ball}" stroke="{INK}" stroke-width="5"/>'
               '<circle cx="84" cy="92" r="5" fill="#ffffff" opacity="0.7"/>'
               '<path d="M40,104 L60,104 M30,94 L56,94" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>'
               + pins)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Chapter tiles (320 x 260): open (blue), current (orange), locked (grey).
    write("chapter_open.svg", svg(320, 260, tile(320, 260, "#3a4fb8", "#5a6fd6", "#9fb0ff")))
    write("chapter_current.svg", svg(320, 260, tile(320, 260, "#c7600a", "#f29a0f", "#ffd27a")))
    write("chapter_locked.svg", svg(320, 260, tile(320, 260, "#5d5870", "#8a85a0", "#c4c0d6")))
    # Level tiles (250 x 250): all stars (green), fewer (blue), locked (grey), next (orange).
    write("level_done.svg", svg(250, 250, tile(250, 250, "#33a03a", "#5fd35b", "#b8f5a8")))
    write("level_open.svg", svg(250, 250, tile(250, 250, "#3a4fb8", "#5a6fd6", "#9fb0ff")))
    write("level_locked.svg", svg(250, 250, tile(250, 250, "#5d5870", "#8a85a0", "#c4c0d6")))
    write("level_next.svg", svg(250, 250, tile(250, 250, "#c7600a", "#f29a0f", "#ffd27a")))
    # The board behind a list (960 x 1240): cream card with a darker lip.
    write("board.svg", svg(960, 1240,
          f'<rect x="8" y="8" width="944" height="1224" rx="60" fill="#d9cbb0" stroke="{INK}" stroke-width="14"/>'
          '<rect x="8" y="8" width="944" height="1200" rx="56" fill="#fff7e8"/>'))
    # The totals' strip (960 x 220).
    write("strip.svg", svg(960, 220,
          f'<rect x="8" y="8" width="944" height="204" rx="50" fill="#d9cbb0" stroke="{INK}" stroke-width="12"/>'
          '<rect x="8" y="8" width="944" height="184" rx="46" fill="#fff7e8"/>'))
    # A shade over a locked tile.
    write("shade.svg", svg(100, 100, '<rect x="0" y="0" width="100" height="100" rx="14" fill="#1a1330" fill-opacity="0.45"/>'))
    # The lock: a gold padlock with the outline.
    write("lock.svg", svg(100, 100,
          f'<path d="M30,46 L30,32 A20,20 0 0 1 70,32 L70,46" fill="none" stroke="{INK}" stroke-width="16"/>'
          '<path d="M30,46 L30,32 A20,20 0 0 1 70,32 L70,46" fill="none" stroke="#d9dbe6" stroke-width="8"/>'
          f'<rect x="18" y="44" width="64" height="48" rx="10" fill="#ffc83d" stroke="{INK}" stroke-width="7"/>'
          '<rect x="24" y="50" width="52" height="8" rx="4" fill="#fff3b0"/>'
          f'<circle cx="50" cy="66" r="7" fill="{INK}"/><rect x="47" y="66" width="6" height="14" rx="3" fill="{INK}"/>'))
    # The premium crown.
    write("crown.svg", svg(100, 80,
          f'<path d="M10,66 L14,18 L34,40 L50,10 L66,40 L86,18 L90,66 Z" fill="#ffc83d" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
          '<rect x="12" y="54" width="76" height="12" fill="#e09a10"/>'
          '<circle cx="50" cy="44" r="7" fill="#e8283c"/>'))
    # The best badge: a rosette with a star.
    write("badge.svg", svg(100, 100,
          f'<path d="M30,60 L20,96 L38,86 L46,100 L52,64 Z M70,60 L80,96 L62,86 L54,100 L48,64 Z" fill="#e8283c" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
          f'<circle cx="50" cy="42" r="34" fill="#ffc83d" stroke="{INK}" stroke-width="7"/>'
          '<polygon points="50,20 56,35 72,36 60,46 64,62 50,53 36,62 40,46 28,36 44,35" fill="#ffffff"/>'))
    # The challenge modes' cards (900 x 300): hardest (red), hurry up (blue), limit (purple).
    for name, lip, face, streak in (("mode_challenge", "#b81d30", "#e8283c", "#ff8a8a"),
                                    ("mode_time", "#1f7fc2", "#46b3f5", "#a8dcff"),
                                    ("mode_limit", "#6a3fb0", "#8e5fe0", "#c9b0ff")):
        write(name + ".svg", svg(900, 300, tile(900, 300, lip, face, streak, r=56)))
    # A stopwatch for the hurry-up mode.
    write("icon_clock.svg", svg(100, 100,
          f'<rect x="42" y="4" width="16" height="12" rx="4" fill="#ffffff" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="50" cy="56" r="38" fill="#ffffff" stroke="{INK}" stroke-width="7"/>'
          f'<path d="M50,56 L50,30 M50,56 L68,66" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'))
    for c in range(1, 18):
        write(f"preview_{c:02d}.svg", preview(c))


if __name__ == "__main__":
    main()
