#!/usr/bin/env python3
"""Writes the hand-designed levels under content/levels/<mode>/.

Each level is a small function below that places ground, ropes, balls and pins with the
helpers, in world metres (the camera keeps x -4.5..4.5 on every screen: y -8..8 at 9:16, -9.75..9.75
at 9:19.5; balls die below y -20). Grounds go down to DEEP so tall screens show earth below, and
those at the level's side (x +-SIDE) carry on to +-WIDE so wide screens show ground up to
their screen-edge walls.
Tuning a level means changing numbers here, running this, then `kegloop verify MODE:N`
and a screenshot. The files it writes are ordinary level templates; nothing reads this
script at run time.

    python3 tools/make_levels.py [content_dir]
"""
import json
import os
import sys

CONTENT = sys.argv[1] if len(sys.argv) > 1 else "content"
SEGMENT_MASS = 0.15        # heavy enough that a swinging ball does not stretch the chain
# Rope layout: segments overlap by a quarter, so a joint that bends shows no break, and a
# joint bends at most 20 degrees, so a taut rope cannot fold into zig-zags.
SEGMENT_SIZE = [0.32, 0.08]
ROPE_OVERLAP = 0.25
ROPE_BEND = 20
SWIPE_LAYER = "Rope"       # layer 8: ropes and balloons; the swipe's mask holds it
ROPE_ART = ["art/game/rope_segment.svg"]
PIN_HEIGHT = 1.2           # the pin prefab's standing box
BALL_R = 0.5
BALL_MASS = 3.0            # a bowling ball: heavy next to a 0.6 kg pin, so a knock does not bounce it away
DEEP = -12.0               # where grounds end: below the bottom of a 9:19.5 screen (y -9.75)
TILES = 8                  # the renderer repeats a texture at most this often across a mesh
SIDE = 4.8                 # where a level's grounds are drawn to; a point here is on the level's side
WIDE = 11.0                # past the screen-edge walls of a 4:3 tablet (x about 10.7)


def r2(v):
    return round(v, 3)


def pt(x, y):
    return [r2(x), r2(y)]


def box(x0, y0, x1, y1):
    """A rectangle's outline for a mesh, with a fifth corner halfway along its foot."""
    return unboxed([pt(x0, y0), pt(x1, y0), pt(x1, y1), pt(x0, y1)])


def unboxed(poly):
    """`poly` with a corner added halfway along its first edge. The software renderer draws
    a plain rectangle by a whole-pixel copy and a mesh clipped at the screen's edge as
    triangles, a pixel apart: with the extra corner every piece is drawn as triangles, so
    pieces side by side line up whichever of them reach off screen."""
    (ax, ay), (bx, by) = poly[0], poly[1]
    return [poly[0], pt((ax + bx) / 2, (ay + by) / 2)] + poly[1:]


def on_side(x):
    """-1 or 1 for an x on the level's left or right side, else 0."""
    return (1 if x > 0 else -1) if abs(abs(x) - SIDE) < 1e-6 else 0


def side_edges(points):
    """(side, y low, y high) of each edge of the outline that runs along x +-SIDE."""
    out = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        s = on_side(a[0])
        if s and on_side(b[0]) == s and a[1] != b[1]:
            out.append((s, min(a[1], b[1]), max(a[1], b[1])))
    return out


def widen(points):
    """The outline with its edges along x +-SIDE moved out to +-WIDE, and corners left
    on a straight line dropped (a collider wants none)."""
    out = []
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        out.append(a)
        s = on_side(a[0])
        if s and on_side(b[0]) == s and a[1] != b[1]:
            out += [(s * WIDE, a[1]), (s * WIDE, b[1])]
    changed = True
    while changed and len(out) > 3:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
            if abs(cross) < 1e-9 or a == b:
                del out[i]
                changed = True
                break
    return out


def tiled(name, x0, x1, y0, y1, tile, tex, order, lap=0.05):
    """Meshes covering the box x0..x1, y0..y1 with the texture tiles of a mesh whose tile
    grid starts at (tile[0], tile[1]) with tiles tile[2] by tile[3] metres: pieces of at
    most TILES tiles each way, so none is stretched and the tiles run on across them. Each
    piece reaches `lap` into the next, so no hairline of sky shows between them (art with
    see-through edges wants none: drawn twice, its edges would show darker)."""
    ox, oy, tw, th = tile

    def cuts(a, b, o, t):
        # (start, end) of each piece: the last one takes what is left once that fits in
        # TILES cells (part cells included); others end on the grid TILES - 1 cells on, plus
        # the lap into the next piece.
        out = []
        while True:
            cell = ((a - o) / t) // 1
            if b <= o + (cell + TILES) * t + 1e-6:
                return out + [(a, b)]
            edge = o + (cell + TILES - 1) * t
            out.append((a, edge + lap))
            a = edge

    xs, ys = cuts(x0, x1, ox, tw), cuts(y0, y1, oy, th)
    out = []
    for a, b in xs:
        for c, d in ys:
            out.append({"name": name, "components": [{
                "type": "MeshRenderer", "sortingOrder": order,
                "polygon": box(a, c, b, d),
                "materials": [{"texture": tex, "textureOffset": [r2(((a - ox) / tw) % 1.0), r2(((c - oy) / th) % 1.0)],
                               "textureScale": [r2((b - a) / tw), r2((d - c) / th)]}]}]})
    return out


class Level:
    def __init__(self, sub=""):
        self.dynamic = []
        self.static = []
        self.sub = sub
        self.swipes = []
        self.taps = []
        self.frames = 480
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    # ------------------------------------------------------------ scenery
    def ground(self, x0, y0, x1, y1, name="Ground", grass=True, tex="art/game/tex_ground.svg", tag="Ground",
               reach=True):
        """A static block from (x0, y0) to (x1, y1), its top grassed. With `reach`, a side
        at x +-SIDE carries on to +-WIDE, so wide screens show ground up to their walls."""
        node = self._block([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], name, tag, tex, 0.6, reach)
        if grass:
            lo = -WIDE if reach and on_side(x0) < 0 else x0
            hi = WIDE if reach and on_side(x1) > 0 else x1
            node["children"][0:0] = self._lip(x0, x1, y1, lo, hi)
        return node

    def slope(self, points, name="Slope", grass=True, tex="art/game/tex_ground.svg", top=None):
        """A static polygon (a ramp), grassed along its first `top` points (default: all
        but the last two, which close it underground)."""
        node = self._block(points, name, "Ground", tex, 0.5, True)
        if grass:
            edge = list(points[:top if top else len(points) - 2])
            if on_side(edge[0][0]):
                edge.insert(0, (on_side(edge[0][0]) * WIDE, edge[0][1]))
            if on_side(edge[-1][0]):
                edge.append((on_side(edge[-1][0]) * WIDE, edge[-1][1]))
            node["children"].insert(0, self._band(edge))
        return node

    def _block(self, points, name, tag, tex, friction, reach=False):
        """A static textured polygon. One that reaches DEEP and is taller than the texture
        repeats stops TILES metres under its top, and a mesh of earth with the same tiles
        carries on below it: one stretched mesh would smear the texture. With `reach`, each
        side of it on x +-SIDE is pushed out to +-WIDE: the collider stays one polygon (a
        rolling ball meets no seam) and the look out there is tiles lined up with the rest."""
        given = points
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        deep = [i for i, p in enumerate(points) if p[1] <= DEEP]
        earth = None
        if deep and max(ys) - DEEP > TILES:
            rim = [p[1] for i, p in enumerate(points) if i not in deep]
            cut = min(max(ys) - TILES, min(rim))  # under the lowest point of its outline
            points = [(x, cut) if i in deep else (x, y) for i, (x, y) in enumerate(points)]
            ex = [xs[i] for i in deep]
            earth = (min(ex), max(ex), cut)
        w, h = max(xs) - min(xs), max(p[1] for p in points) - min(p[1] for p in points)
        scale = (min(w, TILES), min(h, TILES))
        node = {"builder": "Polygon", "name": name, "tag": tag,
                "points": [pt(*p) for p in points], "friction": friction,
                "materials": [{"texture": tex, "textureScale": [r2(scale[0]), r2(scale[1])]}],
                "sortingOrder": 2, "children": []}
        if earth:
            node["children"].append(self._earth(*earth, min(xs), w / scale[0], h / scale[1], tex))
        sides = side_edges(points) if reach else []
        if sides:
            look = {"type": "MeshRenderer", "sortingOrder": 2, "polygon": unboxed(node.pop("points")),
                    "materials": node.pop("materials")}
            del node["sortingOrder"]
            node["points"] = [pt(*p) for p in widen(points)]
            node["mesh"] = False
            tile = (min(xs), min(p[1] for p in points), w / scale[0], h / scale[1])
            kids = [{"name": "Look", "components": [look]}]
            for s, y0, y1 in sides:
                # Down to DEEP where the given outline went there (below the cut the earth carries on).
                if any(on_side(x) == s and y <= DEEP for x, y in given):
                    y0 = DEEP
                lap = 0.05  # a little into the block, so no hairline of sky shows between
                x0, x1 = (s * SIDE - lap, s * WIDE) if s > 0 else (s * WIDE, s * SIDE + lap)
                kids += tiled("Side", x0, x1, y0, y1, tile, tex, 2)
            node["children"] = kids + node["children"]
        self.static.append(node)
        return node

    @staticmethod
    def _earth(x0, x1, top, tile_x0, tile_w, tile_h, tex):
        """Ground from DEEP up to `top`, its tiles lined up with those of the block above it."""
        lap = 0.05          # reaches a little into the block, so no hairline of sky shows between
        w, h = x1 - x0, top - DEEP
        sx, sy = w / tile_w, (h + lap) / tile_h
        off_x = ((x0 - tile_x0) / tile_w) % 1.0
        off_y = -(h / tile_h) % 1.0   # a whole tile ends where the block above begins
        return {"name": "Earth", "components": [{
            "type": "MeshRenderer", "sortingOrder": 2,
            "polygon": box(x0, DEEP, x1, top + lap),
            "materials": [{"texture": tex, "textureOffset": [r2(off_x), r2(off_y)],
                           "textureScale": [r2(sx), r2(sy)]}]}]}

    def _band(self, edge, thick=0.22):
        """A grass band under a polyline, for slopes (textures do not follow a slant)."""
        below = []
        for i, (x, y) in enumerate(edge):
            a = edge[max(i - 1, 0)]
            b = edge[min(i + 1, len(edge) - 1)]
            dx, dy = b[0] - a[0], b[1] - a[1]
            d = (dx * dx + dy * dy) ** 0.5 or 1
            nx, ny = dy / d, -dx / d          # points down for a left-to-right edge
            if ny > 0:
                nx, ny = -nx, -ny
            below.append(pt(x + nx * thick, y + ny * thick))
        poly = [pt(x, y + 0.06) for x, y in edge] + below[::-1]
        return {"name": "Grass", "components": [{
            "type": "MeshRenderer", "sortingOrder": 3, "polygon": poly,
            "materials": [{"color": "#4cbf4a"}]}]}

    def _lip(self, x0, x1, top, lo=None, hi=None):
        """The grass along a block's top from x0 to x1, carried on (same tiles) to lo and hi."""
        w = x1 - x0
        lo, hi = x0 if lo is None else lo, x1 if hi is None else hi
        tile = (x0, top - 0.2, w / min(w, TILES), 0.31)
        # Cut at x0 and x1 too: the grass a phone shows stays one piece, on screen whole.
        out = []
        for a, b in ((lo, x0), (x0, x1), (x1, hi)):
            if b > a:
                out += tiled("Grass", a, b, top - 0.2, top + 0.11, tile, "art/game/ground_top.svg", 3, lap=0)
        return out

    def plank(self, x0, y0, x1, y1, name="Plank", body="static", tag=None, mass=1.0):
        """A wooden board: a "Block" a hook can grab when it moves, scenery ("Ground") when not."""
        tag = tag or ("Block" if body != "static" else "Ground")
        w, h = x1 - x0, y1 - y0
        node = {"builder": "Polygon", "name": name, "tag": tag, "body": body,
                "points": [pt(x0, y0), pt(x1, y0), pt(x1, y1), pt(x0, y1)], "friction": 0.6,
                "materials": [{"texture": "art/game/tex_wood.svg", "textureScale": [r2(min(w, 8)), r2(max(h, 0.25))]}],
                "sortingOrder": 2}
        if body != "static":
            node["mass"] = mass
        (self.dynamic if body != "static" else self.static).append(node)
        return node

    def wall(self, x0, y0, x1, y1, name="Wall"):
        """A stone pillar that keeps balls and pins in play."""
        return self.ground(x0, y0, x1, y1, name=name, grass=False, tex="art/game/tex_stone.svg", reach=False)

    def side_wall(self, side, y0, y1, name="Side wall"):
        """A stone wall just off a 9:16 screen's `side` (-1 left, 1 right), on its edge wall:
        a ball that banks there on a phone banks the same on a wider screen."""
        inner = side * 4.5
        return self.wall(min(inner, side * SIDE), y0, max(inner, side * SIDE), y1, name=name)

    def anchor(self, x, y):
        self.static.append({"name": "Anchor", "position": pt(x, y), "components": [
            {"type": "SpriteRenderer", "sprite": "art/game/rope_anchor.svg", "size": [0.4, 0.4], "sortingOrder": 12}]})

    # ------------------------------------------------------------ actors
    def ball(self, x, y, **fields):
        bid = self.uid("ball")
        node = {"builder": "Ball", "id": bid, "name": "Ball", "look": "prefabs/ball.json", "position": pt(x, y),
                "mass": BALL_MASS}
        node.update(fields)
        self.dynamic.append(node)
        return bid

    def rope(self, points, below=None, top=None, name="Rope", anchor=True, **extra):
        """A rope along `points`; without `top` its start hangs from the world."""
        rid = self.uid("rope")
        node = {"builder": "Rope", "id": rid, "name": name, "layer": SWIPE_LAYER,
                "nodes": [pt(*p) for p in points], "SegmentsPrefabs": ROPE_ART,
                "segmentSize": SEGMENT_SIZE, "overlapFactor": ROPE_OVERLAP, "useBendLimit": True,
                "bendLimit": ROPE_BEND, "segmentMass": SEGMENT_MASS}
        if below:
            node["belowHook"] = {"id": below}
        if top:
            node["topHook"] = {"id": top}
        node.update(extra)
        self.dynamic.append(node)
        if anchor and not top:
            self.anchor(*points[0])
        return rid

    def hang(self, ax, ay, bx, by, **extra):
        """A ball at (bx, by) hung from a world anchor at (ax, ay)."""
        b = self.ball(bx, by)
        dx, dy = bx - ax, by - ay
        d = (dx * dx + dy * dy) ** 0.5
        end = (bx - dx / d * BALL_R, by - dy / d * BALL_R)  # the rope ends on the ball's rim
        self.rope([(ax, ay), end], below=b, **extra)
        return b

    def balloon(self, x, y, rope_to, colour="red", lift=None):
        """A balloon at (x, y) whose rope runs down to the ball `rope_to` at its position."""
        bid = self.uid("balloon")
        node = {"prefab": "prefabs/balloon.json", "id": bid, "name": "Balloon", "position": pt(x, y),
                "components": [{"type": "SpriteRenderer", "sprite": f"art/game/balloon_{colour}.svg"}]}
        if lift is not None:
            node["components"].append({"type": "RigidBody2D", "gravityScale": lift})
        self.dynamic.append(node)
        ball = next(n for n in self.dynamic if n.get("id") == rope_to)
        bx, by = ball["position"]
        dx, dy = bx - x, by - y
        d = (dx * dx + dy * dy) ** 0.5
        # The string starts at the rim of the balloon's collider, so a swipe across the knot
        # meets the string or the balloon, never a gap between them.
        start = (x + dx / d * 0.4, y + dy / d * 0.4)
        end = (bx - dx / d * BALL_R, by - dy / d * BALL_R)
        rid = self.rope([start, end], below=rope_to, top=bid, name="Balloon rope")
        node["components"].append({"type": "Balloon", "rope": {"id": rid}})
        return bid

    def hanger(self, x, y):
        self.dynamic.append({"prefab": "prefabs/hanger.json", "name": "Hanger", "position": pt(x, y)})

    def hook(self, x, y):
        self.dynamic.append({"prefab": "prefabs/hook.json", "name": "Hook", "position": pt(x, y)})

    def pins(self, x, ground_top, columns=3, spacing=0.6):
        """A row of pins standing on `ground_top`, centred on x. Each pin sits straight
        under "Static" (at the origin): a pin tells the side it was hit from by its local x."""
        for c in range(columns):
            self._pin_count = getattr(self, "_pin_count", 0) + 1
            px = x + (c - (columns - 1) / 2) * spacing
            self.static.append({"prefab": "prefabs/pin.json", "name": f"Pin {self._pin_count}",
                                "position": pt(px, ground_top + PIN_HEIGHT / 2)})

    # ------------------------------------------------------------ solution
    def swipe(self, frame, a, b, frames=6):
        self.swipes.append({"frame": frame, "from": pt(*a), "to": pt(*b), "frames": frames})

    def tap(self, frame, at):
        self.taps.append({"frame": frame, "at": pt(*at)})

    def json(self):
        # No walls of its own at the screen's sides: the main scene's screen-edge walls keep
        # what a knock throws on screen, on every screen shape.
        for n in self.static:
            if n.get("children") == []:
                del n["children"]
        sol = {"frames": self.frames, "swipes": self.swipes}
        if self.taps:
            sol["taps"] = self.taps
        root = {"name": "Template", "children": [
            {"name": "Dynamic", "children": self.dynamic},
            {"name": "Static", "children": self.static}],
            "solution": sol}
        return root


# ================================================================ Normal, chapter 1

def normal_1():
    # One rope, pins straight below: cut it.
    L = Level("Cut the rope")
    L.hang(0, 6.5, 0, 3.2)
    L.ground(-4.8, DEEP, 4.8, -5)
    L.pins(0, -5, columns=4, spacing=0.42)
    L.swipe(40, (-1.6, 5), (1.6, 5))
    return L


def normal_2():
    # One rope over a slope: the ball rolls into the pins.
    L = Level("Let it roll")
    L.hang(-3.4, 6.2, -3.4, 4.4)
    L.slope([(-4.8, 3.2), (0.3, -1.2), (0.3, DEEP), (-4.8, DEEP)])
    L.ground(0.3, DEEP, 4.8, -5.0)
    L.wall(4.2, -5.0, 4.8, -1.5)
    L.pins(2.6, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.4, 5.4), (-2.4, 5.4))
    return L


def normal_3():
    # Two ropes hold the ball: one swipe across both lets it drop.
    L = Level("Two ropes, one swipe")
    L.hang(0.6, 6.4, 2.6, 4.2)
    L.rope([(4.0, 6.1), (2.94, 4.57)], below="ball1")
    L.slope([(4.8, 2.4), (1.4, -3.0), (0.2, -4.55), (-0.8, -5.0), (-0.8, DEEP), (4.8, DEEP)])
    L.ground(-4.8, DEEP, -0.8, -5.0)
    L.pins(-2.8, -5.0, columns=4, spacing=0.45)
    L.swipe(40, (0.6, 5.2), (4.4, 5.2), frames=10)
    return L


def normal_4():
    # Cut the left rope and the ball swings on the right one through the pins on the ledge.
    L = Level("Pick the rope")
    L.hang(-2.8, 6.2, -1.6, 5.2)
    L.rope([(2.6, 6.2), (-1.11, 5.32)], below="ball1")
    L.ground(2.0, DEEP, 4.8, 1.2)
    L.pins(3.0, 1.2, columns=3, spacing=0.45)
    L.swipe(40, (-3.0, 5.6), (-1.8, 6.6))   # across the middle of the left rope
    return L


def normal_5():
    # A swinging ball over a pit: cut it as it swings right and it flies to the wall, drops
    # into the curve at its foot and rolls back through the pins. Cut while it still falls on
    # the left and it drops into the pit; cut as it swings back and it flies the wrong way.
    # Any cut from a little before the low point until the ball nears the top of its swing
    # wins (the solution wins 20 frames early or late).
    L = Level("Wait for it")
    L.hang(0, 5.9, -3.2, 5.9)
    # The ledge is flat only under the pins: a ball that comes back from the wall rolls into
    # them rather than coming to rest against them at the foot of the curve.
    L.slope([(0.6, -3.0), (2.25, -3.0), (2.7, -2.85), (3.3, -2.55), (3.8, -1.9), (4.0, -1.0), (4.0, -0.4),
             (4.8, -0.4), (4.8, DEEP), (0.6, DEEP)], top=8)
    # Up to above the ball's start: no swing carries it over the wall onto the ground behind,
    # where a wide screen shows it stuck for good.
    L.wall(4.0, -0.4, 4.8, 6.2)
    L.pins(1.6, -3.0, columns=3, spacing=0.45)
    L.swipe(75, (-1.6, 5.0), (1.6, 5.0))
    return L


def roll_in(L, x_top, right=True, y_top=1.4, pins_x=None, count=4):
    """A slope from the top at x_top down to the floor (y -5) and a row of pins beyond it,
    met rolling: a ball arriving along the floor knocks pins forward into each other."""
    s = 1 if right else -1
    x1 = x_top + s * 3.4
    L.slope([(x_top - s * 1.2, y_top), (x_top, y_top), (x1, -3.0), (x1 + s * 1.2, -4.55), (x1 + s * 2.2, -5.0),
             (x1 + s * 2.2, DEEP), (x_top - s * 1.2, DEEP)][::s], top=5 if right else None)
    fx = x1 + s * 2.2
    L.ground(min(fx, s * 4.8), DEEP, max(fx, s * 4.8), -5.0, name="Floor")
    L.pins(pins_x if pins_x is not None else fx + s * 1.4, -5.0, columns=count, spacing=0.45)


def normal_6():
    # A balloon holds the ball up against the ceiling: burst it.
    L = Level("Balloons pop")
    L.plank(-4.2, 5.85, -1.4, 6.3, name="Ceiling")   # below the replay button on every screen
    b = L.ball(-2.8, 2.9)
    L.balloon(-2.8, 5.2, b, colour="red", lift=-30)
    L.slope([(-4.8, 0.6), (-1.6, -2.6), (-0.4, -4.55), (0.6, -5.0), (0.6, DEEP), (-4.8, DEEP)])
    L.ground(0.6, DEEP, 4.8, -5.0, name="Floor")
    L.pins(2.4, -5.0, columns=4, spacing=0.45)
    L.swipe(40, (-4.2, 5.3), (-1.4, 5.3))
    return L


def normal_7():
    # A balloon lifts the ball on a rope from the right: pop the balloon, not the rope, and
    # the ball swings down through the pins. The balloon rises into the corner of the ceiling
    # and its stop, and stays there: the ball cannot climb its rope's arc off the screen. Cut
    # the rope instead and the pair waits in the corner; popping the balloon then drops the
    # ball into the pit, and the attempt is lost.
    L = Level("Balloon or rope?")
    L.plank(-2.4, 6.0, 0.6, 6.4, name="Ceiling")
    L.plank(0.2, 5.0, 0.6, 6.0, name="Stop")
    b = L.ball(-0.8, 3.6)
    L.rope([(3.2, 3.6), (-0.3, 3.6)], below=b)
    L.balloon(-0.8, 5.5, b, colour="blue", lift=-30)
    L.ground(1.8, DEEP, 4.8, -1.1)
    L.pins(2.6, -1.1, columns=3, spacing=0.45)
    L.swipe(40, (-2.2, 5.6), (0.0, 5.6))
    return L


def normal_8():
    # Cut the ball loose above the pit: the hanger's ring catches it on a new rope and swings
    # it through the pins on the ledge.
    L = Level("Hang on")
    L.hang(-1.0, 6.6, -1.0, 4.2)
    L.hanger(0.0, 0.6)
    L.ground(0.45, DEEP, 4.8, -1.25)
    L.pins(1.2, -1.25, columns=3, spacing=0.45)
    L.swipe(40, (-2.0, 5.6), (0.0, 5.6))
    return L


def normal_9():
    # The hook holds the plank's left end: cut the rope at its right end and the plank swings
    # down into a ramp that rolls the ball off onto the slope and into the pins.
    L = Level("Hooked")
    L.hook(-3.0, 2.0)
    plank = L.plank(-3.3, 1.12, 0.4, 1.42, name="Plank", body="dynamic", mass=1.5)
    plank["id"] = "plank"
    L.ball(-2.2, 1.93)
    L.rope([(0.2, 5.4), (0.2, 1.45)], below="plank", ballAt="none")
    L.slope([(-4.8, -1.0), (-1.2, -1.0), (1.2, -3.2), (2.0, -4.55), (2.8, -5.0), (2.8, DEEP), (-4.8, DEEP)], top=5)
    L.ground(2.8, DEEP, 4.8, -5.0, name="Floor")
    L.pins(3.75, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-0.8, 3.6), (1.2, 3.6))
    return L


def normal_10():
    # Two balls, two racks: one long swipe cuts both ropes.
    L = Level("Two at once")
    L.hang(-2.4, 6.2, -2.4, 3.2)
    L.hang(2.4, 6.2, 2.4, 3.2)
    L.ground(-4.8, DEEP, 4.8, -5)
    L.pins(-2.4, -5, columns=4, spacing=0.42)
    L.pins(2.4, -5, columns=4, spacing=0.42)
    L.swipe(40, (-3.6, 5.2), (3.6, 5.0), frames=10)
    return L


def normal_11():
    # A ball in a bubble floats up: cut it loose, let the ceiling lead it over, tap to pop.
    L = Level("Bubble up")
    b = L.ball(-3.2, -2.4, gravityScale=-0.9,
               components=[{"type": "BowlingBall", "isBubbling": True, "bubble": "./Start bubble",
                            "bubbleAni": "./Start bubble"}],
               children=[{"name": "Start bubble", "components": [
                   {"type": "SpriteRenderer", "sprite": "art/game/ball_bubble.svg", "size": [1.5, 1.5],
                    "sortingOrder": 22},
                   {"type": "Animator", "controller": "anim/game/bubble.json"}]}])
    L.rope([(-3.2, -4.9), (-3.2, -2.9)], below=b)
    L.ground(-4.8, DEEP, -1.4, -5.0)
    L.slope([(-4.8, 4.8), (-4.8, 1.0), (0.9, 4.2), (0.9, 4.8)], name="Ceiling", grass=False, tex="art/game/tex_stone.svg")
    L.wall(0.9, 3.2, 1.5, 4.8, name="Stopper")
    L.slope([(-1.4, 0.4), (-0.6, 0.4), (1.6, -3.2), (2.2, -4.55), (2.6, -5.0), (2.6, DEEP), (-1.4, DEEP)], top=5)
    L.ground(2.6, DEEP, 4.8, -5.0, name="Floor")
    L.pins(3.5, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.2, -4.0), (-2.2, -4.0))
    L.tap(200, (0.4, 3.35))
    return L


def normal_12():
    # Everything at once: burst the balloon on the left, cut the rope on the right; each ball
    # rolls down its curved slope into the pins on its side. The pillar between the racks
    # keeps one ball (and its flying pins) from doing the other's work, so both inputs are
    # needed, in either order, at any time.
    L = Level("All together")
    L.plank(-4.8, 5.85, -2.9, 6.3, name="Ceiling")   # below the replay button on every screen
    a = L.ball(-3.9, 2.9)
    L.balloon(-3.9, 5.2, a, colour="yellow", lift=-30)
    valley = [(1.8, -5.0), (2.3, -4.6), (2.7, -3.5), (3.1, -1.6), (3.6, 0.3), (4.2, 1.6), (4.8, 2.6)]
    L.slope([(-x, y) for x, y in reversed(valley)] + [(-1.8, DEEP), (-4.8, DEEP)])
    L.hang(3.9, 6.2, 3.9, 3.6)
    L.slope(valley + [(4.8, DEEP), (1.8, DEEP)])
    L.ground(-1.8, DEEP, 1.8, -5.0, name="Floor")
    L.wall(-0.25, -5.0, 0.25, -3.0, name="Pillar")
    L.pins(-1.3, -5.0, columns=2, spacing=0.45)
    L.pins(1.3, -5.0, columns=2, spacing=0.45)
    L.swipe(40, (-4.4, 5.3), (-2.9, 5.3))
    L.swipe(90, (3.1, 5.2), (4.4, 5.2))
    return L


# ================================================================ the other modes, level 1

def challenge_1():
    # A long swing and a small walled shelf on the right: only a late release, as the ball
    # nears the top of its swing, carries it over the lip and off the wall onto the pins.
    # Earlier it flies into the wall too low and falls short; later it drops into the pit.
    L = Level("Challenge: the high shelf")
    # Hung low enough that the ball clears the top bar's buttons on every screen.
    L.hang(-0.6, 6.2, -3.6, 5.85)
    L.ground(2.4, DEEP, 4.8, 1.2)
    L.wall(3.8, 1.2, 4.8, 6.0)
    L.pins(2.97, 1.2, columns=2, spacing=0.45)
    L.swipe(94, (-1.6, 5.6), (2.2, 5.6))
    return L


def time_1():
    # Against the clock: two balls, one slope each, one swipe for both ropes.
    L = Level("Time: quick cut")
    L.hang(-3.4, 6.2, -3.4, 4.4)
    L.hang(3.4, 6.2, 3.4, 4.4)
    L.slope([(-4.8, 1.6), (-2.4, -2.6), (-1.6, -4.55), (-1.0, -5.0), (-1.0, DEEP), (-4.8, DEEP)])
    L.slope([(1.0, -5.0), (1.6, -4.55), (2.4, -2.6), (4.8, 1.6), (4.8, DEEP), (1.0, DEEP)])
    L.ground(-1.0, DEEP, 1.0, -5.0, name="Floor")
    L.pins(-0.4, -5.0, columns=2, spacing=0.42)
    L.pins(0.4, -5.0, columns=1)
    L.swipe(40, (-4.4, 5.6), (4.4, 5.6), frames=12)
    return L


def limit_1():
    # One swipe is all there is: three ropes fan out above the ball, so one stroke across
    # the fan, a little higher or lower, cuts them all.
    L = Level("Limit: one stroke")
    L.hang(0.4, 6.4, 2.4, 3.8)
    L.rope([(2.8, 6.2), (2.48, 4.29)], below="ball1")
    L.rope([(4.0, 6.0), (2.69, 4.2)], below="ball1")
    L.slope([(-0.8, -5.0), (0.2, -4.55), (1.4, -3.0), (4.8, 2.0), (4.8, DEEP), (-0.8, DEEP)])
    L.ground(-4.8, DEEP, -0.8, -5.0, name="Floor")
    L.pins(-2.8, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (0.6, 5.1), (4.4, 5.1), frames=10)
    return L


LEVELS = {
    ("normal", 1): normal_1,
    ("normal", 2): normal_2,
    ("normal", 3): normal_3,
    ("normal", 4): normal_4,
    ("normal", 5): normal_5,
    ("normal", 6): normal_6,
    ("normal", 7): normal_7,
    ("normal", 8): normal_8,
    ("normal", 9): normal_9,
    ("normal", 10): normal_10,
    ("normal", 11): normal_11,
    ("normal", 12): normal_12,
    ("challenge", 1): challenge_1,
    ("time", 1): time_1,
    ("limit", 1): limit_1,
}
LEVELS.update(__import__("levels.chapter4", fromlist=["LEVELS"]).LEVELS)  # chapter 4: portals and movers


# More levels live in modules of their own under tools/levels/ (chapter2.py...): each has a
# LEVELS of its own and takes the helpers above from this module.
sys.modules.setdefault("make_levels", sys.modules[__name__])
for _name in sorted(f[:-3] for f in os.listdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), "levels")) if f.endswith(".py")):
    LEVELS.update(__import__(f"levels.{_name}", fromlist=["LEVELS"]).LEVELS)


def dump(v, indent=0):
    """JSON with one node or field per line and short lists of numbers kept on one line."""
    pad = "  " * indent
    flat = json.dumps(v)
    if not isinstance(v, (dict, list)) or (len(flat) <= 72 and not (isinstance(v, dict) and "children" in v)):
        return flat
    if isinstance(v, list):
        if all(isinstance(e, list) for e in v) and len(flat) <= 100:
            return flat
        return "[\n" + ",\n".join(pad + "  " + dump(e, indent + 1) for e in v) + "\n" + pad + "]"
    return "{\n" + ",\n".join(pad + "  " + json.dumps(k) + ": " + dump(e, indent + 1) for k, e in v.items()) + "\n" + pad + "}"


def main():
    only = set(sys.argv[2:])
    for (mode, n), make in LEVELS.items():
        key = f"{mode}:{n}"
        if only and key not in only:
            continue
        L = make()
        folder = os.path.join(CONTENT, "levels", mode)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"{n:03d}.json"), "w") as f:
            f.write(f"// {mode.capitalize()} {n}: {L.sub}. Written by tools/make_levels.py; edit it there.\n")
            f.write(dump(L.json()))
            f.write("\n")


if __name__ == "__main__":
    main()
