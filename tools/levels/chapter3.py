"""Chapter 3 (Normal 25-36) and levels 4 and 5 of Challenge, Time and Limit: bombs,
explosive crates and cannons. One idea a level at first (a ball dropped on a bomb, a row of
bombs, a crate, a row of crates, a ball into a cannon), then mixed with the ropes,
balloons, bubbles, blocks and launchers of chapters 1 and 2. Loaded by tools/make_levels.py.

A bomb goes off when a ball meets it at more than about 1.8 m/s; its blast knocks every pin
within 2 m and sets off bombs within 2 m a quarter second later. A crate is armed by any
body that comes within 1.1 m of its centre, blows half a second later and sets off the
crates beside it a tenth of a second after that. A cannon takes a ball that drops into its
mouth, turns `angle` degrees (+ counter-clockwise) and fires it.
"""
from make_levels import DEEP, Level, pt
from levels.chapter2 import block, glove, pad

BOMB_R = 0.36
CRATE = 0.9


def bomb(L, x, ground_top, name="Bomb", bid=None):
    """A bomb resting on the ground at x (or, with a `bid`, hanging there by its centre)."""
    node = {"prefab": "prefabs/explosives/bomb.json", "name": name, "position": pt(x, ground_top + BOMB_R)}
    if bid:
        node["id"] = bid
        node["position"] = pt(x, ground_top)
    L.dynamic.append(node)


def crate(L, x, ground_top, name="TNT"):
    """An explosive crate standing on the ground at x (fixed: it does not fall)."""
    L.static.append({"prefab": "prefabs/explosives/tnt.json", "name": name, "position": pt(x, ground_top + CRATE / 2)})


def cannon(L, x, y, angle, force=None, name="Cannon"):
    """A cannon turning about (x, y), mouth up, on its carriage (scenery that stays put).
    A shot takes its time (the catch, the turn, the hold): the run is made longer."""
    L.frames = max(L.frames, 720)
    node = {"prefab": "prefabs/explosives/cannon.json", "name": name, "position": pt(x, y),
            "components": [dict({"type": "Cannon", "shootAngle": angle}, **({"force": force} if force else {}))]}
    L.dynamic.append(node)
    L.static.append({"name": name + " carriage", "position": pt(x, y - 0.08), "components": [
        {"type": "SpriteRenderer", "sprite": "art/game/cannon_base.svg", "size": [1.6, 0.8], "sortingOrder": 25}]})


# ================================================================ Normal, chapter 3

def normal_25():
    # A bomb: the ball drops on the bomb standing by the pins, and the blast knocks them all.
    L = Level("Bombs")
    L.hang(-1.2, 6.1, -1.2, 3.2)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    bomb(L, -1.2, -5.0)
    L.pins(0.9, -5.0, columns=3, spacing=0.5)
    L.swipe(40, (-2.2, 4.8), (-0.2, 4.8))
    return L


def normal_26():
    # A row of bombs: the first goes off under the ball and sets off the next, a quarter
    # second apart, along the floor to the pins at the far end.
    L = Level("Chain reaction")
    L.hang(-3.6, 6.1, -3.6, 3.4)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    for i, x in enumerate((-3.6, -1.9, -0.2, 1.5)):
        bomb(L, x, -5.0, name=f"Bomb {i + 1}")
    L.pins(2.95, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.4, 4.8), (-2.8, 4.8))
    return L


def normal_27():
    # An explosive crate: drop the ball beside it; half a second later it blows the pins away.
    L = Level("TNT")
    L.hang(-1.4, 6.1, -1.4, 2.4)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    crate(L, 0.0, -5.0)
    L.pins(2.2, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-2.4, 4.6), (-0.4, 4.6))
    return L


def normal_29():
    # A cannon: the ball drops into its mouth, the barrel turns to the right and fires it
    # over the wall onto the pins.
    L = Level("Cannon")
    L.hang(-3.0, 6.1, -3.0, 3.6)
    L.ground(-4.8, DEEP, -1.6, -4.0)
    cannon(L, -3.0, -3.3, -45, force=20)
    L.wall(-0.3, DEEP, 0.3, -2.6, name="Wall")
    L.ground(0.2, DEEP, 4.8, -5.0)
    L.pins(3.0, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.0, 5.0), (-2.0, 5.0))
    return L


def bubbled(L, x, y, hold_to):
    """A ball in a bubble at (x, y), held down by a rope to the anchor at `hold_to`."""
    b = L.ball(x, y, gravityScale=-0.9,
               components=[{"type": "BowlingBall", "isBubbling": True, "bubble": "./Start bubble",
                            "bubbleAni": "./Start bubble"}],
               children=[{"name": "Start bubble", "components": [
                   {"type": "SpriteRenderer", "sprite": "art/game/ball_bubble.svg", "size": [1.5, 1.5],
                    "sortingOrder": 22},
                   {"type": "Animator", "controller": "anim/game/bubble.json"}]}])
    L.rope([hold_to, (x, y - 0.5)], below=b)
    return b


def normal_28():
    # A row of crates: the ball lands on the first, and each sets off the next, along the
    # floor to the pins.
    L = Level("TNT chain")
    L.hang(-3.3, 6.1, -3.3, 2.4)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    for i, x in enumerate((-3.3, -2.4, -1.5, -0.6)):
        crate(L, x, -5.0, name=f"TNT {i + 1}")
    L.pins(1.3, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.3, 4.6), (-2.3, 4.6))
    return L


def normal_30():
    # The cannon fires the ball onto a bomb sitting among the pins on the high shelf.
    L = Level("Fire at the bomb")
    L.hang(-3.2, 6.1, -3.2, 3.4)
    L.ground(-4.8, DEEP, -1.8, -5.0)
    cannon(L, -3.2, -4.3, -30, force=33)
    L.ground(0.6, DEEP, 4.8, -1.0, name="Shelf")
    L.pins(1.6, -1.0, columns=2, spacing=0.45)
    bomb(L, 2.6, -1.0)
    L.pins(3.6, -1.0, columns=2, spacing=0.45)
    L.swipe(40, (-4.2, 5.0), (-2.2, 5.0))
    return L


def normal_31():
    # A balloon holds the ball up under the ceiling: pop it and the ball drops on the bomb.
    L = Level("Balloon and bomb")
    L.plank(-2.4, 5.85, 1.2, 6.3, name="Ceiling")
    a = L.ball(-0.6, 2.6)
    L.balloon(-0.6, 5.0, a, colour="blue", lift=-30)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    bomb(L, -0.6, -5.0)
    L.pins(-2.6, -5.0, columns=2, spacing=0.45)
    L.pins(1.4, -5.0, columns=2, spacing=0.45)
    L.swipe(40, (-1.6, 5.0), (0.4, 5.0))
    return L


def normal_32():
    # A ball in a bubble: cut it loose and it floats up to the ceiling and along it; pop it
    # over the crate, which blows the pins off their shelf.
    L = Level("Bubble and crate")
    bubbled(L, -3.2, -2.4, (-3.2, -4.9))
    L.ground(-4.8, DEEP, -1.4, -5.0)
    L.slope([(-4.8, 4.8), (-4.8, 1.0), (0.9, 4.2), (0.9, 4.8)], name="Ceiling", grass=False, tex="art/game/tex_stone.svg")
    L.wall(0.9, 3.2, 1.5, 4.8, name="Stopper")
    L.ground(-1.4, DEEP, 4.8, -5.0, name="Floor")
    crate(L, 0.4, -5.0)
    L.pins(2.3, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.2, -4.0), (-2.2, -4.0))
    L.tap(200, (0.4, 3.35))
    return L


def normal_33():
    # A spring pad throws the ball up onto the shelf; wherever it lands it meets the bomb
    # in the corner behind the pins.
    L = Level("Pad and bomb")
    L.hang(-2.45, 5.6, -2.45, -2.4)
    L.ground(-4.8, DEEP, 1.2, -5.0, name="Floor")
    pad(L, -2.6, -5.0, rotation=-25, force=0.2)
    L.ground(1.2, DEEP, 4.8, -1.8, name="Shelf")
    L.wall(4.3, -1.8, 4.8, 0.4, name="Backstop")
    bomb(L, 3.9, -1.8)
    L.pins(2.45, -1.8, columns=3, spacing=0.42)
    L.swipe(40, (-3.4, 1.0), (-1.4, 1.0))
    return L


def normal_34():
    # A bomb on a rope: cut it and it drops on the ball waiting below, which sets it off;
    # the blast knocks the pins beside them.
    L = Level("Drop the bomb")
    bomb(L, -1.2, -1.6, bid="bomb")
    L.rope([(-1.2, 2.2), (-1.2, -1.6 + BOMB_R)], below="bomb", ballAt="none")
    L.ball(-1.2, -4.5)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    L.pins(0.6, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-2.2, 0.6), (-0.2, 0.6))
    return L


def normal_35():
    # The glove punches the ball into the row of crates; they go off one by one to the pins.
    L = Level("Punch the crates")
    L.wall(-4.8, -5.0, -3.6, -4.4, name="Post")
    glove(L, -4.0, -4.1)
    L.hang(-1.33, 6.1, -1.33, 2.4)
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    for i, x in enumerate((0.2, 1.1)):
        crate(L, x, -5.0, name=f"TNT {i + 1}")
    L.pins(3.3, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-2.3, 5.0), (-0.3, 5.0))
    return L


def normal_36():
    # Everything at once: the ball falls into the cannon, which fires it at the first bomb
    # on the shelf; the bombs go off one after another up to the pins at the far end.
    L = Level("Big bang")
    L.hang(-3.2, 6.1, -3.2, 3.4)
    L.ground(-4.8, DEEP, -1.8, -5.0)
    cannon(L, -3.2, -4.3, -35, force=30)
    L.ground(-0.2, DEEP, 4.8, -3.0, name="Shelf")
    for i, x in enumerate((0.6, 1.9, 3.0)):
        bomb(L, x, -3.0, name=f"Bomb {i + 1}")
    L.pins(4.0, -3.0, columns=2, spacing=0.45)
    L.swipe(40, (-4.2, 5.0), (-2.2, 5.0))
    return L


# ================================================================ the other modes, levels 4 and 5

def challenge_4():
    # A swing: let go as the ball swings right, so it flies onto the shelf and meets the
    # bomb against the wall behind the pins; too early and it drops into the pit.
    L = Level("Challenge: bomb on the shelf")
    L.hang(-0.6, 6.1, -3.6, 5.6)
    L.ground(1.2, DEEP, 4.8, 0.4, name="Shelf")
    L.wall(4.3, 0.4, 4.8, 5.8, name="Backstop")
    L.pins(2.2, 0.4, columns=2, spacing=0.45)
    bomb(L, 3.9, 0.4)
    L.swipe(94, (-1.6, 5.4), (2.2, 5.4))
    return L


def challenge_5():
    # A long lob: the cannon turns only a little and throws the ball high over the floor
    # onto the crate, whose blast must carry to the pins beyond it.
    L = Level("Challenge: the long lob")
    L.hang(-3.2, 6.1, -3.2, 3.6)
    L.ground(-4.8, DEEP, -1.8, -5.0)
    cannon(L, -3.2, -4.3, -40, force=24)
    L.ground(-1.8, DEEP, 4.8, -5.0, name="Floor")
    crate(L, 1.2, -5.0)
    L.pins(3.2, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.2, 5.0), (-2.2, 5.0))
    return L


def time_4():
    # Against the clock: two balls over two bombs, one long swipe for both ropes.
    L = Level("Time: two bombs")
    L.hang(-2.6, 6.1, -2.6, 3.4)
    L.hang(2.6, 6.1, 2.6, 3.4)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    bomb(L, -2.6, -5.0)
    bomb(L, 2.6, -5.0)
    L.pins(-0.45, -5.0, columns=2, spacing=0.45)
    L.pins(3.8, -5.0, columns=1)
    L.pins(-3.8, -5.0, columns=1)
    L.swipe(40, (-3.8, 4.8), (3.8, 4.8), frames=12)
    return L


def time_5():
    # Quick: the ball rolls down into the cannon, which fires it over the crates onto a bomb.
    L = Level("Time: down the chute")
    L.hang(-4.0, 6.1, -4.0, 3.6)
    L.slope([(-4.8, 1.8), (-3.6, 1.6), (-2.4, -1.6), (-2.4, DEEP), (-4.8, DEEP)], top=3)
    L.ground(-2.4, DEEP, 4.8, -5.0)
    cannon(L, -1.6, -4.3, -40, force=14)
    crate(L, 1.2, -5.0)
    L.pins(3.2, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.6, 5.0), (-3.2, 5.0))
    return L


def limit_4():
    # One stroke: two balls on two ropes, each over a bomb; one swipe must cut both.
    L = Level("Limit: both bombs")
    L.hang(-2.6, 6.1, -2.6, 3.4)
    L.hang(2.6, 6.1, 2.6, 3.4)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    bomb(L, -2.6, -5.0)
    bomb(L, 2.6, -5.0)
    L.pins(-0.8, -5.0, columns=1)
    L.pins(0.8, -5.0, columns=1)
    L.pins(-3.8, -5.0, columns=1)
    L.pins(3.8, -5.0, columns=1)
    L.swipe(40, (-3.4, 4.8), (3.4, 4.8), frames=12)
    return L


def limit_5():
    # One stroke: two ropes hold the ball over the pair of crates; one swipe must cut both.
    L = Level("Limit: free fall")
    a = L.ball(0.0, 3.2)
    L.rope([(-1.8, 6.0), (-0.35, 3.55)], below=a)
    L.rope([(1.8, 6.0), (0.35, 3.55)], below=a)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    for i, x in enumerate((-0.45, 0.45)):
        crate(L, x, -5.0, name=f"TNT {i + 1}")
    L.pins(-2.5, -5.0, columns=2, spacing=0.45)
    L.pins(2.5, -5.0, columns=2, spacing=0.45)
    L.swipe(40, (-2.0, 4.6), (2.0, 4.6), frames=10)
    return L


LEVELS = {
    ("normal", 25): normal_25,
    ("normal", 26): normal_26,
    ("normal", 27): normal_27,
    ("normal", 28): normal_28,
    ("normal", 29): normal_29,
    ("normal", 30): normal_30,
    ("normal", 31): normal_31,
    ("normal", 32): normal_32,
    ("normal", 33): normal_33,
    ("normal", 34): normal_34,
    ("normal", 35): normal_35,
    ("normal", 36): normal_36,
    ("challenge", 4): challenge_4,
    ("challenge", 5): challenge_5,
    ("time", 4): time_4,
    ("time", 5): time_5,
    ("limit", 4): limit_4,
    ("limit", 5): limit_5,
}
