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


def stone(L, x0, y0, x1, y1, name="Stone"):
    """A static stone slab whose look the Ground component makes from its box collider."""
    w, h = x1 - x0, y1 - y0
    L.static.append({"name": name, "tag": "Ground", "position": pt((x0 + x1) / 2, (y0 + y1) / 2), "components": [
        {"type": "BoxCollider2D", "size": pt(w, h), "friction": 0.5},
        {"type": "MeshRenderer", "sortingOrder": 2},
        {"type": "Ground", "material": {"texture": "art/game/tex_stone.svg"}, "materialScale": pt(w, h),
         "triangulation": "Fan"}]})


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


def wedge_course(L, pins_x=-0.9, bowl=False, count=4):
    """The wedge's course: a ball dropped at x 1.5 rolls off the heavy wedge on the ledge and
    falls onto the pins below (a popped ball, falling at 3 g, lands farther: pins_x). With
    `bowl` the floor rises to the left, so a ball that flies past the pins rolls back."""
    if bowl:
        L.slope([(-4.8, -2.4), (-3.9, -3.4), (-3.0, -4.55), (-2.4, -5.0), (0.4, -5.0), (0.4, DEEP), (-4.8, DEEP)], top=5,
                name="Floor")
        L.side_wall(-1, -3.1, 6.0)   # over the rim a ball would roll away; it rolls back to the pins
    else:
        L.ground(-4.8, DEEP, 0.4, -5.0, name="Floor")
    L.ground(0.4, DEEP, 4.8, -3.0, name="Ledge")
    block(L, "wedge_metal", 1.4, -2.6, mass=8)
    L.pins(pins_x, -5.0, columns=count, spacing=0.42 if count > 3 else 0.45)


def normal_14():
    # Wedges: the ball drops onto a heavy metal wedge, rolls off its slope and over the ledge
    # onto the pins below.
    L = Level("Wedges")
    L.hang(1.5, 6.4, 1.5, 3.6)
    wedge_course(L)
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
    # The spring bar: the ball lands on the bar, rolls to its lip, bends it down and is thrown
    # up onto the shelf when it snaps back.
    L = Level("Spring bar")
    L.hang(-2.05, 6.4, -2.05, 1.0)
    bar_course(L, toAngle=6)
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


def bar_course(L, rotation=-6, toAngle=8, **bend):
    """The spring bar's course: a bar on a post at the left, bent by a ball landing at x -2.05,
    throws it up onto the shelf at the right (a popped ball falls at 3 g: bend it further)."""
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    L.wall(-3.7, -5.0, -3.1, -2.6, name="Post")
    bar(L, -3.4, -2.4, mirror=True, rotation=rotation, toAngle=toAngle, **bend)
    L.ground(1.8, DEEP, 4.8, -0.8, name="Shelf")
    L.pins(3.2, -0.8, columns=3, spacing=0.45)
    L.side_wall(1, -1.0, 6.0, name="Backstop")   # a throw that flies past the pins comes back into them


def pad_course(L, force=0.2):
    """The spring pad's course: a ball let go over the tilted pad at (-2.45, -2.4) is thrown
    over the wall onto the pins on the shelf (a popped ball falls at 3 g: it wants more force)."""
    L.ground(-4.8, DEEP, 1.2, -5.0, name="Floor")
    pad(L, -2.6, -5.0, rotation=-25, force=force)
    L.ground(1.2, DEEP, 4.8, -1.8, name="Shelf")
    L.pins(3.1, -1.8, columns=4, spacing=0.42)


def glove_course(L, force=None):
    """The glove's course: a ball falling at x -1.33 past the glove is punched into the pins."""
    L.wall(-4.8, -5.0, -3.6, -1.7, name="Post")
    glove(L, -4.0, -1.4, force=force)
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    L.ground(1.4, DEEP, 4.8, -3.2, name="Ledge")
    L.pins(2.9, -3.2, columns=4, spacing=0.42)


def bubbled(L, x, y):
    """A ball that starts in its bubble (it floats up)."""
    return L.ball(x, y, gravityScale=-0.9,
                  components=[{"type": "BowlingBall", "isBubbling": True, "bubble": "./Start bubble",
                               "bubbleAni": "./Start bubble"}],
                  children=[{"name": "Start bubble", "components": [
                      {"type": "SpriteRenderer", "sprite": "art/game/ball_bubble.svg", "size": [1.5, 1.5],
                       "sortingOrder": 22},
                      {"type": "Animator", "controller": "anim/game/bubble.json"}]}])


def normal_19():
    # Balloons and the spring bar: a balloon holds the ball up under the ceiling; burst it and
    # the ball drops onto the bar, which throws it onto the shelf.
    L = Level("Pop and spring")
    L.plank(-3.2, 5.6, -0.9, 6.05, name="Ceiling")
    b = L.ball(-2.05, 2.6)
    L.balloon(-2.05, 4.9, b, colour="blue", lift=-30)
    bar_course(L)
    L.swipe(40, (-3.2, 4.9), (-0.9, 4.9))
    return L


def normal_20():
    # Bubbles and the spring pad: the ball floats in its bubble under the roof, over the pad.
    # Tap it: it drops onto the pad and flies over the wall.
    L = Level("Bubble drop")
    stone(L, -4.8, -1.3, -1.2, -0.7, name="Roof")
    bubbled(L, -2.45, -2.05)
    pad_course(L, force=0.3)
    L.tap(40, (-2.45, -2.05))
    return L


def normal_21():
    # A block that falls up holds the ball on a rope, pressed against the stone above. Cut the
    # rope and the ball drops past the glove, which punches it into the pins.
    L = Level("Falling up")
    stone(L, -2.6, 5.0, -0.1, 5.6, name="Ceiling")
    block(L, "gravity_up", -1.33, 4.6, bid="lifter", mass=4.5)
    b = L.ball(-1.33, 2.4)
    L.rope([(-1.33, 4.2), (-1.33, 2.9)], below=b, top="lifter")
    glove_course(L)
    L.swipe(40, (-2.3, 3.6), (-0.3, 3.6))
    return L


def normal_22():
    # Bubbles and wedges: tap the bubble resting under the roof; the ball drops onto the metal
    # wedge, rolls off it and over the ledge onto the pins.
    L = Level("Bubble and wedge")
    stone(L, 0.5, 4.4, 2.5, 5.0, name="Roof")
    bubbled(L, 1.5, 3.65)
    wedge_course(L, pins_x=-3.0)
    L.tap(40, (1.5, 3.65))
    return L


def normal_23():
    # Balloons and the spring pad: the balloon holds the ball high over the pad; burst it and
    # the ball falls onto the pad, which throws it over the wall.
    L = Level("High drop")
    L.plank(-3.6, 5.6, -1.3, 6.05, name="Ceiling")
    b = L.ball(-2.45, 2.6)
    L.balloon(-2.45, 4.9, b, colour="red", lift=-30)
    pad_course(L, force=0.2)
    L.swipe(40, (-3.6, 4.9), (-1.3, 4.9))
    return L


def normal_24():
    # Everything at once: a rope holds the bubbled ball down by the ledge. Cut it and the bubble
    # floats up into the notch of the stone overhead, right over the wedge; tap it there and
    # the ball drops onto the wedge, rolls off over the ledge and onto the pins.
    L = Level("Up, then down")
    # It hangs from a column that runs up off the screen between the HUD's buttons.
    # A funnel into a slot just wider than the bubble, so the bubble comes to rest in it.
    L.slope([(-2.6, 3.1), (0.68, 4.7), (0.68, 5.7), (2.32, 5.7), (2.32, 4.7), (4.8, 3.4), (4.8, 6.2), (-2.6, 6.2)],
            name="Overhang", grass=False, tex="art/game/tex_stone.svg")
    L.wall(-1.0, 6.1, 1.8, 10.5, name="Column")
    b = bubbled(L, 1.5, 0.6)
    L.anchor(2.9, -2.8)
    L.rope([(2.9, -2.8), (1.85, 0.25)], below=b)
    wedge_course(L, pins_x=-3.0, count=3)
    L.swipe(40, (1.4, -1.4), (3.4, -0.8))
    L.tap(270, (1.5, 4.9))
    L.frames = 560
    return L


# ================================================================ the other modes, levels 2 and 3

def challenge_2():
    # A swing over the wedge: let go near the right end of the swing, where the ball hangs
    # still for a moment over the wedge; earlier it flies past.
    L = Level("Challenge: let go at the top")
    L.hang(-0.75, 6.2, -3.0, 4.9)
    wedge_course(L, bowl=True)
    L.swipe(160, (-1.5, 4.8), (0.0, 5.2))
    return L


def challenge_3():
    # A swing over the spring bar: let the ball go near the left end of its swing so it lands
    # on the bar, which throws it onto the shelf.
    L = Level("Challenge: swing and spring")
    L.hang(-0.15, 5.8, 2.1, 4.5)
    bar_course(L)
    L.swipe(180, (-1.0, 4.6), (0.7, 5.0))
    return L


def time_2():
    # Against the clock: the ball drops onto the wedge, rolls down the hill, across the plank
    # bridge and into the pins.
    L = Level("Time: wedge and bridge")
    L.hang(-4.0, 5.9, -4.0, 4.4)
    L.slope([(-4.8, 2.0), (-3.4, 2.0), (-0.7, -2.1), (-0.2, -2.5), (0.0, -2.5), (0.0, -2.8), (0.3, -2.8),
             (0.3, DEEP), (-4.8, DEEP)], top=5)
    block(L, "wedge_metal", -4.05, 2.4, mass=8, mirror=True)
    block(L, "plank_wood", 1.25, -2.65)
    L.slope([(2.5, -2.5), (4.8, -2.5), (4.8, DEEP), (2.2, DEEP), (2.2, -2.8), (2.5, -2.8)], top=2)
    L.pins(3.4, -2.5, columns=3, spacing=0.45)
    L.swipe(30, (-4.4, 5.3), (-3.0, 5.3))
    return L


def time_3():
    # Against the clock: the block that falls to the left shoves the ball off its shelf onto
    # the pins.
    L = Level("Time: push left")
    L.ground(-0.2, DEEP, 4.8, -0.6, name="Shelf")
    L.anchor(4.5, -0.2)
    block(L, "gravity_left", 3.4, -0.2, bid="pusher")
    L.rope([(4.5, -0.2), (3.8, -0.2)], below="pusher", ballAt="none", anchor=False)
    L.ball(1.6, -0.1)
    L.ground(-4.8, DEEP, -0.2, -5.0, name="Floor")
    L.pins(-2.4, -5.0, columns=4, spacing=0.42)
    L.swipe(30, (4.15, 0.6), (4.15, -0.5))
    return L


def limit_2():
    # One swipe: two ropes hold the ball over the spring bar; one stroke under the ball must
    # cut them both.
    L = Level("Limit: two ropes, one stroke")
    L.hang(-3.6, 5.2, -2.05, 3.0)
    L.rope([(-0.5, 5.2), (-1.7, 3.35)], below="ball1")
    bar_course(L)
    L.swipe(40, (-3.4, 3.75), (-0.6, 3.75), frames=10)
    return L


def limit_3():
    # One swipe: two balloons hold the ball up over the glove; one stroke must burst them both
    # (one alone lets the ball swing away from the glove).
    L = Level("Limit: two balloons, one stroke")
    L.plank(-3.2, 5.3, 0.6, 5.75, name="Ceiling")
    b = L.ball(-1.33, 2.6)
    L.balloon(-2.3, 4.6, b, colour="red", lift=-12)
    L.balloon(-0.36, 4.6, b, colour="blue", lift=-12)
    glove_course(L)
    L.swipe(40, (-3.1, 4.5), (0.5, 4.5), frames=10)
    return L


LEVELS = {
    ("normal", 13): normal_13,
    ("normal", 14): normal_14,
    ("normal", 15): normal_15,
    ("normal", 16): normal_16,
    ("normal", 17): normal_17,
    ("normal", 18): normal_18,
    ("normal", 19): normal_19,
    ("normal", 20): normal_20,
    ("normal", 21): normal_21,
    ("normal", 22): normal_22,
    ("normal", 23): normal_23,
    ("normal", 24): normal_24,
    ("challenge", 2): challenge_2,
    ("challenge", 3): challenge_3,
    ("time", 2): time_2,
    ("time", 3): time_3,
    ("limit", 2): limit_2,
    ("limit", 3): limit_3,
}
