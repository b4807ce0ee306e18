#!/usr/bin/env python3
"""Writes the flat skin previews of the shop and the win panel (content/art/ui/preview/)
from the skins themselves (art/game/ball_skin_NN.svg, pin_skin_NN.svg): each skin drawn
whole, with the panels' dark outline, a soft shadow under it and a gloss on top.

Run from the repository root: python3 tools/make_skin_previews.py
"""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
ART = ROOT / "content" / "art"
OUT = ART / "ui" / "preview"
INK = "#2b2141"

PIN_PATH = ("M20,3 C28,3 29.5,9 28.5,16 C27.5,23 25,26 25,32 C25,40 35.5,52 35.5,68 "
            "C35.5,84 31,96 29.5,107 L10.5,107 C9,96 4.5,84 4.5,68 C4.5,52 15,40 15,32 "
            "C15,26 12.5,23 11.5,16 C10.5,9 12,3 20,3 Z")


def inner(svg_text):
    """The skin's drawing without its outer <svg> element."""
    body = re.sub(r"^.*?<svg[^>]*>", "", svg_text, count=1, flags=re.S)
    return body.rsplit("</svg>", 1)[0].strip()


def ball(src):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<ellipse cx="80" cy="146" rx="52" ry="9" fill="#1a1330" opacity="0.35"/>
<svg x="12" y="8" width="136" height="136" viewBox="0 0 100 100">{inner(src)}</svg>
<circle cx="80" cy="76" r="64" fill="none" stroke="{INK}" stroke-width="7"/>
<path d="M44,48 A44,44 0 0 1 82,28" fill="none" stroke="#fff" stroke-width="8" stroke-linecap="round" opacity="0.55"/>
</svg>
"""


def pin(src):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="80" height="160" viewBox="0 0 80 160">
<ellipse cx="40" cy="151" rx="26" ry="6" fill="#1a1330" opacity="0.35"/>
<svg x="11" y="3" width="58" height="146" viewBox="0 0 40 110">{inner(src)}
<path d="{PIN_PATH}" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/></svg>
</svg>
"""


LOCKED = f"""<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">
<circle cx="80" cy="76" r="64" fill="#3a2f57" stroke="{INK}" stroke-width="7"/>
<rect x="52" y="70" width="56" height="46" rx="10" fill="#8f83b3" stroke="{INK}" stroke-width="6"/>
<path d="M62,70 V58 A18,18 0 0 1 98,58 V70" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>
<path d="M62,70 V58 A18,18 0 0 1 98,58 V70" fill="none" stroke="#8f83b3" stroke-width="6" stroke-linecap="round"/>
<circle cx="80" cy="90" r="7" fill="{INK}"/><rect x="77" y="92" width="6" height="14" rx="3" fill="{INK}"/>
</svg>
"""


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for kind, make in (("ball", ball), ("pin", pin)):
        for src in sorted((ART / "game").glob(f"{kind}_skin_*.svg")):
            n = src.stem.rsplit("_", 1)[1]
            (OUT / f"{kind}_{n}.svg").write_text(make(src.read_text()))
    (OUT / "locked.svg").write_text(LOCKED)


if __name__ == "__main__":
    main()
