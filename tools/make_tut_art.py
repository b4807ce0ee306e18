#!/usr/bin/env python3
"""Writes the tutorial hints' art under content/art/game/: the demonstrating hand (open and
pressing), the turning ring that marks what to touch, and the card behind a hint's text.
Same family as tools/make_game_art.py: its outline colour and weight.

    python3 tools/make_tut_art.py [content_dir]
"""
import os
import sys

INK = "#2b2141"
SKIN, SHADE = "#ffe3c8", "#f2b98f"
CUFF, CUFF_DARK = "#3d8bff", "#2a63c9"
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "game")
W, H = 80, 124


def svg(w, h, body, pivot=(0.5, 0.5), ppu=100):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}" '
            f'data-pixels-per-unit="{ppu}" data-pivot="{pivot[0]:g} {pivot[1]:g}">\n{body}\n</svg>\n')


def hand(tip_y, press):
    """A hand pointing up with its index finger, fingertip at the pivot; the pressing one's
    finger bends down a little and the tip sends out a ripple."""
    t = tip_y
    outline = (f"M15,{t + 10} C15,{t - 2} 29,{t - 2} 29,{t + 10} L29,48 "
               "C31,42 41,42 41,50 C43,45 53,45 53,53 C55,49 64,50 64,58 L64,82 "
               "C64,96 56,104 44,104 L32,104 C23,104 17,98 13,90 L4,73 C0,65 9,59 14,65 L15,68 Z")
    body = ""
    if press:
        body += (f'<circle cx="22" cy="{t + 2}" r="15" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.9"/>'
                 f'<circle cx="22" cy="{t + 2}" r="15" fill="none" stroke="{INK}" stroke-width="1.2" opacity="0.5"/>')
    body += (f'<path d="{outline}" fill="{SKIN}" stroke="{INK}" stroke-width="3.4" stroke-linejoin="round"/>'
             # shade along the palm's right side and under the curled fingers
             f'<path d="M58,62 L58,84 C58,94 52,99 44,99" fill="none" stroke="{SHADE}" stroke-width="5" '
             'stroke-linecap="round"/>'
             f'<path d="M29,52 L29,60 M41,54 L41,62 M53,57 L53,64" stroke="{INK}" stroke-width="2" '
             'stroke-linecap="round" opacity="0.55"/>'
             f'<path d="M18,{t + 8} C19,{t + 3} 25,{t + 3} 26,{t + 8}" fill="none" stroke="#ffffff" '
             'stroke-width="2.4" stroke-linecap="round" opacity="0.8"/>'
             # the sleeve's cuff
             f'<rect x="24" y="100" width="44" height="20" rx="5" fill="{CUFF}" stroke="{INK}" stroke-width="3.4"/>'
             f'<path d="M28,112 L64,112" stroke="{CUFF_DARK}" stroke-width="3" stroke-linecap="round"/>')
    return svg(W, H, body, pivot=(22 / W, 1 - (t + 2) / H))


def ring():
    body = (f'<circle cx="60" cy="60" r="50" fill="none" stroke="{INK}" stroke-width="11" opacity="0.35"/>'
            '<circle cx="60" cy="60" r="50" fill="none" stroke="#ffffff" stroke-width="6" '
            'stroke-dasharray="22 12" stroke-linecap="round"/>')
    return svg(120, 120, body)


def card():
    body = (f'<rect x="3" y="3" width="354" height="74" rx="37" fill="{INK}" fill-opacity="0.82" '
            'stroke="#ffffff" stroke-width="4"/>')
    return svg(360, 80, body)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in [("tut_hand_open.svg", hand(6, False)), ("tut_hand_press.svg", hand(12, True)),
                       ("tut_ring.svg", ring()), ("tut_card.svg", card())]:
        with open(os.path.join(OUT, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
