#!/usr/bin/env python3
"""Writes the art of the bombs, explosive crates and cannons under content/art/game/, in
the family of tools/make_game_art.py (its outline colour and weight, light from the upper
left).

    python3 tools/make_explosive_art.py [content_dir]
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_game_art import INK, svg  # noqa: E402

OUT = os.path.join(sys.argv[1] if len(sys.argv) > 1 else "content", "art", "game")


def write(name, text):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(text)


def bomb():
    # 0.8 m across: a black iron ball with a shine, a brass cap and a curling fuse. The
    # fuse's tip (its spark is a child of its own) sits at the top right.
    defs = ('<radialGradient id="b" cx="0.35" cy="0.35" r="0.7"><stop offset="0" stop-color="#5d5a78"/>'
            '<stop offset="0.5" stop-color="#2c2a40"/><stop offset="1" stop-color="#12111c"/></radialGradient>')
    body = (f'<path d="M50,26 C52,14 60,8 70,10" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            '<path d="M50,26 C52,14 60,8 70,10" fill="none" stroke="#d9b98a" stroke-width="3.5" stroke-linecap="round"/>'
            '<path d="M52,20 L55,15 M57,13 L61,11" stroke="#8a6a4a" stroke-width="1.6"/>'
            f'<rect x="38" y="22" width="20" height="12" rx="2.5" fill="#e0a93a" stroke="{INK}" stroke-width="3.5"/>'
            '<path d="M41,25 L55,25" stroke="#ffe08a" stroke-width="2"/>'
            f'<circle cx="45" cy="62" r="36" fill="url(#b)" stroke="{INK}" stroke-width="4"/>'
            '<path d="M23,52 A25,25 0 0 1 40,32" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55"/>'
            '<circle cx="26" cy="62" r="3" fill="#ffffff" opacity="0.4"/>')
    return svg(90, 100, body, defs=defs, pivot=(0.5, 0.38))


def spark():
    # The fuse's spark: a star of eight rays, hot in the middle.
    rays = []
    for i in range(8):
        a = math.radians(i * 45)
        r = 18 if i % 2 == 0 else 11
        rays.append(f'M20,20 L{20 + r * math.cos(a):.1f},{20 + r * math.sin(a):.1f}')
    return svg(40, 40, f'<path d="{" ".join(rays)}" stroke="#ffd23f" stroke-width="3.5" stroke-linecap="round"/>'
               '<circle cx="20" cy="20" r="6" fill="#fff6c8"/><circle cx="20" cy="20" r="3" fill="#ffffff"/>')


def letters(x, y, h, colour):
    # "TNT" in block strokes (no fonts in the art), cap height h from the top-left (x, y).
    w, t = h * 0.72, h * 0.24
    g = h * 0.18

    def T(x0):
        return (f'<rect x="{x0:.1f}" y="{y:.1f}" width="{w:.1f}" height="{t:.1f}"/>'
                f'<rect x="{x0 + (w - t) / 2:.1f}" y="{y:.1f}" width="{t:.1f}" height="{h:.1f}"/>')

    def N(x0):
        return (f'<rect x="{x0:.1f}" y="{y:.1f}" width="{t:.1f}" height="{h:.1f}"/>'
                f'<rect x="{x0 + w - t:.1f}" y="{y:.1f}" width="{t:.1f}" height="{h:.1f}"/>'
                f'<path d="M{x0:.1f},{y:.1f} L{x0 + t * 1.3:.1f},{y:.1f} L{x0 + w:.1f},{y + h:.1f} '
                f'L{x0 + w - t * 1.3:.1f},{y + h:.1f} Z"/>')
    return (f'<g fill="{colour}" stroke="{INK}" stroke-width="2" paint-order="stroke">'
            + T(x) + N(x + w + g) + T(x + 2 * (w + g)) + '</g>')


def tnt_crate():
    # 0.9 m square: a red crate with dark bands, a yellow warning label and "TNT" on it.
    body = (f'<rect x="3" y="3" width="84" height="84" rx="4" fill="#d7263d"/>'
            '<path d="M7,83 L7,7 L83,7" fill="none" stroke="#ff7a85" stroke-width="3" opacity="0.8"/>'
            '<rect x="3" y="14" width="84" height="7" fill="#8c1526"/><rect x="3" y="69" width="84" height="7" fill="#8c1526"/>'
            f'<rect x="12" y="30" width="66" height="30" rx="3" fill="#ffd23f" stroke="{INK}" stroke-width="3"/>'
            + letters(17.5, 35, 20, "#2b2141") +
            ''.join(f'<circle cx="{cx}" cy="{cy}" r="2.4" fill="#5a0d18"/>' for cx, cy in
                    ((9, 9), (81, 9), (9, 81), (81, 81)))
            + f'<rect x="3" y="3" width="84" height="84" rx="4" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(90, 90, body)


def tnt_handle():
    # The plunger on the crate's lid: a T-bar on a rod, 0.6 m wide; pivot at the rod's foot.
    body = (f'<rect x="26" y="10" width="8" height="22" fill="#8d99ae" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="4" y="4" width="52" height="10" rx="5" fill="#3a3552" stroke="{INK}" stroke-width="3.5"/>'
            '<path d="M10,7 L50,7" stroke="#8d8aa8" stroke-width="2" stroke-linecap="round"/>')
    return svg(60, 34, body, pivot=(0.5, 0.0))


def cannon_barrel():
    # The barrel, 1.5 m wide and 1.7 m long, its mouth up; the pivot (the trunnion) lies
    # 0.45 m above its breech. Iron with brass bands, the bore dark at the mouth.
    defs = ('<linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#3e4a66"/>'
            '<stop offset="0.3" stop-color="#6d7b99"/><stop offset="0.65" stop-color="#3a4560"/>'
            '<stop offset="1" stop-color="#232a3d"/></linearGradient>')
    body = (f'<path d="M14,160 C14,135 18,60 22,18 L128,18 C132,60 136,135 136,160 '
            f'C136,168 14,168 14,160 Z" fill="url(#g)" stroke="{INK}" stroke-width="4.5"/>'
            f'<rect x="8" y="4" width="134" height="22" rx="8" fill="url(#g)" stroke="{INK}" stroke-width="4.5"/>'
            '<ellipse cx="75" cy="11" rx="54" ry="5" fill="#141826"/>'
            f'<rect x="17" y="60" width="116" height="12" rx="3" fill="#e0a93a" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="15" y="118" width="120" height="12" rx="3" fill="#e0a93a" stroke="{INK}" stroke-width="3"/>'
            '<path d="M32,32 L29,150" stroke="#aab6d0" stroke-width="4" stroke-linecap="round" opacity="0.6"/>')
    return svg(150, 170, body, defs=defs, pivot=(0.5, 0.265))


def cannon_base():
    # The carriage under the barrel's trunnion: a wooden block on two spoked wheels, 1.6 m wide.
    def wheel(cx):
        spokes = "".join(
            f'<path d="M{cx},{58} L{cx + 17 * math.cos(math.radians(a)):.1f},{58 + 17 * math.sin(math.radians(a)):.1f}" '
            f'stroke="{INK}" stroke-width="3"/>' for a in range(0, 360, 60))
        return (f'<circle cx="{cx}" cy="58" r="20" fill="#b07a44" stroke="{INK}" stroke-width="4"/>' + spokes +
                f'<circle cx="{cx}" cy="58" r="5" fill="#e0a93a" stroke="{INK}" stroke-width="2.5"/>')
    body = (f'<path d="M24,50 L40,14 L120,14 L136,50 Z" fill="#9a6433" stroke="{INK}" stroke-width="4"/>'
            '<path d="M44,20 L116,20" stroke="#d9a066" stroke-width="3"/>'
            f'<circle cx="80" cy="26" r="10" fill="#e0a93a" stroke="{INK}" stroke-width="3.5"/>'
            + wheel(42) + wheel(118))
    return svg(160, 80, body, pivot=(0.5, 0.675))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("bomb.svg", bomb())
    write("bomb_spark.svg", spark())
    write("tnt_crate.svg", tnt_crate())
    write("tnt_handle.svg", tnt_handle())
    write("cannon_barrel.svg", cannon_barrel())
    write("cannon_base.svg", cannon_base())


if __name__ == "__main__":
    main()
