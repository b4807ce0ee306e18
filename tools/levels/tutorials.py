"""Tutorial hints placed in the levels where a player first meets something: the swipe in
Normal 1, the balloon, the bubble, the hanger's ring and each launcher, block, portal and
mover of the later chapters. Loaded by tools/make_levels.py after the chapter modules (it
sorts after them): each hint wraps the level function it decorates.

A hint never takes a press (no collider, no UI target) and stands beside what it points
at, never on it. The swipe demonstrations remember the first cut for good ("doneKey"); the
pointers count their showings ("HandTut" + id) and stop after a few.
"""
from make_levels import LEVELS as _ALL, pt, r2

HAND_OPEN = "art/game/tut_hand_open.svg"
HAND_PRESS = "art/game/tut_hand_press.svg"
HAND_SIZE = [0.72, 1.12]
ORDER = 90                  # over the level, under the swipe's own line (100) and blade (101)
SHOWINGS = 3                # attempts a pointer is shown in


def text(L, tid, x, y, words):
    """A short text on a card as wide as its words; the words are content, for localization later."""
    width = r2(0.175 * len(words) + 0.6)
    x = max(-4.4 + width / 2, min(4.4 - width / 2, x))   # on screen on the narrowest phone
    L.static.append({"name": "Hint Text", "id": tid, "position": pt(x, y), "children": [
        {"name": "Card", "components": [
            {"type": "SpriteRenderer", "sprite": "art/game/tut_card.svg", "size": [width, 0.8], "sortingOrder": ORDER}]},
        {"name": "Words", "components": [
            {"type": "TextRenderer", "text": words, "fontSize": 30, "characterSize": 0.0105, "color": "#ffffff",
             "sortingOrder": ORDER + 1}]}]})


def swipe_demo(L, x0, y, words=None, text_at=None, key="TutSwipe", length=4.0):
    """The hand demonstrating a swipe from (x0, y) to the right, until the first cut."""
    n = L.uid("tut")
    tut = {"type": "Tutorial", "lr": ".", "hand": {"id": f"{n}hand"}, "handSprites": [HAND_OPEN, HAND_PRESS],
           "doneKey": key}
    if words:
        text(L, f"{n}text", *text_at, words)
        tut["tutText"] = {"id": f"{n}text"}
    L.static.append({"name": "Swipe Tutorial", "position": pt(x0, y), "scale": [length / 4.0, 1], "components": [
        {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.1, "endWidth": 0.1,
         "startColor": "#ffffff99", "endColor": "#ffffffee", "roundCaps": True, "sortingOrder": ORDER},
        tut], "children": [
        {"name": "Hand", "id": f"{n}hand", "scale": [0, 0], "children": [
            {"name": "Sprite", "scale": [4.0 / length, 1], "components": [
                {"type": "SpriteRenderer", "sprite": HAND_OPEN, "size": HAND_SIZE, "sortingOrder": ORDER + 2}]}]}]})


SIDES = {"left": 0, "below": 90, "right": 180, "above": -90}   # where the hand stands


def pointer(L, target, r, side, words, text_at, hint_id=None, ring=True):
    """A hand beside `target` pointing at it, nudging toward it and back, outside a ring of
    radius `r` that turns around it, and a short text. With `hint_id` it shows on the first
    SHOWINGS attempts ("HandTut" + id); without, something else switches it (the bubble's
    ball). Returns the hint's id."""
    n = L.uid("tut")
    hand_x = -(r + 0.12 + 0.15)     # fingertip just outside the ring at the nearest point of the nudge
    children = []
    if ring:
        children.append({"name": "Ring", "scale": [r2(r / 0.5), r2(r / 0.5)], "components": [
            {"type": "SpriteRenderer", "sprite": "art/game/tut_ring.svg", "size": [1.2, 1.2], "sortingOrder": ORDER},
            {"type": "CircleTutAnim", "angle": 1}]})
    children.append({"name": "Track", "position": [r2(hand_x), 0], "components": [
        {"type": "TutController", "finger": {"id": f"{n}hand"}, "offset": 1.15, "speed": 0.012}], "children": [
        {"name": "Hand", "id": f"{n}hand", "children": [
            {"name": "Sprite", "rotation": -90, "components": [
                {"type": "SpriteRenderer", "sprite": HAND_PRESS, "size": HAND_SIZE, "sortingOrder": ORDER + 2}]}]}]})
    root = {"name": "Hint", "id": n, "children": [
        {"name": "Pointer", "position": pt(*target), "rotation": SIDES[side], "children": children}]}
    if hint_id is not None:
        root["components"] = [{"type": "HandTut", "id": hint_id, "targetCoin": 0, "showTime": SHOWINGS}]
    L.static.append(root)
    text(L, f"{n}text", *text_at, words)
    # The text goes with its hand: under the hint's node.
    root["children"].append(L.static.pop())
    return n


def normal_1(L):
    # Across the rope, halfway between its anchor and the ball: the hand sweeps past the
    # rope, never rests on it, and the text waits below the ball's drop.
    swipe_demo(L, -2.0, 5.0, "Swipe across the rope to cut it!", (0, 1.6))


def normal_6(L):
    # Through the balloon's middle, under the ceiling.
    swipe_demo(L, -4.3, 5.2, "Swipe the balloon to pop it!", (1.4, 2.6), key="TutBalloon", length=3.0)


def normal_8(L):
    pointer(L, (0.0, 0.6), 0.75, "above", "Through the ring: a new rope!", (2.2, 3.4), hint_id=8)


def normal_11(L):
    # Where the bubble comes to rest, beside the stopper; the ball shows the hint while it is
    # bubbled and no bubble has been popped yet, and hides it at the pop.
    hid = pointer(L, (0.4, 3.35), 0.85, "below", "Tap the bubble to pop it!", (2.4, 0.5))
    ball = next(c for c in L.dynamic if c.get("id") == "ball1")
    next(c for c in ball["components"] if c["type"] == "BowlingBall")["handTut"] = {"id": hid}


def normal_13(L):
    pointer(L, (1.25, -2.65), 0.0, "below", "Planks make a bridge", (1.4, 0.6), hint_id=13, ring=False)


def normal_15(L):
    pointer(L, (-3.4, -0.2), 0.65, "above", "This block falls sideways!", (-0.6, 2.6), hint_id=15)


def normal_16(L):
    pointer(L, (-2.6, -4.75), 0.7, "right", "The spring pad throws the ball!", (1.5, 3.0), hint_id=16)


def normal_17(L):
    pointer(L, (-2.2, -2.5), 0.0, "below", "The spring bar flings the ball up!", (1.4, 3.0), hint_id=17, ring=False)


def normal_18(L):
    pointer(L, (-4.0, -1.4), 0.7, "above", "The glove punches what passes!", (1.3, 1.4), hint_id=18)


def normal_25(L):
    pointer(L, (-1.2, -4.64), 0.6, "left", "Bombs blast what is near!", (2.0, 1.0), hint_id=25)


def normal_27(L):
    pointer(L, (0.0, -4.55), 0.7, "above", "Crates blow up a moment later", (1.8, 0.6), hint_id=27)


def normal_29(L):
    pointer(L, (-3.0, -3.3), 1.0, "right", "The cannon fires the ball!", (1.5, 1.6), hint_id=29)


def normal_37(L):
    pointer(L, (-2.6, -1.2), 0.8, "below", "Portals lead to their partner", (1.9, 5.0), hint_id=37)


def normal_39(L):
    pointer(L, (-2.3, -4.2), 0.0, "below", "The lift carries the ball up", (1.7, 3.0), hint_id=39, ring=False)


HINTS = {
    ("normal", 1): normal_1,
    ("normal", 6): normal_6,
    ("normal", 8): normal_8,
    ("normal", 11): normal_11,
    ("normal", 13): normal_13,
    ("normal", 15): normal_15,
    ("normal", 16): normal_16,
    ("normal", 17): normal_17,
    ("normal", 18): normal_18,
    ("normal", 25): normal_25,
    ("normal", 27): normal_27,
    ("normal", 29): normal_29,
    ("normal", 37): normal_37,
    ("normal", 39): normal_39,
}


def _wrap(make, hint):
    def level():
        L = make()
        hint(L)
        return L
    return level


LEVELS = {k: _wrap(_ALL[k], h) for k, h in HINTS.items() if k in _ALL}
