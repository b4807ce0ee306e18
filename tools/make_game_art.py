#!/usr/bin/env python3
"""Writes the game's vector art under content/art/game/.

The art is generated rather than hand-drawn so that the skins stay one family: the same
outline colour and weight, the same finger holes, the same pin silhouette. Run it again
after changing a palette; it overwrites the files it owns and nothing else.

    python3 tools/make_game_art.py [content_dir]
"""
import json
import math
import os
import random
import sys

INK = "#2b2141"          # outline colour shared by every game sprite
OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "game")


def svg(w, h, body, ppu=100, pivot=(0.5, 0.5), defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}" data-pixels-per-unit="{ppu}" '
            f'data-pivot="{pivot[0]:g} {pivot[1]:g}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "") + body + "\n</svg>\n")


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


# ---------------------------------------------------------------- balls (1 m across)
# The skin rotates with the ball; the shading overlay (ball_shade.svg) does not, so the
# skins stay flat and carry a pattern that shows the roll.

HOLES = ('<circle cx="43" cy="27" r="5.2" fill="{h}"/><circle cx="57" cy="27" r="5.2" fill="{h}"/>'
         '<circle cx="50" cy="43" r="6" fill="{h}"/>')


def swirl(color, width, seed, opacity=0.55):
    rnd = random.Random(seed)
    out = []
    for _ in range(3):
        y = rnd.uniform(20, 80)
        a = rnd.uniform(-25, 25)
        out.append(f'<path d="M-5,{y:.1f} C25,{y - 30 + a:.1f} 55,{y + 30 - a:.1f} 105,{y - a / 2:.1f}" '
                   f'fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round" '
                   f'opacity="{opacity}"/>')
    return "".join(out)


def stars(n, seed, color="#ffffff", rmax=1.8):
    rnd = random.Random(seed)
    return "".join(f'<circle cx="{rnd.uniform(8, 92):.1f}" cy="{rnd.uniform(8, 92):.1f}" '
                   f'r="{rnd.uniform(0.6, rmax):.1f}" fill="{color}" opacity="{rnd.uniform(0.6, 1):.2f}"/>'
                   for _ in range(n))


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


BALLS = [
    # name, base colour, pattern svg, hole colour, burst colour
    ("classic", "#2f6fe0", swirl("#7fb2ff", 7, 1), "#14214a", "#3d7bf0"),
    ("cherry", "#e0344a", swirl("#ff8a96", 6, 2), "#4a0c16", "#f04458"),
    ("emerald", "#1fae6b", swirl("#8ef0b9", 6, 3), "#0b3a24", "#27c47a"),
    ("galaxy", "#3a1f7a", '<circle cx="30" cy="65" r="26" fill="#7a3fd1" opacity="0.6"/>'
     '<circle cx="72" cy="40" r="20" fill="#d14fb0" opacity="0.45"/>' + stars(26, 4), "#120829", "#8a52ff"),
    ("pumpkin", "#ff8a1f", swirl("#5a2a00", 5, 5, 0.45), "#3d1a00", "#ff9a30"),
    ("candy", "#ff7ab8", "".join(f'<rect x="{x}" y="-30" width="9" height="160" fill="#ffffff" '
                                 f'transform="rotate(35 50 50)"/>' for x in range(-40, 140, 22)),
     "#6a1840", "#ff8cc6"),
    ("eight", "#1c1c24", '<circle cx="50" cy="50" r="19" fill="#ffffff"/>'
     '<text x="50" y="58.5" font-family="DejaVu Sans" font-weight="bold" font-size="24" '
     'text-anchor="middle" fill="#1c1c24">8</text>', None, "#4a4a5a"),
    ("beach", "#ffffff", "".join(
        f'<path d="M50,50 L{50 + 80 * math.cos(math.radians(a)):.1f},{50 + 80 * math.sin(math.radians(a)):.1f} '
        f'A80,80 0 0 1 {50 + 80 * math.cos(math.radians(a + 60)):.1f},{50 + 80 * math.sin(math.radians(a + 60)):.1f} Z" '
        f'fill="{c}"/>' for a, c in zip(range(0, 360, 120), ["#ff4d4d", "#ffd23f", "#3fa7ff"]))
     + '<circle cx="50" cy="50" r="8" fill="#ffffff" stroke="#dcdcdc" stroke-width="1.5"/>', None, "#ffd23f"),
    ("melon", "#4cc24a", "".join(f'<path d="M{x},-5 C{x + 10},25 {x - 10},75 {x},105" fill="none" '
                                 f'stroke="#1f7a2a" stroke-width="6"/>' for x in range(6, 100, 17)),
     None, "#ff5a6a"),
    ("earth", "#2d8fe6", '<path d="M18,30 C28,18 44,22 46,34 C48,46 34,50 30,62 C26,72 14,66 12,54 '
     'C10,44 12,36 18,30 Z" fill="#4cc25a"/><path d="M60,58 C70,50 86,54 88,66 C90,80 76,88 66,84 '
     'C58,80 54,66 60,58 Z" fill="#4cc25a"/><path d="M58,14 C66,10 78,14 76,22 C74,28 62,28 58,22 Z" '
     'fill="#4cc25a"/><path d="M20,84 C30,80 44,86 40,94 L22,94 Z" fill="#ffffff" opacity="0.9"/>',
     None, "#2d8fe6"),
    ("hoop", "#f07a1f", '<path d="M50,-5 L50,105 M-5,50 L105,50" stroke="#2b1408" stroke-width="2.6"/>'
     '<path d="M18,4 C34,28 34,72 18,96 M82,4 C66,28 66,72 82,96" fill="none" stroke="#2b1408" '
     'stroke-width="2.6"/>', None, "#f07a1f"),
    ("tennis", "#cfe83a", '<path d="M8,22 C36,34 36,66 8,78 M92,22 C64,34 64,66 92,78" fill="none" '
     'stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>', None, "#d8f040"),
    ("gold", "#f2b81f", '<path d="M-5,70 L70,-5 L84,-5 L-5,84 Z" fill="#ffe27a" opacity="0.7"/>'
     '<path d="M-5,96 L96,-5 L101,-5 L-5,101 Z" fill="#ffe27a" opacity="0.6"/>'
     + "".join(f'<path d="{star_path(x, y, 4, 1.6, 4, 0)}" fill="#fff6c8"/>'
               for x, y in [(24, 30), (74, 64), (36, 78)]), "#6e4a00", "#ffcc33"),
    ("lava", "#5a0f0f", '<path d="M10,30 L30,38 L38,60 L60,66 L84,58 M30,38 L44,22 L70,28 L86,40 '
     'M38,60 L28,84 M60,66 L66,90" fill="none" stroke="#ff7a1a" stroke-width="3.4" '
     'stroke-linejoin="round" stroke-linecap="round"/><path d="M10,30 L30,38 L38,60 L60,66 L84,58 '
     'M30,38 L44,22 L70,28 L86,40" fill="none" stroke="#ffd84a" stroke-width="1.2"/>', "#1e0404", "#ff6a1a"),
    ("ice", "#a8e6ff", '<path d="M50,0 L78,30 L64,70 L36,70 L22,30 Z M50,0 L50,100 M22,30 L0,50 '
     'M78,30 L100,50 M36,70 L20,100 M64,70 L80,100" fill="none" stroke="#ffffff" stroke-width="2.4" '
     'opacity="0.85"/><path d="M50,0 L78,30 L50,38 Z" fill="#ffffff" opacity="0.35"/>', "#2a6d8f", "#bdf0ff"),
    ("rainbow", "#ff4d4d", "".join(f'<rect x="-10" y="{y}" width="120" height="14.5" fill="{c}"/>'
                                   for y, c in zip(range(-4, 100, 14),
                                                   ["#ff4d4d", "#ff9a3d", "#ffd83d", "#5cd65c",
                                                    "#3db8ff", "#5a6dff", "#b45aff", "#ff4d4d"])),
     None, "#ffd83d"),
    ("dots", "#ffd23f", "".join(f'<circle cx="{x + (9 if (y // 18) % 2 else 0)}" cy="{y}" r="5.5" fill="#e8364f"/>'
                                for y in range(4, 104, 18) for x in range(-4, 110, 18)), None, "#ffd23f"),
    ("smiley", "#ffd23f", '<circle cx="37" cy="40" r="6" fill="#2b2141"/><circle cx="63" cy="40" r="6" '
     'fill="#2b2141"/><path d="M28,60 C38,76 62,76 72,60" fill="none" stroke="#2b2141" stroke-width="5" '
     'stroke-linecap="round"/><circle cx="26" cy="58" r="6" fill="#ff8a7a" opacity="0.6"/>'
     '<circle cx="74" cy="58" r="6" fill="#ff8a7a" opacity="0.6"/>', None, "#ffd23f"),
]


def ball_skin(base, pattern, holes):
    defs = '<clipPath id="c"><circle cx="50" cy="50" r="47"/></clipPath>'
    body = (f'<g clip-path="url(#c)"><rect width="100" height="100" fill="{base}"/>{pattern}'
            + (HOLES.format(h=holes) if holes else "") + "</g>"
            f'<circle cx="50" cy="50" r="47" fill="none" stroke="{INK}" stroke-width="3"/>')
    return svg(100, 100, body, defs=defs)


def ball_shade():
    # Light from the upper left, fixed on screen while the skin turns beneath it.
    defs = ('<radialGradient id="s" cx="0.36" cy="0.32" r="0.75">'
            '<stop offset="0.45" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#0a0420" stop-opacity="0.45"/></radialGradient>'
            '<radialGradient id="h" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#fff" stop-opacity="0.85"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    body = ('<circle cx="50" cy="50" r="45.5" fill="url(#s)"/>'
            '<ellipse cx="34" cy="28" rx="15" ry="9" transform="rotate(-35 34 28)" fill="url(#h)"/>'
            '<circle cx="27" cy="33" r="3" fill="#fff" opacity="0.9"/>')
    return svg(100, 100, body, defs=defs)


def bubble():
    defs = ('<radialGradient id="b" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.7" stop-color="#bff4ff" stop-opacity="0.12"/>'
            '<stop offset="0.93" stop-color="#7fdcff" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#e9fbff" stop-opacity="0.9"/></radialGradient>')
    body = ('<circle cx="75" cy="75" r="72" fill="url(#b)" stroke="#ffffff" stroke-width="2.5" '
            'stroke-opacity="0.85"/>'
            '<path d="M30,52 A50,50 0 0 1 62,22" fill="none" stroke="#ffffff" stroke-width="7" '
            'stroke-linecap="round" opacity="0.85"/>'
            '<circle cx="26" cy="66" r="4" fill="#ffffff" opacity="0.85"/>'
            '<path d="M122,102 A54,54 0 0 1 104,124" fill="none" stroke="#ffffff" stroke-width="4" '
            'stroke-linecap="round" opacity="0.5"/>')
    return svg(150, 150, body, defs=defs)


# ---------------------------------------------------------------- pins (0.4 m × 1.1 m)

PIN_PATH = ("M20,3 C28,3 29.5,9 28.5,16 C27.5,23 25,26 25,32 C25,40 35.5,52 35.5,68 "
            "C35.5,84 31,96 29.5,107 L10.5,107 C9,96 4.5,84 4.5,68 C4.5,52 15,40 15,32 "
            "C15,26 12.5,23 11.5,16 C10.5,9 12,3 20,3 Z")

PINS = [
    # name, body, stripe, extra pattern (drawn under the stripes)
    ("classic", "#fbfaf5", "#e8283c", ""),
    ("royal", "#fbfaf5", "#2f6fe0", ""),
    ("neon", "#24222e", "#4dff7a", ""),
    ("bubblegum", "#ffb3d6", "#ffffff", ""),
    ("sky", "#7fd0ff", "#ffd23f", ""),
    ("timber", "#d9a066", "#7a4320",
     "".join(f'<path d="M{x},0 C{x + 3},40 {x - 3},75 {x + 1},110" fill="none" stroke="#b07a44" '
             f'stroke-width="1.6"/>' for x in (11, 17, 24, 30))),
    ("mint", "#9cf0cf", "#8a4dff", ""),
    ("tangerine", "#ff9a3d", "#ffffff", ""),
    ("zebra", "#fbfaf5", "#1c1c24",
     "".join(f'<path d="M0,{y} C12,{y - 5} 28,{y + 5} 40,{y - 2} L40,{y + 4} C28,{y + 10} 12,{y} 0,{y + 6} Z" '
             f'fill="#1c1c24"/>' for y in range(52, 106, 12))),
    ("majesty", "#6a3fc7", "#ffd23f", ""),
    # ids 10..14: the win screen's free pins, a notch fancier
    ("golden", "#f2b81f", "#fff3b0",
     '<path d="M8,0 L14,0 L14,110 L8,110 Z" fill="#ffe27a" opacity="0.8"/>'),
    ("chrome", "#c9d1dc", "#e8283c",
     '<path d="M9,0 L14,0 L14,110 L9,110 Z" fill="#ffffff" opacity="0.75"/>'
     '<path d="M26,0 L32,0 L32,110 L26,110 Z" fill="#8a96a8" opacity="0.6"/>'),
    ("spectrum", "#ff4d4d", "#ffffff",
     "".join(f'<rect x="0" y="{y}" width="40" height="13" fill="{c}"/>'
             for y, c in zip(range(42, 110, 13), ["#ff9a3d", "#ffd83d", "#5cd65c", "#3db8ff", "#8a5aff"]))),
    ("cosmos", "#1d1548", "#ff7ad9",
     '<circle cx="14" cy="74" r="12" fill="#5a3fd1" opacity="0.6"/>'
     + "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff"/>'
               for x, y, r in [(10, 56, 1), (27, 62, 1.4), (20, 84, 0.9), (30, 92, 1.2), (13, 98, 1),
                               (23, 72, 0.8), (20, 12, 1), (17, 20, 0.7)])),
    ("blaze", "#ffcf3d", "#c9201f",
     '<path d="M4,110 L4,80 C10,86 11,74 14,62 C17,72 21,76 20,60 C26,70 30,74 31,58 C34,70 37,80 36,110 Z" '
     'fill="#ff6a1a"/><path d="M8,110 C10,96 14,92 16,84 C19,92 22,94 24,82 C27,92 31,98 32,110 Z" '
     'fill="#e8283c"/>'),
]


def pin_skin(body_col, stripe, extra):
    defs = (f'<clipPath id="p"><path d="{PIN_PATH}"/></clipPath>'
            '<linearGradient id="g" x1="0" x2="1" y1="0" y2="0">'
            '<stop offset="0" stop-color="#fff" stop-opacity="0.45"/>'
            '<stop offset="0.35" stop-color="#fff" stop-opacity="0"/>'
            '<stop offset="0.7" stop-color="#000" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#1a0c30" stop-opacity="0.35"/></linearGradient>')
    body = (f'<g clip-path="url(#p)"><rect width="40" height="110" fill="{body_col}"/>{extra}'
            f'<rect x="0" y="27.5" width="40" height="3.6" fill="{stripe}"/>'
            f'<rect x="0" y="34" width="40" height="3.6" fill="{stripe}"/>'
            '<rect width="40" height="110" fill="url(#g)"/></g>'
            f'<path d="{PIN_PATH}" fill="none" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>'
            '<ellipse cx="16" cy="11" rx="2.2" ry="4" fill="#ffffff" opacity="0.7"/>')
    return svg(40, 110, body, defs=defs)


# ---------------------------------------------------------------- swipe

def blade():
    # Points along +x: the marker is turned toward the finger.
    defs = ('<radialGradient id="glow" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#aef4ff" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#5ad8ff" stop-opacity="0"/></radialGradient>'
            '<linearGradient id="steel" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff"/><stop offset="0.5" stop-color="#dfe9f5"/>'
            '<stop offset="0.51" stop-color="#a9b8cc"/><stop offset="1" stop-color="#c6d3e3"/>'
            '</linearGradient>')
    body = ('<ellipse cx="34" cy="24" rx="32" ry="20" fill="url(#glow)"/>'
            f'<path d="M10,24 L22,14 L58,21 L66,24 L58,27 L22,34 Z" fill="url(#steel)" stroke="{INK}" '
            'stroke-width="2" stroke-linejoin="round"/>'
            f'<path d="M22,14 L22,34" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="2" y="20" width="12" height="8" rx="3" fill="#e8283c" stroke="{INK}" stroke-width="1.8"/>')
    return svg(68, 48, body, pivot=(0.5, 0.5), defs=defs)


def swipe_line():
    defs = ('<linearGradient id="l" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#5ad8ff" stop-opacity="0"/>'
            '<stop offset="0.3" stop-color="#5ad8ff" stop-opacity="0.6"/>'
            '<stop offset="0.42" stop-color="#ffffff"/><stop offset="0.58" stop-color="#ffffff"/>'
            '<stop offset="0.7" stop-color="#5ad8ff" stop-opacity="0.6"/>'
            '<stop offset="1" stop-color="#5ad8ff" stop-opacity="0"/></linearGradient>')
    return svg(64, 16, '<rect width="64" height="16" fill="url(#l)"/>', defs=defs)


# ---------------------------------------------------------------- ropes and holders

def rope_segment():
    # Long axis along +x, edge to edge, so that a chain of segments reads as one rope.
    twists = "".join(f'<path d="M{x},2 L{x + 6},10" stroke="#9c6a2f" stroke-width="2.2" stroke-linecap="round"/>'
                     for x in (-2, 6, 14, 22, 30))
    defs = '<clipPath id="r"><rect x="0" y="1" width="32" height="10"/></clipPath>'
    body = (f'<rect x="0" y="1" width="32" height="10" fill="#e3b26a"/><g clip-path="url(#r)">{twists}'
            '<rect x="0" y="2.2" width="32" height="2" fill="#f6d69a" opacity="0.7"/></g>'
            f'<path d="M0,1 L32,1 M0,11 L32,11" stroke="{INK}" stroke-width="1.6"/>')
    return svg(32, 12, body, defs=defs)


def rope_anchor():
    body = (f'<circle cx="20" cy="20" r="17" fill="#8d99ae" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="20" cy="20" r="11" fill="#b9c4d4"/>'
            f'<circle cx="20" cy="20" r="6" fill="#edf2f4" stroke="{INK}" stroke-width="2"/>'
            '<path d="M11,12 A12,12 0 0 1 22,8" fill="none" stroke="#fff" stroke-width="2.4" '
            'stroke-linecap="round" opacity="0.8"/>')
    return svg(40, 40, body)


BALLOONS = [("red", "#ff4757", "#ff9aa5"), ("blue", "#3d9bff", "#a9d3ff"), ("yellow", "#ffc93d", "#fff0b0")]


def balloon(col, light):
    # Pivot at the centre of the round part; the knot hangs below it.
    body = (f'<path d="M50,6 C76,6 94,26 94,52 C94,80 72,104 54,110 L57,118 L43,118 L46,110 '
            f'C28,104 6,80 6,52 C6,26 24,6 50,6 Z" fill="{col}" stroke="{INK}" stroke-width="3.2" '
            'stroke-linejoin="round"/>'
            f'<path d="M24,40 C26,28 36,18 48,16" fill="none" stroke="{light}" stroke-width="7" '
            'stroke-linecap="round"/><circle cx="22" cy="52" r="3.5" fill="#ffffff" opacity="0.8"/>'
            f'<path d="M42,118 L58,118 L55,124 L45,124 Z" fill="{col}" stroke="{INK}" stroke-width="2.4" '
            'stroke-linejoin="round"/>')
    return svg(100, 126, body, pivot=(0.5, 1 - 58 / 126))


def hanger():
    # A peg with a ring of rope round it; the dashed ring hints at the catch area.
    body = ('<circle cx="60" cy="60" r="56" fill="#ffffff" fill-opacity="0.12" stroke="#ffffff" '
            'stroke-width="3" stroke-dasharray="10 8" stroke-opacity="0.8"/>'
            f'<circle cx="60" cy="60" r="22" fill="#e3b26a" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="60" cy="60" r="15" fill="none" stroke="#9c6a2f" stroke-width="3" '
            'stroke-dasharray="5 4"/>'
            f'<circle cx="60" cy="60" r="9" fill="#8d99ae" stroke="{INK}" stroke-width="2.6"/>'
            '<circle cx="57" cy="57" r="3" fill="#ffffff" opacity="0.85"/>')
    return svg(120, 120, body)


def hook():
    # Pivot at the ring at the top, where the hinge sits.
    body = (f'<path d="M30,22 L30,58 C30,74 16,80 10,70" fill="none" stroke="{INK}" stroke-width="11" '
            'stroke-linecap="round"/>'
            '<path d="M30,22 L30,58 C30,74 16,80 10,70" fill="none" stroke="#b9c4d4" stroke-width="6" '
            'stroke-linecap="round"/>'
            '<path d="M28,24 L28,56" stroke="#ffffff" stroke-width="1.8" opacity="0.8"/>'
            f'<path d="M7,70 L4,60 L15,64 Z" fill="#b9c4d4" stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"/>'
            f'<circle cx="30" cy="14" r="11" fill="#8d99ae" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="30" cy="14" r="4.5" fill="#edf2f4" stroke="{INK}" stroke-width="2"/>')
    return svg(60, 88, body, pivot=(0.5, 1 - 14 / 88))


def rotate_hook():
    # A gear hub; the arm it turns is drawn by the hook art.
    teeth = "".join(
        f'<rect x="34" y="2" width="12" height="14" rx="2" fill="#f2b81f" stroke="{INK}" stroke-width="2.4" '
        f'transform="rotate({a} 40 40)"/>' for a in range(0, 360, 45))
    body = (teeth + f'<circle cx="40" cy="40" r="27" fill="#f2b81f" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="40" cy="40" r="19" fill="#ffd96a"/>'
            f'<circle cx="40" cy="40" r="8" fill="#8d99ae" stroke="{INK}" stroke-width="2.4"/>'
            '<path d="M24,30 A18,18 0 0 1 36,22" fill="none" stroke="#fff" stroke-width="3" '
            'stroke-linecap="round" opacity="0.8"/>')
    return svg(80, 80, body)


def hand():
    # Tutorial hand pointing up-left, fingertip at the pivot.
    body = (f'<path d="M14,8 C20,4 26,8 26,14 L26,40 C30,36 38,38 38,44 C42,40 50,42 50,48 '
            'C54,45 62,48 62,54 L62,76 C62,92 52,104 36,104 C24,104 18,98 12,88 L2,66 '
            'C-1,60 6,54 12,60 L14,64 Z" '
            f'fill="#ffffff" stroke="{INK}" stroke-width="3.4" stroke-linejoin="round"/>'
            f'<path d="M26,40 L26,56 M38,44 L38,58 M50,48 L50,60" stroke="{INK}" stroke-width="2" '
            'stroke-linecap="round" opacity="0.6"/>')
    return svg(66, 108, body, pivot=(20 / 66, 1 - 6 / 108))


# ---------------------------------------------------------------- particles (tinted by the effects)

def spark():
    defs = ('<radialGradient id="d" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff"/>'
            '<stop offset="0.4" stop-color="#fff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    return svg(32, 32, '<circle cx="16" cy="16" r="16" fill="url(#d)"/>', defs=defs)


def star_particle():
    return svg(32, 32, f'<path d="{star_path(16, 17, 15, 6.5)}" fill="#ffffff" stroke="{INK}" '
               'stroke-width="1.6" stroke-linejoin="round"/>')


def rope_bit():
    return svg(16, 8, '<rect x="1" y="1" width="14" height="6" rx="3" fill="#e3b26a" '
               f'stroke="{INK}" stroke-width="1.2"/>')


# ---------------------------------------------------------------- block textures (1 m tiles)

def tex_ground():
    rnd = random.Random(7)
    pebbles = "".join(
        f'<ellipse cx="{rnd.uniform(10, 118):.0f}" cy="{rnd.uniform(10, 118):.0f}" rx="{rnd.uniform(3, 7):.1f}" '
        f'ry="{rnd.uniform(2, 4):.1f}" fill="{rnd.choice(["#a8743e", "#7a4a22", "#c48c52"])}"/>'
        for _ in range(14))
    return svg(128, 128, f'<rect width="128" height="128" fill="#96602f"/>{pebbles}', ppu=128)


def ground_top():
    # Grass lip for the top edge of ground blocks; tiles along x.
    blades = "".join(f'<path d="M{x},18 Q{x + 4},6 {x + 8},18" fill="#5fd35a"/>' for x in range(-4, 132, 8))
    body = ('<rect x="0" y="14" width="128" height="26" fill="#4cbf4a"/>' + blades
            + '<rect x="0" y="34" width="128" height="6" fill="#33a03a"/>'
            '<path d="M0,40 L128,40" stroke="#2b7a2e" stroke-width="2"/>'
            f'<path d="M0,14.5 L128,14.5" stroke="{INK}" stroke-width="0"/>')
    return svg(128, 40, body, ppu=128, pivot=(0.5, 1))


def tex_wood():
    planks = ""
    for i, y in enumerate((0, 32, 64, 96)):
        shade = ["#d9a066", "#cf9559", "#dca86f", "#c98f55"][i]
        off = [0, 48, 20, 80][i]
        planks += (f'<rect x="0" y="{y}" width="128" height="32" fill="{shade}"/>'
                   f'<path d="M0,{y + 11} C40,{y + 8} 80,{y + 15} 128,{y + 11}" fill="none" stroke="#b07a44" stroke-width="1.5"/>'
                   f'<path d="M0,{y + 22} C50,{y + 25} 90,{y + 19} 128,{y + 22}" fill="none" stroke="#b07a44" stroke-width="1.2"/>'
                   f'<path d="M0,{y + 0.75} L128,{y + 0.75}" stroke="#7a4a22" stroke-width="1.5"/>'
                   f'<path d="M{off + 0.75},{y} L{off + 0.75},{y + 32}" stroke="#7a4a22" stroke-width="1.5"/>'
                   f'<circle cx="{(off + 60) % 128}" cy="{y + 16}" r="2" fill="#7a4a22"/>')
    return svg(128, 128, planks, ppu=128)


def tex_stone():
    bricks = '<rect width="128" height="128" fill="#6e7891"/>'
    shades = ["#a3adc2", "#98a3ba", "#aeb7ca", "#9aa5bb"]
    for r in range(4):
        y = r * 32
        off = 0 if r % 2 == 0 else -32
        for c in range(3):
            x = off + c * 64
            for dx in ((0, 128) if x < 0 else (0,)):
                bricks += (f'<rect x="{x + dx + 2}" y="{y + 2}" width="60" height="28" rx="3" '
                           f'fill="{shades[(r + c) % 4]}"/>'
                           f'<rect x="{x + dx + 4}" y="{y + 4}" width="56" height="4" rx="2" fill="#ffffff" opacity="0.25"/>')
    return svg(128, 128, f'<g clip-path="url(#t)">{bricks}</g>', ppu=128,
               defs='<clipPath id="t"><rect width="128" height="128"/></clipPath>')


def tex_metal():
    body = ('<rect width="128" height="128" fill="#8d99ae"/>'
            '<rect x="3" y="3" width="122" height="122" rx="6" fill="#a6b1c4"/>'
            '<path d="M10,30 L40,10 M20,60 L70,20 M60,110 L118,60" stroke="#ffffff" stroke-width="3" opacity="0.25"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#6c7790"/><circle cx="{x - 1}" cy="{y - 1}" r="2" fill="#dfe6ef"/>'
                      for x, y in [(14, 14), (114, 14), (14, 114), (114, 114)]))
    return svg(128, 128, body, ppu=128)


# ---------------------------------------------------------------- backgrounds (10 m × 17.8 m)

def background(top, mid, bottom, layers):
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="0.55" stop-color="{mid}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    defs += '<clipPath id="frame"><rect width="1000" height="1780"/></clipPath>'
    return svg(1000, 1780, '<g clip-path="url(#frame)"><rect width="1000" height="1780" fill="url(#sky)"/>'
               + layers + "</g>", defs=defs)


def cloud(x, y, s, op=0.9, col="#ffffff"):
    return (f'<g transform="translate({x} {y}) scale({s})" fill="{col}" opacity="{op}">'
            '<ellipse cx="0" cy="0" rx="80" ry="34"/><circle cx="-30" cy="-22" r="34"/>'
            '<circle cx="22" cy="-32" r="42"/><circle cx="60" cy="-8" r="28"/></g>')


def hills(y, col, amp, seed, op=1.0):
    rnd = random.Random(seed)
    d = f"M0,1780 L0,{y}"
    x = 0
    while x < 1000:
        nx = min(1000.0, x + rnd.uniform(180, 300))
        d += f" Q{(x + nx) / 2:.0f},{y - rnd.uniform(0.4, 1) * amp:.0f} {nx:.0f},{y + rnd.uniform(-20, 20):.0f}"
        x = nx
    d += " L1000,1780 Z"
    return f'<path d="{d}" fill="{col}" opacity="{op}"/>'


def bg_day():
    layers = (f'<circle cx="800" cy="260" r="90" fill="#fff3b0" opacity="0.9"/>'
              f'<circle cx="800" cy="260" r="140" fill="#fff3b0" opacity="0.25"/>'
              + cloud(220, 330, 1.9) + cloud(700, 640, 1.4, 0.75) + cloud(230, 980, 1.1, 0.6)
              + cloud(840, 1180, 1.5, 0.55)
              + hills(1420, "#b6ecd0", 160, 1) + hills(1540, "#8fdcb4", 120, 2)
              + hills(1660, "#6fcb9a", 90, 3))
    return background("#6cc6ff", "#a9e2ff", "#e4f7ff", layers)


def bg_sunset():
    layers = ('<circle cx="300" cy="1180" r="170" fill="#ffe08a" opacity="0.95"/>'
              '<circle cx="300" cy="1180" r="250" fill="#ffe08a" opacity="0.25"/>'
              + cloud(720, 380, 1.8, 0.55, "#ffd1e0") + cloud(240, 640, 1.3, 0.5, "#ffd1e0")
              + cloud(780, 920, 1.4, 0.45, "#ffe3c2")
              + hills(1380, "#c46aa8", 170, 4, 0.8) + hills(1520, "#9a4f9c", 130, 5)
              + hills(1650, "#6e3a8a", 90, 6))
    return background("#5b4bc4", "#ff8fa3", "#ffc98a", layers)


def bg_night():
    rnd = random.Random(11)
    starfield = "".join(f'<circle cx="{rnd.uniform(0, 1000):.0f}" cy="{rnd.uniform(0, 1250):.0f}" '
                        f'r="{rnd.uniform(1.5, 4):.1f}" fill="#ffffff" opacity="{rnd.uniform(0.4, 1):.2f}"/>'
                        for _ in range(90))
    layers = (starfield + '<circle cx="760" cy="300" r="80" fill="#fff6d8"/>'
              '<circle cx="730" cy="280" r="16" fill="#e8dfc0"/><circle cx="790" cy="330" r="10" fill="#e8dfc0"/>'
              '<circle cx="760" cy="300" r="150" fill="#fff6d8" opacity="0.12"/>'
              + hills(1420, "#3b3f8f", 170, 7) + hills(1540, "#2f3278", 120, 8)
              + hills(1660, "#242663", 90, 9))
    return background("#141640", "#2d3a8c", "#4a5fb8", layers)


def main():
    os.makedirs(OUT, exist_ok=True)
    manifest = {"ballSkins": [], "pinSkins": [], "backgrounds": []}
    for i, (name, base, pattern, holes, burst) in enumerate(BALLS):
        f = f"ball_skin_{i:02d}.svg"
        write(f, ball_skin(base, pattern, holes))
        manifest["ballSkins"].append({"id": i, "name": name, "art": f"art/game/{f}", "mainColor": burst})
    for i, (name, body, stripe, extra) in enumerate(PINS):
        f = f"pin_skin_{i:02d}.svg"
        write(f, pin_skin(body, stripe, extra))
        manifest["pinSkins"].append({"id": i, "name": name, "art": f"art/game/{f}"})
    write("ball_shade.svg", ball_shade())
    write("ball_bubble.svg", bubble())
    write("blade.svg", blade())
    write("swipe_line.svg", swipe_line())
    write("rope_segment.svg", rope_segment())
    write("rope_anchor.svg", rope_anchor())
    for name, col, light in BALLOONS:
        write(f"balloon_{name}.svg", balloon(col, light))
    write("hanger.svg", hanger())
    write("hook.svg", hook())
    write("rotate_hook.svg", rotate_hook())
    write("hand.svg", hand())
    write("spark.svg", spark())
    write("star_particle.svg", star_particle())
    write("rope_bit.svg", rope_bit())
    write("tex_ground.svg", tex_ground())
    write("ground_top.svg", ground_top())
    write("tex_wood.svg", tex_wood())
    write("tex_stone.svg", tex_stone())
    write("tex_metal.svg", tex_metal())
    for i, f in enumerate((bg_day, bg_sunset, bg_night)):
        name = f"bg_{i + 1:02d}.svg"
        write(name, f())
        manifest["backgrounds"].append(f"art/game/{name}")
    __import__("art_blocks").write_all(write)
    with open(os.path.join(OUT, "skins.json"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
