#!/usr/bin/env python3
"""Writes the art of the portals and movers under content/art/game/, in the family of
tools/make_game_art.py (its outline colour and weight, light from the upper left).

    python3 tools/make_mover_art.py [content_dir]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_art import INK, svg  # noqa: E402

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "game")

# name: (rim, glow, core) — a pair shares one colour, so the eye pairs them at once
PORTALS = {
    "blue": ("#2f6fe0", "#7fdcff", "#1b1f6b"),
    "orange": ("#ff7a1a", "#ffd06a", "#6b1f0c"),
    "green": ("#1fae6b", "#9cf0b9", "#0b3a24"),
}


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def portal_ring(rim, glow, core):
    # 1.3 m across: the mouth's dark core, a glowing band and a chunky rim with bolts.
    defs = (f'<radialGradient id="c" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000010"/>'
            f'<stop offset="0.55" stop-color="{core}"/><stop offset="0.8" stop-color="{glow}" stop-opacity="0.9"/>'
            f'<stop offset="1" stop-color="{glow}" stop-opacity="0"/></radialGradient>')
    bolts = "".join(
        f'<circle cx="{65 + 57 * math.cos(math.radians(a)):.1f}" cy="{65 + 57 * math.sin(math.radians(a)):.1f}" '
        f'r="3.2" fill="#edf2f4" stroke="{INK}" stroke-width="1.4"/>' for a in range(0, 360, 45))
    body = (f'<circle cx="65" cy="65" r="52" fill="url(#c)"/>'
            f'<circle cx="65" cy="65" r="57" fill="none" stroke="{INK}" stroke-width="13"/>'
            f'<circle cx="65" cy="65" r="57" fill="none" stroke="{rim}" stroke-width="8"/>'
            f'<path d="M25,45 A45,45 0 0 1 58,16" fill="none" stroke="#ffffff" stroke-width="3.5" '
            'stroke-linecap="round" opacity="0.7"/>' + bolts)
    return svg(130, 130, body, defs=defs)


def portal_swirl(glow):
    # Three arms that the portal spins; see-through so the core shows between them.
    arms = "".join(
        f'<path d="M50,50 C{50 + 30 * math.cos(math.radians(a)):.1f},{50 + 30 * math.sin(math.radians(a)):.1f} '
        f'{50 + 42 * math.cos(math.radians(a + 70)):.1f},{50 + 42 * math.sin(math.radians(a + 70)):.1f} '
        f'{50 + 46 * math.cos(math.radians(a + 120)):.1f},{50 + 46 * math.sin(math.radians(a + 120)):.1f}" '
        f'fill="none" stroke="{glow}" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
        for a in range(0, 360, 120))
    return svg(100, 100, arms + f'<circle cx="50" cy="50" r="6" fill="{glow}" opacity="0.9"/>')


def fx_swirl():
    # A comet of light, white so the particle system tints it; head at +x.
    defs = ('<linearGradient id="t" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#fff"/></linearGradient>')
    body = ('<path d="M2,16 C12,6 26,6 34,12 L34,20 C26,26 12,26 2,16 Z" fill="url(#t)"/>'
            '<circle cx="34" cy="16" r="6" fill="#fff"/>')
    return svg(42, 32, body, defs=defs)


def tex_mover():
    # Steel with a yellow and black edge: whatever wears it moves on its own. 1.2 m × 0.3 m tile.
    stripes = "".join(f'<path d="M{x},24 L{x + 8},24 L{x + 2},32 L{x - 6},32 Z" fill="#2b2141"/>'
                      for x in range(-8, 136, 16))
    body = ('<rect width="128" height="32" fill="#8d99ae"/><rect y="0" width="128" height="7" fill="#b9c4d4"/>'
            '<rect y="2" width="128" height="2" fill="#ffffff" opacity="0.5"/>'
            '<rect y="24" width="128" height="8" fill="#ffc93d"/>' + stripes
            + "".join(f'<circle cx="{x}" cy="15" r="3" fill="#6c7790"/><circle cx="{x - 0.8}" cy="14.2" r="1.2" fill="#dfe6ef"/>'
                      for x in (16, 48, 80, 112)))
    return svg(128, 32, body, ppu=128)


def tex_rail():
    # Chevrons along a rail; they drift to show the rail is live.
    chevrons = "".join(f'<path d="M{x},6 L{x + 10},16 L{x},26" fill="none" stroke="#ffc93d" stroke-width="5" '
                       'stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>' for x in (6, 38))
    body = ('<rect width="64" height="32" rx="0" fill="#3a3552"/>'
            '<rect y="0" width="64" height="3" fill="#5b5577"/><rect y="29" width="64" height="3" fill="#241f38"/>' + chevrons)
    return svg(64, 32, body, ppu=128)


def rail_end():
    body = (f'<circle cx="16" cy="16" r="12" fill="#8d99ae" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="16" cy="16" r="5" fill="#edf2f4" stroke="{INK}" stroke-width="2"/>')
    return svg(32, 32, body)


def spinner():
    # A paddle 2.4 m × 0.3 m round a hub; pivot at the hub.
    body = (f'<rect x="4" y="14" width="232" height="22" rx="11" fill="#e3b26a" stroke="{INK}" stroke-width="3.2"/>'
            '<rect x="14" y="18" width="212" height="4" rx="2" fill="#f6d69a" opacity="0.8"/>'
            f'<circle cx="120" cy="25" r="20" fill="#f2b81f" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="120" cy="25" r="8" fill="#8d99ae" stroke="{INK}" stroke-width="2.4"/>'
            '<path d="M106,18 A15,15 0 0 1 116,11" fill="none" stroke="#fff" stroke-width="2.6" stroke-linecap="round" opacity="0.8"/>')
    return svg(240, 50, body)


def gear():
    teeth = "".join(
        f'<rect x="44" y="0" width="12" height="16" rx="2" fill="#b9c4d4" stroke="{INK}" stroke-width="2.4" '
        f'transform="rotate({a} 50 50)"/>' for a in range(0, 360, 30))
    body = (teeth + f'<circle cx="50" cy="50" r="38" fill="#b9c4d4" stroke="{INK}" stroke-width="3"/>'
            '<circle cx="50" cy="50" r="26" fill="#8d99ae"/>'
            + "".join(f'<circle cx="{50 + 16 * math.cos(math.radians(a)):.1f}" cy="{50 + 16 * math.sin(math.radians(a)):.1f}" '
                      f'r="5" fill="#5b6478"/>' for a in range(0, 360, 72))
            + f'<circle cx="50" cy="50" r="7" fill="#edf2f4" stroke="{INK}" stroke-width="2.4"/>')
    return svg(100, 100, body)


def orbiter():
    # A round stone weight on a chain link, 0.9 m across.
    defs = ('<radialGradient id="s" cx="0.36" cy="0.32" r="0.75"><stop offset="0" stop-color="#c7cfdd"/>'
            '<stop offset="1" stop-color="#6e7891"/></radialGradient>')
    body = (f'<circle cx="45" cy="45" r="41" fill="url(#s)" stroke="{INK}" stroke-width="3.4"/>'
            '<path d="M22,30 A26,26 0 0 1 40,17" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
            '<circle cx="58" cy="56" r="6" fill="#5b6478" opacity="0.6"/><circle cx="34" cy="60" r="4" fill="#5b6478" opacity="0.5"/>')
    return svg(90, 90, body, defs=defs)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (rim, glow, core) in PORTALS.items():
        write(f"portal_{name}.svg", portal_ring(rim, glow, core))
        write(f"portal_swirl_{name}.svg", portal_swirl(glow))
    write("fx_swirl.svg", fx_swirl())
    write("tex_mover.svg", tex_mover())
    write("tex_rail.svg", tex_rail())
    write("rail_end.svg", rail_end())
    write("spinner.svg", spinner())
    write("gear.svg", gear())
    write("orbiter.svg", orbiter())


if __name__ == "__main__":
    main()
