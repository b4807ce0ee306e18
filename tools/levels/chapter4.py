"""Chapter 4 (Normal 37-48) and level 6 and 7 of Challenge, Time and Limit: teleport
portals and movers. Hooked into tools/make_levels.py, whose Level helpers it uses.

A portal pair shares one colour. A ball that touches a portal's mouth comes out of its
partner's mouth with the velocity it had, in world terms: falling in means falling out,
rolling right means rolling right. Moving platforms are kinematic bodies that carry and
push balls; their `speed` is given here in units per second and written as the
component's units per physics step (/ 50).
"""
import math
import sys

_ml = sys.modules.get("make_levels") or sys.modules["__main__"]
Level, DEEP, pt, r2, box = _ml.Level, _ml.DEEP, _ml.pt, _ml.r2, _ml.box

STEPS_PER_SECOND = 50      # physics steps of 0.02 s
GLOW = {"blue": "#7fdcff", "orange": "#ffd06a", "green": "#9cf0b9"}   # a portal's sparks, as its art's glow


# ---------------------------------------------------------------- portals and movers

def portal_pair(L, a, b, colour="blue", two_way=False, name="Portal"):
    """Portal A at `a` sending to B at `b` (and back when `two_way`); returns their ids."""
    ia, ib = L.uid("portal"), L.uid("portal")
    for me, at, other, tag in ((ia, a, ib, "A"), (ib, b, ia if two_way else None, "B")):
        node = {"prefab": "prefabs/portal.json", "id": me, "name": f"{name} {tag}", "position": pt(*at),
                "overrides": {"Ring": {"components": [{"type": "SpriteRenderer", "sprite": f"art/game/portal_{colour}.svg"}]},
                              "Swirl": {"components": [{"type": "SpriteRenderer",
                                                        "sprite": f"art/game/portal_swirl_{colour}.svg"}]},
                              "Particles": {"components": [{"type": "ParticleSystem", "startColor": GLOW[colour]}]}}}
        if other:
            node["components"] = [{"type": "TeleportPortal", "other": {"id": other}}]
        L.static.append(node)
    return ia, ib


def rail(L, points, name="Rail"):
    """The track a mover runs along, drawn behind it: a dark strip; along x its chevrons drift."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        d = math.hypot(dx, dy) or 1
        if abs(dy) < 1e-6:
            # Pieces of at most 3.5 m: the renderer repeats a texture at most 8 times a mesh.
            n = int(math.ceil(d / 3.5))
            lo = min(ax, bx)
            for i in range(n):
                x0, x1 = lo + d * i / n, lo + d * (i + 1) / n
                look = [{"type": "MeshRenderer", "sortingOrder": 1, "polygon": box(x0, ay - 0.09, x1, ay + 0.09),
                         "materials": [{"texture": "art/game/tex_rail.svg", "textureScale": [r2((x1 - x0) / 0.5), 1]}]},
                        {"type": "ScrollTexture", "direct": 1 if dx >= 0 else -1, "speedMove": 0.004}]
                L.static.append({"name": name, "components": look})
            continue
        # A slanted or upright rail is a plain strip (a turned mesh would turn its chevrons).
        nx, ny = -dy / d * 0.08, dx / d * 0.08
        poly = [pt(ax + nx, ay + ny), pt(ax - nx, ay - ny), pt(bx - nx, by - ny), pt(bx + nx, by + ny)]
        L.static.append({"name": name, "components": [
            {"type": "MeshRenderer", "sortingOrder": 1, "polygon": poly, "materials": [{"color": "#3a3552"}]}]})
    for p in (points[0], points[-1]):
        L.static.append({"name": name + " end", "position": pt(*p), "components": [
            {"type": "SpriteRenderer", "sprite": "art/game/rail_end.svg", "size": [0.32, 0.32], "sortingOrder": 1}]})


def platform(L, x, y, w, route, speed, h=0.3, name="Platform", show_rail=True, tilt=0.0):
    """A steel platform w wide centred at (x, y) that shuttles through `route` (its centre's
    stops after the start) at `speed` units per second; `tilt` lowers its right end by
    that much (a ball on it rolls right)."""
    hid = L.uid("route")
    L.static.append({"name": name + " route", "id": hid,
                     "children": [{"name": f"Stop {i + 1}", "position": pt(*p)} for i, p in enumerate(route)]})
    if show_rail:
        rail(L, [(x, y)] + list(route))
    L.dynamic.append({"builder": "Polygon", "name": name, "tag": "Ground", "body": "kinematic", "position": pt(x, y),
                      "points": [pt(-w / 2, -h / 2 + tilt / 2), pt(w / 2, -h / 2 - tilt / 2), pt(w / 2, h / 2 - tilt / 2),
                                 pt(-w / 2, h / 2 + tilt / 2)],
                      "friction": 0.8,
                      "materials": [{"texture": "art/game/tex_mover.svg", "textureScale": [r2(w / 1.2), 1]}],
                      "sortingOrder": 6,
                      "components": [{"type": "MoveablePlatform", "speed": r2(speed / STEPS_PER_SECOND),
                                      "wayPointHolder": {"id": hid}}]})


def spinner(L, x, y, length, speed, name="Spinner", start=0):
    """A wooden paddle spinning about its hub at `speed` degrees per second (+ is
    counter-clockwise): a kinematic body, so it bats balls."""
    t = 0.24
    L.dynamic.append({"name": name, "position": pt(x, y), "rotation": start, "components": [
        {"type": "RigidBody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [r2(length), t], "friction": 0.6},
        {"type": "SpriteRenderer", "sprite": "art/game/spinner.svg", "size": [r2(length), r2(length * 50 / 240)],
         "sortingOrder": 6},
        {"type": "RotateMySelf", "speed": speed}]})


def orbiter(L, cx, cy, radius, speed, start=0, name="Orbiter"):
    """A stone weight circling (cx, cy) at `speed` degrees per second, from `start` degrees."""
    cid = L.uid("centre")
    L.static.append({"name": name + " hub", "id": cid, "position": pt(cx, cy), "components": [
        {"type": "SpriteRenderer", "sprite": "art/game/gear.svg", "size": [0.7, 0.7], "sortingOrder": 3},
        {"type": "RotateMySelf", "speed": speed * 2}]})
    a = math.radians(start)
    L.dynamic.append({"name": name, "position": pt(cx + radius * math.cos(a), cy + radius * math.sin(a)), "components": [
        {"type": "RigidBody2D", "bodyType": "Kinematic"},
        {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "SpriteRenderer", "sprite": "art/game/orbiter.svg", "size": [0.9, 0.9], "sortingOrder": 6},
        {"type": "RotateAroundObj", "targetPos": {"id": cid}, "speed": speed}]})


def swing_gate(L, x, y, length, angle1, angle2, speed, name="Gate"):
    """A steel bar hinged at (x, y) (its left end) swinging between two angles."""
    t = 0.26
    L.dynamic.append({"name": name, "position": pt(x, y), "rotation": angle1, "components": [
        {"type": "RigidBody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [r2(length), t], "offset": [r2(length / 2), 0], "friction": 0.5},
        {"type": "RotateLimitAngle", "angle1": angle1, "angle2": angle2, "speed": speed}],
        "children": [
            {"name": "Look", "position": [r2(length / 2), 0], "components": [
                {"type": "MeshRenderer", "sortingOrder": 6, "polygon": box(-length / 2, -t / 2, length / 2, t / 2),
                 "materials": [{"texture": "art/game/tex_mover.svg", "textureScale": [r2(length / 1.2), 1]}]}]},
            {"name": "Hinge", "components": [
                {"type": "SpriteRenderer", "sprite": "art/game/rail_end.svg", "size": [0.4, 0.4], "sortingOrder": 7}]}]})


def tracker(L, points, speed, w=1.2, h=0.3, loop=False, name="Shuttle"):
    """A steel block travelling through `points` (back and forth, or round with `loop`) at
    `speed` units per second."""
    ids = []
    for i, p in enumerate(points):
        ids.append(L.uid("stop"))
        L.static.append({"name": f"{name} stop {i + 1}", "id": ids[-1], "position": pt(*p)})
    rail(L, list(points) + ([points[0]] if loop else []))
    L.dynamic.append({"name": name, "position": pt(*points[0]), "components": [
        {"type": "RigidBody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [r2(w), r2(h)], "friction": 0.8},
        {"type": "MeshRenderer", "sortingOrder": 6, "polygon": box(-w / 2, -h / 2, w / 2, h / 2),
         "materials": [{"texture": "art/game/tex_mover.svg", "textureScale": [r2(w / 1.2), 1]}]},
        {"type": "MoveTrackingPoint", "poss": [{"id": i} for i in ids], "speed": speed, "loop": loop}]})


def lift(L, x, y, w, route, speed, con, name="Lift"):
    """A platform that waits for a ball to land on it, then runs the closed path through
    `route` at `speed` units per second for speed × con × 0.5 seconds and stops."""
    hid = L.uid("path")
    L.static.append({"name": name + " path", "id": hid,
                     "children": [{"name": f"Point {i + 1}", "position": pt(*p)} for i, p in enumerate(route)]})
    h = 0.3
    # A lip at its back end keeps a ball from rolling off as it pulls away.
    lip = {"name": "Lip", "position": pt(-w / 2 + 0.1, h / 2 + 0.15), "components": [
        {"type": "BoxCollider2D", "size": [0.2, 0.3]},
        {"type": "MeshRenderer", "sortingOrder": 6, "polygon": box(-0.1, -0.15, 0.1, 0.15),
         "materials": [{"color": "#ffc93d"}]}]}
    L.dynamic.append({"builder": "Polygon", "name": name, "tag": "Ground", "body": "kinematic", "position": pt(x, y),
                      "points": [pt(-w / 2, -h / 2), pt(w / 2, -h / 2), pt(w / 2, h / 2), pt(-w / 2, h / 2)],
                      "friction": 1.0,
                      "materials": [{"texture": "art/game/tex_mover.svg", "textureScale": [r2(w / 1.2), 1]}],
                      "sortingOrder": 6, "children": [lip],
                      "components": [{"type": "TouchMove", "speed": speed, "con": con, "wayPointHolder": {"id": hid}}]})


# ================================================================ Normal, chapter 4

def normal_37():
    # A portal pair: the ball drops into the blue portal on the left and falls out of its
    # partner over the pins on the right.
    L = Level("Portals")
    L.hang(-2.6, 6.1, -2.6, 3.6)
    portal_pair(L, (-2.6, -1.2), (2.4, 2.8))
    L.ground(-4.8, DEEP, -1.2, -3.0)
    L.ground(0.4, DEEP, 4.8, -5.0)
    L.pins(2.4, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (-3.8, 5.2), (-1.4, 5.2))
    return L


def normal_38():
    # Rolling in means rolling out: the ball runs down the slope into the blue portal on
    # the shelf and rolls out of its partner on the floor below, into the pins.
    L = Level("Keep rolling")
    L.hang(-3.9, 6.1, -3.9, 4.9)
    L.slope([(-4.8, 4.4), (-3.4, 3.6), (-0.6, 1.0), (0.6, 0.6), (4.8, 0.6), (4.8, 0.0), (0.4, 0.0), (-4.8, 3.8)],
            top=5, name="Shelf")
    portal_pair(L, (1.4, 1.1), (-2.9, -4.5))
    L.wall(2.4, 0.6, 4.8, 1.6, name="Stop")
    L.ground(-4.8, DEEP, 4.8, -5.0, name="Floor")
    L.pins(1.2, -5.0, columns=4, spacing=0.45)
    L.swipe(40, (-4.6, 5.75), (-3.0, 5.75))
    return L


def normal_39():
    # A lift goes up and down its shaft by itself. Drop the ball in: the lift brings it
    # up, and at the top it rolls out over the low side, down the slope into the pins.
    L = Level("Going up")
    L.hang(-2.3, 6.1, -2.3, 4.2)
    L.ground(-4.8, DEEP, -3.3, 2.2, name="Shaft wall", grass=False, tex="art/game/tex_stone.svg")
    L.wall(-1.3, DEEP, -0.7, -0.5, name="Low side")
    L.slope([(-0.7, -0.5), (1.6, -3.4), (2.4, -4.6), (2.9, -5.0), (2.9, DEEP), (-0.7, DEEP)], top=4)
    L.ground(2.9, DEEP, 4.8, -5.0, name="Floor")
    platform(L, -2.3, -4.2, 1.9, [(-2.3, 0.5)], speed=1.5, tilt=0.25)
    L.pins(3.8, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-3.3, 5.2), (-1.3, 5.2))
    return L


def normal_40():
    # A paddle spins on its hub: its right arm always sweeps down, so a ball dropped on it
    # is tipped off to the right, onto the slope and into the pins.
    L = Level("Spin")
    L.hang(-1.1, 6.1, -1.1, 4.0)
    spinner(L, -1.6, 0.8, 2.6, -50)
    L.slope([(-0.8, -0.8), (1.6, -3.6), (2.3, -4.6), (2.8, -5.0), (2.8, DEEP), (-0.8, DEEP)], top=4)
    L.ground(-4.8, DEEP, -0.8, -3.0, name="Bank")
    L.ground(2.8, DEEP, 4.8, -5.0, name="Floor")
    L.pins(3.8, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-1.6, 5.2), (0.4, 5.2))
    return L


def normal_41():
    # Two balls, two pairs: each colour leads to the other side's pins.
    L = Level("Cross over")
    L.hang(-3.0, 6.1, -3.0, 4.0)
    L.hang(3.0, 6.1, 3.0, 4.0)
    portal_pair(L, (-3.0, 0.4), (2.4, -2.4), colour="blue")
    portal_pair(L, (3.0, 0.4), (-2.4, -2.4), colour="orange")
    L.ground(-4.8, DEEP, 4.8, -5.0)
    L.wall(-0.25, -5.0, 0.25, -3.2, name="Pillar")
    L.ground(-4.8, -0.6, -1.6, -0.3, name="Left shelf", grass=False, tex="art/game/tex_stone.svg")
    L.ground(1.6, -0.6, 4.8, -0.3, name="Right shelf", grass=False, tex="art/game/tex_stone.svg")
    L.pins(-2.4, -5.0, columns=4, spacing=0.42)
    L.pins(2.4, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (-4.2, 5.2), (4.2, 5.2), frames=10)
    return L


def normal_42():
    # A stone weight circles its hub right across the ball's way down. Cut when it has
    # swung clear, or it bats the ball away from the pins.
    L = Level("Mind the weight")
    L.hang(0, 6.1, 0, 4.4)
    orbiter(L, 0, 0.6, 2.2, 45, start=130)
    L.ground(-4.8, DEEP, 4.8, -5.0)
    L.pins(0, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (-1.0, 5.4), (1.0, 5.4))
    return L


def normal_43():
    # The steel lift waits for a ball. Land on it and it carries the ball over the pit to
    # the far bank and stops there; the ball rolls on, down into the pins.
    L = Level("All aboard")
    L.hang(-3.3, 6.1, -3.3, 2.6)
    L.ground(-4.8, DEEP, -4.5, 0.4, name="Left bank")
    L.slope([(1.0, 0.0), (1.4, -0.5), (1.9, -1.6), (2.3, -2.2), (4.8, -2.2), (4.8, DEEP), (1.0, DEEP)], top=5,
            name="Far bank")
    lift(L, -3.3, -0.15, 2.2, [(-0.15, -0.15)], speed=1.5, con=1.4)
    rail(L, [(-3.3, -0.15), (-0.15, -0.15)])
    L.pins(3.5, -2.2, columns=3, spacing=0.42)
    L.swipe(40, (-4.3, 4.6), (-2.3, 4.6))
    return L


def normal_44():
    # A gate swings down across the floor and up again. Let the ball roll when it is up.
    L = Level("Gatekeeper")
    L.hang(-3.6, 6.1, -3.6, 4.8)
    L.slope([(-4.8, 3.8), (-3.2, 3.0), (-0.8, -2.6), (0.2, -4.5), (0.8, -5.0), (0.8, DEEP), (-4.8, DEEP)], top=5)
    L.ground(0.8, DEEP, 4.8, -5.0, name="Floor")
    L.wall(1.15, -2.7, 1.75, 0.4, name="Gate post")
    swing_gate(L, 1.45, -2.6, 2.0, -90, 0, 40)
    L.pins(3.6, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.6, 5.8), (-2.6, 5.8))
    return L


def normal_45():
    # The orange portal rides a rail back and forth under the ball: cut while it is
    # underneath, and its partner lets the ball out at the top of the long ramp.
    L = Level("On the move")
    L.hang(1.4, 6.1, 1.4, 4.6)
    ia, ib = portal_pair(L, (-0.6, 2.4), (-3.9, 0.9), colour="orange")
    moving = next(n for n in L.static if n.get("id") == ia)
    stops = [L.uid("stop"), L.uid("stop")]
    for sid, x in zip(stops, (3.6, -0.6)):
        L.static.append({"name": "Portal stop", "id": sid, "position": pt(x, 2.4)})
    moving["components"] += [{"type": "MoveTrackingPoint", "poss": [{"id": i} for i in stops], "speed": 1.2,
                             "loop": False, "archorRadius": 0.05}]
    rail(L, [(-0.6, 2.4), (3.6, 2.4)])
    L.slope([(-4.8, 0.2), (-3.6, -0.3), (-1.6, -3.4), (-1.0, -4.6), (-0.6, -5.0), (0.9, -5.0), (0.9, DEEP), (-4.8, DEEP)],
            top=6, name="Ramp")
    L.pins(0.1, -5.0, columns=3, spacing=0.4)
    L.swipe(72, (0.4, 5.4), (2.4, 5.4))
    return L


def normal_46():
    # A steel door slides up and down across the floor. Roll the ball down while it is up.
    L = Level("Sliding door")
    L.hang(-3.6, 6.1, -3.6, 4.8)
    L.slope([(-4.8, 3.8), (-3.2, 3.0), (-0.8, -2.6), (0.2, -4.5), (0.8, -5.0), (0.8, DEEP), (-4.8, DEEP)], top=5)
    L.ground(0.8, DEEP, 4.8, -5.0, name="Floor")
    L.wall(1.1, -1.0, 1.9, 0.6, name="Door frame")
    tracker(L, [(1.5, -4.0), (1.5, -1.8)], speed=0.9, w=0.3, h=2.0, name="Door")
    L.pins(3.6, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-4.6, 5.8), (-2.6, 5.8))
    return L


def normal_47():
    # One portal leads to the next: blue drops the ball on the ramp, the ramp rolls it into
    # orange, and orange lets it out rolling along the floor into the pins.
    L = Level("Relay")
    L.hang(-3.4, 6.1, -3.4, 4.6)
    portal_pair(L, (-3.4, 1.4), (3.7, 4.4), colour="blue")
    L.ground(-4.8, 0.0, -2.0, 0.5, name="Shelf", grass=False, tex="art/game/tex_stone.svg")
    L.slope([(4.8, 3.2), (3.6, 2.4), (0.0, -0.8), (0.0, -1.4), (4.8, 2.6)], top=3, name="Ramp")
    portal_pair(L, (-0.5, -0.3), (2.4, -2.4), colour="orange")
    L.slope([(4.8, -2.9), (2.6, -2.9), (1.4, -3.6), (0.4, -4.6), (-0.2, -5.0), (-0.2, DEEP), (4.8, DEEP)], top=5)
    L.ground(-4.8, DEEP, -0.2, -5.0, name="Floor")
    L.pins(-2.4, -5.0, columns=4, spacing=0.45)
    L.swipe(40, (-4.4, 5.6), (-2.4, 5.6))
    return L


def normal_48():
    # Everything at once: the lift brings the ball up and tips it out into the blue
    # portal, the portal drops it on the spinning paddle, and the paddle bats it down the
    # slope into the pins.
    L = Level("Grand tour")
    L.hang(-2.05, 6.1, -2.05, 4.4)
    L.wall(-3.2, -3.0, -2.95, 0.2, name="Low side")
    L.wall(-1.15, -3.0, -0.65, 2.8, name="Shaft side")
    platform(L, -2.05, -2.6, 1.7, [(-2.05, 0.35)], speed=1.5, tilt=-0.3)
    portal_pair(L, (-3.8, -1.0), (0.9, 3.4), colour="blue")
    spinner(L, 0.4, 0.6, 2.4, -60)
    L.slope([(-0.65, -1.4), (0.9, -2.4), (2.0, -3.8), (2.6, -4.6), (3.0, -5.0), (3.0, DEEP), (-0.65, DEEP)], top=5)
    L.ground(-4.8, DEEP, -0.65, -3.0, name="Bank")
    L.ground(3.0, DEEP, 4.8, -5.0, name="Floor")
    L.pins(3.85, -5.0, columns=3, spacing=0.45)
    L.swipe(40, (-3.05, 5.4), (-1.05, 5.4))
    return L


# ================================================================ the other modes, levels 6 and 7

def challenge_6():
    # The partner portal races along its rail over a pit; only under the rail's right end
    # is there a ramp down to the pins. Cut so that the ball comes out over the ramp.
    L = Level("Challenge: moving target")
    L.hang(-3.2, 6.1, -3.2, 4.4)
    ia, ib = portal_pair(L, (-3.2, 1.6), (-2.4, -0.4), colour="green")
    moving = next(n for n in L.static if n.get("id") == ib)
    stops = [L.uid("stop"), L.uid("stop")]
    for sid, x in zip(stops, (2.4, -2.4)):
        L.static.append({"name": "Portal stop", "id": sid, "position": pt(x, -0.4)})
    moving.setdefault("components", []).append({"type": "MoveTrackingPoint", "poss": [{"id": i} for i in stops],
                                                "speed": 2.2, "loop": False, "archorRadius": 0.05})
    rail(L, [(-2.4, -0.4), (2.4, -0.4)])
    L.ground(-4.8, 0.3, -1.6, 0.6, name="Shelf", grass=False, tex="art/game/tex_stone.svg")
    L.slope([(0.9, -1.2), (1.5, -2.0), (2.7, -4.4), (3.1, -5.0), (4.8, -5.0), (4.8, DEEP), (0.9, DEEP)], top=5,
            name="Ramp")
    L.pins(3.85, -5.0, columns=3, spacing=0.45)
    L.swipe(128, (-4.2, 5.4), (-2.2, 5.4))
    return L


def challenge_7():
    # A weight circles the blue portal: drop the ball in while the weight is below it.
    L = Level("Challenge: guarded mouth")
    L.hang(0, 6.1, 0, 4.6)
    portal_pair(L, (0, 1.2), (3.2, -1.4), colour="blue")
    orbiter(L, 0, 1.2, 1.55, 70, start=130)
    L.ground(-4.8, DEEP, 2.0, -5.0, name="Floor")
    L.ground(2.0, DEEP, 4.8, -5.0)
    L.pins(3.2, -5.0, columns=4, spacing=0.42)
    L.swipe(86, (-1.0, 5.6), (1.0, 5.6))
    return L


def time_6():
    # Against the clock: one swipe cuts both ropes; each ball goes through its own pair.
    L = Level("Time: crossing")
    L.hang(-2.2, 6.1, -2.2, 4.2)
    L.hang(2.2, 6.1, 2.2, 4.2)
    portal_pair(L, (-2.2, 1.0), (1.3, -1.2), colour="orange")
    portal_pair(L, (2.2, 1.0), (-1.3, -1.2), colour="green")
    L.ground(-3.4, -0.2, -1.0, 0.1, name="Left shelf", grass=False, tex="art/game/tex_stone.svg")
    L.ground(1.0, -0.2, 3.4, 0.1, name="Right shelf", grass=False, tex="art/game/tex_stone.svg")
    L.ground(-4.8, DEEP, 4.8, -5.0)
    L.pins(-1.3, -5.0, columns=4, spacing=0.42)
    L.pins(1.3, -5.0, columns=4, spacing=0.42)
    L.swipe(40, (-3.2, 5.2), (3.2, 5.2), frames=10)
    return L


def time_7():
    # Against the clock: the lift runs by itself; drop the ball in and it is carried out.
    L = Level("Time: express lift")
    L.hang(2.3, 6.1, 2.3, 4.2)
    L.ground(3.3, DEEP, 4.8, 2.2, name="Shaft wall", grass=False, tex="art/game/tex_stone.svg")
    L.wall(0.7, DEEP, 1.3, -0.5, name="Low side")
    L.slope([(-2.9, -5.0), (-2.4, -4.6), (-1.6, -3.4), (0.7, -0.5), (0.7, DEEP), (-2.9, DEEP)], top=4)
    L.ground(-4.8, DEEP, -2.9, -5.0, name="Floor")
    platform(L, 2.3, -4.2, 1.9, [(2.3, 0.5)], speed=1.6, tilt=-0.25)
    L.pins(-3.8, -5.0, columns=3, spacing=0.42)
    L.swipe(40, (1.3, 5.2), (3.3, 5.2))
    return L


def limit_6():
    # One swipe only: three ropes fan out over the portal; one stroke across the fan
    # drops the ball in, and its partner lets it fall on the pins.
    L = Level("Limit: one stroke, one portal")
    L.hang(-2.4, 6.1, -0.6, 3.8)
    L.rope([(-0.2, 6.8), (-0.45, 4.32)], below="ball1")
    L.rope([(1.2, 6.0), (-0.1, 4.2)], below="ball1")
    portal_pair(L, (-0.6, 0.4), (-2.8, -0.8), colour="green")
    L.ground(-1.8, -0.8, 0.6, -0.5, name="Shelf", grass=False, tex="art/game/tex_stone.svg")
    L.ground(-4.8, DEEP, 4.8, -5.0)
    L.pins(-2.8, -5.0, columns=4, spacing=0.42)
    L.side_wall(-1, -5.0, 6.0)   # the ball bounces left off the first pins and back onto the rest
    L.swipe(40, (-2.4, 5.1), (1.4, 5.1), frames=10)
    return L


def limit_7():
    # One swipe for two balls: the left one rides the lift up and out, the right one takes
    # the portal; both racks must fall.
    L = Level("Limit: two at once")
    L.hang(-2.4, 6.1, -2.4, 4.4)
    L.hang(2.4, 6.1, 2.4, 4.4)
    L.ground(-4.8, DEEP, -3.4, 2.0, name="Shaft wall", grass=False, tex="art/game/tex_stone.svg")
    L.wall(-1.4, -5.0, -0.9, -0.6, name="Low side")
    platform(L, -2.4, -4.2, 1.9, [(-2.4, 0.4)], speed=1.8, tilt=0.25)
    L.slope([(-0.9, -0.6), (0.0, -2.6), (0.4, -4.6), (0.8, -5.0), (0.8, DEEP), (-0.9, DEEP)], top=4)
    portal_pair(L, (2.4, 1.0), (3.7, -1.8), colour="orange")
    L.ground(0.8, DEEP, 4.8, -5.0, name="Floor")
    L.wall(2.55, -5.0, 2.85, -2.8, name="Divider")
    L.pins(1.6, -5.0, columns=2, spacing=0.42)
    L.pins(3.7, -5.0, columns=2, spacing=0.42)
    L.swipe(40, (-3.4, 5.4), (3.4, 5.4), frames=12)
    return L


LEVELS = {
    ("normal", 37): normal_37,
    ("normal", 38): normal_38,
    ("normal", 39): normal_39,
    ("normal", 40): normal_40,
    ("normal", 41): normal_41,
    ("normal", 42): normal_42,
    ("normal", 43): normal_43,
    ("normal", 44): normal_44,
    ("normal", 45): normal_45,
    ("normal", 46): normal_46,
    ("normal", 47): normal_47,
    ("normal", 48): normal_48,
    ("challenge", 6): challenge_6,
    ("challenge", 7): challenge_7,
    ("time", 6): time_6,
    ("time", 7): time_7,
    ("limit", 6): limit_6,
    ("limit", 7): limit_7,
}
