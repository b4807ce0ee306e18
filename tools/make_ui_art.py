#!/usr/bin/env python3
"""Writes the HUD and result-panel art under content/art/ui/.

Same family as the game sprites: flat bright fills, one dark outline colour, a light
streak on top and a darker lip underneath. Each file is drawn at the aspect of the UI
rectangle that shows it (images stretch over their rectangle), so corners stay round.

    python3 tools/make_ui_art.py [content_dir]
"""
import math
import os
import sys

INK = "#2b2141"
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "ui")

# fill, lip (darker underside), light streak
PALETTE = {
    "green": ("#5fd35b", "#33a03a", "#b8f5a8"),
    "orange": ("#ffae2b", "#e07b12", "#ffe0a0"),
    "blue": ("#46b3f5", "#2380c9", "#b7e6ff"),
    "purple": ("#9a6cf2", "#6b43c4", "#d9c8ff"),
}


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def pill(w, h, colour, r=None):
    fill, lip, light = PALETTE[colour]
    s = 6
    r = h / 2 if r is None else r
    iw, ih = w - 2 * s, h - 2 * s
    ri = min(r - s, ih / 2)
    return svg(w, h,
               f'<rect x="{s}" y="{s}" width="{iw}" height="{ih}" rx="{ri}" fill="{lip}" stroke="{INK}" stroke-width="{s * 2 - 2}"/>'
               f'<rect x="{s}" y="{s}" width="{iw}" height="{ih * 0.84:.1f}" rx="{ri}" fill="{fill}"/>'
               f'<rect x="{s + ri * 0.6:.1f}" y="{s + ih * 0.08:.1f}" width="{iw - ri * 1.2:.1f}" height="{ih * 0.1:.1f}" '
               f'rx="{ih * 0.05:.1f}" fill="{light}" opacity="0.8"/>')


def round_button(colour):
    fill, lip, light = PALETTE[colour]
    return svg(140, 140,
               f'<circle cx="70" cy="70" r="63" fill="{lip}" stroke="{INK}" stroke-width="10"/>'
               f'<circle cx="70" cy="64" r="57" fill="{fill}"/>'
               f'<ellipse cx="70" cy="30" rx="30" ry="9" fill="{light}" opacity="0.8"/>')


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(fill, lip, light, opacity=1.0):
    outer = star_points(100, 104, 92, 42)
    inner = star_points(100, 98, 74, 33)
    body = (f'<polygon points="{outer}" fill="{lip}" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>'
            f'<polygon points="{inner}" fill="{fill}"/>')
    if light:
        body += f'<path d="M70,70 Q84,52 96,46" fill="none" stroke="{light}" stroke-width="9" stroke-linecap="round" opacity="0.9"/>'
    return svg(200, 200, f'<g opacity="{opacity}">{body}</g>')


def card(w, h, inset_top, inset_h):
    return svg(w, h,
               f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="64" fill="#d9cbb0" stroke="{INK}" stroke-width="14"/>'
               f'<rect x="8" y="8" width="{w - 16}" height="{h - 40}" rx="60" fill="#fff7e8"/>'
               f'<rect x="52" y="{inset_top}" width="{w - 104}" height="{inset_h}" rx="40" fill="#f1e5cc"/>')


def ribbon(fill, tails, light):
    return svg(1000, 220,
               f'<polygon points="8,70 120,70 120,200 70,150 8,200 60,135" fill="{tails}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
               f'<polygon points="992,70 880,70 880,200 930,150 992,200 940,135" fill="{tails}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
               f'<path d="M100,40 Q500,0 900,40 L900,170 Q500,130 100,170 Z" fill="{fill}" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>'
               f'<path d="M140,62 Q500,26 860,62" fill="none" stroke="{light}" stroke-width="10" stroke-linecap="round" opacity="0.8"/>')


def chip(w, h):
    return svg(w, h,
               f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{(h - 6) / 2}" fill="#1a1330" fill-opacity="0.55" '
               'stroke="#ffffff" stroke-opacity="0.18" stroke-width="4"/>')


def icon(w, h, body):
    return svg(w, h, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Buttons: round ones for icons, pills for a word.
    for colour in ("green", "orange", "blue", "purple"):
        write(f"btn_round_{colour}.svg", round_button(colour))
    write("btn_pill_green.svg", pill(480, 160, "green"))
    write("btn_pill_orange.svg", pill(480, 160, "orange"))
    write("btn_skip_orange.svg", pill(250, 130, "orange"))

    # Stars of the win panel: gold, and the empty slot underneath.
    write("star_gold.svg", star("#ffd23f", "#f29a0f", "#fff3b0"))
    write("star_empty.svg", star("#4a3f6b", "#3a3158", None))

    # Icons: white shapes with the dark outline, drawn over the buttons.
    stroke = f'stroke="{INK}" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"'
    write("icon_replay.svg", icon(100, 100,
          f'<path d="M74,34 A28,28 0 1 0 78,62" fill="none" stroke="{INK}" stroke-width="21" stroke-linecap="round"/>'
          f'<path d="M74,34 A28,28 0 1 0 78,62" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
          f'<polygon points="60,18 90,22 80,48" fill="#ffffff" {stroke}/>'))
    write("icon_next.svg", icon(100, 100,
          f'<polygon points="22,18 58,50 22,82" fill="#ffffff" {stroke}/>'
          f'<polygon points="50,18 86,50 50,82" fill="#ffffff" {stroke}/>'))
    write("icon_skip.svg", icon(100, 100,
          f'<polygon points="14,22 46,50 14,78" fill="#ffffff" {stroke}/>'
          f'<polygon points="42,22 74,50 42,78" fill="#ffffff" {stroke}/>'
          f'<rect x="76" y="22" width="12" height="56" rx="3" fill="#ffffff" {stroke}/>'))
    write("icon_video.svg", icon(100, 70,
          f'<rect x="6" y="10" width="62" height="50" rx="10" fill="#ffffff" {stroke}/>'
          f'<polygon points="68,30 94,14 94,56 68,40" fill="#ffffff" {stroke}/>'
          f'<polygon points="28,24 48,35 28,46" fill="#e8283c"/>'))
    write("icon_pause.svg", icon(100, 100,
          f'<rect x="24" y="18" width="18" height="64" rx="5" fill="#ffffff" {stroke}/>'
          f'<rect x="58" y="18" width="18" height="64" rx="5" fill="#ffffff" {stroke}/>'))
    # The pause panel's sound switches (off: a red slash).
    note = (f'<rect x="40" y="16" width="12" height="54" rx="3" fill="#ffffff" {stroke}/>'
            f'<path d="M46,16 C62,18 74,26 76,42 C68,34 58,32 52,32 Z" fill="#ffffff" {stroke}/>'
            f'<ellipse cx="36" cy="72" rx="18" ry="14" fill="#ffffff" {stroke}/>')
    speaker = (f'<polygon points="14,38 32,38 54,18 54,82 32,62 14,62" fill="#ffffff" {stroke}/>'
               f'<path d="M66,34 C74,42 74,58 66,66" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>'
               f'<path d="M66,34 C74,42 74,58 66,66" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
               f'<path d="M76,24 C90,38 90,62 76,76" fill="none" stroke="{INK}" stroke-width="15" stroke-linecap="round"/>'
               f'<path d="M76,24 C90,38 90,62 76,76" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')
    slash = (f'<line x1="16" y1="16" x2="84" y2="84" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
             '<line x1="16" y1="16" x2="84" y2="84" stroke="#e8283c" stroke-width="10" stroke-linecap="round"/>')
    write("icon_music.svg", icon(100, 100, note))
    write("icon_music_off.svg", icon(100, 100, note + slash))
    write("icon_sound.svg", icon(100, 100, speaker))
    write("icon_sound_off.svg", icon(100, 100, speaker + slash))
    pin = ("M20,3 C28,3 29.5,9 28.5,16 C27.5,23 25,26 25,32 C25,40 35.5,52 35.5,68 C35.5,84 31,96 29.5,107 "
           "L10.5,107 C9,96 4.5,84 4.5,68 C4.5,52 15,40 15,32 C15,26 12.5,23 11.5,16 C10.5,9 12,3 20,3 Z")
    write("icon_pin.svg", svg(40, 110,
          f'<path d="{pin}" fill="#fbfaf5" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
          '<rect x="14" y="27.5" width="12" height="3.6" fill="#e8283c"/><rect x="12.5" y="34" width="15" height="3.6" fill="#e8283c"/>'))
    write("icon_ball.svg", icon(100, 100,
          f'<circle cx="50" cy="50" r="44" fill="#3f7fe0" stroke="{INK}" stroke-width="7"/>'
          '<path d="M22,40 C40,24 64,30 80,22" fill="none" stroke="#7fb3ff" stroke-width="7" stroke-linecap="round" opacity="0.7"/>'
          f'<circle cx="44" cy="38" r="6" fill="{INK}"/><circle cx="60" cy="38" r="6" fill="{INK}"/><circle cx="52" cy="54" r="7" fill="{INK}"/>'))

    # Panels: the card of a result panel, its ribbon, the HUD chips and the bars.
    write("panel_card.svg", card(900, 1000, 215, 380))
    write("panel_card_small.svg", card(900, 860, 130, 330))
    write("ribbon.svg", ribbon("#e8283c", "#b81d30", "#ff8a8a"))
    write("ribbon_blue.svg", ribbon("#5a6fd6", "#3d4ea8", "#9fb0ff"))
    write("chip.svg", chip(300, 100))
    write("chip_wide.svg", chip(480, 100))
    write("bar_back.svg", svg(400, 44,
          f'<rect x="4" y="4" width="392" height="36" rx="18" fill="#1a1330" fill-opacity="0.7" stroke="{INK}" stroke-width="6"/>'))
    write("bar_fill.svg", svg(400, 44,
          '<rect x="8" y="8" width="384" height="28" rx="14" fill="#ffc83d"/>'
          '<rect x="20" y="12" width="360" height="7" rx="3.5" fill="#fff1b8" opacity="0.9"/>'))
    # A flat shade for full-screen dimming: drawn as a texture, which software rendering
    # copies far faster than a plain rectangle of geometry.
    write("dim.svg", svg(8, 8, '<rect width="8" height="8" fill="#120c24" fill-opacity="0.72"/>'))
    write("sparkle.svg", svg(64, 64,
          '<polygon points="32,0 38,26 64,32 38,38 32,64 26,38 0,32 26,26" fill="#ffffff"/>'))
    write("glow.svg", svg(400, 400,
          '<defs><radialGradient id="g"><stop offset="0" stop-color="#fff6c4" stop-opacity="0.9"/>'
          '<stop offset="0.5" stop-color="#ffd23f" stop-opacity="0.35"/><stop offset="1" stop-color="#ffd23f" stop-opacity="0"/>'
          '</radialGradient></defs><circle cx="200" cy="200" r="200" fill="url(#g)"/>'))


if __name__ == "__main__":
    main()
