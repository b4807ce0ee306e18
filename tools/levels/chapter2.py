"""Chapter 2 (Normal 13-24) and levels 2 and 3 of Challenge, Time and Limit: blocks, custom
gravity, spring pads, spring bars and boxing gloves. Chapter 2 brings in one object a level
and then mixes them with ropes, balloons and bubbles. Loaded by tools/make_levels.py.

Launchers act on whatever reaches them, so nothing rests on a pad or in a glove's reach at
the start: every level waits for the player's cut or tap.
"""
from make_levels import DEEP, Level, pt, roll_in

BOX, PLANK_W, PLANK_H = 0.8, 2.4, 0.3


def block(L, kind, x, y, rotation=0, mirror=False, name=None, mass=None, bid=None, **fields):
    """A block prefab (prefabs/blocks/<kind>.json) under "Dynamic"; `fields` go to its Block."""
    node = {"prefab": f"prefabs/blocks/{kind}.json", "position": pt(x, y)}
    if bid:
        node["id"] = bid
    if name:
        node["name"] = name
    if rotation:
        node["rotation"] = rotation
    if mirror:
        node["scale"] = [-1, 1]
    comps = []
    if mass:
        comps.append({"type": "RigidBody2D", "mass": mass})
    if fields:
        comps.append(dict({"type": "Block"}, **fields))
    if comps:
        node["components"] = comps
    L.dynamic.append(node)
    return node


def launcher(L, kind, x, y, rotation=0, mirror=False, **fields):
    """A launcher prefab (prefabs/launchers/<kind>.json); `fields` go to its own component."""
    own = {"spring_pad": "SpringPad", "boxing_glove": "BoxingHand", "spring_bar": "SpringBar"}[kind]
    node = {"prefab": f"prefabs/launchers/{kind}.json", "position": pt(x, y)}
    if rotation:
        node["rotation"] = rotation
    if mirror:
        node["scale"] = [-1, 1]
    if fields:
        node["components"] = [dict({"type": own}, **fields)]
    L.dynamic.append(node)
    return node


def pad(L, x, y, rotation=0, force=None):
    """A spring pad whose housing sits on y (its plate rests 0.35 above)."""
    return launcher(L, "spring_pad", x, y + 0.25, rotation, **({"force": force} if force else {}))


def glove(L, x, y, rotation=-90, force=None):
    """A boxing glove with its housing at (x, y), punching along its turned +y (-90: right)."""
    return launcher(L, "boxing_glove", x, y, rotation, **({"force": force} if force else {}))


def bar(L, x, y, mirror=False, rotation=0, **fields):
    """A spring bar turning about (x, y), reaching 2 m left (mirrored: right)."""
    return launcher(L, "spring_bar", x, y, rotation, mirror, **fields)


# ================================================================ Normal, chapter 2

def normal_13():
    # Blocks: a wooden plank bridges the pit between the slope and the pins; the ball rolls
    # across it.
    L = Level("Planks")
    L.hang(-2.6, 6.4, -2.6, 4.2)
    L.slope([(-4.8, 2.0), (-3.6, 2.0), (-0.7, -2.1), (-0.2, -2.5), (0.0, -2.5), (0.0, -2.8), (0.3, -2.8),
             (0.3, DEEP), (-4.8, DEEP)], top=5)
    block(L, "plank_wood", 1.25, -2.65)
    L.slope([(2.5, -2.5), (4.8, -2.5), (4.8, DEEP), (2.2, DEEP), (2.2, -2.8), (2.5, -2.8)], top=2)
    L.pins(3.4, -2.5, columns=3, spacing=0.45)
    L.swipe(40, (-3.6, 5.4), (-1.6, 5.4))
    return L


def normal_14():
    # Wedges: the ball drops onto a heavy metal wedge, rolls off its slope and over the ledge
    # onto the pins below.
    L = Level("Wedges")
    L.hang(1.5, 6.4, 1.5, 3.6)
    L.ground(-4.8, DEEP, 0.4, -5.0, name="Floor")
    L.ground(0.4, DEEP, 4.8, -3.0, name="Ledge")
    block(L, "wedge_metal", 1.4, -2.6, mass=8)
    L.pins(-0.9, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (0.5, 5.2), (2.5, 5.2))
    return L


def normal_15():
    # Custom gravity: a block that falls to the right waits on the shelf, held by a short
    # rope. Cut it and it shoves the ball off the shelf onto the pins below.
    L = Level("Falling sideways")
    L.ground(-4.8, DEEP, 0.2, -0.6, name="Shelf")
    L.anchor(-4.5, -0.2)
    block(L, "gravity_right", -3.4, -0.2, bid="pusher")
    L.rope([(-4.5, -0.2), (-3.8, -0.2)], below="pusher", ballAt="none", anchor=False)
    L.ball(-1.6, -0.1)
    L.ground(0.2, DEEP, 4.8, -5.0, name="Floor")
    L.pins(2.4, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (-4.15, 0.6), (-4.15, -0.5))
    return L


def normal_16():
    # The spring pad: the ball drops onto the tilted pad, which throws it over the wall into
    # the pins on the shelf.
    L = Level("Spring pad")
    L.hang(-2.45, 5.6, -2.45, -2.4)
    L.ground(-4.8, DEEP, 1.2, -5.0, name="Floor")
    pad(L, -2.6, -5.0, rotation=-25, force=0.2)
    L.ground(1.2, DEEP, 4.8, -1.8, name="Shelf")
    L.pins(3.1, -1.8, columns=4, spacing=0.42)
    L.swipe(40, (-3.4, 1.0), (-1.4, 1.0))
    return L


def normal_17():
    # The spring bar: the ball lands on the bar, bends it down and is thrown up onto the shelf
    # when it snaps back.
    L = Level("Spring bar")
    L.hang(-2.05, 6.4, -2.05, 1.0)
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    L.wall(-3.7, -5.0, -3.1, -2.6, name="Post")
    bar(L, -3.4, -2.4, mirror=True)
    L.ground(1.8, DEEP, 4.8, -0.8, name="Shelf")
    L.pins(3.2, -0.8, columns=3, spacing=0.45)
    L.swipe(40, (-3.05, 4.4), (-1.05, 4.4))
    return L


def normal_18():
    # The boxing glove: the ball drops past the glove, which punches it across into the pins.
    L = Level("Boxing glove")
    L.wall(-4.8, -5.0, -3.6, -1.7, name="Post")
    glove(L, -4.0, -1.4)
    L.hang(-1.33, 6.4, -1.33, 2.4)
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    L.ground(1.4, DEEP, 4.8, -3.2, name="Ledge")
    L.pins(2.9, -3.2, columns=4, spacing=0.42)
    L.swipe(40, (-2.3, 5.0), (-0.3, 5.0))
    return L


LEVELS = {
    ("normal", 13): normal_13,
    ("normal", 14): normal_14,
    ("normal", 15): normal_15,
    ("normal", 16): normal_16,
    ("normal", 17): normal_17,
    ("normal", 18): normal_18,
}
