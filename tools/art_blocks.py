"""Art of the blocks and launchers: boxes, planks and wedges in wood, metal and plastic, the
custom-gravity block and its scrolling arrows, the spring pad, the spring bar and the boxing
glove. Called by make_game_art.py; drawn in the same family (flat fills, one outline colour,
a light edge at the top left), 100 px per metre unless said.
"""
from make_game_art import INK, svg

# name: (fill, light, dark, detail)
MATERIALS = {
    "wood": ("#d9a066", "#f0c48a", "#9a6433", "#b07a44"),
    "metal": ("#a6b1c4", "#dfe6ef", "#6c7790", "#8d99ae"),
    "plastic": ("#ff6f91", "#ffb3c6", "#c93d66", "#ff94ad"),
}
BOX = 0.8            # box side, m
PLANK = (2.4, 0.3)   # plank length and thickness, m
WEDGE = (1.2, 0.8)   # wedge foot and height, m (the slope rises to the right)


def _px(m):
    return int(round(m * 100))


def box(mat):
    fill, light, dark, detail = MATERIALS[mat]
    s = _px(BOX)
    o = 2.5  # half the outline, inside the bounds
    if mat == "wood":
        inner = (f'<rect x="12" y="12" width="{s - 24}" height="{s - 24}" fill="{detail}"/>'
                 f'<path d="M14,{s - 22} L{s - 22},14 L{s - 14},22 L22,{s - 14} Z" fill="{fill}" stroke="{dark}" stroke-width="2"/>'
                 f'<rect x="12" y="12" width="{s - 24}" height="{s - 24}" fill="none" stroke="{dark}" stroke-width="2"/>'
                 + "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{dark}"/>'
                           for x, y in [(7, 7), (s - 7, 7), (7, s - 7), (s - 7, s - 7)]))
    elif mat == "metal":
        inner = (f'<rect x="10" y="10" width="{s - 20}" height="{s - 20}" rx="4" fill="{detail}"/>'
                 f'<path d="M16,{s - 26} L{s - 26},16" stroke="{light}" stroke-width="4" opacity="0.7" stroke-linecap="round"/>'
                 f'<path d="M24,{s - 18} L{s - 18},24" stroke="{light}" stroke-width="2" opacity="0.5" stroke-linecap="round"/>'
                 + "".join(f'<circle cx="{x}" cy="{y}" r="3.2" fill="{dark}"/><circle cx="{x - 0.8}" cy="{y - 0.8}" r="1.2" fill="{light}"/>'
                           for x, y in [(6, 6), (s - 6, 6), (6, s - 6), (s - 6, s - 6)]))
    else:
        inner = (f'<rect x="9" y="9" width="{s - 18}" height="{s - 18}" rx="9" fill="{detail}"/>'
                 f'<path d="M14,30 C14,18 18,14 30,14 L44,14" fill="none" stroke="#ffffff" stroke-width="5" '
                 f'stroke-linecap="round" opacity="0.8"/>'
                 f'<circle cx="{s / 2}" cy="{s / 2}" r="9" fill="{fill}" stroke="{dark}" stroke-width="2"/>')
    body = (f'<rect x="{o}" y="{o}" width="{s - 2 * o}" height="{s - 2 * o}" rx="{8 if mat == "plastic" else 3}" fill="{fill}"/>'
            f'<path d="M{o + 3},{s - o - 4} L{o + 3},{o + 3} L{s - o - 4},{o + 3}" fill="none" stroke="{light}" stroke-width="2.5" opacity="0.8"/>'
            + inner +
            f'<rect x="{o}" y="{o}" width="{s - 2 * o}" height="{s - 2 * o}" rx="{8 if mat == "plastic" else 3}" '
            f'fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(s, s, body)


def plank(mat):
    fill, light, dark, detail = MATERIALS[mat]
    w, h = _px(PLANK[0]), _px(PLANK[1])
    o = 2
    if mat == "wood":
        inner = (f'<path d="M8,{h * 0.4:.1f} C70,{h * 0.25:.1f} 150,{h * 0.55:.1f} {w - 8},{h * 0.38:.1f}" fill="none" stroke="{detail}" stroke-width="1.6"/>'
                 f'<path d="M20,{h * 0.7:.1f} C90,{h * 0.82:.1f} 170,{h * 0.6:.1f} {w - 20},{h * 0.72:.1f}" fill="none" stroke="{detail}" stroke-width="1.3"/>'
                 + "".join(f'<circle cx="{x}" cy="{h / 2}" r="2.4" fill="{dark}"/>' for x in (10, w - 10)))
    elif mat == "metal":
        inner = (f'<rect x="6" y="{h / 2 - 2}" width="{w - 12}" height="4" rx="2" fill="{detail}"/>'
                 + "".join(f'<circle cx="{x}" cy="{h / 2}" r="3" fill="{dark}"/><circle cx="{x - 0.7}" cy="{h / 2 - 0.7}" r="1.1" fill="{light}"/>'
                           for x in (10, w / 2, w - 10)))
    else:
        inner = (f'<path d="M14,9 L{w * 0.45:.0f},9" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.75"/>'
                 + "".join(f'<rect x="{x - 1.5}" y="{h - 11}" width="3" height="6" rx="1.5" fill="{dark}" opacity="0.6"/>'
                           for x in range(30, w - 20, 30)))
    r = h / 2 - o if mat == "plastic" else 3
    body = (f'<rect x="{o}" y="{o}" width="{w - 2 * o}" height="{h - 2 * o}" rx="{r}" fill="{fill}"/>'
            f'<path d="M{o + 4},{o + 3} L{w - o - 4},{o + 3}" stroke="{light}" stroke-width="2.5" opacity="0.8"/>'
            + inner +
            f'<rect x="{o}" y="{o}" width="{w - 2 * o}" height="{h - 2 * o}" rx="{r}" fill="none" stroke="{INK}" stroke-width="3.5"/>')
    return svg(w, h, body)


def wedge(mat):
    """A right triangle, its right angle at the bottom right; the slope faces up and left."""
    fill, light, dark, detail = MATERIALS[mat]
    w, h = _px(WEDGE[0]), _px(WEDGE[1])
    o = 2.5
    a, b, c = (o * 2.2, h - o), (w - o, h - o), (w - o, o * 2.2)
    outline = f"M{a[0]:.1f},{a[1]:.1f} L{b[0]:.1f},{b[1]:.1f} L{c[0]:.1f},{c[1]:.1f} Z"
    if mat == "wood":
        inner = "".join(f'<path d="M{w - o - 3},{y} L0,{y}" stroke="{detail}" stroke-width="1.6"/>'
                        for y in (30, 50, 68))
    elif mat == "metal":
        inner = (f'<circle cx="{w - 14}" cy="{h - 12}" r="3.2" fill="{dark}"/>'
                 f'<circle cx="{w - 14}" cy="{h * 0.45:.0f}" r="3.2" fill="{dark}"/>'
                 f'<circle cx="{w * 0.45:.0f}" cy="{h - 12}" r="3.2" fill="{dark}"/>')
    else:
        inner = f'<circle cx="{w * 0.72:.0f}" cy="{h * 0.68:.0f}" r="9" fill="{detail}" stroke="{dark}" stroke-width="2"/>'
    body = (f'<path d="{outline}" fill="{fill}"/><g clip-path="url(#w)">'
            f'<path d="M{a[0] + 9:.1f},{a[1] - 4:.1f} L{c[0] - 4:.1f},{c[1] + 9:.1f}" stroke="{light}" stroke-width="3" opacity="0.85"/>'
            + inner + '</g>'
            f'<path d="{outline}" fill="none" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    return svg(w, h, body, defs=f'<clipPath id="w"><path d="{outline}"/></clipPath>')


def gravity_frame():
    """The frame of the custom-gravity block; its window shows the scrolling arrows."""
    s = _px(BOX)
    body = (f'<path fill-rule="evenodd" d="M5,2.5 L{s - 5},2.5 Q{s - 2.5},2.5 {s - 2.5},5 L{s - 2.5},{s - 5} '
            f'Q{s - 2.5},{s - 2.5} {s - 5},{s - 2.5} L5,{s - 2.5} Q2.5,{s - 2.5} 2.5,{s - 5} L2.5,5 Q2.5,2.5 5,2.5 Z '
            f'M13,13 L{s - 13},13 L{s - 13},{s - 13} L13,{s - 13} Z" fill="#6a5ae0"/>'
            f'<path d="M6,{s - 8} L6,6 L{s - 8},6" fill="none" stroke="#a99cff" stroke-width="2.5"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="#40349e"/>' for x, y in [(7.5, 7.5), (s - 7.5, 7.5), (7.5, s - 7.5), (s - 7.5, s - 7.5)])
            + f'<rect x="13" y="13" width="{s - 26}" height="{s - 26}" fill="none" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="2.5" y="2.5" width="{s - 5}" height="{s - 5}" rx="3" fill="none" stroke="{INK}" stroke-width="4"/>')
    return svg(s, s, body)


def tex_arrows():
    """One tile of the direction texture: a chevron pointing up (the way it scrolls)."""
    body = ('<rect width="64" height="64" fill="#2f2a7a"/>'
            '<rect x="0" y="0" width="64" height="64" fill="#3c36a0" opacity="0.6"/>'
            '<path d="M12,42 L32,22 L52,42" fill="none" stroke="#7ff0ff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>'
            '<path d="M12,42 L32,22 L52,42" fill="none" stroke="#e8fdff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(64, 64, body, ppu=64)


def write_all(write):
    for mat in MATERIALS:
        write(f"box_{mat}.svg", box(mat))
        write(f"plank_{mat}.svg", plank(mat))
        write(f"wedge_{mat}.svg", wedge(mat))
    write("gravity_frame.svg", gravity_frame())
    write("tex_arrows.svg", tex_arrows())
    write_launchers(write)


# ---------------------------------------------------------------- launchers

STEEL, STEEL_LIGHT, STEEL_DARK = "#8d99ae", "#c9d2e0", "#5a6478"


def hazard_stripes(x, y, w, h, step=14):
    clip = f'<clipPath id="hz"><rect x="{x}" y="{y}" width="{w}" height="{h}" rx="3"/></clipPath>'
    stripes = "".join(f'<path d="M{x + i},{y + h} L{x + i + h},{y} L{x + i + h + step / 2},{y} L{x + i + step / 2},{y + h} Z" '
                      f'fill="#2b2141"/>' for i in range(-h, w + h, step))
    return clip, f'<g clip-path="url(#hz)"><rect x="{x}" y="{y}" width="{w}" height="{h}" fill="#ffd23f"/>{stripes}</g>'


def pad_base():
    """The pad's housing, 1.2 x 0.3 m: steel with a hazard band."""
    w, h = 120, 30
    clip, band = hazard_stripes(10, 6, 100, 10)
    body = (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="5" fill="{STEEL}"/>'
            f'<path d="M6,5 L{w - 6},5" stroke="{STEEL_LIGHT}" stroke-width="2"/>' + band
            + "".join(f'<circle cx="{x}" cy="22" r="2.6" fill="{STEEL_DARK}"/>' for x in (12, 60, 108))
            + f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="5" fill="none" stroke="{INK}" stroke-width="3.5"/>')
    return svg(w, h, body, defs=clip)


def pad_plate():
    """The pad that shoots up, 1.1 x 0.16 m: a red rubber top on a steel plate."""
    w, h = 110, 16
    body = (f'<rect x="2" y="7" width="{w - 4}" height="{h - 9}" rx="2" fill="{STEEL}"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="8" rx="4" fill="#ff4d5e"/>'
            f'<path d="M8,4.5 L{w * 0.55:.0f},4.5" stroke="#ffb0b8" stroke-width="2" stroke-linecap="round"/>'
            f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="4" fill="none" stroke="{INK}" stroke-width="3"/>')
    return svg(w, h, body)


def coil(w=50, h=100, turns=6):
    """A spring coil, w x h px, its pivot at the bottom (pivots count y up): the launchers stretch it."""
    pts = []
    for i in range(turns * 2 + 1):
        x = 8 if i % 2 == 0 else w - 8
        pts.append(f"{x},{h - 3 - i * (h - 6) / (turns * 2):.1f}")
    d = "M" + " L".join(pts)
    body = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="9" stroke-linejoin="round" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{STEEL_LIGHT}" stroke-width="4.5" stroke-linejoin="round" stroke-linecap="round"/>')
    return svg(w, h, body, pivot=(0.5, 0))


def bar_board():
    """The spring bar's board, 2.0 x 0.3 m with a lip at its free end (the left)."""
    w, h = 200, 30
    board = f'M4,8 L14,8 L14,14 L{w - 4},14 L{w - 4},{h - 4} L4,{h - 4} Z'
    body = (f'<path d="{board}" fill="#3fa7ff"/>'
            f'<path d="M16,17 L{w - 8},17" stroke="#a6dcff" stroke-width="2.5"/>'
            + "".join(f'<rect x="{x}" y="20" width="10" height="4" rx="2" fill="#1f6fc0"/>' for x in range(30, w - 20, 24))
            + f'<path d="{board}" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
    return svg(w, h, body)


def bar_pivot():
    """The bolt the bar turns about, 0.44 m across."""
    body = (f'<circle cx="22" cy="22" r="19" fill="{STEEL}" stroke="{INK}" stroke-width="3.5"/>'
            f'<circle cx="22" cy="22" r="11" fill="{STEEL_DARK}"/>'
            f'<path d="M16,22 L28,22 M22,16 L22,28" stroke="{STEEL_LIGHT}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M9,15 A15,15 0 0 1 20,7" fill="none" stroke="{STEEL_LIGHT}" stroke-width="2.5" stroke-linecap="round"/>')
    return svg(44, 44, body)


def glove():
    """A red boxing glove, 0.7 x 0.62 m, punching up (its local +y), the cuff at the bottom."""
    body = ('<path d="M14,40 C8,22 22,4 40,5 C58,4 66,16 62,30 C70,32 68,44 60,46 L58,52 L16,52 Z" fill="#e8364f"/>'
            '<path d="M22,16 C28,10 38,9 46,11" fill="none" stroke="#ff9aa6" stroke-width="4" stroke-linecap="round"/>'
            '<path d="M44,28 C50,26 56,27 60,30" fill="none" stroke="#a81d33" stroke-width="2.5" stroke-linecap="round"/>'
            '<path d="M14,40 C8,22 22,4 40,5 C58,4 66,16 62,30 C70,32 68,44 60,46 L58,52 L16,52 Z" fill="none" '
            f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<rect x="14" y="48" width="46" height="12" rx="3" fill="#ffffff" stroke="{INK}" stroke-width="3"/>'
            '<path d="M20,54 L54,54" stroke="#d0d4e0" stroke-width="2"/>')
    return svg(70, 62, body)


def glove_base():
    """The glove's housing, 0.7 x 0.4 m."""
    clip, band = hazard_stripes(8, 8, 54, 9, 12)
    body = (f'<rect x="2" y="2" width="66" height="36" rx="6" fill="{STEEL}"/>' + band
            + f'<rect x="22" y="22" width="26" height="12" rx="3" fill="{STEEL_DARK}"/>'
            f'<path d="M6,6 L64,6" stroke="{STEEL_LIGHT}" stroke-width="2"/>'
            f'<rect x="2" y="2" width="66" height="36" rx="6" fill="none" stroke="{INK}" stroke-width="3.5"/>')
    return svg(70, 40, body, defs=clip)


def glove_arm():
    """The scissor arm between housing and glove, 0.3 x 1.0 m, its pivot at the bottom (pivots count y up)."""
    w, h, n = 30, 100, 5
    seg = (h - 4) / n
    d = "".join(f"M4,{h - 2 - i * seg:.1f} L{w - 4},{h - 2 - (i + 1) * seg:.1f} M{w - 4},{h - 2 - i * seg:.1f} L4,{h - 2 - (i + 1) * seg:.1f} "
                for i in range(n))
    body = (f'<path d="{d}" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="{d}" stroke="{STEEL_LIGHT}" stroke-width="3" stroke-linecap="round"/>'
            + "".join(f'<circle cx="{w / 2}" cy="{h - 2 - (i + 0.5) * seg:.1f}" r="2.5" fill="{STEEL_DARK}"/>' for i in range(n)))
    return svg(w, h, body, pivot=(0.5, 0))


def write_launchers(write):
    write("pad_base.svg", pad_base())
    write("pad_plate.svg", pad_plate())
    write("spring_coil.svg", coil())
    write("bar_board.svg", bar_board())
    write("bar_pivot.svg", bar_pivot())
    write("glove.svg", glove())
    write("glove_base.svg", glove_base())
    write("glove_arm.svg", glove_arm())
